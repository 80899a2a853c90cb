// The long-name listing reader: the shared reader's steps with the long name kept.
#include "dir/tavo/listing_long.h"

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/fileopen.h"
#include "shared/listing.h"
#include "shared/listing_steps.h"
#include "shared/scans.h"
#include "shared/textcase.h"

namespace {

constexpr int kNameColumns = 43;

// Upper-cases every a to z at the start of a word (position 1, or after a blank, "(" or
// "-") before the last "." of name, in name and at the same places of line.
void CapitaliseWords(std::string& name, std::string& line) {
  const std::size_t dot = name.rfind('.');
  const std::size_t end = dot == std::string::npos ? name.size() : dot;
  for (std::size_t i = 0; i < end; ++i) {
    const char before = i == 0 ? ' ' : name[i - 1];
    if ((before == ' ' || before == '(' || before == '-') && name[i] >= 'a' && name[i] <= 'z') {
      name[i] = static_cast<char>(name[i] - 'a' + 'A');
      if (i < line.size()) line[i] = name[i];
    }
  }
}

// The name and listed size of a 70-column file line; 0 for a line that is no file to show
// (no name, one of the suite's work files, or of length 0).
int64_t FileOfLine(const std::string& line, std::string& name) {
  name = line.substr(0, kNameColumns);
  CutTrailingBlanks(name);
  std::string asListed = name;
  UpperFirst(asListed);
  if (name.empty() || IsWorkFileName(asListed)) return 0;
  return ListedBytes(line, 44);
}

// A line of the interpreter's long-name listing as the pane shows it (see FileOfLine).
int64_t LongFileOfLine(std::string& line, std::string& name) {
  NormalizeDirLineLong(line);
  return line.empty() ? 0 : FileOfLine(line, name);
}

// The end of a reader's call: at the end of the listing name and line are emptied; a file
// found gets its words capitalised.
void FinishEntry(std::string& name, std::string& line, int32_t size) {
  if (size == 0) {
    name.clear();
    line.clear();
  } else if (size > 0) {
    CapitaliseWords(name, line);
  }
}

}  // namespace

void NormalizeDirLineLong(std::string& line) {
  std::string tail;
  NormalizeDirLineKeepTail(line, tail);
  if (line.empty()) return;
  std::string name = TrimBlanks(tail);
  if (name.empty()) {
    std::string columns = line;
    DirLineName(name, columns);
  }
  if (static_cast<int>(name.size()) > kNameColumns)
    name = name.substr(0, kNameColumns - 1) + static_cast<char>(254);
  name.resize(kNameColumns, ' ');
  line = name + line.substr(12, 10) + " " + line.substr(23, 10) + " " + line.substr(34, 5);
}

void NextDirEntryLong(const std::string& listFile, std::string& name, std::string& line,
                      std::string& directory, std::string& spec, int16_t& fileNo, int32_t& size,
                      bool wantDirs) {
  // The interpreter's listing is taken only whole, as the shared reader takes it; the pane
  // reads no file, so any size will do.
  const int status = spec.empty() ? 0 : RunListing(listFile, spec);
  ReadDirEntry(listFile, name, line, directory, spec, fileNo, size, wantDirs, ListingTrust::Whole, status,
               LongFileOfLine);
  FinishEntry(name, line, size);
}

void NextDirEntryNt(const std::string& listFile, std::string& name, std::string& line, std::string& directory,
                    std::string& spec, int16_t& fileNo, int32_t& size) {
  if (fileNo == 0 && !spec.empty()) {
    // Taken as the interpreter's listings are: another run in this folder ends with the
    // name first, and a listing left from an earlier run must not stand in for one the
    // helper did not write.
    TakeWorkFile(0, listFile);
    plat::RunCommand("hulm " + spec);
    fileNo = static_cast<int16_t>(plat::FreeFileNumber());
    directory.clear();
    if (plat::Open(fileNo, listFile, plat::OpenMode::Input)) {
      std::string shown;
      if (plat::LineInput(fileNo, directory) && plat::LineInput(fileNo, shown)) spec = shown;
    }
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
  }
  size = 0;
  while (size == 0 && plat::LineInput(fileNo, line)) {
    LowerAscii(line);
    if (!line.empty()) size = ClampedSize(FileOfLine(line, name));
  }
  FinishEntry(name, line, size);
}
