// Files by number: open modes, line input and output, blocks, lengths, write failures and
// the 2 GiB limit.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/tests/temp_dir.h"
#include "testing/faults.h"

using files_test::TempDir;

namespace {

// How a test reads a file's lines: copied (LineInput) or shown in place (LineInputView),
// from the file held in memory whole or through the window buffer (as after FlushAll,
// when another program may change the file).
enum class ReadWay { Copied, InPlace, CopiedThroughBuffer, InPlaceThroughBuffer };
// Every test of whole-file reading loops over this list and prints the way's number on a failure:
// 0 copied, 1 in place, 2 and 3 the same through the buffer.
constexpr ReadWay kReadWays[] = {ReadWay::Copied, ReadWay::InPlace, ReadWay::CopiedThroughBuffer,
                                 ReadWay::InPlaceThroughBuffer};

// Collects the lines in the usual AtEnd loop on number 7 and also checks how the input ends. A
// failed Open is only recorded: AtEnd is true for a number that is not open, so the loop is then
// skipped and the result is empty.
std::vector<std::string> ReadLines(const std::string& dosPath, ReadWay way = ReadWay::Copied) {
  std::vector<std::string> lines;
  EXPECT_TRUE(plat::Open(7, dosPath, plat::OpenMode::Input));
  // Has to stand between Open and the first read, so that the file is already open when it is
  // flushed and all its lines come through the buffer.
  if (way == ReadWay::CopiedThroughBuffer || way == ReadWay::InPlaceThroughBuffer) plat::FlushAll();
  const bool inPlace = way == ReadWay::InPlace || way == ReadWay::InPlaceThroughBuffer;
  std::string line;
  std::string_view view;
  // Both ways end with the text in `line`, so the loop and the end checks below serve either. The
  // view is copied at once and so is not used after a later read.
  auto next = [&] {
    if (!inPlace) return plat::LineInput(7, line);
    const bool got = plat::LineInputView(7, view);
    line.assign(view);
    return got;
  };
  while (!plat::AtEnd(7)) {
    // While AtEnd is false a read must deliver a line. The break keeps a breach of that rule from
    // looping forever.
    if (!next()) {
      ADD_FAILURE() << "LineInput false before AtEnd";
      break;
    }
    lines.push_back(line);
  }
  // One read beyond the end must fail and also leave the line empty, not holding the last line
  // read. In place, this means that the view itself comes back empty.
  EXPECT_FALSE(next());
  EXPECT_TRUE(line.empty());
  plat::Close(7);
  return lines;
}

// The line rule in its plainest form: CR LF, LF or CR ends a line, Ctrl-Z ends the input.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  // True while `cur` holds characters that no line end has closed yet. It makes "a\nb" give a last
  // line "b", while "a\n" gives no empty line after "a".
  bool pending = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    // Leaves the loop without dropping `cur`: from "ab", Ctrl-Z, "cd" the line "ab" is still added
    // below.
    if (c == 0x1a) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
      // Steps over the LF of a CR LF so that it does not end a second line. In "a\r\r\nb" the
      // first CR ends "a", and the second takes the LF with it and ends an empty line. LF CR stays
      // two line ends.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(cur);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineInput, EndsLinesAtCrLfLfOrCrAndStopsAtCtrlZ) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // The literals with \x1a are split in two because a hex escape would also swallow the letters a
  // to f that follow. The last case gives its lengths, 14 with the CR LF and 12 without, since a
  // plain literal would stop at its NUL.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no end", {"no end"}},
      {"", {}},
      {"\r\n\r\n", {"", ""}},
      {"\n\n\nx", {"", "", "", "x"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {std::string("ab\x1a" "cd\r\n"), {"ab"}},
      {std::string("ab\r\n\x1a" "cd\r\n"), {"ab"}},
      {std::string("\x1a" "abc"), {}},
      {std::string("tab\there\0nul\r\n", 14), {std::string("tab\there\0nul", 12)}},
  };
  TempDir t;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    t.Write("in.txt", c.bytes);
    for (ReadWay way : kReadWays) EXPECT_EQ(ReadLines("in.txt", way), c.lines) << static_cast<int>(way);
  }
}

