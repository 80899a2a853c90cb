// klapso9x, klapso5x - clear the archive, read-only, system and hidden attributes of every
// directory and of every hidden or system file of the current directory's tree.
//
// No command line: whatever follows the program name is ignored. The walk goes depth
// first through the interpreter's listings of each level ("dsrc00.dir" to "dsrc24.dir",
// sorted and thinned), clears the attributes with "attrib -a -r -s -h", and logs every
// item to "klapso.log", shown with "pelk" at the end. The registry files named below are
// logged but keep their attributes; files of size 0 are passed over; a symbolic link is
// neither changed, entered nor logged, so the walk never reaches outside the tree through
// one. klapso9x puts every path it hands the interpreter in double quotes, klapso5x passes
// it bare. Esc between two entries ends the run; so does a directory 25 levels down.
#include <string>

#include "dir/klapso/levels.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "shared/fileopen.h"
#include "shared/keypoll.h"
#include "shared/listing.h"
#include "shared/message.h"
#include "shared/startup.h"

namespace {

#ifdef KLAPSO_BARE_PATHS
const std::string Q;
#else
const std::string Q = "\"";
#endif

const std::string kLogName = "klapso.log";
constexpr int kEsc = 27;

/// The registry files that keep their attributes, each between "|".
const std::string Excl = "|Classes.dat|System.dat|User.dat|Classes.da0|System.da0|User.da0";

bool Excluded(const std::string& name) { return (Excl + "|").find("|" + name + "|") != std::string::npos; }

// Each line is committed: a run that stops on an error keeps the log of what it did.
void Log(int logNo, const std::string& text) {
  if (!plat::PrintLine(logNo, text) || !plat::Commit(logNo)) StopOnWriteError(kLogName);
}

// Ends the run with the log kept as far as it goes.
void CloseLog(int logNo) {
  if (!plat::Close(logNo)) StopOnWriteError(kLogName);
}

// Runs one attrib line; a path that makes the line too long for the interpreter ends the
// run, so that an item is never logged as changed when it was not.
void ClearAttributes(const std::string& path, int logNo) {
  const std::string line = "attrib -a -r -s -h " + Q + path + Q + " > nul";
  if (line.size() > plat::kMaxCommandLine) {
    CloseLog(logNo);
    StopWithError("Command line too long: " + path);
  }
  plat::RunCommand(line);
}

}  // namespace

int main(int argc, char** argv) {
  plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true});
  Say("Unhiding files - please standby");

  LevelTable levels;
  int k = 0;
  PrepareLevel(0, "", Q, levels[0]);  // its lines name no path, so none is too long

  const int logNo = plat::FreeFileNumber();
  if (!plat::Open(logNo, kLogName, plat::OpenMode::Output)) StopOnWriteError(kLogName);

  while (true) {
    Level& level = levels[static_cast<std::size_t>(k)];
    NextDirEntryPrepared(level.listName, level.name, level.line, level.header, level.pattern, level.fileNo,
                         level.size, true);
    const std::string path = level.header + level.name;
    if (level.name.empty()) {
      plat::Close(level.fileNo);
      if (--k < 0) break;
    } else if (plat::IsSymbolicLink(path)) {
      // A link is left alone: it is neither changed nor entered, and not logged.
    } else if (level.size == -1) {
      ClearAttributes(path, logNo);
      Log(logNo, " dir: " + path);
      if (++k > kLastLevel) {
        CloseLog(logNo);
        StopAtLevelLimit();
      }
      Level& next = levels[static_cast<std::size_t>(k)];
      if (PrepareLevel(k, path, Q, next)) {
        CloseLog(logNo);
        StopWithError("Command line too long: " + path);
      }
      DrawLevels(levels, k, path);
    } else if (Excluded(level.name)) {
      Log(logNo, "FILE (NOT unhidden): " + path);
    } else {
      ClearAttributes(path, logNo);
      Log(logNo, "FILE: " + path);
    }
    if (PollKeyCode() == kEsc) {
      CloseLog(logNo);
      StopAborted();
    }
  }

  if (!plat::CloseAll()) StopOnWriteError(kLogName);
  // Only the walk's own listings go: a user's file that merely begins with "dsrc" stays.
  for (int i = 0; i <= kLastLevel; ++i) DeleteIfExists(0, ListingName(i));
  plat::RunCommand("pelk " + kLogName);
  EndWithMessage("Unhide files complete");
}
