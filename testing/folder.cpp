/*
 * Scoped folders for tests: each constructor changes process-wide state, the current directory or
 * TMPDIR, and the destructors clean up without throwing on file system errors.
 */
#include "testing/folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace suite_testing {

StableTempFolder::StableTempFolder(char letter) {
  const std::string pid = std::to_string(::getpid());
  // Process 1234 with letter T gives "T0001234"; the min keeps the subtraction from wrapping for
  // longer numbers.
  path_ = std::filesystem::temp_directory_path() /
          (std::string(1, letter) + std::string(7 - std::min<std::size_t>(7, pid.size()), '0') + pid);
  std::filesystem::create_directories(path_);
  ::setenv("TMPDIR", path_.c_str(), 1);
}

StableTempFolder::~StableTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EnterFolder::EnterFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

EnterFolder::~EnterFolder() {
  plat::CloseAll();
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace suite_testing
