// The browser's window and line model in-process: line finding forwards and backwards over
// every kind of line end, sliding across the window's edges, and random walks through
// files several windows long checked against a plain line splitter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"
#include "text/pelk/draw.h"
#include "text/pelk/lines.h"
#include "text/pelk/moves.h"
#include "text/pelk/window.h"
#include "text/screen/video.h"

namespace {

namespace fs = std::filesystem;

// The lines of a text as the browser shows them: CR LF and LF CR are one break, CR CR
// and LF LF two; the last line needs no break.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The length the browser gives a file: up to its last byte of code 33 or more.
int32_t BrowsedLength(const std::string& text) {
  int32_t n = static_cast<int32_t>(text.size());
  while (n > 0 && static_cast<unsigned char>(text[static_cast<std::size_t>(n - 1)]) < 33) --n;
  return n;
}

// One file opened for browsing with a window of `bufLen` bytes and `rows` screen rows.
class Pager {
 public:
  Pager(const std::string& text, int32_t bufLen, int screenRows, int binaryWidth = 0) : text_(text) {
    dir_ = fs::temp_directory_path() / ("pelk_window_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(dir_);
    {
      std::ofstream out(dir_ / "file.txt", std::ios::binary);
      out << text;
    }
    state.fileNum = plat::FreeFileNumber();
    EXPECT_TRUE(plat::Open(state.fileNum, (dir_ / "file.txt").string(), plat::OpenMode::BinaryReadOnly));
    state.bufLen = bufLen;
    state.firstRow = 1;
    state.lastRow = screenRows;
    state.screenRows = screenRows;
    state.fileLen = BrowsedLength(text);
    state.maxStart = state.bufLen < state.fileLen ? state.fileLen - state.bufLen + 1 : 1;
    buffer.assign(static_cast<std::size_t>(bufLen), ' ');
    const std::string browsed = text.substr(0, static_cast<std::size_t>(state.fileLen));
    if (binaryWidth > 0) {
      // A binary pass: lines of binaryWidth bytes, breaks and all.
      state.binaryMode = true;
      state.binaryWidth = binaryWidth;
      for (std::size_t at = 0; at < browsed.size(); at += static_cast<std::size_t>(binaryWidth))
        expected.push_back(browsed.substr(at, static_cast<std::size_t>(binaryWidth)));
    } else {
      expected = SplitLines(browsed);
    }
  }
  ~Pager() {
    plat::Close(state.fileNum);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The text of the file byte at a buffer position.
  int32_t FilePos(int32_t bufferPos) const { return state.windowStart + bufferPos - 1; }

  // Checks that the rows show lines top, top + 1, ... and nothing after the last line.
  void ExpectRowsFrom(int top, const std::string& where) {
    SCOPED_TRACE(where + ", top line " + std::to_string(top));
    int line = top;
    for (int row = state.firstRow; row <= state.lastRow; ++row, ++line) {
      if (line >= static_cast<int>(expected.size())) {
        EXPECT_EQ(rows.start[row], kNoLine) << "row " << row;
        continue;
      }
      ASSERT_NE(rows.start[row], kNoLine) << "row " << row;
      const std::string& want = expected[static_cast<std::size_t>(line)];
      EXPECT_EQ(rows.len[row], static_cast<int32_t>(want.size())) << "row " << row;
      EXPECT_EQ(LineText(state, buffer, rows.start[row], rows.len[row]), want.substr(0, kMaxShownLine))
          << "row " << row;
    }
    // The window buffer holds the file's bytes where it lies inside the file.
    for (int32_t p = 1; p <= state.bufLen; p += std::max<int32_t>(1, state.bufLen / 7)) {
      int32_t f = FilePos(p);
      char want = f <= state.fileLen ? text_[static_cast<std::size_t>(f - 1)] : ' ';
      ASSERT_EQ(buffer[static_cast<std::size_t>(p - 1)], want) << "buffer position " << p;
    }
    int bottom = std::min<int>(top + state.lastRow - state.firstRow, static_cast<int>(expected.size()) - 1);
    // An empty line between mixed breaks ("\r\n\r") may be found on either of the
    // characters that can end it: counted backwards, its break is the one before.
    auto near = [&](int32_t got, int at, int32_t want) {
      if (expected[static_cast<std::size_t>(at)].empty()) EXPECT_TRUE(got == want || got == want - 1) << got << " " << want;
      else EXPECT_EQ(got, want);
    };
    near(TopPos(state, rows), top, LineStartInFile(top));
    near(EndPos(state), bottom, LineEndInFile(bottom));
  }

  // File position of the first character of line n (its break when empty).
  int32_t LineStartInFile(int n) const {
    if (state.binaryMode) return 1 + n * state.binaryWidth;
    int32_t pos = 1;
    for (int i = 0; i < n; ++i) {
      pos += static_cast<int32_t>(expected[static_cast<std::size_t>(i)].size());
      char c = text_[static_cast<std::size_t>(pos - 1)];
      char d = static_cast<std::size_t>(pos) < text_.size() ? text_[static_cast<std::size_t>(pos)] : 0;
      pos += ((d == '\r' || d == '\n') && d != c) ? 2 : 1;
    }
    return pos;
  }
  int32_t LineEndInFile(int n) const {
    int32_t len = static_cast<int32_t>(expected[static_cast<std::size_t>(n)].size());
    return LineStartInFile(n) + (len > 0 ? len - 1 : 0);
  }

  PagerState state;
  std::string buffer;
  LineTables rows, scratch;
  std::vector<std::string> expected;

 private:
  static inline int counter_ = 0;
  std::string text_;
  fs::path dir_;
};

std::string Join(const std::vector<std::string>& lines, const std::string& brk) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? brk : "");
  return out;
}

TEST(PelkLines, EveryLineEndShowsTheSameLines) {
  const std::vector<std::string> lines = {"first line", "second", "third line of text", "4", "last"};
  for (std::string brk : {"\r\n", "\n", "\r", "\n\r"}) {
    for (int32_t bufLen : {12500, 16, 7}) {
      SCOPED_TRACE("break " + std::to_string(brk.size()) + std::to_string(brk[0]) + " window " + std::to_string(bufLen));
      Pager p(Join(lines, brk) + brk + "   " + brk, bufLen, 25);
      EXPECT_EQ(p.expected, lines);
      MoveHome(p.state, p.buffer, p.rows);
      p.ExpectRowsFrom(0, "home");
    }
  }
}

TEST(PelkLines, PairsAndDoubledBreaks) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n\r\nb", {"", "", "b"}},
      {"\nx", {"", "x"}},
      {"x", {"x"}},
  };
  for (const auto& c : cases) {
    for (int32_t bufLen : {100, 3, 4}) {
      SCOPED_TRACE(testing::PrintToString(c.text) + " window " + std::to_string(bufLen));
      Pager p(c.text, bufLen, 5);
      ASSERT_EQ(p.expected, c.lines);
      MoveHome(p.state, p.buffer, p.rows);
      p.ExpectRowsFrom(0, "home");
      MoveEnd(p.state, p.buffer, p.rows);
      p.ExpectRowsFrom(0, "end");
    }
  }
}

