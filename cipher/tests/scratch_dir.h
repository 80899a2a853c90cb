/*
 * SetUp makes a new directory under the system's temporary path the current one and TearDown goes
 * back, so relative names used in between land there.
 */
#pragma once
// A fresh scratch directory that a library test works in, left and removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

namespace cipher_test {

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::CloseAll();
    std::string pattern = (std::filesystem::temp_directory_path() / "cipher.XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so it needs a writable string.
    dir_ = mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    plat::CloseAll();
    // Go back first, so that the directory being removed is no longer the current one.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_, old_;
};

}  // namespace cipher_test
