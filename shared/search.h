#pragma once
// The buffered text search engine: finds the next occurrence of one text in one open file
// without reading the file whole. The caller owns a buffer string of a fixed length and a
// SearchState; SearchNext loads the buffer block by block, slides it through the file
// with an overlap so that no occurrence is lost at a block boundary, may go on from the
// file's start after its end, counts lines on the way and polls for Esc between loads.
// Where the platform holds the file in memory, a search (but one that passes over blanks)
// looks at each block there and loads only the buffer it stops in; the caller sees the
// buffer as if every block had been loaded into it. A caller that never reads the buffer
// says so (readsBuffer), and the buffer is then loaded only where the file is not held.
//
// Positions are 1-based. The hit's file position is bufStart + pos - 1.
#include <cstdint>
#include <string>

#include "platform/keycodes.h"

/// The state of one incremental search for one text over one open file, owned by the
/// caller. To start, set pos and bufStart (as a rule 1), fileNum, fileLen, firstCall,
/// lineNo (1 when lines are counted) and the options; for the next occurrence after a
/// hit call again with pos one past the hit.
struct SearchState {
  int32_t bufLen = 0;          ///< length of the buffer string, set on every call
  int32_t textLen = 0;         ///< length of the text, set on every call
  int32_t pos = 1;             ///< in: buffer position to search from; out: the hit, 0 for none
  bool wrapBeep = false;       ///< bell when the hit was found after passing the file's end
  int16_t skipChar1 = 0;       ///< a code the skip-blanks match passes over like a blank (0: none)
  int16_t skipChar2 = 0;       ///< a second such code
  bool caseSensitive = false;  ///< compare as typed; otherwise text and buffer are upper-cased
  int16_t fileNum = 0;         ///< the file, open for block access
  bool countLines = false;     ///< count line ends passed over (only without wrapAround)
  int32_t maxLineLen = 0;      ///< longest line counted so far
  bool firstCall = true;       ///< the buffer is not loaded yet; the engine clears it
  int32_t lineCarry = 0;       ///< length of the unfinished line at the end of the counted part
  bool skipBlanks = false;     ///< match passing over blanks, control codes and the skip codes
  bool wrapAround = false;     ///< after the file's end, go on from its start
  bool wholeWord = false;      ///< accept only hits that stand as whole words
  int32_t bufStart = 1;        ///< file position of buffer character 1
  int32_t fileLen = 0;         ///< length of the file
  int32_t lineNo = 1;          ///< line counter: each line end counted adds 1
  /// The caller reads the buffer between calls. When clear, the buffer's contents are
  /// left to the engine: it may search the file where the platform holds it without
  /// loading the buffer at all, and a failed search ends its use.
  bool readsBuffer = true;
};

/// Esc, as SearchNext reports it.
constexpr int kSearchEscape = plat::key::kEsc;

/// Finds the next occurrence of `text` from `state.pos`, sliding `buffer` through the file
/// as needed; state.pos becomes the hit, 0 for none. Unless case-sensitive, the first call
/// upper-cases `text` in place. Returns 0, or 27 when Esc was pressed between two loads.
/// Ends the program with "Not enough memory to load data" when the buffer cannot hold the
/// text.
int SearchNext(SearchState& state, std::string& buffer, std::string& text);

/// Fills `buffer` (state.bufLen characters) from the file at state.bufStart; bytes past
/// the file's end read as NUL (the engine's own loads leave them as they were, unless the
/// text holds NUL); upper-cased (a to z) unless `caseSensitive`. `overrun`
/// receives how many buffer characters lie past the file's end (0 or less when none).
/// Ends the program with "Not enough memory to load data" when too little memory is left
/// beside the buffer.
void LoadSearchBuffer(SearchState& state, std::string& buffer, int32_t& overrun, bool caseSensitive);

/// The buffer position, from state.pos on, of the first occurrence of `text` that matches
/// while passing over file characters with codes up to 32 and the two skip codes; 0 when
/// none. A comparison that reaches the buffer's end goes on with the file's next bytes;
/// the buffer's characters past the file's end take part only for a text holding NUL.
int32_t MatchSkippingBlanks(const SearchState& state, const std::string& buffer, const std::string& text);

/// Sets `hit` to 0 when the occurrence at buffer position `hit` does not stand as a whole
/// word: the character before or after it (read from the file beyond the buffer, a blank
/// beyond the file) occurs in the text or in WordChars.
void CheckWholeWord(const SearchState& state, const std::string& buffer, const std::string& text, int32_t& hit);
