// ferwick1 - build the procedure list of the Basic and Visual Basic sources of the
// current directory's tree: one record per SUB or FUNCTION declaration in "Ferwick1.txt",
// sorted by name, for the call-tree builder.
//
// Usage:  FERWICK1  [/R]
//
// The sources (*.bas, *.cls, *.dh?, *.frm, *.sub) are listed with "dir /s", turned into
// fixed-width lines by gostrape, sorted by name with the newest file first, and with /R
// thinned to the newest file of each name. Work files "x1.tx1" to "x1.tx4" stay behind.
// A record: the name (60 columns), the declaring file's path (60), "Priv" or "Publ", the
// 1-based position of the byte after the declaration line (8), CR LF.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "search/ferwick/keywords.h"
#include "search/ferwick/readline.h"
#include "shared/basic_comment.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/keypoll.h"
#include "shared/message.h"
#include "shared/scans.h"
#include "shared/startup.h"
#include "shared/tabs.h"
#include "shared/textcase.h"

namespace {

constexpr int kList = 1, kResult = 2, kSource = 3;
constexpr int kEsc = 27;
constexpr std::size_t kField = 60, kLineWidth = 600;
const std::string kListName = "Ferwick1.txt";

std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string RightAligned(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Runs a tool whose result comes back as `produced` and gives that result the name
// `name`; an old result is removed first, so a tool that fails hands nothing on.
void RunTool(const std::string& line, const std::string& produced, const std::string& name) {
  DeleteIfExists(0, produced);
  plat::RunCommand(line);
  if (!plat::IsDirectory(produced)) plat::RenameFile(produced, name);
}

// The declaring file of a file-list record: the directory and name columns, the name
// split before its three-column extension, blanks at the ends cut. A name with blanks
// in it is taken by its 8.3 path, which names the same file in one word.
std::string SourcePath(const std::string& record, int nameStart, int nameEnd) {
  auto trimmed = [](std::string s) {
    CutTrailingBlanks(s);
    return s;
  };
  const std::string columns = Padded(record, static_cast<std::size_t>(nameEnd));
  const std::string dir = trimmed(columns.substr(0, static_cast<std::size_t>(nameStart)));
  const std::string base = trimmed(columns.substr(static_cast<std::size_t>(nameStart),
                                                  static_cast<std::size_t>(std::max(0, nameEnd - 4 - nameStart + 1))));
  const std::string ext = trimmed(columns.substr(static_cast<std::size_t>(std::max(nameStart, nameEnd - 3))));
  std::string path = dir + base + (ext.empty() ? "" : "." + ext);
  if (path.find(' ') != std::string::npos) {
    std::string b, e;
    NormalizeFileSpec(path, b, e);
    UpperAscii(path);
  }
  return path;
}

// The record of one source line, or "" when the line declares no procedure.
std::string Declaration(std::string line, const std::string& path, int32_t position) {
  ExpandTabs(line, 1);
  const std::size_t first = line.find_first_not_of(' ');
  line = Padded(first == std::string::npos ? "" : line.substr(first), kLineWidth);
  StripBasicComment(line);
  const DeclarationKeyword* k = DeclarationKeywordOf(UpperAsciiCopy(line.substr(0, 24)));
  if (k == nullptr) return "";
  const int start = ScanPastChar(static_cast<int>(k->text.size()) + 1, line, " ");
  const int paren = ScanToChar(start, line, "(");
  if (paren > static_cast<int>(line.size())) return "";  // no parameter list
  int end = BackPastChar(paren - 1, line, " ");
  if (end >= start && std::string("!#$%&").find(line[static_cast<std::size_t>(end - 1)]) != std::string::npos) --end;
  if (end < start) return "";
  const std::string name = line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
  return Padded(name, kField) + Padded(path, kField) + (k->isPrivate ? "Priv" : "Publ") +
         RightAligned(std::to_string(position), 8);
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true});
  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  const bool newestOnly = cmd == "/R";
  Say("Building Sub/Function procedure list - Please standby");

