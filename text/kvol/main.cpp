// kvol - sort the lines of a text file, or the fixed-length records of a binary file, by up
// to five key segments.
//
// Usage:  KVOL  filename  [offset seglen ...] [/Bnn] [/Exx] [/C] [/J] [/N] [/R] [/NO]
//
// A segment is a 0-based offset and a length (a missing last length is 40; no segment
// sorts by the first 40 characters). The key is the segments' characters, upper-cased
// unless /C, followed by the record's position in the file, so records with equal segments
// keep their file order (the reverse with /R). /Bnn sorts records of nn bytes, /J counts
// offsets from each line's first non-blank, /N leaves blanks out of the key and /Exx the
// characters xx as well. The keys are sorted in runs that fit in memory and merged from
// the work files sortdata.sdx and sortdata.ndx; the records are then re-read by position
// and written to the input's base name + ".out" (".tmp" when the extension is "out") in
// the current directory. The result is shown with "pelk", a binary one with "view",
// unless /NO. Esc ends the run; a run that does not finish leaves no result file.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/keys.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/numparse.h"
#include "shared/startup.h"
#include "shared/switches.h"
#include "text/kvol/records.h"
#include "text/kvol/sort_engine.h"
#include "shared/textcase.h"
#include "shared/usage.h"

namespace {

constexpr int kKeyFile = 1, kIndexFile = 2, kInput = 3, kResult = 4;
constexpr std::size_t kBatchSize = 100;

// The sorter carries its own key poll, which behaves as the shared one.
int PollKeyCode(int& code) {
  code = plat::PollKey();
  return code;
}

void PrintAt(int row, int column, const std::string& text) {
  plat::SetCursor(row, column);
  plat::WriteTty(text);
}

[[noreturn]] void ShowKvolUsage() {
  ShowUsage(3, {
                   "    Usage:  KVOL  filename                        ",
                   "    Usage:  KVOL  filename [offset  seglen .....] ",
                   "    Usage:  KVOL  filename /Bnn(binary sort)      ",
                   "    Usage:  KVOL  filename /Exx(exclude chars xx) ",
                   "    Usage:  KVOL  filename /C(ase sensitive)      ",
                   "    Usage:  KVOL  filename /J(ustify left)        ",
                   "    Usage:  KVOL  filename /N(o spaces)           ",
                   "    Usage:  KVOL  filename /R(everse sort)        ",
                   "    ",
                   "    If 'offset' and 'seglen' specified, sort begins after offset",
                   "    column for 'seglen' no. of bytes.  Up to 5 segments allowed.",
                   "    ",
                   "    If '/Bnn' specified, perform a binary sort where 'nn' is the",
                   "                         fixed record length of the binary file.",
                   "    If '/Exx' specified, exclude char(s) 'xx' from the 'N' sort.",
                   "    If '/C'   specified, do not ignore case in sort comparisons.",
                   "    If '/J'   specified, sort begins at 1st non-blank/tab column.",
                   "    If '/N'   specified, ignore spaces when comparing sort data.",
                   "    If '/R'   specified, sort data in reverse (descending) order.",
               });
}

// The text of a failed operation on files.
std::string FileErrorText(bool writing) {
  if (plat::LastFileError() == plat::FileError::NotFound) return "Path not found";
  return kvol::SortErrorText(
      kvol::LastFileSortError(writing ? kvol::SortError::DiskFull : kvol::SortError::FileAccess));
}

// Whether two DOS paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(plat::HostPath(a), plat::HostPath(b), ec) && !ec;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true});
  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) ShowKvolUsage();

  // Options: /Exx and /Bnn anywhere, the other switches in the run at the line's end.
  kvol::KeyRules rules;
  bool binary = false, reverse = false, show = true;
  int16_t recordLength = 0;
  if (const std::optional<std::string> exclude = TakeSwitchValue(cmd, "/E")) {
    // The exclusion text: from the first non-blank after "/E" to the next blank or "/".
    if (!exclude->empty()) rules.exclude1 = static_cast<unsigned char>((*exclude)[0]);
    if (exclude->size() >= 2) rules.exclude2 = static_cast<unsigned char>((*exclude)[1]);
    rules.noBlanks = true;
  }
  if (const std::optional<std::string> length = TakeSwitchTail(cmd, "/B")) {
    recordLength = ParseInt(*length);
    if (recordLength < 1 || recordLength > 9999) StopWithError("Invalid binary record length");
    binary = true;
  }
  static constexpr std::string_view kTrailing[] = {"/C", "/J", "/N", "/R", "/NO"};
  for (std::string_view option = TakeTrailingSwitch(cmd, kTrailing); !option.empty();
       option = TakeTrailingSwitch(cmd, kTrailing)) {
    if (option == "/C") rules.caseSensitive = true;
    else if (option == "/J") rules.justify = true;
    else if (option == "/N") rules.noBlanks = true;
    else if (option == "/R") reverse = true;
    else show = false;  // "/NO"
  }

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  const int last = ParseCommandLine(cmd, fileSpec, baseName, ext, words);
  if (!IsShortFileName(baseName, ext)) StopWithError(message::kInvalidFilename);
  if (last > 9) StopWithError(message::kInvalidParameters);
  const std::string resultName = OutputName(baseName, ext);

  int16_t input = kInput;
  std::string mode = "B";
  int32_t size = 0;
  OpenNamedFile(input, fileSpec, mode, size);
  if (size == -1) StopWithError(message::kInvalidFilename);
  if (size == 0) StopWithError(message::NotFound(fileSpec));

  if (last < 0) rules.segments.push_back({0, 40});
  for (int w = 0; w <= last; w += 2) {
    kvol::Segment segment{ParseInt(words[static_cast<std::size_t>(w)]), 40};
    if (segment.offset < 0 || segment.offset > 9999) StopWithError("Invalid offset parameter");
    if (w + 1 <= last) segment.length = ParseInt(words[static_cast<std::size_t>(w + 1)]);
    if (segment.length < 1 || segment.length > 255) StopWithError("Invalid segment-length parameter");
    rules.segments.push_back(segment);
  }
  const int keyLength = kvol::KeyLength(rules);
  if (keyLength < 5 || keyLength > 258) StopWithError("Total sort length invalid");

  // The key keeps 3 bytes of each record's position: a larger file cannot be told apart.
  if (size > kvol::kMaxPosition) StopWithError(fileSpec + " too large to sort (over 16777215 bytes)");
  // The sort deletes its work files: the input must not be one of them.
  if (SameFile(fileSpec, kvol::kKeyFileName) || SameFile(fileSpec, kvol::kIndexFileName))
    StopWithError(fileSpec + " is a work file of the sort");
  if (!plat::Open(kInput, fileSpec, plat::OpenMode::BinaryReadOnly)) StopWithError(FileErrorText(false));

  // A result marked read-only is neither deleted nor overwritten.
  if (plat::Exists(resultName) && !plat::IsDirectory(resultName) &&
      (plat::GetAttributes(resultName) & plat::kReadOnly))
    StopWithError(kvol::SortErrorText(kvol::SortError::FileAccess));

  // From here a run that cannot finish ends without a file under the result's name; the
  // result, binary or text, is then written from empty.
  DeleteIfExists(kResult, resultName);
  auto fail = [&](const std::string& text) {
    DeleteIfExists(kResult, resultName);
    StopWithError(text);
  };
  auto pollForEsc = [&] {
    int code = 0;
    if (PollKeyCode(code) != plat::key::kEsc) return;
    DeleteIfExists(kResult, resultName);
    StopAborted();
  };

  // Collect one key per record.
  if (show) {
    Say(message::kPleaseStandby);
    PrintAt(5, 5, "Sorting        lines");
  }
  kvol::SortState state;
  state.keyFileNo = kKeyFile;
  state.indexFileNo = kIndexFile;
  state.keyLen = static_cast<int16_t>(keyLength);
  state.mode = 0;
  kvol::KeyDescription description;
  description.start[0] = 1;
  description.length[0] = state.keyLen;
  description.direction[0] = reverse ? -1 : 1;
  kvol::SortBuffers buffers;
  int32_t keys = 0;
  auto insert = [&](std::string_view record, int32_t position) {
    kvol::BuildKey(record, rules, position, buffers.key);
    if (kvol::SortError e = kvol::SortEngine(state, buffers, description); e != kvol::SortError::None)
      fail(kvol::SortErrorText(e));
    if (++keys % 100 == 0) {
      if (show) PrintAt(5, 13, std::to_string(keys));
      pollForEsc();
    }
  };
  if (binary) {
    const int32_t perChunk = std::max(1, 65536 / recordLength);
    for (int32_t position = 1; position + recordLength - 1 <= size;) {
      const int32_t records = std::min(perChunk, (size - position + 1) / recordLength);
      const std::string chunk = plat::ReadBlock(kInput, position, records * recordLength);
      for (int32_t r = 0; r < records; ++r, position += recordLength)
        insert(std::string_view(chunk).substr(static_cast<std::size_t>(r * recordLength),
                                              static_cast<std::size_t>(recordLength)),
               position);
    }
  } else {
    kvol::TextLineReader reader(kInput, size);
    std::string_view line;
    int32_t position = 0;
    while (reader.Next(line, position))
      if (!line.empty()) insert(line, position);  // empty lines are not sorted
  }

  // Write the records in key order, re-read from the input by position in batches.
  if (!plat::Open(kResult, resultName, binary ? plat::OpenMode::Binary : plat::OpenMode::Output))
    fail(FileErrorText(false));
  if (show) {
    const std::string total = std::to_string(keys);
    PrintAt(5, 5, "Retrieving " + std::string(total.size(), ' ') + " of " + total + " lines");
  }
  std::vector<int32_t> batch;
  batch.reserve(kBatchSize);
  // The record buffer, re-read at each position.
  std::string record(static_cast<std::size_t>(binary ? recordLength : kvol::kLineBufferBytes), '\0');
  int32_t written = 0, resultPosition = 1;
  auto writeBatch = [&] {
    for (int32_t position : batch) {
      plat::ReadBlockInto(kInput, position, record.data(), static_cast<int32_t>(record.size()));
      bool ok;
      if (binary) {
        ok = plat::WriteBlock(kResult, resultPosition, record);
        resultPosition += recordLength;
      } else {
        ok = plat::PrintLine(kResult, kvol::LineFromBuffer(record, size - position + 1));
      }
      if (!ok) fail(FileErrorText(true));
    }
    written += static_cast<int32_t>(batch.size());
    if (show) PrintAt(5, 16, std::to_string(written));
    pollForEsc();
    batch.clear();
  };
  state.mode = -2;
  for (;;) {
    if (kvol::SortError e = kvol::SortEngine(state, buffers, description); e != kvol::SortError::None)
      fail(kvol::SortErrorText(e));
    if (buffers.key.empty()) break;
    const auto* tail = reinterpret_cast<const unsigned char*>(buffers.key.data() + buffers.key.size() - 3);
    batch.push_back((tail[0] << 16) | (tail[1] << 8) | tail[2]);
    if (batch.size() == kBatchSize) writeBatch();
  }
  if (!batch.empty()) writeBatch();

  // A last record shorter than the record length stays where it was.
  if (binary && size % recordLength != 0) {
    const int32_t tail = size / recordLength * recordLength + 1;
    if (!plat::WriteBlock(kResult, tail, plat::ReadBlock(kInput, tail, size - tail + 1)))
      fail(FileErrorText(true));
  }
  if (!plat::Close(kResult)) fail(FileErrorText(true));
  plat::CloseAll();

  if (show) {
    if (!binary) {
      plat::RunCommand("pelk " + resultName);
    } else {
      int width = recordLength <= 260 ? recordLength
                  : recordLength <= 521 ? recordLength / 2
                  : recordLength <= 782 ? recordLength / 3
                  : recordLength <= 1043 ? recordLength / 4
                                         : 80;
      plat::RunCommand("view " + resultName + "  " + std::to_string(width));
    }
  }
  plat::EndProgram(0);
}
