// The pane model in-process: listing lines of the three layouts the interpreter writes
// turned into 70-column lines and pane entries, stamps compared with and without the
// one-hour tolerance, the two columns paired and filtered in every mode, and the jump
// to a typed letter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dir/tavo/listing_long.h"
#include "dir/tavo/pane_model.h"
#include "dir/tavo/screen.h"
#include "dir/tavo/screen_loop.h"

namespace {

// Builds listing lines and pane entries from plain names, sizes and stamps, and compares what the
// pane model makes of them with tables of expected results. A line passes through EntryFromLine or
// DirectoryEntry to become an entry; the Panes fixture puts entries into a two-column table that
// its tests share with a state and a view. There the order matters: Load both columns, then
// AlignPanes to put equal names on one row, then BuildViewList to choose the rows shown. The
// constant here is the mark that ends a name too long for its 43 columns.
const char kCut = static_cast<char>(254);

// A 70-column listing line.
std::string Long(std::string name, const std::string& size, const std::string& date, const std::string& time) {
  // Pads a short name to 43 columns and cuts a longer one there without the mark, so a test that
  // expects the mark has to put it into the name itself.
  name.resize(43, ' ');
  // Right-aligns the size in ten columns. The size may have ten digits at most, since the
  // subtraction is unsigned. The line adds up to 43 + 10 + 1 + 10 + 1 + 5 = 70, which needs a time
  // of five characters such as " 0:15".
  std::string s = std::string(10 - size.size(), ' ') + size;
  return name + s + " " + date + " " + time;
}

// Appends whole units until the length is reached and cuts the surplus: ten letters asked for 43
// give four full units and three letters. The unit must not be empty, or the loop would not end.
std::string Repeat(const std::string& unit, std::size_t length) {
  std::string s;
  while (s.size() < length) s += unit;
  return s.substr(0, length);
}

TEST(NormalizeDirLineLong, KeepsTheLongNameOfEveryLayout) {
  // The lengths lie around the limit: 43 characters fit whole, while 44 and 50 both shrink to 42
  // characters and the mark, again 43 columns.
  const std::string n43 = Repeat("Abcdefghij", 43), n44 = Repeat("Klmnopqrst", 44), n50 = Repeat("Uvwxyz0123", 50);
  struct Case {
    const char* what;
    std::string line, expected;
  } cases[] = {
      {"win9x long name", "AVERYL~1 TXT         1,500 12-31-26 12:54p A very long name.txt",
       Long("A very long name.txt", "1500", "2026-12-31", "12:54")},
      {"win9x name of 43", "ABCDEF~1 TXT           150 01-02-03  1:05p " + n43, Long(n43, "150", "2003-01-02", "13:05")},
      {"win9x name of 44 is cut to 42 and the mark", "KLMNOP~1 TXT           150 01-02-03  1:05p " + n44,
       Long(n44.substr(0, 42) + kCut, "150", "2003-01-02", "13:05")},
      {"win9x name of 50", "UVWXYZ~1             2,000 01-02-03  1:05p " + n50,
       Long(n50.substr(0, 42) + kCut, "2000", "2003-01-02", "13:05")},
      {"win9x ten-digit size", "BIG      ISO 1,500,000,000 06-30-99 11:59p big.iso",
       Long("big.iso", "1500000000", "1999-06-30", "23:59")},
      {"win9x 12:15a", "A        TXT            12 01-01-05 12:15a a.txt", Long("a.txt", "12", "2005-01-01", " 0:15")},
      {"win9x blanks after the long name", "A        TXT            12 01-01-05 12:15p   a b.txt   ",
       Long("a b.txt", "12", "2005-01-01", "12:15")},
      {"dos6 keeps the 8.3 name", "COMMAND  COM        54,645 05-31-94   6:22a", Long("COMMAND.COM", "54645", "1994-05-31", " 6:22")},
      {"dos6 without extension", "README              54,645 05-31-94   6:22p", Long("README", "54645", "1994-05-31", "18:22")},
      {"dos5", "COMMAND  COM     47845 04-09-91   5:00a", Long("COMMAND.COM", "47845", "1991-04-09", " 5:00")},
      {"dos5 ten-digit size", "BIG      ISO4294967295 12-31-99  11:59p", Long("BIG.ISO", "4294967295", "1999-12-31", "23:59")},
      {"dos5 12:15a", "A        TXT        12 01-01-05  12:15a", Long("A.TXT", "12", "2005-01-01", " 0:15")},
      {"dot date, day first", "DATA     DAT      1234 31.05.94   9:05p", Long("DATA.DAT", "1234", "1994-05-31", "21:05")},
      {"header is no entry", " Directory of C:\\WORK", ""},
      {"summary is no entry", "         3 file(s)          1,507 bytes", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The call rewrites its argument in place, so it works on a copy and the table row stays as it
    // is.
    std::string line = c.line;
    NormalizeDirLineLong(line);
    EXPECT_EQ(line, c.expected);
    // A header or summary line comes back empty, so the width of 70 holds for entries only.
    if (!c.expected.empty()) {
      EXPECT_EQ(line.size(), 70u);
    }
  }
}

TEST(EntryFromLine, KeepsAllTenSizeDigitsAndTheStamp) {
  struct Case {
    // An entry is the name in 43 columns, the size in 10, the date without dashes in 8 and the
    // time without its colon in 4, together 65. The pane text has 39: 17 of the name, the size, a
    // six-digit date and the time, with a blank before each of the last two.
    std::string line, entry, paneText;
  } cases[] = {
      {Long("A very long name.txt", "1500", "2026-12-31", "12:54"),
       std::string("A very long name.txt").append(23, ' ') + "      1500" + "20261231" + "1254",
       "A very long name.      1500 261231 1254"},
      {Long("Big.iso", "1500000000", "1999-06-30", "23:59"),
       std::string("Big.iso").append(36, ' ') + "1500000000" + "19990630" + "2359",
       "Big.iso          1500000000 990630 2359"},
      {Long("A.txt", "12", "2005-01-01", " 0:15"), std::string("A.txt").append(38, ' ') + "        12" + "20050101" + " 015",
       "A.txt                    12 050101  015"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const PaneEntry e = EntryFromLine(c.line);
    EXPECT_EQ(e, c.entry);
    EXPECT_EQ(e.size(), static_cast<std::size_t>(pane::kEntryWidth));
    EXPECT_EQ(EntryKind(e), 1);
    EXPECT_EQ(FormatPaneText(e, 0), c.paneText);
  }
  // A directory carries its 8.3 name and no stamp; the offset never moves it.
  const PaneEntry dir = DirectoryEntry("Sub            <dir>       12-31-26 12:54p sub");
  // The listing has <dir> after 15 columns; the entry has it in capitals after 13, so name and
  // word together take 18.
  EXPECT_EQ(dir.substr(0, 18), "Sub          <DIR>");
  EXPECT_EQ(EntryKind(dir), 2);
  EXPECT_EQ(FormatPaneText(dir, 5), dir.substr(0, 39));
  EXPECT_EQ(EntryKind(pane::kEmpty), 0);
  // The offset moves the name only, never into the size.
  const PaneEntry file = EntryFromLine(Long("Abcdefghijklmnopqrstuvwxyz", "7", "2001-02-03", "10:11"));
  // Offset 3 drops "Abc" and shows the next 17 letters, "d" to "t". Offset 28 is past the end of
  // the 26 letters and leaves 17 blanks, with size and stamp still in their columns.
  EXPECT_EQ(FormatPaneText(file, 3), "defghijklmnopqrst         7 010203 1011");
  EXPECT_EQ(FormatPaneText(file, 28), std::string(17, ' ') + "         7 010203 1011");
}

TEST(CompareStamps, WithAndWithoutTheHourTolerance) {
  auto key = [](const std::string& date, const std::string& time, const std::string& size) {
    return date + "|" + time + "|" + size;
  };
  struct Case {
    const char* what;
    std::string k1, k2;
    // The expected sign for the same two keys, first with the third argument 0, then with -1,
    // which turns the tolerance on. Stamps that count as equal leave the decision to the size:
    // 10:00 with size 1 against 11:00 with size 2 still gives -1.
    int exact, tolerant;
  } cases[] = {
      {"10:00 and 11:00 of one day", key("20240105", "1000", "5"), key("20240105", "1100", "5"), -1, 0},
      {"10:59 and 11:00", key("20240105", "1059", "5"), key("20240105", "1100", "5"), -1, -1},
      {"one minute apart", key("20240105", "1000", "5"), key("20240105", "1001", "5"), -1, 0},
      {"23:30 on the 5th and 00:30 on the 6th", key("20240105", "2330", "5"), key("20240106", " 030", "5"), -1, 0},
      {"00:30 on the 6th and 23:30 on the 5th", key("20240106", " 030", "5"), key("20240105", "2330", "5"), 1, 0},
      {"31st 23:30 and the 1st 00:30 of the next month", key("20240131", "2330", "5"), key("20240201", " 030", "5"), -1, -1},
      {"equal stamps, sizes 100 and 99", key("20240105", "1000", "      100"), key("20240105", "1000", "       99"), 1, 1},
      {"equal stamps and sizes", key("20240105", "1000", "99"), key("20240105", "1000", "99"), 0, 0},
      {"within the hour, larger size", key("20240105", "1000", "1"), key("20240105", "1100", "2"), -1, -1},
      {"ten-digit sizes compare without wrapping", key("20240105", "1000", "2147483647"), key("20240105", "1000", "1500000000"), 1, 1},
      {"other year", key("20230105", "1000", "5"), key("20240105", "1000", "5"), -1, -1},
      {"2055 is after 1999", key("20550105", "1000", "5"), key("19990105", "1000", "5"), 1, 1},
      {"later day", key("20240107", "1000", "5"), key("20240105", "1000", "5"), 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CompareStamps(c.k1, c.k2, 0, 0), c.exact);
    EXPECT_EQ(CompareStamps(c.k1, c.k2, -1, 0), c.tolerant);
  }
  // Two-digit years: "49" is 2049, "50" 1950.
  EXPECT_EQ(CompareStamps("490101|1000|5", "500101|1000|5", 0, -1), 1);
  // The last argument of -1 says that the keys carry two-digit years; the table above passes 0 for
  // four digits.
  EXPECT_EQ(CompareStamps("490101|1000|5", "500101|1000|5", -1, -1), 1);
  EXPECT_EQ(CompareStamps("991231|1000|5", "000101|1000|5", 0, -1), -1);
  // Keys made from entries carry four-digit years.
  const PaneEntry older = EntryFromLine(Long("A", "5", "1999-01-01", "10:00"));
  // The year 2055 shows that the century survives: cut to "55" it would fall on the 1950 side and
  // sort before 1999.
  const PaneEntry newer = EntryFromLine(Long("A", "5", "2055-01-01", "10:00"));
  EXPECT_EQ(CompareStamps(StampKey(newer), StampKey(older), 0, 0), 1);
}

// Two columns loaded as LoadPane leaves them, then paired and filtered.
class Panes : public ::testing::Test {
 protected:
  PaneTable table;
  PaneState state;
  // Maps a position on the list to a table row; only positions 0 to state.lastView mean anything
  // after BuildViewList.
  ViewList view = RowList();

  // Entries may come in any order, since the column is sorted after it is filled from row 0. Rows
  // beyond the new entries are not cleared, so a test that loads a second time must reset the
  // table first.
  void Load(int column, std::vector<PaneEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) table.At(static_cast<int>(i), column) = entries[i];
    const auto count = static_cast<int16_t>(entries.size());
    SortColumn(table, column, count);
    (column == state.sourceColumn ? state.sourceCount : state.targetCount) = count;
  }
  // The shown rows as "source name|target name", trailing blanks cut.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int v = 0; v <= state.lastView; ++v) {
      const int row = view[static_cast<std::size_t>(v)];
      auto name = [&](int column) {
        // Eighteen characters are just enough for a directory's name with its <DIR>; longer file
        // names are cut here.
        std::string n = table.At(row, column).substr(0, 18);
        // For an empty side nothing is found, npos + 1 wraps to 0, and the erase clears the whole
        // string.
        n.erase(n.find_last_not_of(' ') + 1);
        return n;
      };
      rows.push_back(name(state.sourceColumn) + "|" + name(state.targetColumn));
    }
    return rows;
  }
};

