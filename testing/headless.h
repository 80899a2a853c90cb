#pragma once
// In-process tests of the screen and keys: a headless session with a screen file of its
// own, joined before the first screen or key call, and a fresh screen for every test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/session.h"

namespace suite_testing {

/// The screen file of this test process.
inline const std::string& SessionFile() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("platform-tests-" + std::to_string(getpid()) + ".scr")).string();
  return path;
}

/// Joins a headless session (once per process); keys come from an empty script.
inline void JoinHeadless() {
  static const bool joined = [] {
    std::filesystem::remove(SessionFile());
    setenv("DOS_SCREEN", SessionFile().c_str(), 1);
    setenv("TERM", "dumb", 1);
    setenv("DOS_KEYS", "", 1);
    unsetenv("DOS_SCREEN_SIZE");
    unsetenv("DOS_ADAPTER");
    std::atexit([] { std::filesystem::remove(SessionFile()); });
    plat::detail::JoinSession();
    return true;
  }();
  (void)joined;
}

/// Starts the key script over with `keys`.
inline void ScriptKeys(const std::string& keys) {
  JoinHeadless();
  setenv("DOS_KEYS", keys.c_str(), 1);
  plat::detail::RestartKeyScript();
}

/// Every test gets a cleared 80 x 25 screen, attribute 7, the cursor home and shown.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JoinHeadless();
    plat::SetScreenSize(80, 25);
    plat::SetTextAttribute(7);
    plat::ClearScreen();
    plat::ShowCursor(true);
    ScriptKeys("");
  }
  // A blank screen at the end keeps the session's last print empty.
  void TearDown() override {
    plat::SetTextAttribute(7);
    plat::ClearScreen();
  }
};

}  // namespace suite_testing
