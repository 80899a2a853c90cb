// The listing reader on any listing file: every entry it hands out is a real one (a name,
// a size that is no work file's and no empty file's, its line),
// it hands out no more entries than the listing has lines and ends cleanly; every line
// routine keeps to its forms.
#include <fstream>
#include <string>

#include "platform/files.h"
#include "shared/listing.h"
#include "testing/fuzz/fuzz.h"

namespace {

std::size_t LineCount(const std::string& text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  return lines;
}

void CheckListing(const std::string& listing, bool wantDirs) {
  std::ofstream("dsrc.dir", std::ios::binary | std::ios::trunc) << listing;
  std::string name, line, header = "stale", spec = "*.*";
  int16_t fileNo = 0;
  int32_t size = 0;
  std::size_t entries = 0;
  for (;;) {
    NextDirEntryPrepared("dsrc.dir", name, line, header, spec, fileNo, size, wantDirs);
    FUZZ_CHECK(header.empty() || header.back() == '\\');
    if (name.empty()) break;
    FUZZ_CHECK(++entries <= LineCount(listing));
    FUZZ_CHECK(name.size() <= 12);
    if (size == -1) FUZZ_CHECK(name != "." && name != "..");
    FUZZ_CHECK(size > 0 || (size == -1 && wantDirs));
    FUZZ_CHECK(!line.empty());
  }
  // The entries end with size 0, or, when a directory line has a blank name column, with
  // that line's -1.
  FUZZ_CHECK(size == 0 || (size == -1 && wantDirs));
  FUZZ_CHECK(spec.empty());
  plat::Close(fileNo);
}

void CheckLine(const std::string& text) {
  std::string line = text;
  NormalizeDirLine(line);
  FUZZ_CHECK(line.empty() || line.size() == 39);
  if (!line.empty()) {
    std::string name;
    DirLineName(name, line);
    FUZZ_CHECK(name.size() <= 12);
  }
  for (auto headerPath : {DirHeaderPath, DirHeaderPathKeepCase}) {
    std::string header = text;
    headerPath(header);
    FUZZ_CHECK(header.empty() || header.back() == '\\');
  }
  std::string name, any = text;
  DirLineName(name, any);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader looks up the header's folders: it runs in an empty folder.
  static const suite_fuzz::ScratchFolder folder("listing");
  suite_fuzz::Input in(data, size);
  const bool wantDirs = (in.Byte() & 1) != 0;
  const std::string listing = in.Rest();
  CheckListing(listing, wantDirs);
  std::size_t from = 0;
  while (from <= listing.size()) {
    std::size_t end = listing.find_first_of("\r\n", from);
    if (end == std::string::npos) end = listing.size();
    CheckLine(listing.substr(from, end - from));
    from = end + 1;
  }
  return 0;
}