TEST(PelkLines, ShortFileNeverSlidesAndBlanksThePastEnd) {
  Pager p("one\r\ntwo\r\n", 200, 25);
  MoveHome(p.state, p.buffer, p.rows);
  EXPECT_EQ(p.state.maxStart, 1);
  EXPECT_EQ(p.state.windowStart, 1);
  EXPECT_EQ(p.buffer.substr(0, 10), std::string("one\r\ntwo") + "  ");
  EXPECT_EQ(p.buffer.find_first_not_of(' ', 8), std::string::npos);
  MoveEnd(p.state, p.buffer, p.rows);
  EXPECT_EQ(p.state.windowStart, 1);
}

TEST(PelkLines, LongLinesAreFoundWholeAcrossTheWindowsEdge) {
  // A 2000-character line shows its first 1500 characters but keeps its whole length; a
  // line that crosses the end of the window is found whole.
  const std::vector<std::string> lines = {"short", std::string(2000, 'x') + "END", "after", std::string(700, 'y'), "z"};
  Pager p(Join(lines, "\r\n"), 1000, 3);
  MoveHome(p.state, p.buffer, p.rows);
  p.ExpectRowsFrom(0, "home");
  EXPECT_TRUE(MoveDown(p.state, p.buffer, p.rows));
  p.ExpectRowsFrom(1, "down");
  EXPECT_TRUE(MoveDown(p.state, p.buffer, p.rows));
  p.ExpectRowsFrom(2, "down");
  EXPECT_FALSE(MoveDown(p.state, p.buffer, p.rows));
  EXPECT_TRUE(MoveUp(p.state, p.buffer, p.rows));
  p.ExpectRowsFrom(1, "up");
  EXPECT_TRUE(MoveUp(p.state, p.buffer, p.rows));
  p.ExpectRowsFrom(0, "up");
  EXPECT_FALSE(MoveUp(p.state, p.buffer, p.rows));
}

