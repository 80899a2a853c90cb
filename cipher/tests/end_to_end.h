#pragma once
// What the end-to-end tests of the cipher tools share: the data of the frozen results, a
// viewer that notes how it was started, the write-failure library and the message checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace cipher_test {

/// n bytes, byte i being (i × 37 + 11) AND 255: the data of the frozen results.
inline std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 37 + 11) & 255);
  return s;
}

/// A frozen result of the folder `tool` (queb, neph).
inline std::string Golden(const std::string& tool, const std::string& name) {
  std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/cipher/" + tool + "/tests/golden/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The key sets of the frozen results.
struct KeySet {
  const char* tag;
  const char* keys;
};
inline const KeySet kGoldenKeys[] = {{"k1", "7"}, {"k3", "7 -2 1048577"}, {"k12", "1 2 3 4 5 6 7 8 9 10 11 12"}};
inline const std::size_t kGoldenSizes[] = {1, 2048, 2049, 5000};

/// A sandbox whose outside viewer "view" is a script that writes its arguments to
/// "viewed.txt" and ends with `status`; PATH holds nothing else that could be started.
inline void InstallViewer(suite_testing::Sandbox& box, int status = 0) {
  box.Write("bin/viewer", "#!/bin/sh\necho \"$@\" >> \"" + (box.Dir() / "viewed.txt").string() + "\"\nexit " +
                              std::to_string(status) + "\n");
  std::filesystem::permissions(box.Dir() / "bin/viewer", std::filesystem::perms::owner_all);
  box.SetEnv("DOS_VIEW", (box.Dir() / "bin/viewer").string());
  box.SetEnv("PATH", (box.Dir() / "empty").string());
}

/// An error stop: the text at row 5, column 5 of a cleared screen, a bell, status 1, the
/// cursor at row 6, column 1.
inline void ExpectError(const suite_testing::RunResult& r, const std::string& text) {
  EXPECT_EQ(r.status, 1) << text;
  suite_testing::ExpectMessage(r, text);
  EXPECT_GT(r.screen.bells, 0) << text;
}

/// A usage text: at row 5, column 5, no bell, status 0.
inline void ExpectUsage(const suite_testing::RunResult& r, const std::string& text) {
  EXPECT_EQ(r.status, 0);
  suite_testing::ExpectMessage(r, text);
  EXPECT_EQ(r.screen.bells, 0);
}

/// The files that the message tests run on: a plain file, an empty one, one marked
/// read-only, one in a folder and one whose name holds a character no key schedule takes.
inline void WriteMessageFixtures(const suite_testing::Sandbox& box) {
  box.Write("Z.BIN", "zzz");
  box.Write("EMPTY.BIN", "");
  box.Write("RO.BIN", "read only");
  chmod((box.Dir() / "RO.BIN").c_str(), 0444);
  box.Write("SUB/Z.BIN", "sub");
  box.Write("A,B.BIN", "comma");
}

/// Whether the message fixtures are as they were written.
inline void ExpectMessageFixturesKept(const suite_testing::Sandbox& box) {
  EXPECT_EQ(box.Read("Z.BIN"), "zzz");
  EXPECT_EQ(box.Read("EMPTY.BIN"), "");
  EXPECT_EQ(box.Read("RO.BIN"), "read only");
  EXPECT_EQ(box.Read("SUB/Z.BIN"), "sub");
  EXPECT_EQ(box.Read("A,B.BIN"), "comma");
  EXPECT_FALSE(box.Exists("MISSING.BIN"));
}

/// The text of a screen row without its trailing blanks.
inline std::string Row(const suite_testing::RunResult& r, int row) { return suite_testing::RightTrimmed(r.screen.RowText(row)); }

}  // namespace cipher_test
