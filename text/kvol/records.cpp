#include "text/kvol/records.h"

#include <algorithm>

#include "platform/files.h"

namespace kvol {

namespace {

constexpr char kCtrlZ = 26;
constexpr int32_t kReadChunk = 65536;

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

}  // namespace

int KeyLength(const KeyRules& rules) {
  int length = 3;
  for (const Segment& s : rules.segments) length += s.length;
  return length;
}

void BuildKey(std::string_view record, const KeyRules& rules, int32_t position, std::string& key) {
  // With /J the offsets count from the first character that is no blank or TAB; the
  // blanks that pad the shifted text to the record's length would only fill a field with
  // blanks it already holds, or be skipped in no-blanks mode.
  std::string_view text = record;
  if (rules.justify) text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  auto keyChar = [&](char c) {
    return !rules.caseSensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };

  key.assign(static_cast<std::size_t>(KeyLength(rules)), ' ');
  std::size_t field = 0;
  for (const Segment& s : rules.segments) {
    const std::size_t from = static_cast<std::size_t>(s.offset);
    const std::size_t length = static_cast<std::size_t>(s.length);
    if (!rules.noBlanks) {
      for (std::size_t i = from; i < text.size() && i - from < length; ++i)
        key[field + i - from] = keyChar(text[i]);
    } else {
      std::size_t filled = 0;
      for (std::size_t i = from; i < text.size() && filled < length; ++i) {
        const char c = keyChar(text[i]);
        const auto code = static_cast<unsigned char>(c);
        if (code > 32 && code != rules.exclude1 && code != rules.exclude2) key[field + filled++] = c;
      }
    }
    field += length;
  }
  key[field] = static_cast<char>((position >> 16) & 0xFF);
  key[field + 1] = static_cast<char>((position >> 8) & 0xFF);
  key[field + 2] = static_cast<char>(position & 0xFF);
}

std::string_view LineFromBuffer(std::string_view buffer, int32_t available) {
  return LineFromBytes(buffer.substr(0, static_cast<std::size_t>(std::max<int32_t>(available, 0))), buffer.size());
}

std::string_view LineFromBytes(std::string_view bytes, std::size_t bufferBytes) {
  auto end = std::find_if(bytes.begin(), bytes.end(), IsLineEnd);
  if (end != bytes.end()) return bytes.substr(0, static_cast<std::size_t>(end - bytes.begin()));
  // No line end: the file ends within the buffer (a last line without one), or the line is
  // longer than the buffer.
  if (bytes.size() < bufferBytes) return bytes;
  return bytes.substr(0, kCutLineLength);
}

TextLineReader::TextLineReader(int fileNo, int32_t length) : fileNo_(fileNo), length_(length) {}

// Keeps the unread bytes and appends the next chunk of the file; false at its end.
bool TextLineReader::Refill() {
  int32_t next = bufferStart_ + static_cast<int32_t>(buffer_.size());
  if (next > length_) return false;
  buffer_.erase(0, at_);
  bufferStart_ += static_cast<int32_t>(at_);
  at_ = 0;
  int32_t count = std::min(kReadChunk, length_ - next + 1);
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + static_cast<std::size_t>(count));
  plat::ReadBlockInto(fileNo_, next, buffer_.data() + kept, count);
  return true;
}

bool TextLineReader::Next(std::string_view& line, int32_t& position) {
  if (ended_) return false;
  std::size_t scanned = 0;  // bytes after at_ known to hold no line end
  for (;;) {
    auto from = buffer_.begin() + static_cast<std::ptrdiff_t>(at_ + scanned);
    auto end = std::find_if(from, buffer_.end(), IsLineEnd);
    if (end == buffer_.end()) {
      scanned = buffer_.size() - at_;
      if (Refill()) continue;
      break;
    }
    std::size_t stop = static_cast<std::size_t>(end - buffer_.begin());
    // A CR that ends the buffer may be the first half of a CR LF.
    if (buffer_[stop] == '\r' && stop + 1 == buffer_.size()) {
      std::size_t offset = stop - at_;
      if (Refill()) stop = at_ + offset;
    }
    position = bufferStart_ + static_cast<int32_t>(at_);
    line = std::string_view(buffer_).substr(at_, stop - at_);
    if (buffer_[stop] == kCtrlZ) {
      ended_ = true;
      return stop > at_;
    }
    std::size_t next = stop + 1;
    if (buffer_[stop] == '\r' && next < buffer_.size() && buffer_[next] == '\n') ++next;
    at_ = next;
    return true;
  }
  // The file ends: what is left is a last line without a line end.
  ended_ = true;
  if (at_ >= buffer_.size()) return false;
  position = bufferStart_ + static_cast<int32_t>(at_);
  line = std::string_view(buffer_).substr(at_);
  return true;
}

}  // namespace kvol
