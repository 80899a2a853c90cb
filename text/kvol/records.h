#pragma once
// The sorter's records: lines of a text file with the byte position where each begins, the
// sort key built from a record, and the line written back from a record re-read at its
// position.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvol {

/// Bytes of one text line re-read at retrieval.
constexpr int32_t kLineBufferBytes = 1536;
/// Characters written of a line that does not end within kLineBufferBytes.
constexpr std::size_t kCutLineLength = 255;
/// Highest record position the key's 3 position bytes tell apart.
constexpr int32_t kMaxPosition = 16777215;

/// One key segment: a 0-based offset and a length.
struct Segment {
  int16_t offset = 0;
  int16_t length = 0;
};

/// How keys are built from records.
struct KeyRules {
  std::vector<Segment> segments;
  bool caseSensitive = false;  ///< keep the data's case (otherwise a to z are upper-cased)
  bool justify = false;        ///< offsets count from the first character that is no blank or TAB
  bool noBlanks = false;       ///< fields collect only characters above the blank
  unsigned char exclude1 = 0;  ///< left out of no-blanks fields like blanks (0: none)
  unsigned char exclude2 = 0;
};

/// The key length for the rules: the segment lengths and 3 position bytes.
int KeyLength(const KeyRules& rules);

/// Builds the key of a record that begins at 1-based byte `position` into `key`: the
/// segment fields one after another, then the position's bits 23-16, 15-8 and 7-0.
void BuildKey(std::string_view record, const KeyRules& rules, int32_t position, std::string& key);

/// The line to write for a text record re-read at its position: the bytes before the
/// first CR, LF or Ctrl-Z among the `available` bytes of the file from there; a line that
/// does not end within the whole buffer gives its first kCutLineLength characters.
std::string_view LineFromBuffer(std::string_view buffer, int32_t available);

/// LineFromBuffer without the copy into a buffer: `bytes` are the file's bytes from the
/// record's position, as many as a buffer of `bufferBytes` would take (fewer only where
/// the file ends).
std::string_view LineFromBytes(std::string_view bytes, std::size_t bufferBytes);

/// Reads the lines of a text file open for block access, with the 1-based byte position of
/// each. A line ends at CR LF, LF alone or CR alone; a Ctrl-Z byte ends the file.
class TextLineReader {
 public:
  /// Reads file number `fileNo`, `length` bytes long.
  TextLineReader(int fileNo, int32_t length);
  /// The next line without its line end and its position; false at the end of the file.
  /// The line's bytes stay valid until the next call.
  bool Next(std::string_view& line, int32_t& position);

 private:
  bool Refill();
  int fileNo_;
  int32_t length_;
  int32_t bufferStart_ = 1;  ///< file position of buffer_[0]
  std::string buffer_;
  std::size_t at_ = 0;       ///< next unread byte of buffer_
  bool ended_ = false;
};

}  // namespace kvol
