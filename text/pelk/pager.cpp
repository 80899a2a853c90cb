/*
 * Runs one pass over a file as a loop that takes a key and acts on it until Esc or F1. Open checks
 * the file and empties the window, so the caller's starting key is acted on first, without waiting
 * for the keyboard. Moves, searches and prints share the browse record, one buffer and the row
 * tables, and whatever borrows the buffer must load the window again before the page is drawn. A
 * search does not show its hit itself: it queues a pseudo key that the next round of the loop
 * turns into a page.
 */
#include "text/pelk/pager.h"

#include <algorithm>
#include <cstdint>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/fileopen.h"
#include "shared/keypoll.h"
#include "shared/message.h"
#include "shared/result.h"
#include "shared/textcase.h"
#include "text/pelk/draw.h"
#include "text/pelk/lines.h"
#include "text/pelk/moves.h"
#include "text/pelk/window.h"
#include "text/screen/cursor.h"
#include "text/screen/edit_field.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

namespace {

// A pseudo key: Search leaves it in pendingKey, and Run then passes it to Act in place of a typed
// key.
constexpr int kShowHit = 999;
constexpr int kFieldLength = 40;
// A file whose last 5000 bytes hold nothing above a blank is refused, even if text stands before
// them.
constexpr int32_t kEndCheckBytes = 5000;

// The search entry's options: bits 0, 1 and 12 (any character from 32 to 255; the first
// character typed at the first position replaces the text).
std::string SearchFieldOptions() { return std::string{static_cast<char>(0x03), static_cast<char>(0x10)}; }

// One pass of the browser over one file.
class Pass {
 public:
  Pass(PagerRun& run, const std::string& fileSpec, std::string& searchText)
      : run_(run), s_(run.state), fileSpec_(fileSpec), text_(searchText) {}

  int Run() {
    Open();
    while (s_.key != key::kEsc && s_.key != key::kF1) {
      s_.savedPos = 0;
      s_.shift = 0;
      if (s_.pendingKey == kShowHit) {
        s_.key = kShowHit;
        s_.pendingKey = 0;
      } else if (s_.windowStart != 0) {
        s_.key = WaitKeyCode();
      }
      Act();
    }
    return s_.key;
  }

 private:
  bool Loaded() const { return s_.windowStart != 0; }
  int32_t Top() const { return TopPos(s_, rows_); }
  void Draw() { DrawScreen(s_, buffer_, rows_); }

  // Pass start: open the file, cut what follows its last printable byte, empty the window.
  void Open() {
    // A later pass closes the file and opens it again under the same number.
    if (s_.fileNum != 0) plat::Close(s_.fileNum);
    int16_t number = static_cast<int16_t>(s_.fileNum != 0 ? s_.fileNum : plat::FreeFileNumber());
    std::string mode = s_.openMode;
    int32_t length = 0;
    OpenNamedFile(number, fileSpec_, mode, length);
    s_.fileNum = number;
    if (length == -1) StopWithError(message::kInvalidFilename + ": " + fileSpec_);
    if (length == 0) StopWithError(message::NotFound(fileSpec_));
    // For a length of 12000 this reads bytes 7001 to 12000. If the last byte above a blank is
    // number 4998 of them, fileLen becomes 11998, and the moves treat that as the end of the file
    // in text and binary passes alike.
    const int32_t n = std::min(length, kEndCheckBytes);
    const std::string tail = plat::ReadBlock(s_.fileNum, length - n + 1, n);
    int32_t last = n;
    while (last > 0 && static_cast<unsigned char>(tail[static_cast<std::size_t>(last - 1)]) < 33) --last;
    if (last == 0) StopWithError(fileSpec_ + " not a valid ASCII file");
    s_.fileLen = length - n + last;

    buffer_.assign(static_cast<std::size_t>(s_.bufLen), ' ');
    field_.assign(kFieldLength, ' ');
    // The last window ends exactly at the end of the file: 30000 bytes and a buffer of 12500 give
    // 17501. A file that fits the buffer has only window start 1.
    s_.maxStart = s_.bufLen < s_.fileLen ? s_.fileLen - s_.bufLen + 1 : 1;
    s_.bottomEnd = 0;
    s_.printFileOpen = false;
    s_.selecting = false;
    // Zero marks the window as not loaded; Loaded, TopPos and Run depend on it.
    s_.windowStart = 0;
    s_.pendingKey = 0;
    s_.hOffset = 0;
    rows_ = LineTables();
    scratch_ = LineTables();
  }