TEST(PelkLines, ABreakInTheWindowsLastByteIsNotTheEnd) {
  // Window of 10 bytes; the CR of the first CR LF falls on position 10 while the top
  // line holds the window in place.
  for (std::string brk : {"\r\n", "\n\r", "\r", "\n"}) {
    const std::vector<std::string> lines = {"123456789", "abc", "def"};
    Pager p(Join(lines, brk), 10, 1);
    MoveHome(p.state, p.buffer, p.rows);
    p.ExpectRowsFrom(0, "home");
    EXPECT_TRUE(MoveDown(p.state, p.buffer, p.rows));
    p.ExpectRowsFrom(1, "down");
    EXPECT_TRUE(MoveDown(p.state, p.buffer, p.rows));
    p.ExpectRowsFrom(2, "down");
    EXPECT_TRUE(MoveUp(p.state, p.buffer, p.rows));
    p.ExpectRowsFrom(1, "up");
  }
}

TEST(PelkLines, AScreenOfLongLinesPagesToTheEnd) {
  // 25 rows of 600 characters do not fit a window of 500 bytes a row.
  std::vector<std::string> lines;
  for (int i = 0; i < 80; ++i) lines.push_back(std::to_string(i) + std::string(600, static_cast<char>('a' + i % 26)));
  Pager p(Join(lines, "\r\n"), 12500, 25);
  MoveHome(p.state, p.buffer, p.rows);
  p.ExpectRowsFrom(0, "home");
  int top = 0;
  while (MovePageDown(p.state, p.buffer, p.rows, p.scratch)) {
    top = std::min(top + 25, 80 - 25);
    p.ExpectRowsFrom(top, "page down");
  }
  EXPECT_EQ(top, 55);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(MoveUp(p.state, p.buffer, p.rows));
  p.ExpectRowsFrom(52, "up");
  while (MoveDown(p.state, p.buffer, p.rows)) {}
  p.ExpectRowsFrom(55, "down");
  MoveHome(p.state, p.buffer, p.rows);
  MoveEnd(p.state, p.buffer, p.rows);
  p.ExpectRowsFrom(55, "end");
  MovePageUp(p.state, p.buffer, p.rows, p.scratch);
  p.ExpectRowsFrom(30, "page up");
}

TEST(PelkLines, ALineLongerThanTheWindow) {
  const std::vector<std::string> lines = {"head", std::string(30000, 'L') + "tail", "next", "last"};
  Pager p(Join(lines, "\n"), 12500, 25);
  MoveHome(p.state, p.buffer, p.rows);
  p.ExpectRowsFrom(0, "home");
  MoveEnd(p.state, p.buffer, p.rows);
  p.ExpectRowsFrom(0, "end");
  Pager q(Join(lines, "\n"), 2500, 2);
  MoveHome(q.state, q.buffer, q.rows);
  q.ExpectRowsFrom(0, "home");
  for (int top : {1, 2}) {
    ASSERT_TRUE(MoveDown(q.state, q.buffer, q.rows));
    q.ExpectRowsFrom(top, "down");
  }
  EXPECT_FALSE(MoveDown(q.state, q.buffer, q.rows));
  for (int top : {1, 0}) {
    ASSERT_TRUE(MoveUp(q.state, q.buffer, q.rows));
    q.ExpectRowsFrom(top, "up");
  }
  MoveEnd(q.state, q.buffer, q.rows);
  q.ExpectRowsFrom(2, "end");
  MovePageUp(q.state, q.buffer, q.rows, q.scratch);
  q.ExpectRowsFrom(0, "page up");
  MovePageDown(q.state, q.buffer, q.rows, q.scratch);
  q.ExpectRowsFrom(2, "page down");
}