// The defaults give two files of one name the same size and stamp, so they form an equal pair
// unless a test changes one of them.
PaneEntry File(const std::string& name, const std::string& size = "10", const std::string& date = "2024-01-05",
               const std::string& time = "10:00") {
  return EntryFromLine(Long(name, size, date, time));
}

PaneEntry Dir(const std::string& name) {
  std::string line = name;
  line.resize(15, ' ');
  return DirectoryEntry(line + "<dir>       12-31-26 12:54p");
}

TEST_F(Panes, PairAndFilterInEveryMode) {
  Load(0, {File("Same.txt"), File("Newer.txt", "10", "2024-02-01"), File("Left.txt"), Dir("Sub"), File("X"),
           File("Big.iso", "1500000000")});
  Load(1, {File("Same.txt"), File("Newer.txt"), File("Right.txt"), Dir("Sub"), Dir("X"), File("Big.iso", " 500000000")});
  ASSERT_TRUE(AlignPanes(table, state));
  struct Case {
    // Mode 0 shows everything, or with showSame -1 only the names on both sides. Mode 1 leaves out
    // equal pairs, 2 keeps pairs that differ, 3 keeps files on one side only. The file X and the
    // directory X never pair, and mode 3 drops the directory.
    int16_t diffMode, showSame;
    std::vector<std::string> rows;
    int16_t sourceCount, targetCount;
  } cases[] = {
      {0, 0,
       {"Big.iso|Big.iso", "Left.txt||", "Newer.txt|Newer.txt", "|Right.txt", "Same.txt|Same.txt", "Sub          <DIR>|Sub          <DIR>",
        "X|", "|X            <DIR>"},
       6, 6},
      {0, -1, {"Big.iso|Big.iso", "Newer.txt|Newer.txt", "Same.txt|Same.txt", "Sub          <DIR>|Sub          <DIR>"}, 4, 4},
      {1, 0, {"Big.iso|Big.iso", "Left.txt|", "Newer.txt|Newer.txt", "|Right.txt", "X|", "|X            <DIR>"}, 4, 4},
      {2, 0, {"Big.iso|Big.iso", "Newer.txt|Newer.txt"}, 2, 2},
      {3, 0, {"Left.txt|", "|Right.txt", "X|"}, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.diffMode << " same " << c.showSame);
    state.diffMode = c.diffMode;
    state.showSame = c.showSame;
    // One aligned table serves every mode: each call chooses the rows anew and replaces the counts
    // with those of the entries shown.
    BuildViewList(table, state, view);
    std::vector<std::string> want = c.rows;
    // Shown() writes a single bar after a name without a partner, so "Left.txt||" is shortened to
    // "Left.txt|" before the comparison.
    for (auto& w : want)
      if (w.size() >= 2 && w.substr(w.size() - 2) == "||") w.pop_back();
    EXPECT_EQ(Shown(), want);
    EXPECT_EQ(state.sourceCount, c.sourceCount);
    EXPECT_EQ(state.targetCount, c.targetCount);
  }
}

