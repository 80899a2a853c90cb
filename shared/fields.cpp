/*
 * Converts a single record field between text and bytes in place: the caller's string goes in as
 * one form and comes out as the other. The public conversion functions pick an Edition and hand
 * over to TextToFieldWith or FieldToTextWith, which branch on the type code and leave dates and
 * numbers to the helpers above them. Nothing is kept between calls, but the variants share those
 * helpers, so a change in one helper can alter several public functions. The two Detect functions
 * only classify a text; date detection uses the same scan as the layout date reader, so both agree
 * on what a date looks like.
 */
#include "shared/fields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "shared/mbf.h"
#include "shared/message.h"
#include "shared/numparse.h"
#include "shared/scans.h"

namespace {

// How an edition reads and stores.
enum class DateRule { Canonical, Short, Layout };
// The defaults are the canonical rules, which is why TextToField and FieldToText pass an empty {}.
// The other entry points name just the members they change, and designated initialisers must
// follow the declaration order here.
struct Edition {
  bool parseIntegers = false;   // ParseInt / ParseLong instead of the digit reading
  bool directRounding = false;  // RoundDecimalsDirect instead of RoundDecimals
  bool logEncoders = false;     // the MBF encoders through the logarithm
  bool storeRounded = false;    // numbers stored as rounded to 7 decimals
  DateRule dates = DateRule::Canonical;
};

double Round(const Edition& e, double x, int16_t n) {
  return e.directRounding ? RoundDecimalsDirect(x, n) : RoundDecimals(x, n);
}

[[noreturn]] void UnspecifiedType(const std::string& type) { StopWithError("Unspecified field type: " + type); }

// Leading decimal digits after blanks and an optional "-", adding up in 32 bits.
int32_t ReadInteger(const std::string& text) {
  // Reading stops at the first character that is not a digit, so "12/3" gives 12, and a text
  // without digits, or one starting with "+", gives 0. The date readers rely on this when they
  // pass a piece that still ends in its separator.
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  // Unsigned arithmetic makes a long digit run wrap round instead of being undefined, and 0u - v
  // negates within the same 32 bits.
  uint32_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + static_cast<uint32_t>(text[i] - '0');
  return static_cast<int32_t>(negative ? 0u - v : v);
}

// A number with decimals and an optional exponent after blanks; 0 when none.
double ReadNumber(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::size_t i = start;
  auto digits = [&] {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits();
  }
  // The accepted characters are rebuilt into a form std::from_chars takes: it knows no "D"
  // exponent and no leading "+". "+12.5D+2" becomes "12.5e+2" and reads as 1250.
  std::string number = text.substr(start, i - start);
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const std::size_t first = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    // An exponent letter counts only with at least one digit after it, so "5E" and "5E-" read as
    // 5.
    if (j > first) number += "e" + text.substr(i + 1, j - i - 1);
  }
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  // from_chars leaves v alone when it finds no number or the value is out of range, so both cases
  // return this 0.
  double v = 0;
  std::from_chars(number.data(), number.data() + number.size(), v);
  return v;
}

// The field padded with zero bytes to n.
std::string Padded(const std::string& field, std::size_t n) {
  std::string s = field;
  if (s.size() < n) s.resize(n, '\0');
  return s;
}

// Shifting writes the lowest byte first whatever the host's byte order; bits above the requested
// bytes are dropped.
std::string LittleEndian(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 255);
  return s;
}

// s must hold at least `bytes` characters, which is why callers pass it through Padded first. The
// cast to uint8_t keeps a byte of 128 or more from spreading its sign into the higher bits.
uint32_t FromLittleEndian(const std::string& s, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[static_cast<std::size_t>(i)]);
  return v;
}

// The length 2 is needed because the literal would otherwise end at its zero byte. An empty string
// counts as blank too.
bool OnlyBlanksAndNuls(const std::string& s) { return s.find_first_not_of(std::string(" \0", 2)) == std::string::npos; }

std::string DateBytes(int32_t day, int32_t month, int32_t year) {
  return LittleEndian(static_cast<uint32_t>(day) & 255, 1) + LittleEndian(static_cast<uint32_t>(month) & 255, 1) +
         LittleEndian(static_cast<uint32_t>(year) & 0xFFFF, 2);
}

