#pragma once
// In-process screen tests: a headless session on a screen file of its own, made before
// the first screen or key call, and a way to start a new key script for each case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/session.h"

namespace screen_testing {

/// Joins a headless session whose screen lives in a temporary file (once per process).
inline void JoinHeadlessSession() {
  static const bool joined = [] {
    auto file = std::filesystem::temp_directory_path() / ("screen-tests-" + std::to_string(getpid()) + ".scr");
    std::filesystem::remove(file);
    setenv("DOS_SCREEN", file.c_str(), 1);
    setenv("TERM", "dumb", 1);
    setenv("DOS_KEYS", "", 1);
    static std::string path = file.string();
    std::atexit([] { std::filesystem::remove(path); });
    plat::ClearScreen();
    return true;
  }();
  (void)joined;
}

/// Starts the key script over with `keys` (the DOS_KEYS syntax).
inline void ScriptKeys(const std::string& keys) {
  JoinHeadlessSession();
  setenv("DOS_KEYS", keys.c_str(), 1);
  plat::detail::RestartKeyScript();
}

/// A fixture that gives every test a cleared 80 x 25 screen and an empty key script.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JoinHeadlessSession();
    if (plat::ScreenColumns() != 80 || plat::ScreenRows() != 25) plat::SetScreenSize(80, 25);
    plat::SetTextAttribute(7);
    plat::ClearScreen();
    ScriptKeys("");
  }
};

}  // namespace screen_testing