TEST_F(Panes, NamesSharingFortyTwoCharactersShareARow) {
  // The 14 characters of the unit go three times into 42, so the two names differ only after the
  // cut and become the same 43 columns.
  const std::string stem = Repeat("Shared prefix ", 42);
  std::string a = stem + "AAAAAAA1.txt", b = stem + "BBBBBBB2.txt";
  // The inner assignment builds the listing line from the old name and yields the string itself,
  // which is then normalized in place.
  NormalizeDirLineLong(a = "X        TXT            10 01-05-24 10:00a " + a);
  NormalizeDirLineLong(b = "X        TXT            12 01-05-24 10:00a " + b);
  Load(0, {EntryFromLine(a)});
  Load(1, {EntryFromLine(b)});
  ASSERT_TRUE(AlignPanes(table, state));
  BuildViewList(table, state, view);
  ASSERT_EQ(state.lastView, 0);
  EXPECT_EQ(state.sourceCount, 1);
  EXPECT_EQ(state.targetCount, 1);
  EXPECT_EQ(table.At(view[0], 0).substr(0, 43), stem + kCut);
}

TEST_F(Panes, IdenticalDirectoriesUnderDiffShowOneEmptyRow) {
  Load(0, {File("A.txt"), File("B.txt"), Dir("Sub")});
  Load(1, {File("A.txt"), File("B.txt"), Dir("Sub")});
  ASSERT_TRUE(AlignPanes(table, state));
  state.diffMode = 1;
  BuildViewList(table, state, view);
  // With nothing to show, the view still has one position, pointing at the empty row 0. A lastView
  // of 0 can also mean one real row, as in the test above; the counts of 0 tell the two apart.
  EXPECT_EQ(state.lastView, 0);
  EXPECT_EQ(view[0], 0);
  EXPECT_EQ(state.sourceCount, 0);
  EXPECT_EQ(state.targetCount, 0);
  EXPECT_EQ(EntryKind(table.At(0, 0)), 0);
  EXPECT_EQ(EntryKind(table.At(0, 1)), 0);
}

