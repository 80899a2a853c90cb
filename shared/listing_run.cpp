// The listing reader's first call: the listing is made by the command interpreter.
#include "platform/programs.h"
#include "shared/fileopen.h"
#include "shared/listing.h"
#include "shared/listing_steps.h"

std::string ListingCommand(const std::string& listName, const std::string& spec) {
  return "dir " + spec + " > " + listName;
}

int RunListing(const std::string& listName, const std::string& spec) {
  // Another run in this folder that lists into the same name ends before this one
  // touches it; a listing left over from an earlier run must not stand in for one that
  // the interpreter could not write.
  TakeWorkFile(0, listName);
  return plat::RunCommand(ListingCommand(listName, spec));
}

void NextDirEntry(const std::string& listName, std::string& name, std::string& line,
                  std::string& headerPath, std::string& spec, int16_t& fileNo, int32_t& size,
                  bool wantDirs) {
  // A command line the interpreter refused ran nothing: the listing, deleted before, is
  // not there, and the reader lists nothing.
  const int status = spec.empty() ? 0 : RunListing(listName, spec);
  ReadDirEntry(listName, name, line, headerPath, spec, fileNo, size, wantDirs, ListingTrust::WholeToRead, status);
}

namespace {

// Any file a listing line names counts, whatever its size, an empty one too: the files are
// not read.
int64_t AnyFileOfLine(std::string& line, std::string& name) { return TakeFileLine(line, name) ? 1 : 0; }

}  // namespace

bool ListedByInterpreter(const std::string& listName, const std::string& spec) {
  std::string name, line, header, first = spec;
  int16_t fileNo = 0;
  int32_t size = 0;
  const int status = RunListing(listName, spec);
  ReadDirEntry(listName, name, line, header, first, fileNo, size, true, ListingTrust::Whole, status, AnyFileOfLine);
  DeleteWorkFile(fileNo, listName);
  return !name.empty();
}