TEST(PelkLines, ShiftAndClearTables) {
  PagerState s;
  s.firstRow = 1;
  s.lastRow = 4;
  LineTables t;
  for (int r = 1; r <= 4; ++r) {
    t.start[r] = r * 10;
    t.len[r] = r;
  }
  int count = 0;
  ShiftLineTables(s, t, count);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(t.start[1], 20);
  EXPECT_EQ(t.start[3], 40);
  EXPECT_EQ(t.start[4], 40);  // nothing moved into the last row
  count = 2;
  ShiftLineTables(s, t, count);
  EXPECT_EQ(t.start[1], 20);
  EXPECT_EQ(t.start[2], 30);
  EXPECT_EQ(t.start[3], 20);
  EXPECT_EQ(t.start[4], 30);
  ClearLastRows(s, t, 2);
  EXPECT_EQ(t.start[3], kNoLine);
  EXPECT_EQ(t.len[4], 0);
  EXPECT_EQ(t.start[2], 30);
}

// Random files several windows long, walked with random keys: after every key the rows
// show consecutive lines of the file, each exactly once and in order.
void RandomWalks(bool binary, int rounds) {
  std::mt19937 rng(binary ? 4711 : 20261231);
  const std::string breaks[] = {"\r\n", "\n", "\r", "\n\r"};
  for (int round = 0; round < rounds; ++round) {
    const int rows = 1 + static_cast<int>(rng() % 8);
    const int32_t bufLen = 40 + static_cast<int32_t>(rng() % 200);
    std::string text;
    const bool mixed = rng() % 2 == 0;
    const std::string& fixed = breaks[rng() % 4];
    while (static_cast<int32_t>(text.size()) < 3 * bufLen) {
      int kind = static_cast<int>(rng() % 20);
      int len = kind == 0 ? 0 : kind == 1 ? static_cast<int>(bufLen + rng() % (2 * bufLen)) : static_cast<int>(rng() % 30);
      for (int i = 0; i < len; ++i) text += static_cast<char>(rng() % 7 == 0 ? '\t' : 'a' + rng() % 26);
      text += mixed ? breaks[rng() % 4] : fixed;
    }
    text += "end";
    const int width = binary ? 4 + static_cast<int>(rng() % 60) : 0;
    Pager p(text, binary ? std::max<int32_t>(bufLen, width) : bufLen, rows, width);
    SCOPED_TRACE("width " + std::to_string(width));
    SCOPED_TRACE("round " + std::to_string(round) + " rows " + std::to_string(rows) + " window " + std::to_string(bufLen));
    const int n = static_cast<int>(p.expected.size());
    MoveHome(p.state, p.buffer, p.rows);
    int top = 0;
    p.ExpectRowsFrom(top, "home");
    for (int step = 0; step < 120 && !testing::Test::HasFatalFailure(); ++step) {
      const int bottom = std::min(top + rows, n) - 1;
      int key = static_cast<int>(rng() % 10);
      std::string name;
      if (key < 4) {
        name = "down";
        MoveDown(p.state, p.buffer, p.rows);
        if (bottom < n - 1) ++top;
      } else if (key < 7) {
        name = "up";
        MoveUp(p.state, p.buffer, p.rows);
        if (top > 0) --top;
      } else if (key == 7) {
        name = "page down";
        MovePageDown(p.state, p.buffer, p.rows, p.scratch);
        if (bottom < n - 1) top += std::min(rows, n - 1 - bottom);
      } else if (key == 8) {
        name = "page up";
        MovePageUp(p.state, p.buffer, p.rows, p.scratch);
        top -= std::min(rows, top);
      } else {
        name = rng() % 2 ? "end" : "home";
        if (name == "end") {
          MoveEnd(p.state, p.buffer, p.rows);
          top = std::max(0, n - rows);
        } else {
          MoveHome(p.state, p.buffer, p.rows);
          top = 0;
        }
      }
      p.ExpectRowsFrom(top, "step " + std::to_string(step) + " " + name);
    }
    // Down from the top reaches the last line, Up from there the first.
    MoveHome(p.state, p.buffer, p.rows);
    top = 0;
    while (MoveDown(p.state, p.buffer, p.rows)) ++top;
    EXPECT_EQ(top, std::max(0, n - rows));
    while (MoveUp(p.state, p.buffer, p.rows)) --top;
    EXPECT_EQ(top, 0);
    p.ExpectRowsFrom(0, "walked back");
  }
}