std::vector<PaneEntry> Numbered(int count, const std::string& prefix) {
  std::vector<PaneEntry> entries;
  // Starting at 10000 keeps every number at five digits, so the order by name is also the order by
  // number.
  for (int i = 0; i < count; ++i) entries.push_back(File(prefix + std::to_string(10000 + i)));
  return entries;
}

TEST_F(Panes, TheTableHoldsAtMost2048Rows) {
  Load(0, Numbered(2048, "F"));
  Load(1, Numbered(2048, "F"));
  ASSERT_TRUE(AlignPanes(table, state));
  BuildViewList(table, state, view);
  EXPECT_EQ(state.lastView, 2047);
  EXPECT_EQ(state.sourceCount, 2048);
  EXPECT_EQ(state.targetCount, 2048);
  // Even with 2048 pairs the first used row is 1, so row 0 stays free of them.
  EXPECT_EQ(state.firstUsedRow, 1);

  PaneTable other;
  // Clears the rows of the full load before, which the shorter columns would not overwrite.
  table = other;
  Load(0, Numbered(1024, "S"));
  Load(1, Numbered(1025, "T"));
  // No S name equals a T name, so 1024 + 1025 entries need 2049 rows, one too many; the next load,
  // with 1024 on each side, just fits.
  EXPECT_FALSE(AlignPanes(table, state));

  table = other;
  Load(0, Numbered(1024, "S"));
  Load(1, Numbered(1024, "T"));
  ASSERT_TRUE(AlignPanes(table, state));
  BuildViewList(table, state, view);
  EXPECT_EQ(state.lastView, 2047);
  // All S names sort before the T names, so the source ends at position 1023 and the target at
  // 2047.
  EXPECT_EQ(state.sourceLastView, 1023);
  EXPECT_EQ(state.targetLastView, 2047);
}

