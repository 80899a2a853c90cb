#include "dir/gostrape/lines.h"

#include <algorithm>

#include "shared/listing.h"
#include "shared/listing_fields.h"
#include "shared/scans.h"
#include "shared/textcase.h"

namespace {

int Length(const std::string& s) { return static_cast<int>(s.size()); }

// The text from a 1-based column to the end, "" beyond it.
std::string From(const std::string& s, int column) {
  return column >= 1 && column <= Length(s) ? s.substr(static_cast<std::size_t>(column - 1)) : "";
}

// The last `width` characters of s, blank-padded in front when s is shorter.
std::string RightAligned(const std::string& s, int width) {
  const int n = Length(s);
  return n >= width ? s.substr(static_cast<std::size_t>(n - width)) : std::string(static_cast<std::size_t>(width - n), ' ') + s;
}

// s without leading and trailing blanks.
std::string TrimmedOfBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A name has an extension when its last "." stands at its second character or later with
// at most four characters after it.
bool SplitExtension(const std::string& name, std::string& base, std::string& ext) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > 4) return false;
  base = name.substr(0, dot);
  ext = name.substr(dot + 1);
  return true;
}

// The tail: size field (its 10 rightmost columns after the separators are gone), date and
// the five characters of the time from two columns before its colon, made 24-hour.
std::string Tail(std::string sizeField, const std::string& date, const std::string& line, int time, char mark,
                 bool blankZero) {
  RemoveThousandsSeparators(sizeField, 1, Length(sizeField));
  std::string tail;
  tail.reserve(kTailWidth);
  tail += RightAligned(sizeField, 10);
  tail += ' ';
  tail += date;
  tail += ' ';
  tail += ColumnsAt(line, time - 2, 5);
  MakeHour24(tail, kTailWidth - 4, mark, blankZero);
  return tail;
}

}  // namespace

void NormalizeDirLineTail(std::string& line) {
  const int time = BackToChar(Length(line), line, ":");
  DatePair date;
  const bool layoutA = FindDatePair(line, time, '-', date, 21);
  if (!layoutA)
    for (char separator : {'-', '/', '.'})
      if (FindDatePair(line, time, separator, date)) break;
  if (date.separator == 0) {
    line.clear();
    return;
  }
  const int d1 = date.d1, d2 = date.d2;
  std::string name, sizeField, year, month, day;
  char mark = ' ';
  if (layoutA) {
    // Windows 9x: the long name follows the time and its mark after a blank.
    const int blank = ScanToChar(time, line, " ");
    name = From(line, ScanPastChar(blank, line, " "));
    sizeField = ColumnsAt(line, 13, 14);
    month = ColumnsAt(line, d1 - 2, 2);
    day = ColumnsAt(line, d1 + 1, 2);
    year = ColumnsAt(line, d2 + 1, 2);
    year = CenturyOf(year) + year;
    // A 24-hour listing has a blank there, where the first non-blank would be the name's.
    mark = TimeMark(line, time);
  } else {
    // Windows NT: after the time (and its AM or PM) two blanks, the size, the name.
    const std::size_t run = line.find("  ", static_cast<std::size_t>(time - 1));
    const int runAt = run == std::string::npos ? Length(line) + 1 : static_cast<int>(run) + 1;
    const int sizeAt = ScanPastChar(runAt, line, " ");
    const int nameAt = ScanPastChar(ScanPastNumberComma(sizeAt, line), line, " ");
    name = From(line, nameAt);
    const int sizeEnd = BackPastChar(nameAt - 1, line, " ");
    sizeField = ColumnsAt(line, sizeEnd - 13, 14);
    if (d1 == 5) {
      year = ColumnsAt(line, 1, 4);
      month = ColumnsAt(line, d1 + 1, 2);
      day = ColumnsAt(line, d2 + 1, 2);
    } else {
      if (ColumnAt(line, d2 + 3) == ' ') {
        year = ColumnsAt(line, d2 + 1, 2);
        year = CenturyOf(year) + year;
      } else {
        year = ColumnsAt(line, d2 + 1, 4);
      }
      const bool dayFirst = date.separator == '.';
      month = ColumnsAt(line, dayFirst ? d1 + 1 : d1 - 2, 2);
      day = ColumnsAt(line, dayFirst ? d1 - 2 : d1 + 1, 2);
    }
    mark = TimeMark(line, time, true);
  }
  CutTrailingBlanks(name);
  name += Tail(sizeField, year + "-" + month + "-" + day, line, time, mark, true);
  line.swap(name);
}