TEST(LineInput, CrLfSplitAcrossTheReadBufferIsOneLineEnd) {
  TempDir t;
  // Lines whose CR falls on every position around the first window sizes.
  for (std::size_t len : {16382u, 16383u, 16384u, 16385u, 49150u, 49151u, 49152u}) {
    SCOPED_TRACE(len);
    std::string line(len, 'x');
    // With 16383 characters the CR is the last byte of the first 16384 and the LF opens the next
    // block. A reader that forgot the CR there would return an empty line before "next".
    t.Write("in.txt", line + "\r\nnext\r\n");
    for (ReadWay way : kReadWays) EXPECT_EQ(ReadLines("in.txt", way), (Lines{line, "next"})) << static_cast<int>(way);
  }
  // Many short lines across many windows, every kind of line end.
  std::mt19937 rng(7);
  // The fixed seed makes the choice of lengths, letters and line ends repeatable with the same
  // build.
  std::string bytes;
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n"};
  while (bytes.size() < 3'000'000) {
    // A length of 0 is possible, so a "\r" end, an empty line and a "\n" end can meet and form a
    // single CR LF. The expected lines are therefore worked out from the finished bytes, not noted
    // while they are made.
    bytes += std::string(rng() % 90, static_cast<char>('a' + rng() % 26));
    bytes += ends[rng() % 4];
  }
  t.Write("many.txt", bytes);
  Lines expected = ReferenceLines(bytes);
  for (ReadWay way : kReadWays) EXPECT_EQ(ReadLines("many.txt", way), expected) << static_cast<int>(way);
}

TEST(LineInput, VeryLongLines) {
  TempDir t;
  std::string huge(1'500'000, 'q');
  // The second long line has no line end, so it must be delivered whole at the end of the file as
  // well.
  t.Write("long.txt", "short\r\n" + huge + "\r\n" + huge);
  for (ReadWay way : kReadWays) EXPECT_EQ(ReadLines("long.txt", way), (Lines{"short", huge, huge})) << static_cast<int>(way);
}

TEST(LineInput, AtEndForANumberThatIsNotOpen) {
  TempDir t;
  // Starts with old text so that the check below shows that a failed read clears it.
  std::string line = "old";
  // Numbers that are closed or out of range count as at their end, so a loop that reads until
  // AtEnd stops at once instead of spinning.
  EXPECT_TRUE(plat::AtEnd(9));
  EXPECT_TRUE(plat::AtEnd(0));
  EXPECT_TRUE(plat::AtEnd(300));
  EXPECT_FALSE(plat::LineInput(9, line));
  EXPECT_TRUE(line.empty());
  // A failed Open must leave the number closed, not half open.
  EXPECT_FALSE(plat::Open(9, "missing.txt", plat::OpenMode::Input));
  EXPECT_TRUE(plat::AtEnd(9));
  EXPECT_FALSE(plat::IsOpen(9));
}

