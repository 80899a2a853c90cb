// The field converters in every edition: each type to bytes and back, the date and time
// rules, the number text, the layout detectors and the type outside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "shared/fields.h"
#include "shared/mbf.h"
#include "shared/startup.h"
#include "testing/headless.h"

namespace {

class Fields : public ::testing::Test {
 protected:
  // Runs once before the first test of the group, so a new test that calls the converters should
  // use this fixture to find the number tables and MaxLong built.
  static void SetUpTestSuite() { BuildStartupTables({.numberTables = true, .maxLong = true}); }
};

// Builds the string char by char, so zero bytes inside a field count, which a plain literal would
// cut off.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// The converter replaces its argument in place; taking the text by value lets a test pass a
// literal and get the field back. ToText does the same for the other direction.
std::string ToField(std::string text, const std::string& type, int16_t width = 0) {
  TextToField(text, type, width);
  return text;
}

std::string ToText(std::string field, const std::string& type, double scale = 0, bool fill = false) {
  FieldToText(field, type, scale, fill);
  return field;
}

TEST_F(Fields, IntegersAndCharacters) {
  EXPECT_EQ(ToField("65", "A"), "A");
  EXPECT_EQ(ToField("321", "A"), Bytes({65}));  // low 8 bits
  // Leading blanks and the letters after the number are passed over; -2 is stored in two's
  // complement, low byte first.
  EXPECT_EQ(ToField("  -2xyz", "I"), Bytes({0xFE, 0xFF}));
  // 70000 is hex 11170; the low 16 bits, 1170, remain and stand as 70 11.
  EXPECT_EQ(ToField("70000", "I"), Bytes({0x70, 0x11}));
  EXPECT_EQ(ToField("-2", "L"), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(ToField("99999999999999999999", "L"), Bytes({0xFF, 0xFF, 0x0F, 0x63}));  // wraps in 32 bits
  EXPECT_EQ(ToText("A", "A"), "65");
  EXPECT_EQ(ToText("", "A"), "0");
  EXPECT_EQ(ToText(Bytes({0xFE, 0xFF}), "I"), "-2");
  EXPECT_EQ(ToText(Bytes({0xFF, 0xFF, 0xFF, 0x7F}), "L"), "2147483647");
  EXPECT_EQ(ToText(Bytes({0x05}), "L"), "5");  // a short field reads as padded with zeros
}

TEST_F(Fields, DatesByTheCanonicalShortAndLayoutRules) {
  struct Case {
    std::string text;
    // Expected bytes are day, month and the year low byte first (CF 07 is 1999); four zeros mean
    // the text was refused. The rules part at "1/1/1999", refused only by the canonical one, and
    // "1999-12-25", taken only by the layout one. Slashes and dashes put the month first, dots the
    // day. No rule checks the day against its month: 02/30 is stored.
    std::string canonical, shortRule, layout;
  } cases[] = {
      {"12/25/1999", Bytes({0x19, 0x0C, 0xCF, 0x07}), Bytes({0x19, 0x0C, 0xCF, 0x07}), Bytes({0x19, 0x0C, 0xCF, 0x07})},
      {"25.12.99", Bytes({25, 12, 0xCF, 0x07}), Bytes({25, 12, 0xCF, 0x07}), Bytes({25, 12, 0xCF, 0x07})},
      {"12-25-99", Bytes({25, 12, 0xCF, 0x07}), Bytes({25, 12, 0xCF, 0x07}), Bytes({25, 12, 0xCF, 0x07})},
      {"1/1/1999", Bytes({0, 0, 0, 0}), Bytes({1, 1, 0xCF, 0x07}), Bytes({1, 1, 0xCF, 0x07})},
      {"01/02/05", Bytes({2, 1, 0xD5, 0x07}), Bytes({2, 1, 0xD5, 0x07}), Bytes({2, 1, 0xD5, 0x07})},
      {"01/02/00", Bytes({2, 1, 0xD0, 0x07}), Bytes({2, 1, 0xD0, 0x07}), Bytes({2, 1, 0xD0, 0x07})},
      {"01/02/000", Bytes({0, 0, 0, 0}), Bytes({2, 1, 0, 0}), Bytes({0, 0, 0, 0})},
      {"02/30/1999", Bytes({30, 2, 0xCF, 0x07}), Bytes({30, 2, 0xCF, 0x07}), Bytes({30, 2, 0xCF, 0x07})},
      {"13/01/1999", Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0})},
      {"1999-12-25", Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({25, 12, 0xCF, 0x07})},
      {"12/251999", Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0})},
      {"19991225", Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0}), Bytes({0, 0, 0, 0})},
      {"12/25/99999999999999999999", Bytes({0, 0, 0, 0}), Bytes({25, 12, 0xA0, 0x86}), Bytes({0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToField(c.text, "D"), c.canonical);
    // Each edition needs its own copy, since the conversion overwrites the text.
    std::string s = c.text, l = c.text;
    TextToFieldShortDate(s, "D", 0);
    TextToFieldLayout(l, "D", 0);
    EXPECT_EQ(s, c.shortRule);
    EXPECT_EQ(l, c.layout);
  }
  EXPECT_EQ(ToText(Bytes({0x19, 0x0C, 0xCF, 0x07}), "D"), "12/25/1999");
  EXPECT_EQ(ToText(Bytes({0, 0, 0, 0}), "D"), "00/00/0000");
  EXPECT_EQ(ToText(Bytes({0, 0, 0, 0}), "D", 0, true), "01/01/1900");
  EXPECT_EQ(ToText("    ", "D", 0, true), "01/01/1900");
  // Month 13 reads like an empty date in this edition, while the layout edition below tells the
  // two apart.
  EXPECT_EQ(ToText(Bytes({1, 13, 0xCF, 0x07}), "D"), "00/00/0000");
  std::string blank(4, '\0'), bad = Bytes({1, 13, 0xCF, 0x07}), filled = bad;
  // Without fill, a zero date shows blanks between the separators and an impossible one shows
  // asterisks; with fill, the impossible one becomes 01/01/1900.
  FieldToTextLayout(blank, "D", 0, 2, false);
  FieldToTextLayout(bad, "D", 0, 2, false);
  FieldToTextLayout(filled, "D", 0, 2, true);
  EXPECT_EQ(blank, "  /  /    ");
  EXPECT_EQ(bad, "**/**/****");
  EXPECT_EQ(filled, "01/01/1900");
}