TEST(PelkLines, RandomWalksShowEveryLineOnceInOrder) { RandomWalks(false, 80); }

TEST(PelkLines, RandomWalksInABinaryPass) { RandomWalks(true, 40); }

}  // namespace

namespace {

// Drawing on the screen model of this process.
class PelkDraw : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetScreenSize(100, 40);
    Video.bytesPerRow = 200;
  }
  void Configure(Pager& p) {
    p.state.screenWidth = 100;
    p.state.firstCol = 1;
    p.state.lastCol = 100;
    p.state.textAttr = 112;
    p.state.boxAttr = 7;
    p.state.tabWidth = 8;
  }
  static std::string Row(int row) { return plat::CurrentScreen().RowText(row); }
};

TEST_F(PelkDraw, RowsFillTheWidthWithTabsExpandedAndScrollSideways) {
  const std::vector<std::string> lines = {"abcd\tx", "abcdefgh\ty", "\tz", std::string(2000, 'q') + "END", "short"};
  Pager p(Join(lines, "\r\n"), 20000, 40);
  Configure(p);
  MoveHome(p.state, p.buffer, p.rows);
  DrawScreen(p.state, p.buffer, p.rows);
  auto pad = [](std::string s) {
    s.resize(100, ' ');
    return s;
  };
  // A TAB after 4 characters moves the next one to column 9 (0-based 8); after 8, to 16.
  EXPECT_EQ(Row(1), pad("abcd    x"));
  EXPECT_EQ(Row(2), pad("abcdefgh        y"));
  EXPECT_EQ(Row(3), pad("        z"));
  EXPECT_EQ(Row(4), std::string(100, 'q'));
  EXPECT_EQ(Row(5), pad("short"));
  EXPECT_EQ(Row(6), std::string(100, ' '));
  EXPECT_EQ(Row(40), std::string(100, ' '));
  const plat::ScreenSnapshot screen = plat::CurrentScreen();
  EXPECT_EQ(screen.At(1, 1).attr, 112);
  EXPECT_EQ(screen.At(40, 100).attr, 112);
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorRow, 39);
  EXPECT_EQ(screen.cursorColumn, 99);

  // Scrolled right by 1450: the long line shows its last 50 shown characters, then blanks.
  p.state.hOffset = 1450;
  DrawScreen(p.state, p.buffer, p.rows);
  EXPECT_EQ(Row(4), pad(std::string(50, 'q')));
  EXPECT_EQ(Row(1), std::string(100, ' '));
  p.state.hOffset = 1500;
  DrawScreen(p.state, p.buffer, p.rows);
  EXPECT_EQ(Row(4), std::string(100, ' '));
  // The line keeps its whole length for the moves.
  EXPECT_EQ(p.rows.len[4], 2003);
}

TEST_F(PelkDraw, MessageBoxSitsInTheMiddle) {
  Pager p(Join({"one", "two"}, "\r\n"), 20000, 40);
  Configure(p);
  MoveHome(p.state, p.buffer, p.rows);
  DrawScreen(p.state, p.buffer, p.rows);
  const int column = ClearMessageBox(p.state);
  EXPECT_EQ(column, 31);  // (100 - 40) \ 2 + 1
  BoxLine(p.state, column, 12, "Text not found. Hit any key to continue.");
  const plat::ScreenSnapshot screen = plat::CurrentScreen();
  for (int row = 11; row <= 15; ++row) {
    EXPECT_EQ(screen.At(row, 29).attr, 112) << row;  // left of the box
    EXPECT_EQ(screen.At(row, 30).attr, 7) << row;
    EXPECT_EQ(screen.At(row, 71).attr, 7) << row;
    EXPECT_EQ(screen.At(row, 72).attr, 112) << row;  // 42 columns from 30 to 71
  }
  EXPECT_EQ(screen.RowText(13).substr(30, 40), "Text not found. Hit any key to continue.");
  EXPECT_EQ(screen.At(13, 31).attr, 112);
  EXPECT_EQ(screen.RowText(12).substr(29, 42), std::string(42, ' '));
}

}  // namespace