TEST(Output, PrintLineAddsCrLfAndAppendKeepsWhatIsThere) {
  TempDir t;
  ASSERT_TRUE(plat::Open(1, "out.txt", plat::OpenMode::Output));
  EXPECT_TRUE(plat::PrintLine(1, "one"));
  EXPECT_TRUE(plat::PrintText(1, "two"));
  EXPECT_TRUE(plat::PrintLine(1, ""));
  // The length includes text printed before the file is closed: "one" with CR LF is 5, "two" is 3
  // and the empty line's CR LF is 2, together 10.
  EXPECT_EQ(plat::FileLength(1), 10);
  ASSERT_TRUE(plat::Close(1));
  EXPECT_EQ(t.Read("out.txt"), "one\r\ntwo\r\n");

  // The name in capitals must find the existing out.txt; a second file under the new spelling
  // would leave the old text unchanged.
  ASSERT_TRUE(plat::Open(1, "OUT.TXT", plat::OpenMode::Append));
  EXPECT_TRUE(plat::PrintLine(1, "three"));
  ASSERT_TRUE(plat::Close(1));
  EXPECT_EQ(t.Read("out.txt"), "one\r\ntwo\r\nthree\r\n");

  // Opening for Output and closing without a write still replaces the old content, with an empty
  // file.
  ASSERT_TRUE(plat::Open(1, "Out.Txt", plat::OpenMode::Output));
  ASSERT_TRUE(plat::Close(1));
  EXPECT_EQ(t.Read("out.txt"), "");

  ASSERT_TRUE(plat::Open(1, "new.txt", plat::OpenMode::Append));
  EXPECT_TRUE(plat::PrintText(1, "x"));
  ASSERT_TRUE(plat::Close(1));
  EXPECT_EQ(t.Read("new.txt"), "x");

  // Large output in many pieces arrives whole.
  ASSERT_TRUE(plat::Open(1, "big.txt", plat::OpenMode::Output));
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    // Lengths vary from line to line, so that line ends do not fall at regular distances: 39 gets
    // 39 dashes, 40 gets none.
    std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), '-');
    ASSERT_TRUE(plat::PrintLine(1, line));
    expected += line + "\r\n";
  }
  // A single large piece after many small ones must land behind whatever of them is still waiting
  // to be written.
  ASSERT_TRUE(plat::PrintText(1, std::string(600'000, 'z')));
  expected += std::string(600'000, 'z');
  ASSERT_TRUE(plat::Close(1));
  EXPECT_EQ(t.Read("big.txt"), expected);
}

TEST(Open, ModesCreateOnlyWhereTheyShould) {
  TempDir t;
  EXPECT_FALSE(plat::Open(1, "none.txt", plat::OpenMode::Input));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::NotFound);
  EXPECT_FALSE(plat::Open(1, "none.txt", plat::OpenMode::BinaryReadOnly));
  // BinaryExisting may write, yet like the reading modes it must not create the file; the Has
  // check covers all three attempts.
  EXPECT_FALSE(plat::Open(1, "none.txt", plat::OpenMode::BinaryExisting));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::NotFound);
  EXPECT_FALSE(t.Has("none.txt"));
  ASSERT_TRUE(plat::Open(1, "none.txt", plat::OpenMode::Binary));
  // Binary creates the file when it is opened, whereas an Output file has its name only once it is
  // closed.
  EXPECT_TRUE(t.Has("none.txt"));
  EXPECT_EQ(plat::FileLength(1), 0);
  plat::Close(1);

  t.Write("data.bin", "abc");
  ASSERT_TRUE(plat::Open(2, "DATA.BIN", plat::OpenMode::BinaryReadOnly));
  // Writes to a read-only number are refused, but Close still returns true: nothing that was
  // accepted has been lost.
  EXPECT_FALSE(plat::WriteBlock(2, 1, "x"));
  EXPECT_FALSE(plat::PrintText(2, "x"));
  EXPECT_TRUE(plat::Close(2));
  ASSERT_TRUE(plat::Open(2, "data.bin", plat::OpenMode::BinaryExisting));
  // Block positions count from 1, so position 2 is the "b" of "abc".
  EXPECT_TRUE(plat::WriteBlock(2, 2, "B"));
  EXPECT_TRUE(plat::Close(2));
  EXPECT_EQ(t.Read("data.bin"), "aBc");

  t.MakeDir("dir");
  EXPECT_FALSE(plat::Open(3, "dir", plat::OpenMode::Input));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::IsDirectory);
  EXPECT_FALSE(plat::Open(3, ".", plat::OpenMode::Output));
  // 0 and 256 lie outside the usable numbers, so the file itself, which exists, is not the reason
  // for the refusal.
  EXPECT_FALSE(plat::Open(0, "data.bin", plat::OpenMode::Input));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::BadNumber);
  EXPECT_FALSE(plat::Open(256, "data.bin", plat::OpenMode::Input));
}

