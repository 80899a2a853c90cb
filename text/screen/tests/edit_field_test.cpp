// The field editor driven by scripted keys, checked on the headless screen model.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/screen.h"
#include "shared/bits.h"
#include "text/screen/edit_field.h"
#include "testing/headless.h"

namespace {

using ScreenTest = suite_testing::HeadlessTest;
using suite_testing::ScriptKeys;

constexpr int kRow = 6, kColumn = 10;
constexpr ColorAttribute kColor = 0x1E;

// A two-byte option string with the given bits set.
std::string Options(std::initializer_list<int> bits) {
  std::string options(2, '\0');
  for (int bit : bits) SetBit(options, static_cast<int16_t>(bit), true);
  return options;
}

const std::string kLetters = Options({0});                 // letters and the blank
const std::string kAnyText = Options({0, 1});              // every character from 32 to 255
const std::string kSearchField = Options({0, 1, 12});      // the browser's search field
const std::string kNumber = Options({1, 2, 3});            // digits, checked "-" and "."
const std::string kDate = Options({13});                   // digits with "/" separators

struct Edit {
  KeyCode key = 0;
  std::string text;
  int position = 0;
  int mode = 0;
  int bells = 0;
  plat::ScreenSnapshot screen;
};

Edit RunEdit(const std::string& options, const std::string& text, int position, int mode, const std::string& keys) {
  ScriptKeys(keys);
  Edit e;
  e.text = text;
  auto pos = static_cast<int16_t>(position);
  auto insert = static_cast<int16_t>(mode);
  int bellsBefore = plat::BellCount();
  e.key = EditField(options, e.text, kRow, kColumn, kColor, pos, insert);
  e.position = pos;
  e.mode = insert;
  e.bells = plat::BellCount() - bellsBefore;
  e.screen = plat::CurrentScreen();
  return e;
}

struct Case {
  const char* name;
  const std::string& options;
  std::string text;
  int position, mode;
  std::string keys;
  KeyCode key;
  std::string text2;
  int position2, bells;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  Edit e = RunEdit(c.options, c.text, c.position, c.mode, c.keys);
  EXPECT_EQ(e.key, c.key);
  EXPECT_EQ(e.text, c.text2);
  EXPECT_EQ(e.position, c.position2);
  EXPECT_EQ(e.bells, c.bells);
  // The field on the screen shows the edited text in the field's colour.
  EXPECT_EQ(e.screen.RowText(kRow).substr(kColumn - 1, c.text2.size()), c.text2);
  for (std::size_t i = 0; i < c.text2.size(); ++i)
    EXPECT_EQ(e.screen.At(kRow, kColumn + static_cast<int>(i)).attr, kColor);
  // The cursor is hidden at row 24, column 79 when the edit ends.
  EXPECT_EQ(e.screen.cursorRow, 24);
  EXPECT_EQ(e.screen.cursorColumn, 79);
  EXPECT_FALSE(e.screen.cursorVisible);
}

class EditFieldTest : public ScreenTest {};

TEST_F(EditFieldTest, PlainFieldKeys) {
  const Case cases[] = {
      {"Backspace", kLetters, "ABCDE     ", 3, 11, "Backspace Enter", key::kEnter, "ABDE      ", 2, 0},
      {"Backspace at 0", kLetters, "ABCDE", 0, 11, "Backspace Enter", key::kEnter, "ABCDE", 0, 0},
      {"Del", kLetters, "ABCDE", 1, 11, "Del Enter", key::kEnter, "ACDE ", 1, 0},
      {"Del at the end", kLetters, "ABCDE", 4, 11, "Del Enter", key::kEnter, "ABCD ", 4, 0},
      {"Left", kLetters, "ABCDE", 3, 11, "Left Enter", key::kEnter, "ABCDE", 2, 0},
      {"Left out", kLetters, "ABCDE", 0, 11, "Left", key::kLeft, "ABCDE", -1, 0},
      {"Right", kLetters, "ABCDE", 3, 11, "Right Enter", key::kEnter, "ABCDE", 4, 0},
      {"Right out", kLetters, "ABCDE", 4, 11, "Right", key::kRight, "ABCDE", 5, 0},
      {"End after the text", kLetters, "AB   ", 0, 11, "End Enter", key::kEnter, "AB   ", 2, 0},
      {"End full", kLetters, "ABCDE", 0, 11, "End Enter", key::kEnter, "ABCDE", 4, 0},
      {"End blank", kLetters, "     ", 3, 11, "End Enter", key::kEnter, "     ", 0, 0},
      {"Home", kLetters, "  AB ", 4, 11, "Home Enter", key::kEnter, "  AB ", 2, 0},
      {"Home blank", kLetters, "     ", 3, 11, "Home Enter", key::kEnter, "     ", 0, 0},
      {"insert", kLetters, "ABCDE", 1, 11, "\"x\" Enter", key::kEnter, "AxBCD", 2, 0},
      {"overwrite", kLetters, "ABCDE", 1, 2, "\"x\" Enter", key::kEnter, "AxCDE", 2, 0},
      {"Ins to overwrite", kLetters, "ABCDE", 1, 11, "Ins \"x\" Enter", key::kEnter, "AxCDE", 2, 0},
      {"Ins to insert", kLetters, "ABCDE", 1, 2, "Ins \"x\" Enter", key::kEnter, "AxBCD", 2, 0},
      {"overwrite at 0", kLetters, "ABCDE", 0, 2, "\"xy\" Enter", key::kEnter, "xyCDE", 2, 0},
      {"blank is a letter", kLetters, "ABCDE", 0, 2, "Space Enter", key::kEnter, " BCDE", 1, 0},
      {"refused", kLetters, "ABCDE", 1, 11, "\"1-\" Enter", key::kEnter, "ABCDE", 1, 2},
      {"typed past the end", kLetters, "ABCDE", 4, 2, "\"z\"", 'z', "ABCDz", 5, 0},
      {"Tab ends", kLetters, "ABCDE", 2, 11, "Tab", key::kTab, "ABCDE", 2, 0},
      {"Esc ends", kLetters, "ABCDE", 2, 11, "Esc", key::kEsc, "ABCDE", 2, 0},
      {"F1 ends a letter field", kLetters, "ABCDE", 2, 11, "F1", key::kF1, "ABCDE", 2, 0},
      {"Up ends a letter field", kLetters, "ABCDE", 2, 11, "Up", key::kUp, "ABCDE", 2, 0},
      {"start past the end", kLetters, "ABCDE", 9, 11, "Enter", key::kEnter, "ABCDE", 4, 0},
      {"start before 0", kLetters, "ABCDE", -4, 11, "Enter", key::kEnter, "ABCDE", 0, 0},
      {"spent script", kLetters, "ABCDE", 2, 11, "", key::kEsc, "ABCDE", 2, 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(EditFieldTest, CaseAndReplaceOptions) {
  const std::string upper = Options({0, 9});
  const std::string lower = Options({0, 10});
  const std::string both = Options({0, 9, 10});
  const Case cases[] = {
      {"upper-cased", upper, "     ", 0, 2, "\"aB\" Enter", key::kEnter, "AB   ", 2, 0},
      {"lower-cased", lower, "     ", 0, 2, "\"aB\" Enter", key::kEnter, "ab   ", 2, 0},
      {"both", both, "     ", 0, 2, "\"aB\" Enter", key::kEnter, "Ab   ", 2, 0},
      {"first typed replaces", kSearchField, "old text", 0, 2, "\"n\" Enter", key::kEnter, "n       ", 1, 0},
      {"only at position 0", kSearchField, "old text", 1, 2, "\"n\" Enter", key::kEnter, "ond text", 2, 0},
      {"not in insert mode", kSearchField, "old text", 0, 11, "\"n\" Enter", key::kEnter, "nold tex", 1, 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(EditFieldTest, AnyCharacterFieldStoresExtendedCodes) {
  const Case cases[] = {
      {"F1 and Up stored", kAnyText, "....", 0, 2, "F1 Up Enter", key::kEnter, "\xbb\xc8..", 2, 0},
      {"moves still move", kAnyText, "....", 1, 2, "Left Right Right Enter", key::kEnter, "....", 2, 0},
      {"digits and signs", kAnyText, "....", 0, 11, "\"1-~\" Enter", key::kEnter, "1-~.", 3, 0},
      {"Backspace", kAnyText, "abcd", 2, 11, "Backspace Enter", key::kEnter, "acd ", 1, 0},
      {"Ctrl-O ends", kAnyText, "abcd", 2, 11, "Ctrl-O", key::kCtrlO, "abcd", 2, 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(EditFieldTest, InsShowsAndTogglesTheModeLetter) {
  Edit e = RunEdit(kLetters, "ABCDE", 0, 11, "Enter");
  EXPECT_EQ(e.screen.At(kRow + 2, kColumn).ch, 'I');
  EXPECT_EQ(e.screen.At(kRow + 2, kColumn).attr, kColor);
  e = RunEdit(kLetters, "ABCDE", 0, 11, "Ins Enter");
  EXPECT_EQ(e.mode, 2);
  EXPECT_EQ(e.screen.At(kRow + 2, kColumn).ch, 'O');
  e = RunEdit(kLetters, "ABCDE", 0, 2, "Ins Enter");
  EXPECT_EQ(e.mode, 11);
  EXPECT_EQ(e.screen.At(kRow + 2, kColumn).ch, 'I');
  e = RunEdit(kLetters, "ABCDE", 0, 0, "Enter");
  EXPECT_EQ(e.mode, 0);  // any value but 11 is overwrite, kept until Ins
  EXPECT_EQ(e.screen.At(kRow + 2, kColumn).ch, 'O');
  e = RunEdit(kLetters, "ABCDE", 0, 5, "Ins Ins Enter");
  EXPECT_EQ(e.mode, 2);
  // The mode letter takes effect at once: insert, then overwrite.
  e = RunEdit(kLetters, "ABCDE", 0, 11, "\"x\" Ins \"y\" Enter");
  EXPECT_EQ(e.text, "xyBCD");
}

TEST_F(EditFieldTest, NumericFieldKeys) {
  const Case cases[] = {
      {"digits insert", kNumber, "   12", 3, 11, "\"9\" Enter", key::kEnter, "   91", 4, 0},
      {"minus before the first digit (insert)", kNumber, "   12", 3, 11, "\"-\" Enter", key::kEnter, "   -1", 4, 0},
      {"minus on the blank before it (overwrite)", kNumber, "   12", 2, 2, "\"-\" Enter", key::kEnter, "  -12", 3, 0},
      {"minus further left", kNumber, "   12", 1, 2, "\"-\" Enter", key::kEnter, "   12", 1, 1},
      {"minus after the first digit", kNumber, "   12", 4, 11, "\"-\" Enter", key::kEnter, "   12", 4, 1},
      {"minus in insert on the blank", kNumber, "   12", 2, 11, "\"-\" Enter", key::kEnter, "   12", 2, 1},
      {"second minus", kNumber, " -12 ", 0, 2, "\"-\" Enter", key::kEnter, " -12 ", 0, 1},
      {"point after the digits", kNumber, "12   ", 2, 2, "\".5\" Enter", key::kEnter, "12.5 ", 4, 0},
      {"point beyond the digits", kNumber, "12   ", 3, 2, "\".\" Enter", key::kEnter, "12   ", 3, 1},
      {"second point", kNumber, "1.5  ", 3, 2, "\".\" Enter", key::kEnter, "1.5  ", 3, 1},
      {"point before the leading blanks", kNumber, "   12", 1, 2, "\".\" Enter", key::kEnter, "   12", 1, 1},
      {"letter refused", kNumber, "   12", 3, 2, "\"a\" Enter", key::kEnter, "   12", 3, 1},
      {"Backspace", kNumber, "123  ", 2, 11, "Backspace Enter", key::kEnter, "13   ", 1, 0},
      {"Del", kNumber, "123  ", 0, 11, "Del Enter", key::kEnter, "23   ", 0, 0},
      {"Home", kNumber, "  123", 4, 11, "Home Enter", key::kEnter, "  123", 2, 0},
      {"End", kNumber, "12   ", 0, 11, "End Enter", key::kEnter, "12   ", 2, 0},
      {"Left out", kNumber, "12   ", 0, 11, "Left", key::kLeft, "12   ", -1, 0},
      {"Right out", kNumber, "12345", 4, 11, "Right", key::kRight, "12345", 5, 0},
      {"Up ends", kNumber, "12345", 2, 11, "Up", key::kUp, "12345", 2, 0},
      {"Ins to overwrite", kNumber, "12345", 0, 11, "Ins \"9\" Enter", key::kEnter, "92345", 1, 0},
      {"Ins to insert", kNumber, "12345", 0, 2, "Ins \"9\" Enter", key::kEnter, "91234", 1, 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(EditFieldTest, NumericTemplateWithoutChecks) {
  // Without bit 1 the places are not checked; without bit 2 "-" is not in the template.
  const std::string unchecked = Options({2, 3});
  const std::string noMinus = Options({1, 3});
  const Case cases[] = {
      {"minus anywhere", unchecked, "12   ", 3, 2, "\"-\" Enter", key::kEnter, "12 - ", 4, 0},
      {"two points", unchecked, "1.   ", 2, 2, "\".\" Enter", key::kEnter, "1..  ", 3, 0},
      {"no minus", noMinus, "   12", 2, 2, "\"-\" Enter", key::kEnter, "   12", 2, 1},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(EditFieldTest, DateFieldKeys) {
  const Case cases[] = {
      {"separators written", kDate, "1234567890", 0, 2, "Enter", key::kEnter, "12/45/7890", 0, 0},
      {"Backspace at 4 deletes 3", kDate, "12/45/7890", 4, 2, "Backspace Enter", key::kEnter, "12/5 /7890", 3, 0},
      {"Backspace at 1", kDate, "12/45/7890", 1, 2, "Backspace Enter", key::kEnter, "2 /45/7890", 0, 0},
      {"Backspace at 7", kDate, "12/45/7890", 7, 2, "Backspace Enter", key::kEnter, "12/45/8 90", 6, 0},
      {"Backspace at 3 does nothing", kDate, "12/45/7890", 3, 2, "Backspace Enter", key::kEnter, "12/45/7890", 3, 0},
      {"Backspace at 9 does nothing", kDate, "12/45/7890", 9, 2, "Backspace Enter", key::kEnter, "12/45/7890", 9, 0},
      {"Del at 0", kDate, "12/45/7890", 0, 2, "Del Enter", key::kEnter, "2 /45/7890", 0, 0},
      {"Del at 6", kDate, "12/45/7890", 6, 2, "Del Enter", key::kEnter, "12/45/8 90", 6, 0},
      // Before a separator and at the end only the character itself is blanked.
      {"Del at 1 keeps the separator", kDate, "12/45/7890", 1, 2, "Del Enter", key::kEnter, "1 /45/7890", 1, 0},
      {"Del at 4 keeps the separator", kDate, "12/45/7890", 4, 2, "Del Enter", key::kEnter, "12/4 /7890", 4, 0},
      {"Del at 9", kDate, "12/45/7890", 9, 2, "Del Enter", key::kEnter, "12/45/789 ", 9, 0},
      {"Left over the separator", kDate, "12/45/7890", 3, 2, "Left Enter", key::kEnter, "12/45/7890", 1, 0},
      {"Right over the separator", kDate, "12/45/7890", 4, 2, "Right Enter", key::kEnter, "12/45/7890", 6, 0},
      {"Left out", kDate, "12/45/7890", 0, 2, "Left", key::kLeft, "12/45/7890", -1, 0},
      {"Right out", kDate, "12/45/7890", 9, 2, "Right", key::kRight, "12/45/7890", 10, 0},
      {"Home", kDate, "  /  /    ", 7, 2, "Home Enter", key::kEnter, "  /  /    ", 0, 0},
      {"End", kDate, "1 /  /    ", 0, 2, "End Enter", key::kEnter, "1 /  /    ", 9, 0},
      {"Ins to insert", kDate, "12/45/7890", 0, 2, "Ins \"9\" Enter", key::kEnter, "91/45/7890", 1, 0},
      {"Ins to overwrite", kDate, "12/45/7890", 0, 11, "Ins \"9\" Enter", key::kEnter, "92/45/7890", 1, 0},
      {"overwrite skips the separator", kDate, "12/45/7890", 0, 2, "\"31\" Enter", key::kEnter, "31/45/7890", 3, 0},
      {"insert at a group's first place", kDate, "12/45/7890", 0, 11, "\"9\" Enter", key::kEnter, "91/45/7890", 1, 0},
      {"insert at a group's second place", kDate, "12/45/7890", 1, 11, "\"9\" Enter", key::kEnter, "19/45/7890", 3, 0},
      {"insert in the year", kDate, "31/12/1999", 6, 11, "\"2\" Enter", key::kEnter, "31/12/2199", 7, 0},
      {"insert at the year's third digit", kDate, "31/12/1999", 8, 11, "\"5\" Enter", key::kEnter, "31/12/1959", 9, 0},
      // At the last place the insert stays inside the field.
      {"insert at the last place", kDate, "31/12/1999", 9, 11, "\"5\"", '5', "31/12/1995", 10, 0},
      {"letter refused", kDate, "12/45/7890", 0, 2, "\"a\" Enter", key::kEnter, "12/45/7890", 0, 1},
      {"minus refused", kDate, "12/45/7890", 0, 2, "\"-\" Enter", key::kEnter, "12/45/7890", 0, 1},
      {"start on a separator", kDate, "12/45/7890", 2, 2, "Enter", key::kEnter, "12/45/7890", 3, 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(EditFieldTest, TheCursorNeverRestsOnADateSeparator) {
  // n Right keys from 0 (or n Left keys from 9), then Enter: where the cursor stood.
  const int rightStops[] = {0, 1, 3, 4, 6, 7, 8, 9};
  const int leftStops[] = {9, 8, 7, 6, 4, 3, 1, 0};
  for (int n = 0; n < 8; ++n) {
    std::string rights, lefts;
    for (int i = 0; i < n; ++i) rights += "Right ", lefts += "Left ";
    EXPECT_EQ(RunEdit(kDate, "12/45/7890", 0, 2, rights + "Enter").position, rightStops[n]) << n;
    EXPECT_EQ(RunEdit(kDate, "12/45/7890", 9, 2, lefts + "Enter").position, leftStops[n]) << n;
  }
  // Typing all ten places fills the digits and leaves the separators.
  Edit e = RunEdit(kDate, "          ", 0, 2, "\"31121999\"");
  EXPECT_EQ(e.text, "31/12/1999");
  EXPECT_EQ(e.key, '9');
  EXPECT_EQ(e.position, 10);
}

TEST_F(EditFieldTest, SeparatorFollowsTheOptionBits) {
  struct {
    std::string options;
    std::string text;
  } cases[] = {
      {Options({13}), "12/45/78"}, {Options({14}), "12-45-78"},     {Options({13, 14}), "12.45.78"},
      {Options({15}), "12:45:78"}, {Options({13, 15}), "12/45/78"}, {Options({13, 14, 15}), "12/45/78"},
  };
  for (auto& c : cases) {
    std::string text = "12345678";
    EXPECT_EQ(BuildEditTemplate(c.options, text), "0123456789");
    EXPECT_EQ(text, c.text);
  }
  std::string shortText = "12";
  BuildEditTemplate(Options({13}), shortText);  // too short for a separator: unchanged
  EXPECT_EQ(shortText, "12");
}

TEST(BuildEditTemplate, CharactersForEachKindOfField) {
  std::string all;
  for (int c = 32; c <= 255; ++c) all += static_cast<char>(c);
  struct {
    std::string options, expected;
  } cases[] = {
      {Options({0, 1}), all},
      {Options({0}), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz "},
      {Options({}), "0123456789"},
      {Options({2}), "0123456789-"},
      {Options({3}), "0123456789."},
      {Options({4}), "0123456789. "},
      {Options({3, 4, 5, 2}), "0123456789.      -"},
      {Options({0, 13}), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz "},
  };
  for (auto& c : cases) {
    std::string text = "abcdefgh";
    EXPECT_EQ(BuildEditTemplate(c.options, text), c.expected);
  }
  // A one-byte option string reads its missing bits as set: a date field.
  std::string text = "abcdefgh";
  EXPECT_EQ(BuildEditTemplate(std::string(1, '\0'), text), "0123456789");
  EXPECT_EQ(text, "ab/de/gh");
}

TEST_F(EditFieldTest, AnEmptyFieldReturnsOneKey) {
  Edit e = RunEdit(kLetters, "", 0, 11, "\"a\" Enter");
  EXPECT_EQ(e.key, 'a');
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.position, 0);
  e = RunEdit(kLetters, "", 3, 11, "");
  EXPECT_EQ(e.key, key::kEsc);
}

TEST_F(EditFieldTest, OnlyTheFieldAndTheModeLetterAreDrawn) {
  plat::PutText(kRow, kColumn + 5, "|after", 7);
  plat::PutText(kRow, kColumn - 1, "<", 7);
  Edit e = RunEdit(kNumber, "12345", 0, 11, "\"9\" Del Enter");
  EXPECT_EQ(e.text, "9234 ");
  EXPECT_EQ(e.screen.RowText(kRow).substr(kColumn - 2, 12), "<9234 |after");
  EXPECT_EQ(e.screen.RowText(kRow + 2).substr(kColumn - 1, 2), "I ");
}

}  // namespace
