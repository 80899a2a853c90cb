// gwim - split a file into numbered segment files in the current directory: at line ends
// (text mode, each segment at most maxsize bytes counting CR LF) or at byte counts (/B,
// each segment exactly maxsize bytes, the rest last).
//
// Usage:  GWIM  filename  maxsize  [/B]
//
// The segments are named by the input's base name and the numbers 000 to 999. Without
// maxsize, text mode splits at 900000 bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/switches.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

constexpr int kMostSegments = 1000;  // the numbers have three digits
constexpr int32_t kPiece = 8192;

std::string SegmentName(const std::string& baseName, int number) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return baseName + "." + digits;
}

// Ends after deleting the segments written so far, so that no part of a split that
// could not be finished looks like a whole one.
[[noreturn]] void StopRemovingSegments(const std::string& text, const std::string& baseName, int written) {
  plat::CloseAll();
  for (int n = 0; n < written; ++n) DeleteIfExists(0, SegmentName(baseName, n));
  StopWithError(text);
}

const std::string kTooMany = "More than 1000 segments: split not written";

}  // namespace

int main(int argc, char** argv) {
  SetMessagePlace({5, 25, 80});
  std::string cmd = TakeCommandTail(argc, argv, true);
  if (cmd.empty())
    ShowUsage(5, {"    Usage:  GWIM  filename  maxsize    ", "            GWIM  filename  maxsize  /B", "",
                  "    If '/B' (binary mode) specified, each file segment will be 'maxsize'",
                  "    bytes in length, else (text mode) each file segment will be split at",
                  "    the end of the text line that doesn't exceed 'maxsize' no. of bytes.", "",
                  "    If '/B' not specified and 'maxsize' not specified, each file segment",
                  "    will be split at the text line which does not exceed 900,000 bytes."});
  const bool binary = TakeSwitch(cmd, "/B");

  ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  CheckWordCount(command, binary ? 1 : 0, 1);
  int32_t maxSize = 900000;
  if (command.count == 1) {
    maxSize = WordValue(command.words[0], true);
    if (maxSize < 1) StopWithError("Invalid maximum segment size");
  }

  constexpr int input = 1, segment = 2;
  const int32_t size = OpenInputOrStop(input, command.fileSpec, binary ? InputMode::Blocks : InputMode::Lines);
  // An input in this directory named like a segment would be emptied by its own split.
  if (std::error_code error;
      std::filesystem::equivalent(plat::HostPath(command.fileSpec), plat::HostPath(command.baseName + "." + command.ext), error) &&
      command.ext.size() == 3 && std::all_of(command.ext.begin(), command.ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
    StopWithError(command.fileSpec + " would be overwritten by a segment");
  Say("Processing: " + command.fileSpec);

  int number = 0;
  auto openSegment = [&] {
    if (number == kMostSegments) StopRemovingSegments(kTooMany, command.baseName, number);
    const std::string name = SegmentName(command.baseName, number++);
    if (!plat::Open(segment, name, plat::OpenMode::Output)) StopRemovingSegments(message::ErrorWriting(name), command.baseName, number);
  };
  auto closeSegment = [&] {
    if (!plat::Close(segment))
      StopRemovingSegments(message::ErrorWriting(SegmentName(command.baseName, number - 1)), command.baseName, number);
  };
  if (binary) {
    maxSize = std::min(maxSize, size);
    if ((int64_t(size) + maxSize - 1) / maxSize > kMostSegments) StopWithError(kTooMany);
    std::string piece;
    for (int64_t start = 0; start < size; start += maxSize) {
      openSegment();
      const int64_t end = std::min<int64_t>(start + maxSize, size);
      for (int64_t at = start; at < end; at += kPiece) {
        piece.resize(static_cast<std::size_t>(std::min<int64_t>(kPiece, end - at)));
        plat::ReadBlockInto(input, static_cast<int32_t>(at + 1), piece.data(), static_cast<int32_t>(piece.size()));
        if (!plat::PrintText(segment, piece))
          StopRemovingSegments(message::ErrorWriting(SegmentName(command.baseName, number - 1)), command.baseName, number);
      }
      closeSegment();
    }
  } else {
    // Lines are gathered and written a batch at a time.
    std::string batch;
    auto flush = [&] {
      if (!plat::PrintText(segment, batch))
        StopRemovingSegments(message::ErrorWriting(SegmentName(command.baseName, number - 1)), command.baseName, number);
      batch.clear();
    };
    openSegment();
    int64_t bytes = 0;
    std::string line;
    while (plat::LineInput(input, line)) {
      bytes += int64_t(line.size()) + 2;
      if (bytes > maxSize) {
        flush();
        closeSegment();
        openSegment();
        bytes = int64_t(line.size()) + 2;
      }
      batch.append(line).append("\r\n");
      if (batch.size() >= 65536) flush();
    }
    flush();
    closeSegment();
  }
  plat::CloseAll();
  EndWithMessage("Process completed for: " + command.fileSpec);
}