// A named pipe would wait for its other end: in every mode it is refused at once, as is
// a link to one, and it stays.
TEST(Open, ANamedPipeIsRefusedInEveryModeWithoutWaiting) {
  TempDir t;
  suite_testing::NamedPipe pipe(t.At("pipe.txt"));
  // The link's target is relative and is resolved from the link's own folder, so it leads to the
  // pipe beside it.
  ASSERT_EQ(symlink("pipe.txt", t.At("link.txt").c_str()), 0);
  for (plat::OpenMode mode : {plat::OpenMode::Input, plat::OpenMode::Output, plat::OpenMode::Append,
                              plat::OpenMode::Binary, plat::OpenMode::BinaryReadOnly,
                              plat::OpenMode::BinaryExisting, plat::OpenMode::BinaryNew}) {
    SCOPED_TRACE(static_cast<int>(mode));
    EXPECT_FALSE(plat::Open(1, "pipe.txt", mode));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::NotAFile);
    if (mode != plat::OpenMode::Output && mode != plat::OpenMode::BinaryNew) {
      EXPECT_FALSE(plat::Open(1, "link.txt", mode));  // a result replaces the link instead
      EXPECT_EQ(plat::LastFileError(), plat::FileError::NotAFile);
    }
    // Frees the number even if a mode wrongly opened the pipe, so that each mode is tried from the
    // same state.
    plat::Close(1);
  }
  // The check of a result's name gives the same answer as opening it, without an Open.
  EXPECT_EQ(plat::CheckResultName("pipe.txt"), plat::FileError::NotAFile);
  EXPECT_TRUE(pipe.StillThere());
}

// A file that another program replaces by a named pipe after its folder was read (and
// the reading had settled) is refused as well, also in a folder this run keeps open.
TEST(Open, AFileReplacedByANamedPipeAfterItsFolderWasReadIsRefused) {
  TempDir t;
  t.MakeDir("sub");
  for (const char* name : {"data.txt", "sub/data.txt"}) t.Write(name, "x\r\n");
  files_test::NextCreationInstant();
  // These opens make both folders be read while the names still stand for ordinary files; without
  // them the later refusals would not test outdated knowledge.
  for (const char* typed : {"DATA.TXT", "SUB\\DATA.TXT"}) {
    ASSERT_TRUE(plat::Open(1, typed, plat::OpenMode::Input)) << typed;
    plat::Close(1);
  }
  for (const char* name : {"data.txt", "sub/data.txt"}) ASSERT_EQ(unlink(t.At(name).c_str()), 0);
  suite_testing::NamedPipe top(t.At("data.txt"));
  suite_testing::NamedPipe below(t.At("sub/data.txt"));
  // Right after the change, and again once the folders' tables are read after it settled.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) files_test::NextCreationInstant();
    for (const char* typed : {"DATA.TXT", "SUB\\DATA.TXT"}) {
      SCOPED_TRACE(std::string(typed) + (round == 0 ? " at once" : " settled"));
      EXPECT_FALSE(plat::Open(1, typed, plat::OpenMode::Input));
      EXPECT_EQ(plat::LastFileError(), plat::FileError::NotAFile);
    }
  }
  EXPECT_TRUE(top.StillThere());
  EXPECT_TRUE(below.StillThere());
}

