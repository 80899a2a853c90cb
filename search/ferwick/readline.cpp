/*
 * Cuts a file into lines: each pass fills the buffer from the current position, finds where the
 * line ends, moves the position past it and looks one byte ahead for the end of the text.
 */
#include "search/ferwick/readline.h"

#include "platform/files.h"

namespace {

// Where the line of a buffer ends (0-based): see ReadTextLine.
std::size_t LineEnd(const std::string& buffer) {
  std::size_t end = buffer.find_first_of("\r\n");
  if (end != std::string::npos) return end;
  if ((end = buffer.find('\x1A')) != std::string::npos) return end;
  if ((end = buffer.find('\0')) != std::string::npos) return end;
  // With a 600-byte buffer the search for a blank starts at index 399.
  const std::size_t lastThird = 2 * (buffer.size() / 3);
  if ((end = buffer.find(' ', lastThird == 0 ? 0 : lastThird - 1)) != std::string::npos) return end;
  return buffer.size();
}

}  // namespace

void ReadTextLine(std::string& buffer, std::string& line, int32_t& position, int fileNo, bool keepEmpty,
                  bool& atEnd) {
  const int32_t length = plat::FileLength(fileNo);
  atEnd = false;
  while (true) {
    const int32_t got = plat::ReadBlockInto(fileNo, position, buffer.data(), static_cast<int32_t>(buffer.size()));
    // After a short or failed read the buffer still holds bytes of the previous one, which would
    // pass for text.
    for (std::size_t i = got < 0 ? 0 : static_cast<std::size_t>(got); i < buffer.size(); ++i) buffer[i] = '\0';
    const std::size_t end = LineEnd(buffer);
    line.assign(buffer, 0, end);
    std::size_t taken = end;
    if (end < buffer.size()) {
      const char c = buffer[end];
      if (c == '\r' || c == '\n' || c == ' ') ++taken;
      if ((c == '\r' || c == '\n') && taken < buffer.size()) {
        const char next = buffer[taken];
        // Two equal characters, such as LF LF, stay two line ends, so the empty line between them
        // is not lost.
        if ((next == '\r' || next == '\n') && next != c) ++taken;
      }
    }
    position += static_cast<int32_t>(taken);
    if (position > length) {
      atEnd = true;
    } else {
      // When the line used up the whole buffer, the byte after it has to come from the file.
      const char next = taken < buffer.size() ? buffer[taken] : plat::ReadBlock(fileNo, position, 1)[0];
      atEnd = next == '\x1A' || next == '\0';
    }
    if (!line.empty() || keepEmpty || atEnd) return;
  }
}
