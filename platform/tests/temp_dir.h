#pragma once
// A temporary working directory for the file-service tests: a sandbox entered for the
// test, left and removed again with the drive settings restored.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "platform/files.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace files_test {

/// Waits until a file made now has a later creation time than every file made before:
/// the file system stamps creations with its clock's tick, a few milliseconds.
inline void NextCreationInstant() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

class TempDir {
 public:
  TempDir() {
    plat::CloseAll();
    for (const char* var : kSettings) {
      if (const char* v = std::getenv(var)) saved_[var] = v;
      unsetenv(var);
    }
  }
  ~TempDir() {
    for (const char* var : kSettings) unsetenv(var);
    for (const auto& [var, value] : saved_) setenv(var.c_str(), value.c_str(), 1);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The directory (its real path).
  std::string Path() const { return std::filesystem::canonical(box_.Dir()).string(); }
  /// The Linux path of `name` inside the directory.
  std::string At(const std::string& name) const { return Path() + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const { box_.Write(name, bytes); }
  std::string Read(const std::string& name) const { return box_.Read(name); }
  /// Whether an entry of that name is there (a link counts, also one that leads nowhere).
  bool Has(const std::string& name) const {
    struct stat st {};
    return lstat((box_.Dir() / name).c_str(), &st) == 0;
  }
  void MakeDir(const std::string& name) const { std::filesystem::create_directories(box_.Dir() / name); }

 private:
  static constexpr const char* kSettings[] = {"DOS_C", "DOS_D", "DOS_E", "DOS_PRINTER"};
  suite_testing::Sandbox box_;
  suite_testing::EnterFolder entered_{box_.Dir()};
  std::map<std::string, std::string> saved_;
};

}  // namespace files_test
