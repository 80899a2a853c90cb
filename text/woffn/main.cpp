// woffn - write the runs of neighbouring lines of a text file whose keys are equal, each
// line preceded by its run's size, the largest runs first.
//
// Usage:  WOFFN  filename  offset  comparelen
//
// The key is comparelen characters (999 when omitted) from the 0-based column offset,
// compared without regard to case. Pass 1 writes every run (group) of two or more lines
// to the work file "dtmp1.lol", each line after its group's size in 5 characters; kvol
// sorts that file descending by size and key into "dtmp1.out"; pass 2 writes the groups
// with a line of dashes between them, the size right-aligned in the width of the largest.
// The result goes to the input's base name + ".out" (".tmp" for an input named *.out)
// and is shown with "pelk"; the work files are deleted.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/linekey.h"
#include "shared/message.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

const std::string kGroupFile = "dtmp2.lol", kCountedFile = "dtmp1.lol", kSortedFile = "dtmp1.out";
// The work files, this tool's and the sorter's.
const std::string kWorkFiles[] = {kGroupFile, kCountedFile, kSortedFile, "sortdata.sdx", "sortdata.ndx"};

// kvol writes a line of more than 1535 characters cut to 255; a counted line is the
// line behind 6 characters of count.
constexpr std::size_t kLongestGroupLine = 1535 - 6;
// The count's field holds 5 digits.
constexpr int32_t kLargestGroup = 99999;

// Deletes the work files and gives up their names, so that another run in this folder
// need not wait while this one shows its result.
void DeleteWorkFiles() {
  plat::CloseAll();
  for (const std::string& name : kWorkFiles) DeleteWorkFile(0, name);
}

[[noreturn]] void StopCleaning(const std::string& text) {
  DeleteWorkFiles();
  StopWithError(text);
}

[[noreturn]] void StopOnWorkWriteError(const std::string& name) {
  DeleteWorkFiles();
  StopOnWriteError(name);
}

std::string CountField(int32_t count) {
  std::string digits = std::to_string(count);
  return std::string(5 - std::min<std::size_t>(digits.size(), 5), ' ') + digits + " ";
}

// Copies the group gathered on groupFile to output, each line behind the count in 5
// characters and a blank. A count of 0 writes nothing.
void WriteCountedGroup(const std::string& groupName, int32_t count, int output, int groupFile) {
  if (count == 0) return;
  if (!plat::Close(groupFile)) StopOnWorkWriteError(groupName);
  plat::Open(groupFile, groupName, plat::OpenMode::Input);
  const std::string field = CountField(count);
  std::string line;
  while (plat::LineInput(groupFile, line))
    if (!plat::PrintText(output, field) || !plat::PrintLine(output, line)) StopOnWorkWriteError(kCountedFile);
}

// The length of a file, -1 when it cannot be opened.
int32_t LengthOf(const std::string& name) {
  constexpr int probe = 4;
  const int32_t length = plat::Open(probe, name, plat::OpenMode::BinaryReadOnly) ? plat::FileLength(probe) : -1;
  plat::Close(probe);
  return length;
}

// Whether the input is one of the work files of this tool or of kvol in the current
// directory.
bool IsWorkFile(const std::string& fileSpec) {
  std::error_code error;
  const std::filesystem::path input = plat::HostPath(fileSpec);
  for (const std::string& work : kWorkFiles)
    if (std::filesystem::equivalent(input, plat::HostPath(work), error)) return true;
  return false;
}