// The year digits that follow 0-based index `from`, capped well above any year so that a
// long run never overflows.
int32_t YearDigits(const std::string& text, std::size_t from) {
  // With the cap at 100000 the next step reaches at most 1000009, well inside 32 bits.
  int32_t year = 0;
  for (std::size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    year = std::min(year * 10 + (text[i] - '0'), 100000);
  return year;
}

// The date of the canonical and the short rule: the separator, the two fields before it.
std::string SeparatedDate(const std::string& text, DateRule rule) {
  // A slash wins over a dash and a dash over a point, wherever they stand in the text. Four zero
  // bytes are the result for anything that is not accepted as a date.
  const char sep = text.find('/') != std::string::npos   ? '/'
                   : text.find('-') != std::string::npos ? '-'
                   : text.find('.') != std::string::npos ? '.'
                                                         : '\0';
  const std::string zeros(4, '\0');
  if (sep == '\0') return zeros;
  const std::size_t p = text.find(sep);
  const std::size_t q = text.find(sep, p + 1);
  if (q == std::string::npos) return zeros;
  const int32_t first = ReadInteger(text.substr(0, p));
  const int32_t second = ReadInteger(text.substr(p + 1, q - p - 1));
  int32_t year = YearDigits(text, q + 1);
  // Points mean day first, the other separators month first: "31.12.99" and "12/31/99" give the
  // same bytes.
  const int32_t day = sep == '.' ? first : second;
  const int32_t month = sep == '.' ? second : first;
  // The day is checked against 31 only, not against the length of the month, so 02/31 passes.
  if (month < 1 || month > 12 || day < 1 || day > 31) return zeros;
  if (rule == DateRule::Short) {
    if (year >= 80 && year <= 99) year += 1900;
    else if (year >= 1 && year <= 79) year += 2000;
    else if (year == 0 && text.size() == 8) year = 2000;
    return DateBytes(day, month, year);
  }
  // The canonical rule ties the year to the length of the whole text. "12/31/79" has 8 characters
  // and becomes 2079, "12/31/80" becomes 1980, while "1/2/2024", also 8 long, has a year above 99
  // and gives zeros.
  if (text.size() == 10 && year >= 1900 && year <= 2099) return DateBytes(day, month, year);
  if (text.size() == 8 && year <= 99) return DateBytes(day, month, year + (year >= 80 ? 1900 : 2000));
  return zeros;
}

// The 1-based ends of the three digit groups of a date, as DetectDateLayout finds them.
struct DateGroups {
  int16_t layout = 0;
  int b = 0, d = 0, a = 0;
  char sep = 0;
};

// Each end is the position just past its digits, which is also where the next separator must
// stand. For "2024-03-15" b is 5, d is 8 and a is 11, which gives layout 3. On any mismatch the
// function returns early with layout 0; text after the third group is not looked at.
DateGroups FindDateGroups(const std::string& text) {
  DateGroups g;
  g.b = ScanPastDigits(1, text);
  if (g.b != 2 && g.b != 3 && g.b != 5) return g;
  const std::string c = g.b <= static_cast<int>(text.size()) ? text.substr(static_cast<std::size_t>(g.b - 1), 1) : "";
  // The "|" at index 0 is refused by the test for < 1, leaving dash, point and slash as
  // separators.
  if (c.empty() || std::string("|-./").find(c) == std::string::npos || std::string("|-./").find(c) < 1) return g;
  g.sep = c[0];
  g.d = ScanPastDigits(g.b + 1, text);
  if ((g.d != g.b + 2 && g.d != g.b + 3) || g.d > static_cast<int>(text.size()) ||
      text[static_cast<std::size_t>(g.d - 1)] != g.sep)
    return g;
  g.a = ScanPastDigits(g.d + 1, text);
  if (g.a != g.d + 2 && g.a != g.d + 3 && g.a != g.d + 5) return g;
  // A four-digit first group needs a short last one; four digits at both ends leave the layout at
  // 0.
  const bool firstFour = g.b == 5, lastShort = g.a != g.d + 5;
  if (firstFour && lastShort) g.layout = 3;
  else if (!firstFour) g.layout = g.sep == '.' ? 2 : 1;
  return g;
}

// Checking the start keeps substr from throwing when it lies past the end; a piece that runs over
// the end comes back shorter.
std::string Chars(const std::string& text, int fromOneBased, int count) {
  if (fromOneBased < 1 || fromOneBased > static_cast<int>(text.size())) return "";
  return text.substr(static_cast<std::size_t>(fromOneBased - 1), static_cast<std::size_t>(count));
}

std::string LayoutDate(const std::string& text) {
  const DateGroups g = FindDateGroups(text);
  int32_t day = 0, month = 0, year = 0;
  const auto third = [&] { return ReadInteger(Chars(text, g.d + 1, g.a - g.d - 1)); };
  if (g.layout == 3) {
    year = ReadInteger(Chars(text, 1, 4));
    month = ReadInteger(Chars(text, g.b + 1, 2));
    day = ReadInteger(Chars(text, g.d + 1, 2));
  } else if (g.layout == 2) {
    // Two characters are taken even when the group has one digit: "3.4.2024" yields "3.", which
    // ReadInteger reads as 3.
    day = ReadInteger(Chars(text, 1, 2));
    month = ReadInteger(Chars(text, g.b + 1, 2));
    year = third();
  } else if (g.layout == 1) {
    month = ReadInteger(Chars(text, 1, 2));
    day = ReadInteger(Chars(text, g.b + 1, 2));
    year = third();
  }
  // Years 0 to 79 become 2000 to 2079 and 80 to 99 become 1980 to 1999. An unrecognised text also
  // gets year 2000 here, so the layout test below is what turns it into zeros.
  if (year >= 80 && year <= 99) year += 1900;
  else if (year >= 0 && year <= 79) year += 2000;
  if (g.layout == 0 || month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 2099)
    return std::string(4, '\0');
  return DateBytes(day, month, year);
}

bool IsNumberType(const std::string& type) { return type == "I4" || type == "I8" || type == "M4" || type == "M8"; }

// type must have passed IsNumberType, since its second character gives the size and the last
// branch takes whatever is left as "M8".
std::string NumberBytes(double v, const std::string& type, const Edition& e) {
  const std::size_t n = type[1] == '4' ? 4 : 8;
  // A value that vanishes at 7 decimals, such as 0.00000001, is stored as all zero bytes in every
  // number format and skips the encoders.
  if (Round(e, v, 7) == 0) return std::string(n, '\0');
  if (e.storeRounded) v = RoundDecimals(v, 7);
  std::string s(n, '\0');
  if (type == "I4") {
    const auto f = static_cast<float>(v);
    std::memcpy(s.data(), &f, 4);
  } else if (type == "I8") {
    std::memcpy(s.data(), &v, 8);
  } else if (type == "M4") {
    s = e.logEncoders ? MbfSingleStringLog(static_cast<float>(v)) : MbfSingleString(static_cast<float>(v));
  } else {
    s = e.logEncoders ? MbfDoubleStringLog(v) : MbfDoubleString(v);
  }
  return s;
}

int32_t Integer(const Edition& e, const std::string& text, bool wide) {
  if (!e.parseIntegers) return ReadInteger(text);
  return wide ? ParseLong(text) : ParseInt(text);
}

void TextToFieldWith(std::string& value, const std::string& type, int16_t width, const Edition& e) {
  if (type == "A") {
    value = std::string(1, static_cast<char>(Integer(e, value, false) & 255));
  } else if (type == "D") {
    value = e.dates == DateRule::Layout ? LayoutDate(value) : SeparatedDate(value, e.dates);
  } else if (type == "I") {
    value = LittleEndian(static_cast<uint32_t>(Integer(e, value, false)) & 0xFFFF, 2);
  } else if (IsNumberType(type)) {
    value = NumberBytes(ReadNumber(value), type, e);
  } else if (type == "L") {
    value = LittleEndian(static_cast<uint32_t>(Integer(e, value, true)), 4);
  } else if (type == "T") {
    // Times are read by column, hours at 1, minutes at 4 and seconds at 7, and the characters
    // between are ignored. "12:34:56" gives the bytes 0, 56, 34, 12, the hundredths being 0.
    const auto at = [&](int from) { return static_cast<uint32_t>(Integer(e, Chars(value, from, 2), false)) & 255; };
    value = LittleEndian(0, 1) + LittleEndian(at(7), 1) + LittleEndian(at(4), 1) + LittleEndian(at(1), 1);
  } else if (!type.empty() && type[0] == 'S') {
    // A negative width is taken as 0, since the cast to size_t would turn it into a huge length.
    value.resize(static_cast<std::size_t>(std::max<int16_t>(width, 0)), ' ');
  } else {
    UnspecifiedType(type);
  }
}

std::string TwoDigits(uint32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string PaddedNumber(int32_t v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(0, "0");
  return s;
}

// Plain decimal, the shortest digits that read back to the same double.
std::string NumberText(double v) {
  // The fixed format avoids an exponent, and the buffer has room for the largest double, which is
  // 309 digits long.
  if (std::isnan(v)) return "NaN";
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return std::string(buffer, r.ptr);
}

double StoredNumber(const std::string& field, const std::string& type) {
  // The padding lets a short field be copied without reading past its end; memcpy takes the bytes
  // in the host's order.
  if (type == "I4") {
    float f = 0;
    std::memcpy(&f, Padded(field, 4).data(), 4);
    return f;
  }
  if (type == "I8") {
    double d = 0;
    std::memcpy(&d, Padded(field, 8).data(), 8);
    return d;
  }
  return type == "M4" ? MbfSingleValue(field) : MbfDoubleValue(field);
}

// The number text of FieldToText (decimals < 0 and `layout` false: the canonical rule).
std::string ScaledNumber(const std::string& field, const std::string& type, double scale, const Edition& e,
                         bool layout, int16_t decimals) {
  double v = StoredNumber(field, type);
  // A scale that rounds to 0 means no scaling rather than a result of 0. The decimals matter:
  // 0.0000001 is ignored at 6 places but multiplies the value at 7.
  if (Round(e, scale, layout ? 7 : 6) != 0) v *= scale;
  // NaN has to leave here because it would fail the magnitude comparison and go on to rounding.
  // Infinity does not: it is clamped with its sign kept.
  if (std::isnan(v)) return "NaN";
  const bool clamped = std::fabs(v) > 9999999999.0;
  if (clamped) v = std::copysign(9999999999.0, v);
  else if (!layout) v = Round(e, v, 7);
  else v = std::fabs(v) < 1e-10 ? 0 : RoundDecimals(v, static_cast<int16_t>(std::abs(decimals)));
  std::string text = NumberText(v);
  if (!layout) return text;
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    // k is how many decimals are missing. With decimals 2, "1.5" has k = 1 and becomes "1.50";
    // with -2 it stays "1.5". A negative k cuts surplus digits in both cases.
    const int k = std::abs(decimals) - static_cast<int>(text.size() - point - 1);
    if (k > 0 && decimals > 0) text.append(static_cast<std::size_t>(k), '0');
    if (k < 0) text.resize(text.size() - static_cast<std::size_t>(-k));
  } else if (decimals > 0) {
    text += "." + std::string(static_cast<std::size_t>(decimals), '0');
  }
  return text;
}

void FieldToTextWith(std::string& value, const std::string& type, double scale, bool fill, const Edition& e,
                     bool layout, int16_t decimals) {
  if (type == "A") {
    value = std::to_string(static_cast<uint8_t>(Padded(value, 1)[0]));
  } else if (type == "D") {
    std::string f = Padded(value, 4);
    // Four blanks would read as day 32 and month 32. With layout they are left so and show as
    // asterisks, because only a field of zero bytes counts as empty there.
    if (!layout && OnlyBlanksAndNuls(value)) f.assign(4, '\0');
    const uint32_t day = static_cast<uint8_t>(f[0]), month = static_cast<uint8_t>(f[1]);
    // The year is signed, so stored values from 32768 up turn negative and fail the range check.
    const auto year = static_cast<int16_t>(FromLittleEndian(f.substr(2), 2));
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 2099) {
      if (fill) value = "01/01/1900";
      else if (!layout) value = "00/00/0000";
      else value = day == 0 && month == 0 && year == 0 ? "  /  /    " : "**/**/****";
    } else {
      value = TwoDigits(month) + "/" + TwoDigits(day) + "/" + PaddedNumber(year, 4);
    }
  } else if (type == "I") {
    value = std::to_string(static_cast<int16_t>(FromLittleEndian(Padded(value, 2), 2)));
  } else if (IsNumberType(type)) {
    value = ScaledNumber(value, type, scale, e, layout, decimals);
  } else if (type == "L") {
    value = std::to_string(static_cast<int32_t>(FromLittleEndian(Padded(value, 4), 4)));
  } else if (type == "T") {
    std::string f = Padded(value, 4);
    // The hundredths in f[0] are not used. Midnight has the same bytes as an empty time, so with
    // fill it is shown as 12:00:00.
    if (OnlyBlanksAndNuls(value)) f.assign(4, '\0');
    const uint32_t h = static_cast<uint8_t>(f[3]), m = static_cast<uint8_t>(f[2]), s = static_cast<uint8_t>(f[1]);
    if (h > 23 || m > 59 || s > 59 || (h == 0 && m == 0 && s == 0))
      value = fill ? "12:00:00" : "00:00:00";
    else
      value = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  } else if (!type.empty() && type[0] == 'S') {
    // Blanks and zero bytes are trimmed from both ends; those inside the text stay.
    const std::size_t first = value.find_first_not_of(std::string(" \0", 2));
    value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(std::string(" \0", 2)) - first + 1);
    if (value.empty() && fill) value = " ";
  } else {
    UnspecifiedType(type);
  }
}

}  // namespace