  void Act() {
    switch (s_.key) {
      case key::kHome: Redraw(MoveHome(s_, buffer_, rows_)); break;
      case key::kEnd: Redraw(MoveEnd(s_, buffer_, rows_)); break;
      case key::kUp: Redraw(MoveUp(s_, buffer_, rows_)); break;
      case key::kDown: Redraw(MoveDown(s_, buffer_, rows_)); break;
      case key::kPgUp: Redraw(MovePageUp(s_, buffer_, rows_, scratch_)); break;
      case key::kPgDn: Redraw(MovePageDown(s_, buffer_, rows_, scratch_)); break;
      case key::kLeft: ScrollLeft(1); break;
      case key::kRight: ScrollRight(1); break;
      case key::kCtrlLeft: ScrollLeft(s_.screenWidth); break;
      case key::kCtrlRight: ScrollRight(s_.screenWidth); break;
      case key::kShiftTab: ScrollLeft(s_.tabWidth); break;
      case key::kTab: ScrollRight(s_.tabWidth); break;
      case key::kF3:
        if (text_.empty()) {
          if (SearchEntry()) Search();
        } else {
          // Before the first page SearchAgain changes nothing, so a search location given on the
          // command line is used as it is.
          SearchAgain();
          Search();
        }
        break;
      case key::kF5:
        if (SearchEntry()) Search();
        break;
      case key::kF6: Interpreter(); break;
      case key::kF9: StartSelection(); break;
      case key::kEnter:
        if (s_.selecting) PrintSelection();
        break;
      case kShowHit: ShowHit(); break;
      default: break;
    }
  }

  void Redraw(bool changed) {
    if (changed) Draw();
  }

  void ScrollLeft(int by) {
    if (s_.hOffset <= 0) return;
    s_.hOffset = std::max(s_.hOffset - by, 0);
    Draw();
  }

  void ScrollRight(int by) {
    s_.hOffset += by;
    Draw();
  }

  // The search entry; false when no search is to be made.
  bool SearchEntry() {
    // The field keeps the text as typed, with its option letters and case, while text_ has lost
    // them. As long as the field still begins with text_, the user gets the typed form back:
    // "Main/N" stays although text_ is "MAIN".
    if (text_.empty() || UpperAsciiCopy(field_).compare(0, text_.size(), UpperAsciiCopy(text_)) != 0) {
      field_ = text_;
      field_.resize(kFieldLength, ' ');
    }
    const int column = ClearMessageBox(s_);
    PrintAt(std::string(2, '\xC4') + " Search Text Entry " + std::string(2, '\xC4'), s_.firstRow + 10, column + 8,
            static_cast<ColorAttribute>(s_.boxAttr));
    int16_t position = 0, insertMode = 0;
    KeyCode k;
    do {
      k = EditField(SearchFieldOptions(), field_, s_.firstRow + 12, column, static_cast<ColorAttribute>(s_.textAttr),
                    position, insertMode);
    } while (k != key::kEnter && k != key::kEsc);
    text_ = field_;
    CutTrailingBlanks(text_);
    if (k == key::kEsc) {
      if (Loaded()) Draw();
      return false;
    }
    s_.searchLoc = Top();
    // Options belong to one entry: a new entry starts without them, while a repeat with F3 keeps
    // them.
    run_.search.caseSensitive = false;
    run_.search.skipBlanks = false;
    // Takes options off the end, one at a time and in either case: "main /n/c" sets caseSensitive,
    // then skipBlanks, and leaves "main". S only keeps the blanks before it, so "the /s" searches
    // for "the " with its blank; it must be the first option, as a C or N before it cuts those
    // blanks.
    for (;;) {
      if (text_.size() < 2 || text_[text_.size() - 2] != '/') break;
      const char option = static_cast<char>(text_.back() & ~0x20);
      if (option != 'C' && option != 'N' && option != 'S') break;
      text_.resize(text_.size() - 2);
      if (option == 'C') run_.search.caseSensitive = true;
      if (option == 'N') run_.search.skipBlanks = true;
      if (option != 'S') CutTrailingBlanks(text_);
    }
    if (text_.empty()) {
      if (Loaded()) Draw();
      return false;
    }
    if (!run_.search.caseSensitive) UpperAscii(text_);
    return true;
  }

  // Picks where a repeated search starts. With the page showing bytes 2001 to 4000, a last hit at
  // 2500 gives 2501, so the same hit is not found again; a hit at 100, above the page, gives 2001,
  // and one at 9000 gives 4001.
  void SearchAgain() {
    if (!Loaded()) return;
    const int32_t top = Top(), end = EndPos(s_);
    if (s_.searchLoc < top)
      s_.searchLoc = top;
    else if (s_.searchLoc > end)
      s_.searchLoc = end + 1;
    else
      ++s_.searchLoc;
  }