bool IsWorkFileName(const std::string& name) {
  const std::string lower = [&] { std::string s = name; LowerAscii(s); return s; }();
  for (const std::string& work : kWorkFiles)
    if (lower == work) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  if (cmd.empty())
    ShowUsage(5, {"    Usage:  WOFFN  filename  offset  comparelen"});

  const ToolCommand command = SplitToolCommand(cmd);
  CheckWordCount(command, 1, 2);
  CheckFileName(command);
  const auto offset = static_cast<int16_t>(WordValue(command.words[0]));
  if (offset < 0) StopWithError("Invalid compare offset");
  int16_t compareLength = 999;
  if (command.count == 2) {
    compareLength = static_cast<int16_t>(WordValue(command.words[1]));
    if (compareLength < 1) StopWithError("Invalid comparelen");
  }

  constexpr int input = 1, output = 2, group = 3;
  OpenInputOrStop(input, command.fileSpec, InputMode::Lines);
  const std::string resultName = OutputName(command.baseName, command.ext);
  if (IsWorkFile(command.fileSpec)) StopWithError(command.fileSpec + " is a work file of WOFFN");
  if (IsWorkFileName(resultName)) StopWithError(resultName + " is a work file of WOFFN");
  Say(message::kPleaseStandby);

  // The work files: another run in this folder ends before this one touches them, they
  // go however this run ends (Ctrl-C, a signal), and a sort that fails never leaves an
  // old sorted file to read.
  for (const std::string& name : kWorkFiles) TakeWorkFile(0, name);

  // Pass 1: every group of equal keys to the counted work file.
  if (!plat::Open(output, kCountedFile, plat::OpenMode::Output)) StopOnWorkWriteError(kCountedFile);
  std::size_t longestLine = 0, widestCount = 1;
  int32_t count = 0;
  std::string line, key;
  KeyRuns runs;
  auto addToGroup = [&](const std::string& text) {
    if (text.size() > kLongestGroupLine)
      StopCleaning("Line too long to sort (over " + std::to_string(kLongestGroupLine) + " characters)");
    if (++count > kLargestGroup) StopCleaning("Group too large to count (over " + std::to_string(kLargestGroup) + " lines)");
    if (!plat::PrintLine(group, text)) StopOnWorkWriteError(kGroupFile);
  };
  auto endGroup = [&] {
    widestCount = std::max(widestCount, std::to_string(count).size());
    WriteCountedGroup(kGroupFile, count, output, group);
    count = 0;
  };
  while (plat::LineInput(input, line)) {
    const std::size_t end = line.find_last_not_of(' ');
    longestLine = std::max(longestLine, end == std::string::npos ? 0 : end + 1);
    KeyOf(line, static_cast<std::size_t>(offset), static_cast<std::size_t>(compareLength), key);
    switch (runs.Next(line, key)) {
      case KeyRuns::Place::NewKey:
        endGroup();
        break;
      case KeyRuns::Place::SecondInRun:
        plat::Close(group);
        if (!plat::Open(group, kGroupFile, plat::OpenMode::Output)) StopOnWorkWriteError(kGroupFile);
        addToGroup(runs.RunStart());
        addToGroup(line);
        break;
      case KeyRuns::Place::LaterInRun:
        addToGroup(line);
        break;
    }
  }
  endGroup();
  const bool anyGroup = plat::FileLength(output) > 0;
  if (!plat::CloseAll()) StopOnWorkWriteError(kCountedFile);

  // The sort: descending by the count and then by the key, quietly.
  if (anyGroup) {
    const int sortLength = std::min<int>(compareLength, 250);
    plat::RunCommand("kvol " + kCountedFile + " 0 5 " + " " + std::to_string(offset + 6) + " " +
                     std::to_string(sortLength) + "/no/r");
    // The sorted file holds the same lines: one of another length is not a whole sort.
    if (LengthOf(kSortedFile) != LengthOf(kCountedFile))
      StopCleaning("Sort of " + kCountedFile + " failed: no result written");
  }

  // Pass 2: the groups from the sorted file, each line behind its count.
  plat::Open(input, kSortedFile, plat::OpenMode::Input);
  OpenResult(output, resultName);
  const std::size_t skip = 5 - widestCount;
  const std::string separator(widestCount + longestLine + 1, '-');
  KeyRuns sortedRuns;
  bool anyWritten = false;
  auto write = [&](const std::string& text) {
    if (!plat::PrintLine(output, std::string_view(text).substr(std::min(skip, text.size()))))
      StopOnWorkWriteError(resultName);
  };
  while (plat::LineInput(input, line)) {
    KeyOf(line, static_cast<std::size_t>(offset) + 6, static_cast<std::size_t>(compareLength), key);
    const KeyRuns::Place at = sortedRuns.Next(line, key);
    if (at == KeyRuns::Place::NewKey) continue;
    if (at == KeyRuns::Place::SecondInRun) {
      if (anyWritten && !plat::PrintLine(output, separator)) StopOnWorkWriteError(resultName);
      write(sortedRuns.RunStart());
      anyWritten = true;
    }
    write(line);
  }
  if (!plat::CloseAll()) StopOnWorkWriteError(resultName);
  DeleteWorkFiles();

  BrowseResult(resultName);
  plat::EndProgram(0);
}
