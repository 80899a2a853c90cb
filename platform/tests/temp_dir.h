#pragma once
// A temporary working directory for the file-service tests: made fresh, entered, and
// removed again with the drive settings restored.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/files.h"

namespace files_test {

class TempDir {
 public:
  TempDir() {
    plat::CloseAll();
    std::string pattern = (std::filesystem::temp_directory_path() / "platfiles.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const char* var : {"DOS_C", "DOS_D", "DOS_E", "DOS_PRINTER"}) {
      if (const char* v = std::getenv(var)) saved_[var] = v;
      unsetenv(var);
    }
  }
  ~TempDir() {
    plat::CloseAll();
    std::filesystem::current_path(old_);
    for (const char* var : {"DOS_C", "DOS_D", "DOS_E", "DOS_PRINTER"}) unsetenv(var);
    for (const auto& [var, value] : saved_) setenv(var.c_str(), value.c_str(), 1);
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec))
      if (!entry.is_symlink()) chmod(entry.path().c_str(), 0755);
    std::filesystem::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The directory (its real path).
  std::string Path() const { return std::filesystem::canonical(dir_).string(); }
  /// The Linux path of `name` inside the directory.
  std::string At(const std::string& name) const { return Path() + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Has(const std::string& name) const {
    struct stat st {};
    return lstat((dir_ / name).c_str(), &st) == 0;
  }
  void MakeDir(const std::string& name) const { std::filesystem::create_directories(dir_ / name); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
  std::map<std::string, std::string> saved_;
};

}  // namespace files_test
