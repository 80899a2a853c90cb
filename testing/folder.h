#pragma once
// Tests that run a routine in-process where it works in the current directory: the
// folder is entered for the test and left again, every file closed, when it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/sandbox.h"

namespace suite_testing {

/// Makes `folder` the current directory while the object lives; closes every file and
/// goes back to the directory before when it goes.
class EnterFolder {
 public:
  explicit EnterFolder(const std::filesystem::path& folder);
  ~EnterFolder();
  EnterFolder(const EnterFolder&) = delete;
  EnterFolder& operator=(const EnterFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

/// A folder of the test program's own in the system's temporary folder, named `letter` and
/// the process number in 8 characters, made the TMPDIR of the sandboxes while it lives. A
/// sandbox among many others there has an alias that shifts as other programs' sandboxes
/// come and go beside it; in a folder of its own, its alias stays its name, so paths that
/// the tools print and open keep naming it.
class StableTempFolder {
 public:
  explicit StableTempFolder(char letter);
  ~StableTempFolder();
  StableTempFolder(const StableTempFolder&) = delete;
  StableTempFolder& operator=(const StableTempFolder&) = delete;

 private:
  std::filesystem::path path_;
};

/// A test whose current directory is a fresh sandbox, `box_`.
class InSandboxTest : public ::testing::Test {
 protected:
  Sandbox box_;

 private:
  EnterFolder entered_{box_.Dir()};
};

}  // namespace suite_testing