TEST_F(Fields, TimesAtFixedPositions) {
  // The hour is the last byte, before it the minute and the second. The first byte is written as 0
  // and has no effect on reading, as the 55 below shows.
  EXPECT_EQ(ToField("13:45:07", "T"), Bytes({0, 7, 45, 13}));
  // Positions are fixed: the hour is "30", the minute is read from ":9" and gives 0, and no second
  // is left. Hour 30 is stored unchecked.
  EXPECT_EQ(ToField("300:99", "T"), Bytes({0, 0, 0, 30}));
  EXPECT_EQ(ToText(Bytes({55, 7, 45, 13}), "T"), "13:45:07");
  EXPECT_EQ(ToText(Bytes({0, 0, 0, 0}), "T"), "00:00:00");
  EXPECT_EQ(ToText(Bytes({0, 0, 0, 0}), "T", 0, true), "12:00:00");
  // Minute 60 is out of range, so the whole time counts as empty and fill gives 12:00:00; hour 24
  // without fill gives zeros.
  EXPECT_EQ(ToText(Bytes({0, 60, 0, 1}), "T", 0, true), "12:00:00");
  EXPECT_EQ(ToText(Bytes({0, 0, 0, 24}), "T"), "00:00:00");
  EXPECT_EQ(ToText("", "T", 0, true), "12:00:00");
}

TEST_F(Fields, NumbersInEveryLayout) {
  for (const char* type : {"I4", "I8", "M4", "M8"}) {
    SCOPED_TRACE(type);
    // The digit in the type name is the field's length in bytes.
    const std::size_t n = type[1] == '4' ? 4 : 8;
    EXPECT_EQ(ToField("0", type), std::string(n, '\0'));
    // Too small to keep, so it is stored as plain zero.
    EXPECT_EQ(ToField("4E-8", type), std::string(n, '\0'));
    EXPECT_EQ(ToText(ToField("-0.25", type), type), "-0.25");
    EXPECT_EQ(ToText(ToField("3", type), type), "3");
    EXPECT_EQ(ToText(ToField("1.5e3", type), type), "1500");
    // The scale multiplies the value on reading: 2 * 1.5 = 3.
    EXPECT_EQ(ToText(ToField("2", type), type, 1.5), "3");
    EXPECT_EQ(ToText(ToField("2", type), type, 1e-7), "2");  // a scale that rounds to 0 is none
    // Text output stops at ten digits, so a larger number shows as the limit with its sign.
    EXPECT_EQ(ToText(ToField("-12345678901", type), type), "-9999999999");
  }
  EXPECT_EQ(ToText(ToField("0.1", "I8"), "I8"), "0.1");
  EXPECT_EQ(ToText(ToField("9999999999", "I8"), "I8"), "9999999999");
  double stored = 0;
  std::string f = ToField("1.00000001", "I8");
  // An "I8" field holds the bytes of a double, so copying them back shows the stored value before
  // any rounding for display.
  std::memcpy(&stored, f.data(), 8);
  EXPECT_EQ(stored, 1.00000001);
  std::string l = "1.00000001";
  TextToFieldLayout(l, "I8", 0);
  std::memcpy(&stored, l.data(), 8);
  // The layout edition rounds before it stores, so the eighth decimal is lost, where TextToField
  // above kept it.
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(ToField("1", "M8"), MbfDoubleString(1));
  std::string nan(8, '\0');
  const double quiet = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(nan.data(), &quiet, 8);
  // A field can hold any bit pattern, so NaN has to come out as a word and not go through the
  // digit code.
  EXPECT_EQ(ToText(nan, "I8"), "NaN");
}