TEST(Open, NumbersAndReopening) {
  TempDir t;
  t.Write("a.txt", "a\r\n");
  // The lowest free number is given: 1 here, 3 while 1 and 2 are open, and 1 again once it is
  // closed. The first answer relies on TempDir having closed every number.
  EXPECT_EQ(plat::FreeFileNumber(), 1);
  ASSERT_TRUE(plat::Open(1, "a.txt", plat::OpenMode::Input));
  ASSERT_TRUE(plat::Open(2, "b.txt", plat::OpenMode::Output));
  EXPECT_EQ(plat::FreeFileNumber(), 3);
  EXPECT_TRUE(plat::IsOpen(2));
  plat::PrintText(2, "first");
  // Opening again on the same number closes (and writes) what was open there.
  ASSERT_TRUE(plat::Open(2, "c.txt", plat::OpenMode::Output));
  // Read while number 2 is already open on c.txt, so "first" can have reached b.txt only through
  // the reopening.
  EXPECT_EQ(t.Read("b.txt"), "first");
  plat::PrintText(2, "second");
  // A result takes its name only when it is closed complete.
  EXPECT_TRUE(plat::FlushAll());
  EXPECT_FALSE(t.Has("c.txt"));
  EXPECT_TRUE(plat::Close(1));
  EXPECT_EQ(plat::FreeFileNumber(), 1);
  EXPECT_TRUE(plat::CloseAll());
  EXPECT_EQ(t.Read("c.txt"), "second");
  EXPECT_FALSE(plat::IsOpen(2));
  EXPECT_TRUE(plat::Close(2));  // closing a closed number has nothing to lose
  // -1 marks a number that is not open, as 0 is the length of an empty file.
  EXPECT_EQ(plat::FileLength(2), -1);
}

TEST(Open, OutputLeftOpenReachesTheDiskAtExit) {
  TempDir t;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    plat::Open(5, "left.txt", plat::OpenMode::Output);
    plat::PrintLine(5, "still written");
    // std::exit runs the exit handlers and static destructors, which _exit would skip. It does not
    // destroy locals, so the child's copy of `t` leaves the shared folder in place for the parent.
    std::exit(0);
  }
  int status = 0;
  // The child must have ended before the file is read, since it is written only during its exit.
  waitpid(pid, &status, 0);
  EXPECT_EQ(t.Read("left.txt"), "still written\r\n");
}

