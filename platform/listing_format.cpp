/*
 * Builds the text of a directory listing in three layouts: entry lines, the file totals and the
 * free-space line. EntryLines::Append assembles an entry from the padding and number helpers and
 * takes its date and time from StampText. StampText keeps converted minutes in slots held by the
 * EntryLines object, so entries from the same minute can share one local-time conversion. The
 * lines are returned or appended without a newline.
 */
#include "platform/listing_format.h"

#include <strings.h>

#include <ctime>
#include <limits>

#include "platform/settings.h"

namespace {

constexpr int64_t kMaxListedSize = 4294967295;

// Text already as wide as `width` is kept whole, so a large number pushes its line wider instead
// of losing digits.
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Appends `text` and blanks up to `width` characters; a longer text is kept whole.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  out.append(text);
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// Appends `value` right-aligned in `width` characters. Grouped, it takes thousands
// separators and a negative value stands as 0.
void AppendNumber(std::string& out, int64_t value, std::size_t width, bool grouped) {
  char buf[32];
  char* const end = buf + sizeof buf;
  char* p = end;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive value does
  // not fit in int64_t.
  uint64_t rest = value >= 0 ? static_cast<uint64_t>(value) : grouped ? 0 : 0 - static_cast<uint64_t>(value);
  int digits = 0;
  // Digits are written backwards from the end of the buffer, and the loop runs at least once so
  // that 0 gives "0". Grouped 1234567 becomes "1,234,567".
  do {
    if (grouped && digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++digits;
  } while (rest != 0);
  if (value < 0 && !grouped) *--p = '-';
  const std::size_t n = static_cast<std::size_t>(end - p);
  if (n < width) out.append(width - n, ' ');
  out.append(p, n);
}

// The 8.3 name and extension columns: 1-8 and 10-12.
void AppendNameColumns(std::string& out, std::string_view alias) {
  const std::size_t dot = alias.rfind('.');
  // "." and ".." need their own test, since splitting at their last dot would leave the extension
  // empty and lose a dot. Both branches fill 12 characters unless a part is too long.
  if (alias == "." || alias == ".." || dot == std::string_view::npos) {
    AppendPadded(out, alias, 8);
    out.append(4, ' ');
    return;
  }
  AppendPadded(out, alias.substr(0, dot), 8);
  out += ' ';
  AppendPadded(out, alias.substr(dot + 1), 3);
}

// Expects `n` from 0 to 99 and writes exactly two characters, with no terminator.
void TwoDigits(char* at, int n) {
  at[0] = static_cast<char>('0' + n / 10 % 10);
  at[1] = static_cast<char>('0' + n % 10);
}

// "mm-dd-yy" and "hh:mma" (the hour blank-padded), one after the other, of a local time,
// kept within the years that two-digit years can name.
void StampChars(std::tm tm, char* text) {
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
  TwoDigits(text, tm.tm_mon + 1);
  text[2] = '-';
  TwoDigits(text + 3, tm.tm_mday);
  text[5] = '-';
  TwoDigits(text + 6, year % 100);
  // Hour 0 gives 12 with 'a', 12 gives 12 with 'p', and 13 gives 1 with 'p'.
  const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  text[8] = hour12 >= 10 ? '1' : ' ';
  text[9] = static_cast<char>('0' + hour12 % 10);
  text[10] = ':';
  TwoDigits(text + 11, tm.tm_min);
  text[13] = tm.tm_hour < 12 ? 'a' : 'p';
}

// The local time of the minute that starts at `start`, when all its seconds fall in one
// local minute: its first second is second 0 and its last second 59 of the same minute.
// A change of the zone's offset within it, an offset of odd seconds or a leap second
// fails the test.
bool WholeMinute(int64_t start, std::tm& tm) {
  const std::time_t first = static_cast<std::time_t>(start), last = static_cast<std::time_t>(start + 59);
  std::tm end {};
  if (localtime_r(&first, &tm) == nullptr || localtime_r(&last, &end) == nullptr) return false;
  return tm.tm_sec == 0 && end.tm_sec == 59 && tm.tm_min == end.tm_min && tm.tm_hour == end.tm_hour &&
         tm.tm_mday == end.tm_mday && tm.tm_mon == end.tm_mon && tm.tm_year == end.tm_year;
}

}  // namespace

// Case is ignored, and an unknown value falls back to Win9x.
DirFormat DirFormatSetting() {
  const std::string value = plat::Setting("DOS_DIRFORMAT", "win9x");
  if (strcasecmp(value.c_str(), "dos6") == 0) return DirFormat::Dos6;
  if (strcasecmp(value.c_str(), "dos5") == 0) return DirFormat::Dos5;
  return DirFormat::Win9x;
}

std::string GroupedNumber(int64_t value) {
  std::string out;
  AppendNumber(out, value, 0, true);
  return out;
}

bool ShowableLongName(std::string_view longName) {
  if (longName.empty() || longName.front() == ' ' || longName.back() == ' ') return false;
  for (char c : longName) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return false;
      default:
        break;
    }
  }
  return true;
}

const char* EntryLines::StampText(int64_t modified) {
  // The margin keeps the minute's start and its last second from overflowing int64_t.
  constexpr int64_t kEdge = std::numeric_limits<int64_t>::max() - 60;
  if (modified > -kEdge && modified < kEdge) {
    // Rounds down for times before 1970 too: -1 / 60 is 0, and the correction makes it minute -1,
    // which starts at -60.
    const int64_t number = modified / 60 - (modified % 60 < 0 ? 1 : 0);
    // Minutes 64 apart share a slot, such as 5 and 69, so the stored number must match before the
    // text is reused.
    Minute& m = minutes_[number & 63];
    if (m.known && m.number == number) return m.text;
    std::tm tm {};
    if (WholeMinute(number * 60, tm)) {
      StampChars(tm, m.text);
      m.number = number;
      m.known = true;
      return m.text;
    }
  }
  // Minutes that fail the test are converted for this exact second and not cached. The next such
  // call overwrites `direct_`, so the returned text must be used before then.
  const std::time_t t = static_cast<std::time_t>(modified);
  std::tm tm {};
  localtime_r(&t, &tm);
  StampChars(tm, direct_);
  return direct_;
}

void EntryLines::Append(const ListedEntry& e, std::string& out) {
  const char* stamp = StampText(e.modified);
  // The stamp is 14 characters, split by length: 8 of date, then 6 of time.
  const std::string_view date(stamp, 8), time(stamp + 8, 6);
  const int64_t size = e.size > kMaxListedSize ? kMaxListedSize : e.size;
  AppendNameColumns(out, e.alias);
  const bool dos5 = format_ == DirFormat::Dos5;
  // The directory marks are 10 and 14 characters wide, matching the size columns below.
  if (e.directory)
    out += dos5 ? " <DIR>    " : "   <DIR>      ";
  else
    AppendNumber(out, size, dos5 ? 10 : 14, !dos5);
  out += ' ';
  out += date;
  if (format_ != DirFormat::Win9x) {
    out += "  ";
    out += time;
    return;
  }
  out += ' ';
  out += time;
  out += ' ';
  out += e.alias == "." || e.alias == ".." || ShowableLongName(e.longName) ? e.longName : e.alias;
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
  // Dos5 prints plain digits. The number ends at column 28 (9 + 8 + 11), where FreeLine's Dos5
  // number ends too; the other layouts line up likewise at 33 and 32.
  return PadLeft(std::to_string(count), 9) + " file(s)" + PadLeft(std::to_string(bytes), 11) + " bytes";
}

// `dirCount` appears only in the Win9x layout.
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