void NormalizeDirLineShort(std::string& line) {
  const int time = BackToChar(Length(line), line, ":");
  DatePair date;
  for (char separator : {'/', '-', '.'})
    if (FindDatePair(line, time, separator, date)) break;
  if (date.separator == 0) {
    line.clear();
    return;
  }
  const int d1 = date.d1, d2 = date.d2;
  const char mark = TimeMark(line, time);
  RemoveThousandsSeparators(line, 13, d1 - 3);
  const std::string size = RightAligned(TrimmedOfBlanks(ColumnsAt(line, 13, d1 - 16)), 10);
  const std::string year = ColumnsAt(line, d2 + 1, 2);
  const bool dayFirst = date.separator == '.';
  const std::string month = ColumnsAt(line, dayFirst ? d1 + 1 : d1 - 2, 2);
  const std::string day = ColumnsAt(line, dayFirst ? d1 - 2 : d1 + 1, 2);
  std::string out = ColumnsAt(line, 1, 12) + size + " " + CenturyOf(year) + year + "-" + month + "-" + day + " " +
                    ColumnsAt(line, time - 2, 5);
  MakeHour24(out, 35, mark);
  line = out;
}

LineKind ClassifyLine(std::string& line, bool shortEdition) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
  UpperAscii(line);
  if (line.empty()) return LineKind::Skip;
  if (line.find(":\\") != std::string::npos) {
    DirHeaderPathKeepCase(line);
    return LineKind::Header;
  }
  if (line.find("<DIR>") != std::string::npos) return LineKind::Skip;
  if (shortEdition)
    NormalizeDirLineShort(line);
  else
    NormalizeDirLineTail(line);
  return line.empty() ? LineKind::Skip : LineKind::File;
}

void MeasurePath(const std::string& path, ColumnWidths& widths) {
  widths.dirW = std::max(widths.dirW, Length(path));
}

void MeasureName(const std::string& name, ColumnWidths& widths) {
  widths.nameW = std::max(widths.nameW, Length(name));
  std::string base, ext;
  if (!SplitExtension(name, base, ext)) return;
  widths.extW = std::max(widths.extW, Length(ext));
  widths.longestBase = std::max(widths.longestBase, Length(base));
}

void CapWidths(ColumnWidths& widths, bool shortEdition) {
  if (shortEdition) {
    widths.dirW = std::min(widths.dirW, 211);
    return;
  }
  // No base reaches into the extension sub-column, and the column before it stays free.
  if (widths.longestBase >= 0) widths.nameW = std::max(widths.nameW, widths.longestBase + 1 + widths.extW);
  if (widths.dirW + widths.nameW > 223)
    widths.dirW = std::max(std::min(widths.dirW, 2), 223 - widths.nameW);
}

std::string DirColumn(const std::string& path, int dirW) {
  if (Length(path) <= dirW) return path + std::string(static_cast<std::size_t>(dirW - Length(path)), ' ');
  std::string cut = path.substr(0, static_cast<std::size_t>(dirW));
  cut.replace(cut.size() - std::min<std::size_t>(2, cut.size()), 2, std::string(std::min(dirW, 2), '\\'));
  return cut;
}

std::string NameColumn(const std::string& name, const ColumnWidths& widths) {
  std::string column(static_cast<std::size_t>(widths.nameW), ' ');
  std::string base, ext;
  if (!SplitExtension(name, base, ext)) {
    column.replace(0, name.size(), name);
    return column;
  }
  column.replace(0, base.size(), base);
  column.replace(static_cast<std::size_t>(widths.nameW - widths.extW), ext.size(), ext);
  return column;
}