void TextToField(std::string& value, const std::string& type, int16_t width) { TextToFieldWith(value, type, width, {}); }

void FieldToText(std::string& value, const std::string& type, double scale, bool fill) {
  FieldToTextWith(value, type, scale, fill, {}, false, 0);
}

void TextToFieldFull(std::string& value, const std::string& type, int16_t width) {
  // Dates keep the canonical rule, as the member is not named here.
  TextToFieldWith(value, type, width, {.parseIntegers = true, .directRounding = true, .logEncoders = true});
}

void FieldToTextFull(std::string& value, const std::string& type, double scale, bool fill) {
  // Only the rounding member matters in this direction; the others concern reading text and
  // storing numbers.
  FieldToTextWith(value, type, scale, fill, {.directRounding = true}, false, 0);
}

void TextToFieldShortDate(std::string& value, const std::string& type, int16_t width) {
  TextToFieldWith(value, type, width, {.dates = DateRule::Short});
}

void TextToFieldLayout(std::string& value, const std::string& type, int16_t width) {
  TextToFieldWith(value, type, width, {.storeRounded = true, .dates = DateRule::Layout});
}

void FieldToTextLayout(std::string& value, const std::string& type, double scale, int16_t decimals, bool fill) {
  FieldToTextWith(value, type, scale, fill, {}, true, decimals);
}

