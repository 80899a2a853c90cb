#include "shared/listing_fields.h"

#include "shared/scans.h"

char ColumnAt(const std::string& line, int column) {
  return column >= 1 && column <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column - 1)] : ' ';
}

std::string ColumnsAt(const std::string& line, int column, int count) {
  if (column >= 1 && count >= 0 && column - 1 + count <= static_cast<int>(line.size()))
    return line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
  std::string out;
  out.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) out += ColumnAt(line, column + i);
  return out;
}

bool FindDatePair(const std::string& line, int time, char separator, DatePair& pair, int minD1) {
  const std::string ch(1, separator);
  int d2 = time >= 2 ? BackToChar(time - 1, line, ch) : 0;
  int d1 = d2 >= 2 ? BackToChar(d2 - 1, line, ch) : 0;
  if (d1 < 1 || d1 < minD1 || d2 != d1 + 3 || d2 >= time) return false;
  pair = {d1, d2, separator};
  return true;
}

void RemoveThousandsSeparators(std::string& line, int first, int last) {
  const int length = static_cast<int>(line.size());
  if (first < 1) first = 1;
  if (last > length) last = length;
  auto at = [&](int column) -> char& { return line[static_cast<std::size_t>(column - 1)]; };
  for (int k = BackToChar(last, line, ","); k >= first; k = BackToChar(k, line, ",")) {
    for (int i = k; i > first; --i) at(i) = at(i - 1);
    at(first) = ' ';
  }
}

std::string CenturyOf(const std::string& twoDigitYear) { return twoDigitYear < "80" ? "20" : "19"; }

char TimeMark(const std::string& line, int time, bool firstNonBlank) {
  if (!firstNonBlank) return ColumnAt(line, time + 3);
  int at = ScanPastChar(time + 3, line, " ");
  return ColumnAt(line, at);
}

void MakeHour24(std::string& text, int hour, char mark, bool blankZero) {
  if (hour < 1 || hour + 1 > static_cast<int>(text.size())) return;
  char& tens = text[static_cast<std::size_t>(hour - 1)];
  char& ones = text[static_cast<std::size_t>(hour)];
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  const int value = digit(tens) * 10 + digit(ones);
  if (mark == 'p' || mark == 'P') {
    // An hour that would need three digits is not a 12-hour time: it stays as listed.
    if (value != 12 && value + 12 <= 99) {
      tens = static_cast<char>('0' + (value + 12) / 10);
      ones = static_cast<char>('0' + (value + 12) % 10);
    }
  } else if (mark == 'a' || mark == 'A') {
    if (value == 12) {
      tens = ' ';
      ones = '0';
    } else if (value < 10) {
      tens = ' ';
    }
  } else if (blankZero && tens == '0') {
    tens = ' ';
  }
}