TEST_F(Panes, CompactingAfterARenameKeepsTheOrderOfTheRest) {
  Load(0, {File("A.txt"), File("C.txt")});
  Load(1, {File("B.txt")});
  ASSERT_TRUE(AlignPanes(table, state));
  int16_t count = 0;
  // Pairing left a gap in the source column beside B.txt; the call closes it, moves the names back
  // to row 0 onwards and returns their number through count.
  CompactColumn(table, state, count, 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(table.At(0, 0).substr(0, 5), "A.txt");
  EXPECT_EQ(table.At(1, 0).substr(0, 5), "C.txt");
}

TEST_F(Panes, TypedLetterJumpsToTheNextNameOrWhereItWouldStand) {
  Load(0, {File("Apple"), File("Banana"), File("Berry"), File("Cherry"), File("Mango"), File("Melon"), File("Zucchini")});
  Load(1, {File("Kiwi")});
  ASSERT_TRUE(AlignPanes(table, state));
  BuildViewList(table, state, view);
  // Rows: Apple, Banana, Berry, Cherry, (Kiwi on the target only), Mango, Melon, Zucchini.
  struct Case {
    int16_t cursor;
    int key;
    // Cursor and result are positions in the view. From Mango "m" goes on to Melon, and from Melon
    // round to Mango again. No source name begins with "k", so the jump goes to Mango, the next
    // one after it; Kiwi on the target does not count. "~" sorts after every name and gives the
    // last row, "1" before every name and gives the first.
    int16_t expected;
  } cases[] = {
      {0, 'm', 5},  {5, 'm', 6}, {6, 'm', 5}, {0, 'M', 5}, {0, 'k', 5}, {0, 'b', 1}, {1, 'b', 2},
      {0, 'z', 7},  {0, 'y', 7}, {0, '~', 7}, {3, '1', 0}, {7, 'a', 0}, {2, 'c', 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " key " << static_cast<char>(c.key));
    state.cursor = c.cursor;
    EXPECT_EQ(LetterJump(table, state, view, c.key), c.expected);
  }
}

}  // namespace