  void Search() {
    SearchState& q = run_.search;
    // A location from the command line may lie anywhere: the search starts within the file.
    const int32_t from = std::clamp<int32_t>(s_.searchLoc, 1, std::max<int32_t>(s_.fileLen, 1));
    // A file that fits the buffer is searched from position `from` with the buffer at byte 1; a
    // longer one starts its buffer at `from`. Either way bufStart + pos - 1 is the file position,
    // as the hit is computed below.
    if (s_.fileLen <= s_.bufLen) {
      q.bufStart = 1;
      q.pos = from;
    } else {
      q.bufStart = from;
      q.pos = 1;
    }
    q.wrapBeep = true;
    q.fileNum = static_cast<int16_t>(s_.fileNum);
    q.fileLen = s_.fileLen;
    q.firstCall = true;
    q.wrapAround = true;
    const int result = SearchNext(q, buffer_, text_);
    if (q.pos >= 1 && result != kSearchEscape) {
      s_.searchLoc = q.bufStart + q.pos - 1;
      s_.pendingKey = kShowHit;
      return;
    }
    const int column = ClearMessageBox(s_);
    BoxLine(s_, column, 12, "Text not found. Hit any key to continue.");
    plat::Beep();
    FlushAndWaitKey();
    // There is no page to return to, so Home is set and Run acts on it without waiting.
    if (!Loaded()) {
      s_.key = key::kHome;
      return;
    }
    // The search used buffer_ for its own stretch of the file; windowStart and the tables were not
    // changed, so loading the window again restores the page.
    LoadWindow(s_, buffer_);
    Draw();
  }

  void ShowHit() {
    const int32_t hit = s_.searchLoc;
    if (Loaded() && hit >= Top() && hit <= EndPos(s_)) {
      LoadWindow(s_, buffer_);
    } else {
      // Leaves up to 1500 bytes before the hit for finding its line's start, within 1 and
      // maxStart. With maxStart 17501, a hit at 20000 gives 17501, one at 18000 gives 16500 and
      // one at 700 gives 1.
      s_.windowStart = hit - s_.maxStart > 1500 ? s_.maxStart : std::max<int32_t>(hit - 1500, 1);
      LoadWindow(s_, buffer_);
      s_.targetStart = s_.windowStart;
      s_.pos = hit - s_.windowStart + 1;
      PrevLineStart(s_, buffer_, rows_.start);
      FillRowsDown(s_, buffer_, rows_, s_.firstRow);
    }
    // Line starts rise from row to row, so the last row starting at or before the hit holds it.
    int row = s_.firstRow;
    for (int r = s_.firstRow; r <= s_.lastRow; ++r)
      if (rows_.start[r] != kNoLine && s_.windowStart + rows_.start[r] - 1 <= hit) row = r;
    // The hit's column in its line, from 1: with windowStart 1001, hit 1250 and a row start of 201
    // it is 50.
    const int32_t c = hit - s_.windowStart + 1 - rows_.start[row] + 1;
    const auto length = static_cast<int32_t>(text_.size());
    // Scrolls just far enough to show the hit's end: column 100, length 5 and width 80 give 24, so
    // the hit covers columns 76 to 80.
    s_.hOffset = std::max<int32_t>(length + c - s_.screenWidth - 1, 0);
    // The hit is marked with the file's own characters. The search text itself stays as
    // it was given: a hit that skipped blanks is not the text, and the next search must
    // look for the text again.
    const std::string found = plat::ReadBlock(s_.fileNum, hit, length);
    Draw();
    PrintAt(found, row, static_cast<int>(c - s_.hOffset), static_cast<ColorAttribute>(s_.boxAttr));
  }

  void Interpreter() {
    // Drawing an empty table clears the text rows while rows_ and the buffer keep the page for the
    // Draw afterwards.
    scratch_ = LineTables();
    DrawScreen(s_, buffer_, scratch_);
    LocateCursor(s_.firstRow, s_.firstCol, 1);
    plat::RunCommand("");
    Draw();
  }

