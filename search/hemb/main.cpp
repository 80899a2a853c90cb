// hemb - count the occurrences of a text in a file, as whole words and as parts of words.
//
// Usage:  HEMB  filename  searchtext  [/c]
//
// An occurrence is a whole word when neither the character before it nor the one after it
// (a blank beyond the file's ends) is a digit or a letter A to Z, a to z. Overlapping
// occurrences all count. Without /c the search ignores case. Esc ends the count.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/message.h"
#include "shared/search.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The file's byte at a 1-based position, or a blank outside the file.
char FileByte(const SearchState& s, int64_t position) {
  if (position < 1 || position > s.fileLen) return ' ';
  char c = ' ';
  plat::ReadBlockInto(s.fileNum, static_cast<int32_t>(position), &c, 1);
  return c;
}

// Whether the occurrence that the search holds stands as a whole word: its neighbours are
// read from the file, which the search need not have loaded into its buffer.
bool StandsAlone(const SearchState& s, int32_t textLength) {
  const int64_t hit = int64_t(s.bufStart) + s.pos - 1;
  return !IsWordCharacter(FileByte(s, hit - 1)) && !IsWordCharacter(FileByte(s, hit + textLength));
}

void WriteAt(int row, const std::string& text) {
  plat::SetCursor(row, 5);
  plat::WriteTty(text);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string typed = TakeCommandTail(argc, argv, false, {.numberTables = true, .wordChars = true});
  SetMessagePlace({.column = 5, .parkRow = 25, .parkColumn = 80});
  if (typed.empty()) EndWithMessage("Usage:  HEMB  filename  searchtext  [/c]");

  std::string upper = typed;
  UpperAscii(upper);
  const ToolCommand command = SplitToolCommand(upper);
  CheckWordCount(command, 1, 2);
  CheckFileName(command);
  SearchState state;
  std::string text = command.words[0];
  if (command.count == 2) {
    if (command.words[1] != "C") StopWithError("Invalid CASE parameter");
    // The text as typed: the same word of the line split in the case it was typed in.
    text = SplitToolCommand(typed).words[0];
    state.caseSensitive = true;
  }

  state.fileNum = 1;
  state.fileLen = OpenInputOrStop(state.fileNum, command.fileSpec, InputMode::Blocks);
  Say(message::kPleaseStandby);

  std::string buffer(static_cast<std::size_t>(std::max<int64_t>(0, plat::MemoryLeft(0, 4096) / 2)), '\0');
  const auto textLength = static_cast<int32_t>(text.size());
  state.pos = 1;
  state.bufStart = 1;
  state.firstCall = true;
  state.readsBuffer = false;
  int32_t wholeWords = 0, subStrings = 0;
  for (;;) {
    if (SearchNext(state, buffer, text) == kSearchEscape) StopWithError("Esc pressed - Program aborted", false);
    if (state.pos == 0) break;
    ++(StandsAlone(state, textLength) ? wholeWords : subStrings);
    ++state.pos;
  }

  plat::ShowCursor(false);
  WriteAt(5, "Whole words = " + std::to_string(wholeWords));
  WriteAt(7, "Sub-strings = " + std::to_string(subStrings));
  WriteAt(9, "Grand total = " + std::to_string(int64_t(wholeWords) + subStrings));
  plat::SetCursor(10, 1);
  plat::ShowCursor(true);
  plat::EndProgram(0);  // closes all files
}
