#include "shared/linekey.h"

#include "shared/textcase.h"

void KeyOf(std::string_view line, std::size_t offset, std::size_t compareLength, std::string& key) {
  key.clear();
  if (offset < line.size()) key.assign(line.substr(offset, compareLength));
  UpperAscii(key);
}

std::string_view KeyView(std::string_view line, std::size_t offset, std::size_t compareLength) {
  return offset < line.size() ? line.substr(offset, compareLength) : std::string_view();
}

namespace {

// Whether `key`, upper-cased, is `upper`. Without a branch per byte the loop runs over
// many bytes at once.
bool SameUpper(std::string_view key, const std::string& upper) {
  if (key.size() != upper.size()) return false;
  unsigned char differ = 0;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    differ |= static_cast<unsigned char>(static_cast<char>(c - ((c >= 'a' && c <= 'z') ? 32 : 0)) ^ upper[i]);
  }
  return differ == 0;
}

}  // namespace

KeyRuns::Place KeyRuns::Repeat() {
  const bool second = !repeated_;
  repeated_ = true;
  return second ? Place::SecondInRun : Place::LaterInRun;
}

KeyRuns::Place KeyRuns::Start() {
  started_ = true;
  repeated_ = false;
  return Place::NewKey;
}

KeyRuns::Place KeyRuns::Next(std::string_view key) {
  if (started_ && SameUpper(key, key_)) return Repeat();
  key_.assign(key);
  UpperAscii(key_);
  return Start();
}

KeyRuns::Place KeyRuns::Next(std::string& line, std::string& key) {
  if (started_ && key == key_) return Repeat();
  first_.swap(line);
  key_.swap(key);
  return Start();
}
