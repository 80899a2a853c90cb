// Keys: the script syntax, the poll delay, the end of a script, and the decoding of the
// sequences real terminals (xterm, tmux, the Linux console, rxvt) send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keycodes.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "testing/headless.h"

namespace {

using suite_testing::HeadlessTest;
using suite_testing::ScriptKeys;

// Keeps codes and their order and drops the poll delays, so a table row can list plain numbers;
// the delays are checked on their own in PollDelays.
std::vector<int> Codes(const std::vector<plat::ScriptedKey>& keys) {
  std::vector<int> codes;
  for (const auto& k : keys) codes.push_back(k.code);
  return codes;
}

// Words match in any letter case, while a single character such as y or D stands for itself and
// keeps its case. A word that names no key is skipped and parsing goes on: "Nonsense F11 #300 F1"
// yields just 187, since 300 is above the highest code, 255. A quote left open runs to the end of
// the script.
TEST(KeyScript, NamesCodesAndQuotedText) {
  const struct {
    const char* script;
    // Function and cursor keys are the PC scan code plus 128: F1 is 59 + 128 = 187 and Down is 80
    // + 128 = 208. Ctrl with a letter is the letter's place in the alphabet, so Ctrl-T is 20.
    std::vector<int> codes;
  } cases[] = {
      {R"(F1 Down Down "abc" Enter Esc)", {187, 208, 208, 'a', 'b', 'c', 13, 27}},
      {"#27 #0 #255", {27, 0, 255}},
      {R"("two words")", {'t', 'w', 'o', ' ', 'w', 'o', 'r', 'd', 's'}},
      {R"("unclosed)", {'u', 'n', 'c', 'l', 'o', 's', 'e', 'd'}},
      {"enter ESC pgdn", {13, 27, 209}},
      {"Nonsense F11 #300 F1", {187}},
      {"Shift-F1 Ctrl-F1 Alt-F1 F10 Shift-F10 Ctrl-F10 Alt-F10", {212, 222, 232, 196, 221, 231, 241}},
      {"Home Up PgUp Left Right End PgDn Ins Del", {199, 200, 201, 203, 205, 207, 209, 210, 211}},
      {"Shift-Tab Ctrl-Left Ctrl-Right Tab Backspace Space", {143, 243, 244, 9, 8, 32}},
      {"Ctrl-A Ctrl-O Ctrl-T Ctrl-Z Alt-X Alt-Q y D", {1, 15, 20, 26, 173, 144, 'y', 'D'}},
      {"  \t ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Codes(plat::ParseKeyScript(c.script)), c.codes) << c.script;
}

TEST(KeyScript, PollDelays) {
  auto keys = plat::ParseKeyScript(R"(@3:Esc Down @12:"ab" @x:F1 @2:Nonsense Up)");
  // The checks below index up to keys[4], so a wrong count has to stop the test here.
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].code, 27);
  EXPECT_EQ(keys[0].pollDelay, 3);
  // A delay holds for one key and does not carry over to the next.
  EXPECT_EQ(keys[1].pollDelay, 0);
  EXPECT_EQ(keys[2].code, 'a');
  EXPECT_EQ(keys[2].pollDelay, 12);  // the delay belongs to the first character of a text
  EXPECT_EQ(keys[3].pollDelay, 0);
  EXPECT_EQ(keys[4].code, 200);  // "@x:F1" is no key; the delay of an unknown word is lost
  EXPECT_EQ(keys[4].pollDelay, 0);
}

// The result for an unknown name is -1, because 0 is a code that a script can ask for with "#0". A
// lone "#" is an ordinary character, but "#1x" fails: what follows the sign must be a number to
// its end.
TEST(KeyScript, KeyNames) {
  const struct {
    const char* name;
    int code;
  } cases[] = {{"F1", 187}, {"f5", 191}, {"Alt-F2", 233}, {"Ctrl-Home", 247}, {"Ctrl-End", 245},
               {"Ctrl-PgUp", 132}, {"Ctrl-PgDn", 246}, {"#13", 13}, {"Ctrl-Enter", 10},
               {"F0", -1}, {"F11", -1}, {"#", '#'}, {"#1x", -1}, {"Nothing", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(plat::KeyCodeFromName(c.name), c.code) << c.name;
}

// Ties the constants the tools compare against to the name parser, so that changing a code on one
// side alone fails here.
TEST(KeyTable, TheToolsCodesAreTheCodesOfTheKeyNames) {
  namespace key = plat::key;
  const struct {
    const char* name;
    int code;
  } cases[] = {{"Esc", key::kEsc},         {"Enter", key::kEnter},     {"Backspace", key::kBackspace},
               {"Tab", key::kTab},         {"Shift-Tab", key::kShiftTab}, {"Ctrl-Enter", key::kCtrlEnter},
               {"Ctrl-Minus", key::kCtrlMinus}, {"F1", key::kF1},     {"F10", key::kF10},
               {"Ctrl-F1", key::kCtrlF1},  {"Alt-F1", key::kAltF1},    {"Alt-F10", key::kAltF10},
               {"Home", key::kHome},       {"End", key::kEnd},         {"PgUp", key::kPgUp},
               {"PgDn", key::kPgDn},       {"Up", key::kUp},           {"Down", key::kDown},
               {"Left", key::kLeft},       {"Right", key::kRight},     {"Ins", key::kIns},
               {"Del", key::kDel},         {"Ctrl-Left", key::kCtrlLeft}, {"Ctrl-Right", key::kCtrlRight},
               {"Ctrl-O", key::kCtrlO},    {"Ctrl-T", key::kCtrlT},    {"Ctrl-C", key::kCtrlC}};
  for (const auto& c : cases) EXPECT_EQ(plat::KeyCodeFromName(c.name), c.code) << c.name;
}

class Keys : public HeadlessTest {};

// A delay of N hides the key from N - 1 polls: with "@3:Esc" two polls return 0 and the third
// returns 27.
TEST_F(Keys, APollSeesADelayedKeyOnlyAtItsNthCall) {
  ScriptKeys("@3:Esc x @2:y");
  EXPECT_EQ(plat::PollKey(), 0);
  EXPECT_EQ(plat::PollKey(), 0);
  EXPECT_EQ(plat::PollKey(), 27);
  EXPECT_EQ(plat::PollKey(), 'x');  // no delay: seen at once
  EXPECT_EQ(plat::PollKey(), 0);    // counted from the key before it was taken
  EXPECT_EQ(plat::PollKey(), 'y');
  EXPECT_EQ(plat::PollKey(), 0);
}

// The first poll uses up one of the five calls; WaitKey then ignores the four that are left, and
// Enter, which has no delay, is there for the next poll.
TEST_F(Keys, ABlockingReadTakesADelayedKeyAtOnce) {
  ScriptKeys("@5:F1 Enter");
  EXPECT_EQ(plat::PollKey(), 0);
  EXPECT_EQ(plat::WaitKey(), 187);
  EXPECT_EQ(plat::PollKey(), 13);
}

TEST_F(Keys, ASpentScriptEndsTheRunAsEscWould) {
  ScriptKeys("a");
  EXPECT_EQ(plat::WaitKey(), 'a');
  // Repeated because the Esc is not handed out just once: each further wait gets 27, so nested
  // loops can all unwind, while a poll still reports no key.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plat::WaitKey(), 27);
    EXPECT_EQ(plat::PollKey(), 0);
  }
  ScriptKeys("");
  EXPECT_EQ(plat::WaitKey(), 27);
  EXPECT_EQ(plat::PollKey(), 0);
}

// Flushing is tried both before the first key and between two keys; if it dropped scripted input,
// the waits would not return Down and then Up.
TEST_F(Keys, FlushingLeavesTheScriptAlone) {
  ScriptKeys("Down Up");
  plat::FlushKeys();
  EXPECT_EQ(plat::WaitKey(), 208);
  plat::FlushKeys();
  EXPECT_EQ(plat::WaitKey(), 200);
}

TEST_F(Keys, TheScriptPositionIsKeptInTheSession) {
  ScriptKeys("a b c");
  EXPECT_EQ(plat::WaitKey(), 'a');
  plat::ScreenSnapshot s;
  // A program started now would take "b": the position is in the session, not here.
  EXPECT_EQ(plat::detail::Session().keyIndex, 1);
  EXPECT_EQ(plat::WaitKey(), 'b');
  // keyIndex counts the keys taken, which makes it the zero-based index of the next one: 2 now
  // points at "c".
  EXPECT_EQ(plat::detail::Session().keyIndex, 2);
}

// The buffer is decoded as complete input, so an Esc at its end is the key itself. In xterm's form
// the number after the semicolon is the modifier: 2 Shift, 3 Alt, 5 Ctrl. An Esc in front of a
// key's sequence means Alt.
TEST(TerminalInput, SequencesOfRealTerminals) {
  const struct {
    const char* what;
    // Some literals are split, as in "\x1b" "5", because a hex escape swallows every hex digit
    // that follows it.
    std::string bytes;
    // An empty list means the sequence is consumed whole and none of its bytes leak out as typed
    // characters. Codes can coincide: 196 is both F10 and the horizontal box line of code page
    // 437.
    std::vector<int> codes;
  } cases[] = {
      {"F1 xterm", "\x1bOP", {187}},
      {"F1 vt220 / rxvt", "\x1b[11~", {187}},
      {"F1 Linux console", "\x1b[[A", {187}},
      {"F4 xterm", "\x1bOS", {190}},
      {"F5 xterm and tmux", "\x1b[15~", {191}},
      {"F5 Linux console", "\x1b[[E", {191}},
      {"F6", "\x1b[17~", {192}},
      {"F10", "\x1b[21~", {196}},
      {"F11 and F12 are no PC keys of ours", "\x1b[23~\x1b[24~", {}},
      {"Shift-F1 xterm", "\x1b[1;2P", {212}},
      {"Ctrl-F1 xterm", "\x1b[1;5P", {222}},
      {"Alt-F1 xterm", "\x1b[1;3P", {232}},
      {"Ctrl-F5", "\x1b[15;5~", {226}},
      {"Alt-F10", "\x1b[21;3~", {241}},
      {"Shift-F10", "\x1b[21;2~", {221}},
      {"Alt-F5 as an Esc prefix", "\x1b\x1b[15~", {236}},
      {"Home xterm", "\x1b[H", {199}},
      {"Home tmux", "\x1b[1~", {199}},
      {"Home application mode", "\x1bOH", {199}},
      {"Home rxvt", "\x1b[7~", {199}},
      {"End xterm", "\x1b[F", {207}},
      {"End tmux", "\x1b[4~", {207}},
      {"End application mode", "\x1bOF", {207}},
      {"End rxvt", "\x1b[8~", {207}},
      {"cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {200, 208, 205, 203}},
      {"cursor keys, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {200, 208, 205, 203}},
      {"PgUp PgDn", "\x1b[5~\x1b[6~", {201, 209}},
      {"Ins", "\x1b[2~", {210}},
      {"Del", "\x1b[3~", {211}},
      {"Ctrl-Left", "\x1b[1;5D", {243}},
      {"Ctrl-Right", "\x1b[1;5C", {244}},
      {"Ctrl-Left rxvt", "\x1bOd", {243}},
      {"Ctrl-Home Ctrl-End", "\x1b[1;5H\x1b[1;5F", {247, 245}},
      {"Ctrl-PgUp Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", {132, 246}},
      {"Shift-Tab", "\x1b[Z", {143}},
      {"lone Esc", "\x1b", {27}},
      {"two Escs", "\x1b\x1b", {27, 27}},
      {"Esc, then a digit", "\x1b" "5", {27, '5'}},
      {"Alt-x", "\x1bx", {173}},
      {"Alt-A", "\x1b" "A", {158}},
      {"Backspace as DEL", "\x7f", {8}},
      {"Backspace as BS", "\x08", {8}},
      {"Enter, Ctrl-J", "\r\n", {13, 10}},
      {"Ctrl-O Ctrl-T", "\x0f\x14", {15, 20}},
      {"Tab", "\t", {9}},
      {"plain text", "ab 1", {'a', 'b', ' ', '1'}},
      {"UTF-8 letters as code page 437", "\xc3\xa9\xc3\x84", {130, 142}},
      {"UTF-8 box character", "\xe2\x94\x80", {196}},
      {"UTF-8 with no PC character", "\xe2\x82\xac", {}},
      {"mouse report", "\x1b[<0;10;5M", {}},
      {"focus report", "\x1b[I", {}},
      {"keys run together", "\x1b[1;5Dq\x1bOPx", {243, 'q', 187, 'x'}},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::DecodeTerminalInput(c.bytes), c.codes) << c.what;
}

// With false as the last argument more bytes may still come, so each prefix gives -1 instead of a
// key. That includes a lone Esc, which could begin a sequence, and two bytes of a three-byte UTF-8
// character.
TEST(TerminalInput, ASequenceCutShortWaitsForItsRest) {
  for (std::string part : {"\x1b", "\x1b[", "\x1bO", "\x1b[15", "\x1b[1;5", "\x1b\x1b", "\x1b\x1b[", "\xe2\x94"}) {
    std::size_t used = 0;
    EXPECT_EQ(plat::detail::DecodeOneKey(part, used, false), -1) << part.size();
  }
  std::size_t used = 0;
  // The same single byte with true: nothing more is coming, so it is the Esc key.
  EXPECT_EQ(plat::detail::DecodeOneKey("\x1b", used, true), 27);
  EXPECT_EQ(used, 1u);
  EXPECT_EQ(plat::detail::DecodeOneKey("\x1b[3~rest", used, false), 211);
  // Only the four bytes of the Del sequence count as used; "rest" stays for later calls.
  EXPECT_EQ(used, 4u);
}

}  // namespace
