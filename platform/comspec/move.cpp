// move source target [/y] [/-y]
//
// Moves one file onto a file or into a directory: a rename within one file system; across
// file systems a complete copy, read back and compared, after which the source is deleted.
// An existing target is replaced without asking, but never by the source itself and never
// when it is read-only. A directory is only renamed.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "platform/comspec/builtins.h"
#include "platform/filecopy.h"
#include "platform/wildcard.h"
#include "platform/files.h"

int RunMove(const Command& c, Output& out) {
  std::optional<std::vector<std::string>> names = NamesOf(c, {"/y", "/-y"}, 2, 2, out);
  if (!names) return 1;
  const std::string& source = (*names)[0];
  if (HasWildcards(source) || !plat::Exists(source)) {
    out.Line("File not found - " + source);
    return 1;
  }
  std::string sourceHost = plat::HostPath(source);
  std::optional<Place> place = TargetPlace(sourceHost, (*names)[1], out);
  if (!place) return 1;
  const std::string& target = place->dos;
  const std::string& targetHost = place->host;
  struct stat sourceStat {}, targetStat {};
  lstat(sourceHost.c_str(), &sourceStat);
  bool targetExists = lstat(targetHost.c_str(), &targetStat) == 0;
  // A device (the null device, say) is never replaced by a file.
  if (targetExists && (!(S_ISREG(targetStat.st_mode) || S_ISLNK(targetStat.st_mode)) || S_ISDIR(sourceStat.st_mode) ||
                       (plat::GetAttributes(target) & plat::kReadOnly) != 0)) {
    out.Line("Access denied");
    return 1;
  }

  if (rename(sourceHost.c_str(), targetHost.c_str()) != 0) {
    if (errno != EXDEV || !S_ISREG(sourceStat.st_mode)) {
      out.Line(source + " => " + target + " [unable to move]");
      return 1;
    }
    // Another file system: the source goes only when its copy is complete and verified.
    CopyResult r = CopyWholeFile(sourceHost, targetHost, true, true);
    if (r != CopyResult::Ok) {
      out.Line(std::string(CopyErrorText(r)));
      out.Line(source + " => " + target + " [unable to move]");
      return 1;
    }
    if (unlink(sourceHost.c_str()) != 0) {
      out.Line(source + " => " + target + " [copied, but the source could not be deleted]");
      return 1;
    }
  }
  out.Line(source + " => " + target + " [ok]");
  return 0;
}
