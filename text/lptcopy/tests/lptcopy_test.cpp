// LPTCOPY end to end: the file reaches the printer file as text (CR LF kept, a lone LF
// as CR LF, Ctrl-Z ends it, a long line whole), and its statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;

TEST(Lptcopy, CopiesTheFileToThePrinterAsText) {
  const std::string longLine(1200, 'x');
  struct Case {
    std::string file, printed;
  } cases[] = {
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"cr\ralone\r\n", "cr\ralone\r\n"},
      {"no end", "no end"},
      {"before\r\n\x1a" "after\r\n", "before\r\n"},
      {longLine + "\n" + longLine, longLine + "\r\n" + longLine},
      {std::string(200000, 'y') + "\n", std::string(200000, 'y') + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20));
    Sandbox box;
    box.SetEnv("DOS_PRINTER", (box.Dir() / "printer.out").string());
    box.Write("IN.TXT", c.file);
    RunResult r = box.Run("lptcopy in.txt ignored words");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(box.Read("printer.out") == c.printed);
    EXPECT_EQ(r.screen.RowText(5).find_first_not_of(' '), std::string::npos);  // no message
  }
}

TEST(Lptcopy, EndsSilentlyWithStatusOneWhenNothingCanBePrinted) {
  Sandbox box;
  box.SetEnv("DOS_PRINTER", (box.Dir() / "printer.out").string());
  EXPECT_EQ(box.Run("lptcopy").status, 1);
  EXPECT_EQ(box.Run("lptcopy missing.txt").status, 1);
  EXPECT_FALSE(box.Exists("printer.out"));
  box.Write("IN.TXT", "text\r\n");
  box.SetEnv("DOS_PRINTER", (box.Dir() / "no" / "such" / "printer.out").string());
  RunResult r = box.Run("lptcopy in.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 0);
}

TEST(Lptcopy, AFailingPrinterWriteEndsWithStatusOne) {
  Sandbox box;
  box.SetEnv("DOS_PRINTER", (box.Dir() / "printer.out").string());
  box.Write("IN.TXT", std::string(100000, 'z') + "\n");
  ASSERT_TRUE(box.FailWrites(1000, "printer.out"));
  EXPECT_EQ(box.Run("lptcopy in.txt").status, 1);
}

}  // namespace