int16_t DetectDateLayout(const std::string& text) { return FindDateGroups(text).layout; }

int16_t DetectNumberLayout(const std::string& text) {
  const std::size_t firstIdx = text.find_first_not_of(' ');
  if (firstIdx == std::string::npos) return 0;
  const int first = static_cast<int>(firstIdx) + 1;
  const int last = static_cast<int>(text.find_last_not_of(' ')) + 1;
  const auto at = [&](int pos) { return text[static_cast<std::size_t>(pos - 1)]; };
  const bool sign = at(first) == '-';
  const int start = sign ? first + 1 : first;
  // pt is the last point, or one past the end when there is none, so commas can be counted from
  // the same place either way.
  int pt = last + 1;
  for (int i = last; i >= 1; --i)
    if (at(i) == '.') {
      pt = i;
      break;
    }
  for (int i = start; i < pt && i <= last; ++i)
    if (at(i) == '.') return 0;
  bool digit = false;
  for (int i = start; i <= last; ++i) {
    const char c = at(i);
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.') {
    } else if (c == ',') {
      // A comma must stand a multiple of 4 before pt. In "1,234,567" pt is 10 and the commas at 2
      // and 6 are 8 and 4 away; in "12,34" the distance is 3, so it is refused.
      if (i >= pt || (pt - i) % 4 != 0) return 0;
    } else {
      // The exponent has to be the last four characters, and testing i == last - 3 first keeps the
      // reads up to i + 3 inside the text. A leading "+" also lands here and is refused.
      const bool exponent = digit && i == last - 3 && (c == 'E' || c == 'e') && at(i + 1) == '-' &&
                            std::isdigit(static_cast<unsigned char>(at(i + 2))) &&
                            std::isdigit(static_cast<unsigned char>(at(i + 3)));
      if (!exponent) return 0;
      const int power = (at(i + 2) - '0') * 10 + (at(i + 3) - '0');
      if (power < 1 || power > 39) return 0;
      break;
    }
  }
  if (!digit) return 0;
  // The sign adds 1 and a point adds 2, so "7" gives 1, "-7" gives 2, "1.5" gives 3 and "-1.5"
  // gives 4.
  return static_cast<int16_t>(1 + (sign ? 1 : 0) + (pt <= last ? 2 : 0));
}
