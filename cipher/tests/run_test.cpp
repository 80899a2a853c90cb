// What a run shows, in order: the progress texts, the key numbers behind them (counting
// down when deciphering) and the percentages at their editions' columns, only for files
// longer than one block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cipher/run.h"
#include "testing/folder.h"

namespace {

namespace fs = std::filesystem;

class RunTest : public suite_testing::InSandboxTest {
 protected:
  // Runs the passes on a file of `size` bytes and notes every text shown: "say:" texts,
  // and "text@column" behind them; percentages become "%@column".
  std::vector<std::string> Shown(std::size_t size, bool layered, bool encipher, int maskColumn) {
    box_.Write("F.BIN", std::string(size, 'x'));
    std::vector<std::string> shown;
    RunScreen screen{[&](const std::string& t) { shown.push_back("say:" + t); },
                     [&](const std::string& t, int column) {
                       if (t == "    ") return;
                       std::string what = t.back() == '%' ? "%" : t;
                       std::string entry = what + "@" + std::to_string(column);
                       if (what == "%" && !shown.empty() && shown.back() == entry) return;
                       shown.push_back(entry);
                     },
                     maskColumn};
    CipherRun run("F.BIN", Edition::Second, screen);
    if (layered)
      CipherWithKeys(run, {10, 20, 30}, encipher);
    else
      ScrambleWithKeys(run, {10, 20, 30});
    return shown;
  }

};

using Texts = std::vector<std::string>;

TEST_F(RunTest, EncipheringCountsLayersUpDecipheringDown) {
  EXPECT_EQ(Shown(2049, true, true, 23),
            (Texts{"say:Applying bitmask", "%@23", "say:Encrypting layer", "1@22", "%@25", "say:Encrypting layer",
                   "2@22", "%@25", "say:Encrypting layer", "3@22", "%@25"}));
  EXPECT_EQ(Shown(2049, true, false, 25),
            (Texts{"say:Decrypting layer", "3@22", "%@25", "say:Decrypting layer", "2@22", "%@25",
                   "say:Decrypting layer", "1@22", "%@25", "say:Removing bitmask", "%@25"}));
}

TEST_F(RunTest, OneBlockShowsNoPercentage) {
  EXPECT_EQ(Shown(2048, true, true, 25),
            (Texts{"say:Applying bitmask", "say:Encrypting layer", "1@22", "say:Encrypting layer", "2@22",
                   "say:Encrypting layer", "3@22"}));
  EXPECT_EQ(Shown(2048, false, true, 25), (Texts{"say:Applying bitmask", "1@22", "2@22", "3@22"}));
  EXPECT_EQ(Shown(2049, false, true, 25), (Texts{"say:Applying bitmask", "1@22", "%@25", "2@22", "%@25", "3@22", "%@25"}));
}

TEST_F(RunTest, TheWorkCopyTakesTheFilesPlace) {
  Shown(5000, false, true, 25);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(box_.Dir())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"F.BIN"}));
}

}  // namespace
