/*
 * Support for the harnesses: a failed check aborts, an input is consumed from the front through
 * one shrinking view, and a scratch folder holds a run's files.
 */
#include "testing/fuzz/fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace suite_fuzz {

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\nbroken property: %s\n  at %s:%d\n", what, file, line);
  std::fflush(stderr);
  // Raises SIGABRT, on which the driver's handler reports the input.
  std::abort();
}

uint8_t Input::Byte() {
  if (rest_.empty()) return 0;
  const auto b = static_cast<uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return b;
}

std::string Input::Part() {
  const std::size_t nul = rest_.find('\0');
  std::string part(rest_.substr(0, nul));
  // From "ab", NUL, "cd" this returns "ab" and leaves "cd"; without a NUL nothing is left.
  rest_.remove_prefix(nul == std::string_view::npos ? rest_.size() : nul + 1);
  return part;
}

std::string Input::Rest() {
  std::string rest(rest_);
  rest_ = {};
  return rest;
}

ScratchFolder::ScratchFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("fuzz-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  path_ = fs::canonical(dir).string();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // Steps out first, so the process is not left in a removed directory.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace suite_fuzz