TEST(Blocks, ReadPastTheEndFillsWithNul) {
  TempDir t;
  t.Write("abc", "abc");
  ASSERT_TRUE(plat::Open(1, "ABC", plat::OpenMode::BinaryReadOnly));
  EXPECT_EQ(plat::FileLength(1), 3);
  EXPECT_EQ(plat::ReadBlock(1, 1, 3), "abc");
  // Reading exactly up to the last byte does not yet count as the end; the next read, which asks
  // for more than there is, does.
  EXPECT_FALSE(plat::AtEnd(1));
  EXPECT_EQ(plat::ReadBlock(1, 2, 5), std::string("bc\0\0\0", 5));
  EXPECT_TRUE(plat::AtEnd(1));
  EXPECT_EQ(plat::ReadBlock(1, 10, 3), std::string(3, '\0'));
  EXPECT_EQ(plat::ReadBlock(1, 1, 0), "");
  EXPECT_EQ(plat::ReadBlock(1, 3, 1'000'000), "c" + std::string(999'999, '\0'));
  plat::Close(1);
  // A closed number also yields NULs in the length asked for, so a caller always gets a block of
  // the size it expects.
  EXPECT_EQ(plat::ReadBlock(1, 1, 2), std::string(2, '\0'));
}

TEST(Blocks, MixedBlockWritesAndReadsStayCoherent) {
  TempDir t;
  std::mt19937 rng(42);
  // `model` holds what the file should contain. Each operation is done on both, and any difference
  // stops the test with the operation's number.
  std::string model(70'000, '\0');
  for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<char>(rng());
  t.Write("f.bin", model);
  ASSERT_TRUE(plat::Open(1, "f.bin", plat::OpenMode::Binary));
  for (int op = 0; op < 4000; ++op) {
    int kind = static_cast<int>(rng() % 10);
    std::size_t pos = rng() % 1'200'000;
    // About one block in four may reach 400,000 bytes and the others stay below 3,000, which mixes
    // large transfers with small ones.
    std::size_t count = rng() % 4 == 0 ? rng() % 400'000 : rng() % 3000;
    if (kind < 3) pos = rng() % (model.size() + 10);  // near what exists
    if (kind % 2 == 0) {
      std::string data(count, '\0');
      for (char& c : data) c = static_cast<char>('A' + rng() % 26);
      ASSERT_TRUE(plat::WriteBlock(1, static_cast<int32_t>(pos + 1), data));
      // A write beyond the end first fills the gap with NULs, as the file must.
      if (model.size() < pos + count) model.resize(pos + count, '\0');
      model.replace(pos, count, data);
    } else {
      std::string expected(count, '\0');
      // Only the part inside the model is copied and the rest stays NUL: with 70,000 bytes, a read
      // of 3 at offset 69,999 expects one byte and two NULs.
      if (pos < model.size()) expected.replace(0, std::min(count, model.size() - pos), model, pos, count);
      ASSERT_EQ(plat::ReadBlock(1, static_cast<int32_t>(pos + 1), static_cast<int32_t>(count)),
                expected)
          << "op " << op << " at " << pos << " count " << count;
    }
    // Checked after reads too, because a read past the end must not make the file longer.
    ASSERT_EQ(plat::FileLength(1), static_cast<int32_t>(model.size())) << "op " << op;
  }
  ASSERT_TRUE(plat::Close(1));
  EXPECT_TRUE(t.Read("f.bin") == model);
}

TEST(Blocks, WindowEdgeCases) {
  TempDir t;
  t.Write("x.bin", std::string(200'000, 'X'));
  ASSERT_TRUE(plat::Open(1, "x.bin", plat::OpenMode::Binary));
  // A gap written past the end reads as NUL, whatever was read before.
  EXPECT_EQ(plat::ReadBlock(1, 1, 10), std::string(10, 'X'));
  EXPECT_EQ(plat::ReadBlock(1, 199'991, 10), std::string(10, 'X'));
  // The file ends at 200,000, so positions 200,001 to 200,010 become the gap. The 13 bytes read
  // from 199,999 are two X, ten NULs and the Y.
  ASSERT_TRUE(plat::WriteBlock(1, 200'011, "Y"));
  EXPECT_EQ(plat::FileLength(1), 200'011);
  EXPECT_EQ(plat::ReadBlock(1, 199'999, 13), "XX" + std::string(10, '\0') + "Y");
  // A write larger than the window replaces what the window held.
  EXPECT_EQ(plat::ReadBlock(1, 1, 4), "XXXX");
  // Covers the whole file from position 1, including the gap and the Y, so the length becomes
  // exactly 300,000.
  ASSERT_TRUE(plat::WriteBlock(1, 1, std::string(300'000, 'Z')));
  EXPECT_EQ(plat::ReadBlock(1, 1, 4), "ZZZZ");
  EXPECT_EQ(plat::ReadBlock(1, 299'999, 4), std::string("ZZ\0\0", 4));
  EXPECT_EQ(plat::FileLength(1), 300'000);
  // A write far past the end, then a read in the hole.
  ASSERT_TRUE(plat::WriteBlock(1, 1'000'001, "end"));
  EXPECT_EQ(plat::FileLength(1), 1'000'003);
  EXPECT_EQ(plat::ReadBlock(1, 600'000, 3), std::string(3, '\0'));
  // Position 1,000,000 is the last byte of the hole, "end" fills the next three, and the fifth
  // byte lies past the end.
  EXPECT_EQ(plat::ReadBlock(1, 1'000'000, 5), std::string("\0end\0", 5));
  ASSERT_TRUE(plat::Close(1));
  std::string disk = t.Read("x.bin");
  ASSERT_EQ(disk.size(), 1'000'003u);
  // Offsets in the string count from 0, so 299,998 is block position 299,999.
  EXPECT_EQ(disk.substr(299'998, 4), std::string("ZZ\0\0", 4));
  EXPECT_EQ(disk.substr(1'000'000), "end");
}

TEST(Blocks, LineInputGoesOnWhereTheLastBlockEnded) {
  TempDir t;
  ASSERT_TRUE(plat::Open(1, "mix.txt", plat::OpenMode::Binary));
  ASSERT_TRUE(plat::WriteBlock(1, 1, "first\r\nsecond\r\n"));
  std::string line;
  // The write left the position behind its last byte, which is the end of the file, so there is no
  // line to read.
  EXPECT_FALSE(plat::LineInput(1, line));
  // Overwrites positions 8 to 10, so reading goes on at 11, in the middle of the word, and gives
  // "ond".
  ASSERT_TRUE(plat::WriteBlock(1, 8, "SEC"));
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "ond");
  EXPECT_EQ(plat::ReadBlock(1, 1, 5), "first");
  // The block ended at position 5, directly before the CR LF, so the rest of that line is empty.
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "SECond");
  EXPECT_FALSE(plat::LineInput(1, line));
  EXPECT_TRUE(plat::Close(1));
  EXPECT_EQ(t.Read("mix.txt"), "first\r\nSECond\r\n");
}

TEST(Blocks, AFileOpenOnTwoNumbersShowsEachTheOthersWrites) {
  TempDir t;
  t.Write("both.txt", "one\r\ntwo\r\nthree\r\n");
  ASSERT_TRUE(plat::Open(1, "both.txt", plat::OpenMode::Input));
  ASSERT_TRUE(plat::Open(2, "BOTH.TXT", plat::OpenMode::Binary));
  std::string line;
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "one");
  // Position 7 is the "w" of "two". Number 1 has already read the line before it and must still
  // see the change, even if it had read ahead.
  ASSERT_TRUE(plat::WriteBlock(2, 7, "WO"));
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "tWO");
  // The file has 17 bytes, so this adds 6 at its end; number 1 must report the new length of 23
  // and read the added line.
  ASSERT_TRUE(plat::WriteBlock(2, 18, "four\r\n"));
  EXPECT_EQ(plat::FileLength(1), 23);
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "three");
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "four");
  EXPECT_TRUE(plat::AtEnd(1));
  // A file open on a number is never made a result: it is kept as it is.
  EXPECT_FALSE(plat::Open(3, "both.txt", plat::OpenMode::Output));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::Denied);
  EXPECT_EQ(plat::FileLength(2), 23);
  EXPECT_TRUE(plat::CloseAll());
  EXPECT_EQ(t.Read("both.txt"), "one\r\ntWO\r\nthree\r\nfour\r\n");
}

TEST(WriteFailure, IsReportedNeverPassedOffAsSuccess) {
  TempDir t;
  // Buffered output that the disk refuses: Close tells.
  ASSERT_TRUE(plat::Open(1, "C:\\dev\\full", plat::OpenMode::Output));
  EXPECT_FALSE(plat::WriteFailed(1));
  plat::PrintLine(1, "lost");
  EXPECT_FALSE(plat::Close(1));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::DiskFull);

  // Once a write has failed, WriteFailed and every later write say so.
  ASSERT_TRUE(plat::Open(1, "C:\\dev\\full", plat::OpenMode::Output));
  // Too much to be held back, so the failure shows in the print itself; the short line above was
  // noticed only at Close.
  EXPECT_FALSE(plat::PrintText(1, std::string(1'000'000, 'x')));
  EXPECT_TRUE(plat::WriteFailed(1));
  EXPECT_FALSE(plat::PrintLine(1, "more"));
  EXPECT_FALSE(plat::Close(1));

  ASSERT_TRUE(plat::Open(1, "C:\\dev\\full", plat::OpenMode::Binary));
  ASSERT_TRUE(plat::Open(2, "ok.txt", plat::OpenMode::Output));
  plat::WriteBlock(1, 1, "lost");
  plat::PrintLine(2, "kept");
  // One failure makes the whole result false, but the other files must still be closed complete.
  EXPECT_FALSE(plat::CloseAll());
  EXPECT_EQ(t.Read("ok.txt"), "kept\r\n");

  // Root is not bound by the permission bits, so these refusals would not occur for it.
  if (geteuid() != 0) {
    t.MakeDir("locked");
    chmod(t.At("locked").c_str(), 0555);
    EXPECT_FALSE(plat::Open(3, "locked\\new.txt", plat::OpenMode::Output));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::Denied);
    t.Write("ro.txt", "x");
    chmod(t.At("ro.txt").c_str(), 0444);
    EXPECT_FALSE(plat::Open(3, "ro.txt", plat::OpenMode::BinaryExisting));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::Denied);
    EXPECT_TRUE(plat::Open(3, "ro.txt", plat::OpenMode::BinaryReadOnly));
    plat::Close(3);
  }
}

TEST(Limits, FilesOfTwoGibOrMoreAreRefused) {
  TempDir t;
  // ftruncate sets the size without writing data, so files of 2 GiB take almost no disk space. The
  // assertions inside leave only this lambda, not the test.
  auto sparse = [&](const char* name, off_t size) {
    int fd = open(t.At(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  };
  // 2^31 is one more than a signed 32-bit length can hold; edge.bin, one byte smaller, is the
  // largest size that still opens.
  sparse("big.bin", off_t(1) << 31);
  sparse("edge.bin", (off_t(1) << 31) - 1);
  for (plat::OpenMode mode : {plat::OpenMode::Input, plat::OpenMode::BinaryReadOnly,
                              plat::OpenMode::Binary, plat::OpenMode::BinaryExisting,
                              plat::OpenMode::Append}) {
    EXPECT_FALSE(plat::Open(1, "BIG.BIN", mode));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::TooLarge);
    EXPECT_FALSE(plat::IsOpen(1));
  }
  EXPECT_NE(plat::FileErrorText(plat::FileError::TooLarge).find("2 GB"), std::string::npos);

  ASSERT_TRUE(plat::Open(1, "edge.bin", plat::OpenMode::Binary));
  EXPECT_EQ(plat::FileLength(1), 2147483647);
  // The first byte is the file's last, a NUL as nothing was ever written there; the second lies
  // past the end. Position plus count goes beyond the 32-bit range here.
  EXPECT_EQ(plat::ReadBlock(1, 2147483647, 2), std::string(2, '\0'));
  // Growing to 2 GiB cannot be addressed: refused, and said so.
  EXPECT_FALSE(plat::WriteBlock(1, 2147483647, "ab"));
  EXPECT_TRUE(plat::WriteFailed(1));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::TooLarge);
  // The refused write counts as lost data, so Close reports it too, and the size on disk stays as
  // it was.
  EXPECT_FALSE(plat::Close(1));
  struct stat st {};
  ASSERT_EQ(stat(t.At("edge.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, (off_t(1) << 31) - 1);
}

TEST(Errors, EveryErrorHasAText) {
  // The values are listed by hand, so a new one is covered only once it is added here. None needs
  // a text as well.
  for (plat::FileError e : {plat::FileError::None, plat::FileError::NotFound,
                            plat::FileError::Denied, plat::FileError::TooLarge,
                            plat::FileError::IsDirectory, plat::FileError::BadNumber,
                            plat::FileError::Failed, plat::FileError::DiskFull,
                            plat::FileError::NotAFile})
    EXPECT_FALSE(plat::FileErrorText(e).empty());
}

}  // namespace
