// copy source [target] [/a] [/b] [/v] [/y] [/-y]
//
// Copies one file onto a file or into a directory (the current one when no target is
// given). An existing target is overwritten without asking, but never the source itself
// and never a read-only file. The copy is written completely under a temporary name before
// it takes the target's name. The printer ("prn", "lpt1") gets the file's bytes as the
// tools print.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/filecopy.h"
#include "platform/wildcard.h"
#include "platform/files.h"
#include "platform/stop.h"

namespace {

int Summary(Output& out, int copied) {
  out.Line("        " + std::to_string(copied) + " file(s) copied");
  return copied == 1 ? 0 : 1;
}

// Copies Linux file `source` to the printer that `target` names, as the tools print;
// false when the printer could not be started or did not take every byte.
bool CopyToPrinter(const std::string& source, const std::string& target, Output& out) {
  struct stat st {};
  const int in = OpenRegularFile(source, st);
  if (in < 0) {
    out.Line(CopyErrorText(CopyResult::SourceUnreadable));
    return false;
  }
  const int printer = plat::FreeFileNumber();
  bool ok = printer != 0 && plat::Open(printer, target, plat::OpenMode::Output);
  const CopyResult r = !ok ? CopyResult::TargetUnwritable : CopyBytes(in, [&](std::string_view piece) {
    return plat::PrintText(printer, piece);
  });
  close(in);
  if (r == CopyResult::SourceUnreadable || r == CopyResult::Stopped) {
    plat::Discard(printer);
    out.Line(CopyErrorText(r));
    return false;
  }
  ok = r == CopyResult::Ok;
  if (printer != 0 && !plat::Close(printer)) ok = false;
  if (plat::StopPending() != plat::StopRequest::None) {
    out.Line(CopyErrorText(CopyResult::Stopped));
    return false;
  }
  if (!ok) {
    std::string device = UpperCase(DosNamePart(target));
    out.Line("Write fault error writing device " + device.substr(0, device.find('.')));
  }
  return ok;
}

}  // namespace

int RunCopy(const Command& c, Output& out) {
  std::optional<std::vector<std::string>> names = NamesOf(c, {"/a", "/b", "/v", "/y", "/-y"}, 1, 2, out);
  if (!names) return 1;
  const std::string& source = (*names)[0];
  if (HasWildcards(source) || !plat::Exists(source) || plat::IsDirectory(source)) {
    out.Line("File not found - " + source);
    return Summary(out, 0);
  }
  std::string sourceHost = plat::HostPath(source);
  if (names->size() > 1 && plat::DeviceNamed((*names)[1]) == plat::DeviceName::Printer)
    return Summary(out, CopyToPrinter(sourceHost, (*names)[1], out) ? 1 : 0);
  std::optional<Place> target = TargetPlace(sourceHost, names->size() > 1 ? (*names)[1] : ".", out);
  if (!target) return Summary(out, 0);
  struct stat st {};
  if (stat(target->host.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || (plat::GetAttributes(target->dos) & plat::kReadOnly) != 0)) {
    out.Line("Access denied");
    return Summary(out, 0);
  }
  CopyResult r = CopyWholeFile(sourceHost, target->host, false, false);
  if (r != CopyResult::Ok) {
    out.Line(CopyErrorText(r));
    return Summary(out, 0);
  }
  return Summary(out, 1);
}
