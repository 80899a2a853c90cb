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
#include "shared/result.h"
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

// What the command line asks for.
struct SortJob {
  kvol::KeyRules rules;
  bool binary = false, reverse = false, show = true;
  int16_t recordLength = 0;  ///< /Bnn
  std::string fileSpec, resultName;
  int32_t size = 0;  ///< the input's length
  int keyLength = 0;
};

// The state of the sort engine over one run.
struct Sorter {
  kvol::SortState state;
  kvol::KeyDescription description;
  kvol::SortBuffers buffers;
  int32_t keys = 0;
};

// From here a run that cannot finish ends without a file under the result's name.
[[noreturn]] void Fail(const SortJob& job, const std::string& text) {
  DeleteIfExists(kResult, job.resultName);
  StopWithError(text);
}

void PollForEsc(const SortJob& job) {
  int code = 0;
  if (PollKeyCode(code) != plat::key::kEsc) return;
  DeleteIfExists(kResult, job.resultName);
  StopAborted();
}

void CheckEngine(const SortJob& job, kvol::SortError e) {
  if (e != kvol::SortError::None) Fail(job, kvol::SortErrorText(e));
}

// Takes the command line apart: the options (/Exx and /Bnn anywhere, the other switches in
// the run at the line's end), the input's name, which is opened, and the key segments.
SortJob ParseSortCommand(std::string cmd) {
  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) ShowKvolUsage();

  SortJob job;
  kvol::KeyRules& rules = job.rules;
  if (const std::optional<std::string> exclude = TakeSwitchValue(cmd, "/E")) {
    // The exclusion text: from the first non-blank after "/E" to the next blank or "/".
    if (!exclude->empty()) rules.exclude1 = static_cast<unsigned char>((*exclude)[0]);
    if (exclude->size() >= 2) rules.exclude2 = static_cast<unsigned char>((*exclude)[1]);
    rules.noBlanks = true;
  }
  if (const std::optional<std::string> length = TakeSwitchTail(cmd, "/B")) {
    job.recordLength = ParseInt(*length);
    if (job.recordLength < 1 || job.recordLength > 9999) StopWithError("Invalid binary record length");
    job.binary = true;
  }
  static constexpr std::string_view kTrailing[] = {"/C", "/J", "/N", "/R", "/NO"};
  for (std::string_view option = TakeTrailingSwitch(cmd, kTrailing); !option.empty();
       option = TakeTrailingSwitch(cmd, kTrailing)) {
    if (option == "/C") rules.caseSensitive = true;
    else if (option == "/J") rules.justify = true;
    else if (option == "/N") rules.noBlanks = true;
    else if (option == "/R") job.reverse = true;
    else job.show = false;  // "/NO"
  }

  std::string baseName, ext;
  std::vector<std::string> words(13);
  const int last = ParseCommandLine(cmd, job.fileSpec, baseName, ext, words);
  if (!IsShortFileName(baseName, ext)) StopWithError(message::kInvalidFilename);
  if (last > 9) StopWithError(message::kInvalidParameters);
  job.resultName = OutputName(baseName, ext);

  int16_t input = kInput;
  std::string mode = "B";
  OpenNamedFile(input, job.fileSpec, mode, job.size);
  if (job.size == -1) StopWithError(message::kInvalidFilename);
  if (job.size == 0) StopWithError(message::NotFound(job.fileSpec));

  if (last < 0) rules.segments.push_back({0, 40});
  for (int w = 0; w <= last; w += 2) {
    kvol::Segment segment{ParseInt(words[static_cast<std::size_t>(w)]), 40};
    if (segment.offset < 0 || segment.offset > 9999) StopWithError("Invalid offset parameter");
    if (w + 1 <= last) segment.length = ParseInt(words[static_cast<std::size_t>(w + 1)]);
    if (segment.length < 1 || segment.length > 255) StopWithError("Invalid segment-length parameter");
    rules.segments.push_back(segment);
  }
  job.keyLength = kvol::KeyLength(rules);
  if (job.keyLength < 5 || job.keyLength > 258) StopWithError("Total sort length invalid");
  return job;
}

// The checks before anything is written: the input fits the key's position bytes, is no
// work file and opens for reading; a result marked read-only is neither deleted nor
// overwritten.
void CheckSortFiles(const SortJob& job) {
  // The key keeps 3 bytes of each record's position: a larger file cannot be told apart.
  if (job.size > kvol::kMaxPosition) StopWithError(job.fileSpec + " too large to sort (over 16777215 bytes)");
  // The sort deletes its work files: the input must not be one of them.
  if (SameFile(job.fileSpec, kvol::kKeyFileName) || SameFile(job.fileSpec, kvol::kIndexFileName))
    StopWithError(job.fileSpec + " is a work file of the sort");
  if (!plat::Open(kInput, job.fileSpec, plat::OpenMode::BinaryReadOnly)) StopWithError(FileErrorText(false));
  // A result marked read-only (or the input itself under the result's name) is neither
  // deleted nor overwritten.
  CheckResultOrStop(job.resultName);
}

