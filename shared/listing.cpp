// Reading the interpreter's directory listings: DOS 5 (size in columns 13-22, date from
// column 24), DOS 6 and the Windows 9x DOS box (size with thousands separators in columns
// 13-26, date from column 28, and in Windows 9x the long name after the time).
#include "shared/listing.h"
#include "shared/listing_steps.h"

#include "platform/files.h"
#include "shared/alias.h"
#include "shared/listing_fields.h"
#include "shared/message.h"
#include "shared/scans.h"
#include "shared/textcase.h"

namespace {

std::string TrimRight(std::string s) {
  CutTrailingBlanks(s);
  return s;
}

std::string LowerTrimmed(const std::string& line) {
  std::string text = TrimRight(line);
  LowerAscii(text);
  return text;
}

// The last line of a listing of files: the free space.
bool IsFreeSpaceLine(const std::string& line) {
  const std::string text = LowerTrimmed(line);
  const std::string tail = " bytes free";
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether a listing line is a last line that the interpreter writes only when it has
// listed everything: the free-space summary, or the refusal that stands alone in a
// listing of nothing. Any case.
bool IsClosingListingLine(const std::string& line) {
  const std::string text = LowerTrimmed(line);
  return IsFreeSpaceLine(text) || text == "file not found" || text == "path not found" ||
         text == "invalid drive specification" || text.rfind("invalid switch - ", 0) == 0;
}

}  // namespace

int64_t ListedBytes(const std::string& line, int column) {
  int64_t value = 0;
  for (char c : ColumnsAt(line, column, 10))
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

int32_t ClampedSize(int64_t bytes) {
  // A size beyond 32 bits reads as the largest 32-bit size, so that a huge file is never
  // taken for a small one.
  return static_cast<int32_t>(std::min<int64_t>(bytes, 2147483647));
}

bool IsWorkFileName(const std::string& name) {
  return name.size() == 8 && WorkFileSkipList.find(name.substr(0, 7)) != std::string::npos;
}

void NormalizeDirLine(std::string& line) {
  std::string tail;
  NormalizeDirLineKeepTail(line, tail);
}

void NormalizeDirLineKeepTail(std::string& line, std::string& tail) {
  // The time's colon is the last ":"; the date is two separators three columns apart
  // before it.
  int c = BackToChar(static_cast<int>(line.size()), line, ":");
  DatePair date;
  for (char candidate : {'/', '-', '.'})
    if (FindDatePair(line, c, candidate, date)) break;
  if (date.separator == 0) {
    line.clear();
    return;
  }
  int s1 = date.d1, s2 = date.d2;
  auto at = [&](int pos) -> char& { return line[static_cast<std::size_t>(pos - 1)]; };
  if (date.separator == '.' && s1 >= 3) {
    // Day first: exchange day and month so that every date reads month, day, year.
    std::swap(at(s1 - 2), at(s1 + 1));
    std::swap(at(s1 - 1), at(s1 + 2));
  }
  at(s1) = '-';
  at(s2) = '-';

  RemoveThousandsSeparators(line, 13, s1 - 3);
  // The wide size column of DOS 6 and Windows 9x ends at column 26: cut it back to 22.
  if (s1 >= 30) {
    line.erase(12, 4);
    s1 -= 4;
    s2 -= 4;
    c -= 4;
  }
  char ap = TimeMark(line, c);
  tail = c + 4 <= static_cast<int>(line.size()) ? line.substr(static_cast<std::size_t>(c + 3)) : "";

  std::string year = ColumnsAt(line, s2 + 1, 2);
  std::string out = ColumnsAt(line, 1, 22) + " " + CenturyOf(year) + year + "-" + ColumnsAt(line, s1 - 2, 2) +
                    "-" + ColumnsAt(line, s1 + 1, 2) + " " + ColumnsAt(line, c - 2, 5);
  MakeHour24(out, 35, ap);
  line = out;
}

void DirLineName(std::string& name, std::string& line) {
  int p = BackToChar(9, line, ".");
  if (p >= 2) {
    // name.ext at the start of the line: spread it over the name and extension columns.
    name = TrimRight(ColumnsAt(line, 1, 12));
    std::string before = line.substr(0, static_cast<std::size_t>(p - 1));
    before.resize(9, ' ');
    line = before + line.substr(static_cast<std::size_t>(p));
    return;
  }
  name = TrimRight(ColumnsAt(line, 1, 8));
  if (ColumnAt(line, 10) != ' ') name += "." + TrimRight(ColumnsAt(line, 10, 3));
}

void DirHeaderPathKeepCase(std::string& line) {
  std::size_t mark = line.find(":\\");
  if (mark == std::string::npos) {
    line.clear();
    return;
  }
  line = TrimRight(line.substr(mark == 0 ? 0 : mark - 1));
  if (line.back() != '\\') line += '\\';
}

void DirHeaderPath(std::string& line) {
  std::size_t mark = line.find(":\\");
  DirHeaderPathKeepCase(line);
  if (line.empty()) return;
  std::string path = line;
  LowerAscii(path);
  if (mark > 0) UpperFirst(path);

  // Every component between the drive's ":\" and the closing "\" becomes its alias with a
  // capital first letter; "." and ".." stay as they are.
  std::size_t start = path.find('\\') + 1;
  std::string out = path.substr(0, start);
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    std::string component = path.substr(start, end - start);
    if (component != "." && component != ".." && !component.empty()) {
      std::string base, ext;
      ShortNameAlias(component, base, ext);
      UpperFirst(component);
    }
    out += component + "\\";
    start = end + 1;
  }
  line = out;
}

void OpenListing(const std::string& listName, std::string& headerPath, int16_t& fileNo, std::string* lastLine) {
  fileNo = static_cast<int16_t>(plat::FreeFileNumber());
  plat::Open(fileNo, listName, plat::OpenMode::Input);
  headerPath.clear();
  std::string header;
  while (headerPath.empty() && plat::LineInput(fileNo, header)) {
    if (lastLine != nullptr) *lastLine = header;
    DirHeaderPath(header);
    headerPath = header;
  }
}

bool NextListingLine(int16_t fileNo, std::string& line) {
  if (!plat::LineInput(fileNo, line)) return false;
  LowerAscii(line);
  UpperFirst(line);
  return true;
}

bool TakeDirectoryLine(std::string& line, std::string& name, int32_t& size, bool wantDirs) {
  if (line.find("<dir>") == std::string::npos) return false;
  if (line[0] != '.' && wantDirs) {
    DirLineName(name, line);
    // A damaged line without a name is passed over: an empty name reads as the end.
    if (!name.empty()) size = -1;
  }
  return true;
}

namespace {

// Ends the program with "Error reading " + listName (status 1) unless what was read of
// the interpreter's own listing may be trusted: at its end (`atEnd`), its `last` line is a
// closing line, and a command that failed wrote nothing but the refusal of a listing of
// nothing; before its end, the command that wrote it did not fail.
void StopUnlessWhole(const std::string& listName, bool atEnd, const std::string& last, bool commandFailed) {
  if (atEnd ? !IsClosingListingLine(last) || (commandFailed && IsFreeSpaceLine(last)) : commandFailed)
    StopWithError(message::ErrorReading(listName));
}

// The file of a listing line of the interpreter's own layout: its 8.3 name, and its size
// as listed; 0 for a line that is no file to return (a work file among them).
int64_t DirLineFile(std::string& line, std::string& name) {
  return TakeFileLine(line, name) ? ListedBytes(line, 13) : 0;
}

}  // namespace

bool TakeFileLine(std::string& line, std::string& name) {
  NormalizeDirLine(line);
  if (line.empty()) return false;
  DirLineName(name, line);
  return !name.empty() && !IsWorkFileName(name);
}

void ReadDirEntry(const std::string& listName, std::string& name, std::string& line, std::string& headerPath,
                  std::string& spec, int16_t& fileNo, int32_t& size, bool wantDirs, ListingTrust trust,
                  int commandStatus, ListingFileStep fileOfLine) {
  if (fileOfLine == nullptr) fileOfLine = DirLineFile;
  const bool first = !spec.empty();
  std::string last;  // the last line read by this call
  if (first) OpenListing(listName, headerPath, fileNo, &last);
  // A listing the interpreter could not make at all reads as empty: the caller says so.
  if (first && !plat::IsOpen(fileNo)) trust = ListingTrust::AsWritten;

  bool atEnd = false;
  size = 0;
  while (size == 0) {
    if (!NextListingLine(fileNo, line)) {
      atEnd = true;
      break;
    }
    last = line;
    if (TakeDirectoryLine(line, name, size, wantDirs)) continue;
    const int64_t bytes = fileOfLine(line, name);
    if (bytes <= 0) continue;
    if (trust == ListingTrust::WholeToRead && bytes > 2147483647)
      StopWithError(plat::FileErrorText(plat::FileError::TooLarge) + ": " + name);
    size = ClampedSize(bytes);
  }
  if (trust != ListingTrust::AsWritten) StopUnlessWhole(listName, atEnd, last, first && commandStatus != 0);
  if (size == 0) name.clear();
  spec.clear();
}

void NextDirEntryPrepared(const std::string& listName, std::string& name, std::string& line,
                          std::string& headerPath, std::string& spec, int16_t& fileNo,
                          int32_t& size, bool wantDirs) {
  ReadDirEntry(listName, name, line, headerPath, spec, fileNo, size, wantDirs, ListingTrust::AsWritten);
}
