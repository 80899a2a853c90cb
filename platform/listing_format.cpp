#include "platform/listing_format.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/settings.h"

namespace {

constexpr int64_t kMaxListedSize = 4294967295;

std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The 8.3 name and extension columns: 1-8 and 10-12.
std::string NameColumns(const std::string& alias) {
  std::size_t dot = alias.rfind('.');
  if (alias == "." || alias == ".." || dot == std::string::npos)
    return PadRight(alias, 8) + "    ";
  return PadRight(alias.substr(0, dot), 8) + " " + PadRight(alias.substr(dot + 1), 3);
}

// "mm-dd-yy" and "hh:mma" (the hour blank-padded) of a time stamp, kept within the years
// that two-digit years can name.
void StampTexts(int64_t modified, std::string& date, std::string& time) {
  std::time_t t = static_cast<std::time_t>(modified);
  std::tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    year = 1980;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 0;
    tm.tm_min = 0;
  } else if (year > 2079) {
    year = 2079;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
  }
  date = TwoDigits(tm.tm_mon + 1) + "-" + TwoDigits(tm.tm_mday) + "-" + TwoDigits(year % 100);
  int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  time = PadLeft(std::to_string(hour12), 2) + ":" + TwoDigits(tm.tm_min) +
         (tm.tm_hour < 12 ? "a" : "p");
}

}  // namespace

DirFormat DirFormatSetting() {
  const std::string value = plat::Setting("DOS_DIRFORMAT", "win9x");
  if (strcasecmp(value.c_str(), "dos6") == 0) return DirFormat::Dos6;
  if (strcasecmp(value.c_str(), "dos5") == 0) return DirFormat::Dos5;
  return DirFormat::Win9x;
}

std::string GroupedNumber(int64_t value) {
  std::string digits = std::to_string(value < 0 ? 0 : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool ShowableLongName(const std::string& longName) {
  if (longName.empty() || longName.front() == ' ' || longName.back() == ' ') return false;
  for (char c : longName) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

std::string EntryLine(DirFormat format, const ListedEntry& e) {
  std::string date, time;
  StampTexts(e.modified, date, time);
  int64_t size = e.size > kMaxListedSize ? kMaxListedSize : e.size;
  std::string line = NameColumns(e.alias);
  if (format == DirFormat::Dos5) {
    line += e.directory ? " <DIR>    " : PadLeft(std::to_string(size), 10);
    return line + " " + date + "  " + time;
  }
  line += e.directory ? "   <DIR>      " : PadLeft(GroupedNumber(size), 14);
  line += " " + date;
  if (format == DirFormat::Dos6) return line + "  " + time;
  std::string shown = e.alias == "." || e.alias == ".." || ShowableLongName(e.longName) ? e.longName : e.alias;
  return line + " " + time + " " + shown;
}

std::string FilesLine(DirFormat format, int64_t count, int64_t bytes) {
  switch (format) {
    case DirFormat::Win9x:
      return PadLeft(std::to_string(count), 10) + " file(s)" + PadLeft(GroupedNumber(bytes), 15) + " bytes";
    case DirFormat::Dos6:
      return PadLeft(std::to_string(count), 9) + " file(s)" + PadLeft(GroupedNumber(bytes), 15) + " bytes";
    case DirFormat::Dos5:
      break;
  }
  return PadLeft(std::to_string(count), 9) + " file(s)" + PadLeft(std::to_string(bytes), 11) + " bytes";
}

std::string FreeLine(DirFormat format, int64_t dirCount, int64_t freeBytes) {
  switch (format) {
    case DirFormat::Win9x:
      return PadLeft(std::to_string(dirCount), 10) + " dir(s)" + PadLeft(GroupedNumber(freeBytes), 16) +
             " bytes free";
    case DirFormat::Dos6:
      return PadLeft(GroupedNumber(freeBytes), 32) + " bytes free";
    case DirFormat::Dos5:
      break;
  }
  return PadLeft(std::to_string(freeBytes), 28) + " bytes free";
}