TEST_F(Fields, TheLayoutEditionFitsItsPlaces) {
  struct Case {
    std::string text;
    int16_t decimals;
    std::string shown;
  } cases[] = {{"2.5", 2, "2.50"},  {"2.567", 2, "2.57"}, {"3", 2, "3.00"},     {"3", 0, "3"},
               {"2.567", -2, "2.57"}, {"2.5", -2, "2.5"}, {"1e-11", 2, "0.00"}, {"-12345678901", 1, "-9999999999.0"}};
  for (const auto& c : cases) {
    std::string v = ToField(c.text, "I8");
    FieldToTextLayout(v, "I8", 0, c.decimals, false);
    EXPECT_EQ(v, c.shown) << c.text << " " << c.decimals;
  }
}

TEST_F(Fields, TheFullEditionReadsAndRoundsItsOwnWay) {
  std::string i = "1 2", m = "1e40";
  TextToFieldFull(i, "I", 0);
  EXPECT_EQ(i, Bytes({12, 0}));  // ParseInt passes over blanks
  TextToFieldFull(m, "M8", 0);
  // This edition's "M8" bytes match MbfDoubleStringLog, while TextToField is compared with
  // MbfDoubleString.
  EXPECT_EQ(m, MbfDoubleStringLog(1e40));
  std::string back = MbfDoubleStringLog(2.5);
  FieldToTextFull(back, "M8", 0, false);
  EXPECT_EQ(back, "2.5");
}

TEST_F(Fields, TextFields) {
  EXPECT_EQ(ToField("abc", "S", 5), "abc  ");
  // The width argument sets the length, not the 40 in the type name.
  EXPECT_EQ(ToField("abcdef", "S40", 3), "abc");
  // The length 6 is needed because the literal holds zero bytes; blanks and zeros are stripped
  // from both ends.
  EXPECT_EQ(ToText(std::string(" \0ab \0", 6), "S"), "ab");
  EXPECT_EQ(ToText("    ", "S"), "");
  // With fill, an empty text field gives one blank instead of an empty string.
  EXPECT_EQ(ToText("    ", "S", 0, true), " ");
}

TEST_F(Fields, DetectorsTellDatesAndNumbers) {
  struct Case {
    const char* text;
    int16_t layout;
  } dates[] = {{"12/25/1999", 1}, {"25.12.1999", 2}, {"1999-12-25", 3}, {"1999/12/2025", 0},
               {"12/25-1999", 0}, {"1/2/3", 1},       {"123/1/1999", 0}, {"", 0}, {"12", 0}};
  // 1 is month first with slashes, 2 day first with dots, 3 year first with dashes; mixed
  // separators or a part that is too long give 0.
  for (const auto& c : dates) EXPECT_EQ(DetectDateLayout(c.text), c.layout) << c.text;
  Case numbers[] = {{"1,234", 1}, {"-12.5", 4}, {"1,23", 0},  {"1.2.3", 0},   {"1.5E-05", 3}, {"1.5E-40", 0},
                    {"  42  ", 1}, {"-7", 2},    {"", 0},      {"abc", 0},     {"-", 0},       {"1,234,567.5", 3}};
  // 1 and 2 are whole numbers without and with a minus, 3 and 4 the same with a decimal part. A
  // comma must be followed by a full group of three, so "1,23" is 0.
  for (const auto& c : numbers) EXPECT_EQ(DetectNumberLayout(c.text), c.layout) << c.text;
}

TEST_F(Fields, ATypeOutsideTheTableEndsTheProgram) {
  suite_testing::JoinHeadless();
  // Lower case is outside the table too.
  EXPECT_EXIT(ToField("1", "i"), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(ToText("1", "X"), testing::ExitedWithCode(1), "");
  // The session's screen is shared with the ended child: its message stands on row 5.
  EXPECT_EQ(plat::CurrentScreen().RowText(5).substr(0, 29), "    Unspecified field type: X");
  std::string layout = "1";
  EXPECT_EXIT(FieldToTextLayout(layout, "m8", 0, 2, false), testing::ExitedWithCode(1), "");
}

}  // namespace