// Collects one key per record (empty lines are not sorted) into the sort engine.
void CollectKeys(const SortJob& job, Sorter& sorter) {
  if (job.show) {
    Say(message::kPleaseStandby);
    PrintAt(5, 5, "Sorting        lines");
  }
  sorter.state.keyFileNo = kKeyFile;
  sorter.state.indexFileNo = kIndexFile;
  sorter.state.keyLen = static_cast<int16_t>(job.keyLength);
  sorter.state.mode = 0;
  sorter.description.start[0] = 1;
  sorter.description.length[0] = sorter.state.keyLen;
  sorter.description.direction[0] = job.reverse ? -1 : 1;
  auto insert = [&](std::string_view record, int32_t position) {
    kvol::BuildKey(record, job.rules, position, sorter.buffers.key);
    CheckEngine(job, kvol::SortEngine(sorter.state, sorter.buffers, sorter.description));
    if (++sorter.keys % 100 == 0) {
      if (job.show) PrintAt(5, 13, std::to_string(sorter.keys));
      PollForEsc(job);
    }
  };
  if (job.binary) {
    const int32_t recordLength = job.recordLength;
    const int32_t perChunk = std::max(1, 65536 / recordLength);
    for (int32_t position = 1; position + recordLength - 1 <= job.size;) {
      const int32_t records = std::min(perChunk, (job.size - position + 1) / recordLength);
      const std::string chunk = plat::ReadBlock(kInput, position, records * recordLength);
      for (int32_t r = 0; r < records; ++r, position += recordLength)
        insert(std::string_view(chunk).substr(static_cast<std::size_t>(r * recordLength),
                                              static_cast<std::size_t>(recordLength)),
               position);
    }
  } else {
    kvol::TextLineReader reader(kInput, job.size);
    std::string_view line;
    int32_t position = 0;
    while (reader.Next(line, position))
      if (!line.empty()) insert(line, position);
  }
}

// Writes the records in key order, re-read from the input by position in batches; the
// result, binary or text, is written from empty.
void WriteSorted(const SortJob& job, Sorter& sorter) {
  const bool binary = job.binary;
  const int32_t recordLength = job.recordLength, size = job.size;
  if (!plat::Open(kResult, job.resultName, binary ? plat::OpenMode::BinaryNew : plat::OpenMode::Output))
    Fail(job, FileErrorText(false));
  if (job.show) {
    const std::string total = std::to_string(sorter.keys);
    PrintAt(5, 5, "Retrieving " + std::string(total.size(), ' ') + " of " + total + " lines");
  }
  std::vector<int32_t> batch;
  batch.reserve(kBatchSize);
  // The record buffer, re-read at each position.
  std::string record(static_cast<std::size_t>(binary ? recordLength : kvol::kLineBufferBytes), '\0');
  int32_t written = 0, resultPosition = 1;
  // A text record's line: where the input is held in memory, read where it lies; else
  // re-read into the record buffer.
  auto textLine = [&](int32_t position) {
    const std::string_view inPlace = plat::PeekBlock(kInput, position, kvol::kLineBufferBytes);
    if (!inPlace.empty()) return kvol::LineFromBytes(inPlace, record.size());
    plat::ReadBlockInto(kInput, position, record.data(), static_cast<int32_t>(record.size()));
    return kvol::LineFromBuffer(record, size - position + 1);
  };
  auto writeBatch = [&] {
    // The batch's lines lie anywhere in the input: the memory under all of them is asked
    // for first, so that its fetches overlap instead of each waiting for the one before.
    if (!binary)
      for (int32_t position : batch)
        if (const std::string_view head = plat::PeekBlock(kInput, position, 1); !head.empty())
          __builtin_prefetch(head.data());
    for (int32_t position : batch) {
      bool ok;
      if (binary) {
        plat::ReadBlockInto(kInput, position, record.data(), static_cast<int32_t>(record.size()));
        ok = plat::WriteBlock(kResult, resultPosition, record);
        resultPosition += recordLength;
      } else {
        ok = plat::PrintLine(kResult, textLine(position));
      }
      if (!ok) Fail(job, FileErrorText(true));
    }
    written += static_cast<int32_t>(batch.size());
    if (job.show) PrintAt(5, 16, std::to_string(written));
    PollForEsc(job);
    batch.clear();
  };
  sorter.state.mode = -2;
  for (;;) {
    CheckEngine(job, kvol::SortEngine(sorter.state, sorter.buffers, sorter.description));
    const std::string& key = sorter.buffers.key;
    if (key.empty()) break;
    const auto* tail = reinterpret_cast<const unsigned char*>(key.data() + key.size() - 3);
    batch.push_back((tail[0] << 16) | (tail[1] << 8) | tail[2]);
    if (batch.size() == kBatchSize) writeBatch();
  }
  if (!batch.empty()) writeBatch();

  // A last record shorter than the record length stays where it was.
  if (binary && size % recordLength != 0) {
    const int32_t tail = size / recordLength * recordLength + 1;
    if (!plat::WriteBlock(kResult, tail, plat::ReadBlock(kInput, tail, size - tail + 1)))
      Fail(job, FileErrorText(true));
  }
  if (!plat::Close(kResult)) Fail(job, FileErrorText(true));
  plat::CloseAll();
}

// Shows the result unless /NO: a text result in the browser, a binary one in the viewer
// with a line width made from the record length.
void ShowResult(const SortJob& job) {
  if (!job.show) return;
  if (!job.binary) {
    plat::RunCommand("pelk " + job.resultName);
    return;
  }
  const int recordLength = job.recordLength;
  const int width = recordLength <= 260    ? recordLength
                    : recordLength <= 521  ? recordLength / 2
                    : recordLength <= 782  ? recordLength / 3
                    : recordLength <= 1043 ? recordLength / 4
                                           : 80;
  plat::RunCommand("view " + job.resultName + "  " + std::to_string(width));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true});
  const SortJob job = ParseSortCommand(cmd);
  CheckSortFiles(job);

  DeleteIfExists(kResult, job.resultName);
  Sorter sorter;
  CollectKeys(job, sorter);
  WriteSorted(job, sorter);
  ShowResult(job);
  plat::EndProgram(0);
}
