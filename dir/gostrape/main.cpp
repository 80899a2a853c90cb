// gostrape, gostrp5x - turn a saved directory listing into one line per listed file:
// the file's directory, name, size, date and time in fixed-width columns.
//
// Usage:  GOSTRAPE  filename  [/N]
//         GOSTRP5X  filename  [/N]
//
// gostrape reads the listings with long names (Windows 9x and NT) and splits each name
// into a name column with an extension sub-column; gostrp5x reads the DOS listing and
// keeps the 8.3 name columns. Every line of one result has the same length and the whole
// result is upper case. The result lies beside the input: its extension replaced by
// ".out" (".tmp" for an "out" input, ".out" appended to a name without "."). /N, anywhere
// on the line, shows nothing and starts no browser.
#include <cstdint>
#include <string>
#include <vector>

#include "dir/gostrape/lines.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/startup.h"
#include "shared/switches.h"
#include "shared/textcase.h"

namespace {

#ifdef GOSTRAPE_SHORT_EDITION
constexpr bool kShortEdition = true;
const std::string kUsage = "Usage:  GOSTRP5X  filename  [/N]";
#else
constexpr bool kShortEdition = false;
const std::string kUsage = "Usage:  GOSTRAPE  filename  [/N]";
#endif

constexpr int kInput = 1, kResult = 2;

// The input's path with the extension of its file name replaced: ".tmp" for "out",
// otherwise ".out"; a name without "." gets ".out" appended.
std::string ResultName(const std::string& spec) {
  const std::size_t separator = spec.find_last_of("\\:");
  const std::size_t nameAt = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t dot = spec.rfind('.');
  if (dot == std::string::npos || dot < nameAt) return spec + ".out";
  return spec.substr(0, dot) + (UpperAsciiCopy(spec.substr(dot + 1)) == "OUT" ? ".tmp" : ".out");
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true});

  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) EndWithMessage(kUsage);

  // Cut wherever it stands; in front of the file name it leaves no leading blank.
  const bool quiet = TakeSwitch(cmd, "/N");

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  if (ParseCommandLineCaseOnly(cmd, fileSpec, baseName, ext, words) >= 0) StopWithError(message::kInvalidFilename);

  int16_t input = kInput;
  std::string mode = "S";
  int32_t size = 0;
  OpenNamedFile(input, fileSpec, mode, size);
  if (size == -1) StopWithError(message::kInvalidFilename);
  if (size == 0) StopWithError(message::NotFound(fileSpec));

  const std::string resultName = ResultName(fileSpec);
  if (!quiet) Say(message::kPleaseStandby);

  // First pass: the widths of the columns.
  ColumnWidths widths;
  std::string line;
  while (plat::LineInput(kInput, line)) {
    switch (ClassifyLine(line, kShortEdition)) {
      case LineKind::Header: MeasurePath(line, widths); break;
      case LineKind::File:
        if (!kShortEdition) MeasureName(line.substr(0, line.size() - kTailWidth), widths);
        break;
      case LineKind::Skip: break;
    }
  }
  CapWidths(widths, kShortEdition);

  // Second pass: one result line per file line, under the directory of its section.
  plat::Close(kInput);
  plat::Open(kInput, fileSpec, plat::OpenMode::Input);
  if (!plat::Open(kResult, resultName, plat::OpenMode::Output)) StopOnWriteError(resultName);
  std::string dirColumn(static_cast<std::size_t>(widths.dirW), ' ');
  while (plat::LineInput(kInput, line)) {
    switch (ClassifyLine(line, kShortEdition)) {
      case LineKind::Header: dirColumn = DirColumn(line, widths.dirW); break;
      case LineKind::File: {
        std::string out = dirColumn;
        if (kShortEdition) {
          out += line;
        } else {
          const std::size_t nameLength = line.size() - kTailWidth;
          out += NameColumn(line.substr(0, nameLength), widths);
          out.append(line, nameLength, std::string::npos);
        }
        if (!plat::PrintLine(kResult, out)) StopOnWriteError(resultName);
        break;
      }
      case LineKind::Skip: break;
    }
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  if (!quiet) {
    // The browser gets the result by its 8.3 path: a long name with a blank would be two
    // words on its command line.
    std::string shown = resultName, shownBase, shownExt;
    NormalizeFileSpec(shown, shownBase, shownExt);
    plat::RunCommand("pelk " + shown);
  }
  plat::EndProgram(0);
}
