#include "testing/folder.h"

#include "platform/files.h"

namespace suite_testing {

EnterFolder::EnterFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

EnterFolder::~EnterFolder() {
  plat::CloseAll();
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace suite_testing
