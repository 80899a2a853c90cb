#include "shared/linekey.h"

#include "shared/textcase.h"

void KeyOf(std::string_view line, std::size_t offset, std::size_t compareLength, std::string& key) {
  key.clear();
  if (offset < line.size()) key.assign(line.substr(offset, compareLength));
  UpperAscii(key);
}

KeyRuns::Place KeyRuns::Next(std::string& line, std::string& key) {
  if (started_ && key == key_) {
    const bool second = !repeated_;
    repeated_ = true;
    return second ? Place::SecondInRun : Place::LaterInRun;
  }
  first_.swap(line);
  key_.swap(key);
  started_ = true;
  repeated_ = false;
  return Place::NewKey;
}
