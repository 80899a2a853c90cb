// The command-line kit: switches anywhere, with a value, to the line's end, trailing and
// marked, in either case, with and without "//" standing for a literal "/".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "shared/switches.h"

namespace {

// With these rules a "//" pair is passed over as a literal slash, and a switch at index 0 does not
// count, since the file specification stands there.
constexpr SwitchRules kSearchRules{.doubleSlashLiteral = true, .notAtStart = true};

// Positions are 0-based and npos means no match. Pairs are taken from the left: in "*.txt a///E b"
// the slashes at 7 and 8 form the literal, which leaves the one at 9 to begin the switch. With the
// pair rule off, "a//E" matches at its second slash, 8.
TEST(Switches, FindsASwitchInEitherCaseAndHonoursDoubleSlashesWhereTold) {
  const struct {
    std::string line;
    SwitchRules rules;
    std::size_t at;
  } cases[] = {
      {"list.txt 0 /N", {}, 11},
      {"list.txt 0 /n", {}, 11},
      {"/N list.txt", {}, 0},
      {"/E. x", kSearchRules, std::string::npos},  // at the start it is the file specification
      {"*.txt a//E b", {.doubleSlashLiteral = false}, 8},
      {"*.txt a//E b", {}, std::string::npos},
      {"sub//n.txt 0 /N", {}, 13},  // a path's "//" is a literal "/"
      {"*.txt a//E b", kSearchRules, std::string::npos},
      {"*.txt a///E b", kSearchRules, 9},           // the pair goes first
      {"*.txt a//E /E. b", kSearchRules, 11},
      {"list.txt", {}, std::string::npos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The table has no column for the name, so it is picked from the line: /E where the line holds
    // it in either case, else /N. A new case for another switch needs a change here.
    const std::string_view name = c.line.find("/E") != std::string::npos || c.line.find("/e") != std::string::npos
                                      ? "/E"
                                      : "/N";
    EXPECT_EQ(FindSwitch(c.line, name, c.rules), c.at);
  }
}

// Only the ends of the line are trimmed. A switch taken from the middle leaves the blank before it
// and the one after it, hence the two blanks in "list.txt  0". A line without the switch comes
// back unchanged.
TEST(Switches, ASwitchAnywhereLeavesNoBlankAtEitherEnd) {
  const struct {
    std::string line;
    bool taken;
    std::string rest;
  } cases[] = {
      {"list.txt 0 /N", true, "list.txt 0"},
      {"/N list.txt 0", true, "list.txt 0"},
      {"list.txt /n 0", true, "list.txt  0"},
      {"list.txt 0", false, "list.txt 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(TakeSwitch(line, "/N"), c.taken);
    EXPECT_EQ(line, c.rest);
  }
}

// Blanks between the switch and its value are skipped and removed with it. A slash ends the value
// and stays, so "/P20/C" gives "20" and leaves "/C" for a later call. An empty string means the
// switch was there without a value, nullopt that it was absent.
TEST(Switches, AValueRunsFromTheFirstNonBlankToABlankOrASlash) {
  const struct {
    std::string line;
    std::optional<std::string> value;
    std::string rest;
  } cases[] = {
      {"*.txt a /E.- b", ".-", "*.txt a  b"},  // the splitter collapses the blanks
      {"*.txt a /E   ;: b", ";:", "*.txt a  b"},
      {"*.txt a /P20/C", "20", "*.txt a /C"},
      {"*.txt a /e", "", "*.txt a"},
      {"*.txt a b", std::nullopt, "*.txt a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    const std::string_view name = c.line.find("/P") != std::string::npos ? "/P" : "/E";
    EXPECT_EQ(TakeSwitchValue(line, name, kSearchRules), c.value);
    EXPECT_EQ(line, c.rest);
  }
}

// The tail keeps its leading blank and any later switches, as " 40 /C" shows. The limit is
// inclusive: with 3, "120" is taken, but the four characters of "1200" give nullopt and leave the
// line as it was.
TEST(Switches, ATailIsTakenWholeOnlyWhenItIsShortEnough) {
  const struct {
    std::string line;
    std::size_t longest;
    std::optional<std::string> tail;
    std::string rest;
  } cases[] = {
      {"data.bin /B120", std::string::npos, "120", "data.bin"},
      {"data.bin /b 40 /C", std::string::npos, " 40 /C", "data.bin"},
      {"data.bin /B120", 3, "120", "data.bin"},
      {"data.bin /B1200", 3, std::nullopt, "data.bin /B1200"},
      {"data.bin", 3, std::nullopt, "data.bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(TakeSwitchTail(line, "/B", c.longest), c.tail);
    EXPECT_EQ(line, c.rest);
  }
}

TEST(Switches, TrailingSwitchesComeOffTheEndOneAfterAnother) {
  // "/N" stands before "/NO" here, yet a line ending in "/NO" must give "/NO".
  static constexpr std::string_view kNames[] = {"/C", "/J", "/N", "/R", "/NO"};
  std::string line = "list.txt 0 20 /N /c/NO  ";
  line.resize(line.size() - 2);  // as a tool hands it over: trailing blanks already cut
  EXPECT_EQ(TakeTrailingSwitch(line, kNames), "/NO");
  // The result is spelled as in the table, not as in the line, which has "/c".
  EXPECT_EQ(TakeTrailingSwitch(line, kNames), "/C");
  EXPECT_EQ(line, "list.txt 0 20 /N");
  EXPECT_EQ(TakeTrailingSwitch(line, kNames), "/N");
  // The line now ends in "20", which is no switch, so the empty result tells a caller's loop to
  // stop.
  EXPECT_EQ(TakeTrailingSwitch(line, kNames), "");
  EXPECT_EQ(line, "list.txt 0 20");

}

// The same mark opens and closes the text, and the two may differ in case. The text between them
// keeps its own case.
TEST(Switches, AMarkedSwitchCutsTheTextBetweenItsMarks) {
  std::string inside;
  std::string line = "notes.txt /~tTwo words/~T /~L100/~l";
  EXPECT_EQ(TakeMarkedSwitch(line, "/~T", inside), MarkedSwitch::Taken);
  EXPECT_EQ(inside, "Two words");
  // Both blanks around the cut part remain in the middle of the line; the next call trims them
  // once they are at the end.
  EXPECT_EQ(line, "notes.txt  /~L100/~l");
  EXPECT_EQ(TakeMarkedSwitch(line, "/~L", inside), MarkedSwitch::Taken);
  EXPECT_EQ(inside, "100");
  EXPECT_EQ(line, "notes.txt");
  EXPECT_EQ(TakeMarkedSwitch(line, "/~T", inside), MarkedSwitch::None);

  // An opening mark without its partner is reported apart from a missing one, and the line stays
  // whole.
  line = "notes.txt /~Topen";
  EXPECT_EQ(TakeMarkedSwitch(line, "/~T", inside), MarkedSwitch::Unclosed);
  EXPECT_EQ(line, "notes.txt /~Topen");
}

}  // namespace