  void StartSelection() {
    if (!s_.printFileOpen) {
      const int column = ClearMessageBox(s_);
      BoxLine(s_, column, 12, " Print to (P)rinter or (D)isk?");
      for (;;) {
        const KeyCode k = FlushAndWaitKey();
        if (k == key::kEsc) {
          Draw();
          return;
        }
        if (k == 'P' || k == 'p' || k == 'D' || k == 'd') break;
        plat::Beep();
      }
      // The number outlives a pass but printFileOpen does not, so a later pass closes the file and
      // opens it again. Within one pass it stays open, and further prints follow the earlier ones.
      if (run_.printFileNum != 0)
        plat::Close(run_.printFileNum);
      else
        run_.printFileNum = plat::FreeFileNumber();
      // A print file marked read-only is kept, and ends the run as for every result.
      CheckResultOrStop(kPrintFileName);
      if (!plat::Open(run_.printFileNum, kPrintFileName, plat::OpenMode::Output)) {
        ReportPrintError();
        return;
      }
      s_.printFileOpen = true;
    }
    const int column = ClearMessageBox(s_);
    BoxLine(s_, column, 11, " Move to the final screen to be printed");
    BoxLine(s_, column, 12, " and press Enter to select the text.");
    BoxLine(s_, column, 13, " Press any other keys to ignore print.");
    // A file position, so it stays valid when the window slides before Enter is pressed.
    selectionStart_ = Top();
    s_.selecting = true;
  }

  void PrintSelection() {
    // The selection stays active after this message, so the user can move on and press Enter
    // again.
    if (Top() < selectionStart_) {
      const int column = ClearMessageBox(s_);
      BoxLine(s_, column, 11, " Screen selected prior to first screen.");
      BoxLine(s_, column, 12, " Move to the final screen to be printed");
      BoxLine(s_, column, 13, " and press Enter to re-select the text.");
      plat::Beep();
      return;
    }
    const int column = ClearMessageBox(s_);
    BoxLine(s_, column, 11, " Press any key to begin printing.");
    BoxLine(s_, column, 13, " Press Esc key to cancel printing.");
    if (FlushAndWaitKey() != key::kEsc) {
      BoxLine(s_, column, 12, " Please standby....", s_.textAttr + 128);
      plat::RefreshScreen();
      PrintLines();
      // Each print reaches the disk whole before it is taken as done: the file then holds
      // every print so far, and a print that fails leaves it as the one before left it.
      if (!plat::Commit(run_.printFileNum)) {
        s_.selecting = false;
        ReportPrintError();
        return;
      }
    }
    s_.selecting = false;
    Draw();
  }

  // Writes the lines from the selection's start to the bottom line shown, then puts the
  // window back where it was.
  void PrintLines() {
    // Taken as a file position before the window moves, since bottomEnd will no longer describe
    // the page.
    const int32_t endPos = EndPos(s_), keptStart = s_.windowStart, keptBottom = s_.bottomEnd;
    s_.windowStart = selectionStart_;
    LoadWindow(s_, buffer_);
    scratch_ = LineTables();
    s_.pos = 1;
    const int row = s_.firstRow;
    for (;;) {
      // A step that runs off the buffer moves the window on by about two thirds: 8332 bytes for a
      // buffer of 12500. It is worked out again before the next step because the last one may have
      // slid the window.
      s_.targetStart = std::min(s_.windowStart + 2 * (s_.bufLen / 3), s_.maxStart);
      FillRow(s_, buffer_, scratch_, row, false);
      plat::PrintLine(run_.printFileNum, ShownLine(s_, buffer_, scratch_.start[row], scratch_.len[row]));
      const int32_t lineEnd = s_.windowStart + RowEnd(scratch_, row) - 1;
      // Esc is polled after a line is written, so the lines before it stay in the print file.
      if (PollKeyCode() == key::kEsc || lineEnd >= endPos) break;
      s_.targetStart = std::min(s_.windowStart + 2 * (s_.bufLen / 3), s_.maxStart);
      NextLineStart(s_, buffer_, scratch_.start);
      if (s_.pos == 0) break;
    }
    // rows_ was not passed to any step here, so it still matches the old window once windowStart
    // and bottomEnd are back.
    s_.windowStart = keptStart;
    s_.bottomEnd = keptBottom;
    LoadWindow(s_, buffer_);
  }

  // A print file that cannot be written is reported in the box, never passed off as printed.
  void ReportPrintError() {
    const int column = ClearMessageBox(s_);
    BoxLine(s_, column, 11, std::string(" Error writing ") + kPrintFileName);
    BoxLine(s_, column, 13, " Hit any key to continue.");
    plat::Beep();
    FlushAndWaitKey();
    Draw();
  }

  PagerRun& run_;
  PagerState& s_;
  const std::string& fileSpec_;
  // The caller's string: the search entry changes it in place.
  std::string& text_;
  std::string buffer_;
  std::string field_;
  LineTables rows_, scratch_;
  // Has a meaning only while s_.selecting is set.
  int32_t selectionStart_ = 0;
};

}  // namespace

int PageFile(PagerRun& run, const std::string& fileSpec, std::string& searchText) {
  Pass pass(run, fileSpec, searchText);
  return pass.Run();
}
