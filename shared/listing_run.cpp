// The listing reader's first call: the listing is made by the command interpreter.
#include "platform/files.h"
#include "platform/programs.h"
#include "shared/listing.h"

void NextDirEntry(const std::string& listName, std::string& name, std::string& line,
                  std::string& headerPath, std::string& spec, int16_t& fileNo, int32_t& size,
                  bool wantDirs) {
  if (!spec.empty()) {
    // A listing left over from an earlier run must not stand in for one that the
    // interpreter could not write.
    plat::DeleteFile(listName);
    plat::RunCommand("dir " + spec + " > " + listName);
  }
  NextDirEntryPrepared(listName, name, line, headerPath, spec, fileNo, size, wantDirs);
}
