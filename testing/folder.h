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

/// A test whose current directory is a fresh sandbox, `box_`.
class InSandboxTest : public ::testing::Test {
 protected:
  Sandbox box_;

 private:
  EnterFolder entered_{box_.Dir()};
};

}  // namespace suite_testing