  for (const char* name : {"x1.tx2", "x1.tx3", "x1.tx4"}) DeleteIfExists(0, name);
  for (const char* line : {"dir *.bas /s  > x1.tx1", "dir *.cls /s >> x1.tx1", "dir *.dh? /s >> x1.tx1",
                           "dir *.frm /s >> x1.tx1", "dir *.sub /s >> x1.tx1"})
    plat::RunCommand(line);
  RunTool("gostrape x1.tx1 /N", "x1.out", "x1.tx2");

  // Every line of the file list has one length; the name column runs from the column after
  // the longest directory (its last "\") to the name end, where the 27-column tail begins.
  std::string line;
  int width = -1, nameStart = 0;
  if (plat::Open(kList, "x1.tx2", plat::OpenMode::Input)) {
    while (plat::LineInput(kList, line)) {
      if (width < 0) width = static_cast<int>(line.size());
      const std::size_t slash = line.find_last_of('\\', static_cast<std::size_t>(std::max(0, width - 28)));
      if (slash != std::string::npos) nameStart = std::max(nameStart, static_cast<int>(slash) + 1);
    }
    plat::Close(kList);
  }
  const int nameEnd = width - 27;
  const int recordLength = width + 2;
  int32_t files = 0;
  if (nameEnd > nameStart) {
    // The sorter and the duplicate remover take the whole name column as the name's key.
    const std::string key = std::to_string(nameStart) + " " + std::to_string(std::min(255, nameEnd - nameStart));
    RunTool("kvol x1.tx2 " + key + " " + std::to_string(nameEnd + 11) + " 16 /R/NO", "x1.out", "x1.tx3");
    if (newestOnly)
      RunTool("flob x1.tx3 " + key + " /N", "x1.out", "x1.tx4");
    else
      plat::RunCommand("copy x1.tx3 x1.tx4 > nul");
    if (plat::Open(kList, "x1.tx4", plat::OpenMode::BinaryReadOnly)) files = plat::FileLength(kList) / recordLength;
  }

  // A path that the record's field cannot hold would name another file or none.
  std::string buffer(static_cast<std::size_t>(std::max(recordLength, 1)), '\0');
  std::vector<std::string> paths;
  for (int32_t i = 1; i <= files; ++i) {
    int32_t at = (i - 1) * recordLength + 1;
    bool end = false;
    ReadTextLine(buffer, line, at, kList, true, end);
    paths.push_back(SourcePath(line, nameStart, nameEnd));
    if (paths.back().size() > kField) StopWithError("Path too long: " + paths.back());
  }
  plat::Close(kList);

  if (!plat::Open(kResult, kListName, plat::OpenMode::Output)) StopOnWriteError(kListName);
  const std::string count = std::to_string(files);
  Say("Processing file " + std::string(count.size(), ' ') + " of " + count + " files");
  int32_t records = 0;
  std::string source(kLineWidth, '\0');
  for (int32_t i = 1; i <= files; ++i) {
    const std::string& path = paths[static_cast<std::size_t>(i - 1)];
    ShowMessageOptionalClear(RightAligned(std::to_string(i), count.size()), -21, 24, 79, false, false);
    bool end = !plat::Open(kSource, path, plat::OpenMode::BinaryReadOnly);
    int32_t position = 1;
    while (!end) {
      ReadTextLine(source, line, position, kSource, false, end);
      const std::string record = Declaration(line, path, position);
      if (!record.empty()) {
        if (!plat::PrintLine(kResult, record)) StopOnWriteError(kListName);
        ++records;
      }
      if (PollKeyCode() == kEsc) {
        // An unsorted list would mislead the call-tree builder's binary search.
        plat::CloseAll();
        DeleteIfExists(0, kListName);
        StopWithError("ESC key selected - program aborted", false);
      }
    }
    plat::Close(kSource);
  }
  if (!plat::CloseAll()) StopOnWriteError(kListName);

  if (records > 0) {
    Say("Sorting output text file - Please standby");
    DeleteIfExists(0, "Ferwick1.out");
    plat::RunCommand("kvol " + kListName + " 0 124 /NO");
    DeleteIfExists(0, kListName);
    if (plat::IsDirectory("Ferwick1.out") || !plat::RenameFile("Ferwick1.out", kListName))
      StopWithError("Error sorting " + kListName);
  }
  EndWithMessage("Output file: " + kListName);
}
