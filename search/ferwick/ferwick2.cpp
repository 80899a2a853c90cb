// ferwick2 - write the call tree of a Basic program from one source file: each procedure
// it calls, each procedure those call, one line per call in "Ferwick2.txt", indented by
// level, with the file that declares the procedure. Procedures are looked up in the list
// "Ferwick1.txt" that ferwick1 built.
//
// Usage:  FERWICK2  filename  [/A | /N]
//
// /A follows every call; /N follows a procedure at its first call only; by default a
// procedure already followed is followed again once the procedure whose call followed it
// has ended. While it runs, the last byte of each visited record of "Ferwick1.txt" marks
// the level of its call; every record is plain again before the program ends. With a
// project file (*.vbp) beside the start file only its modules' public procedures count.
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
#include "shared/listing.h"
#include "shared/listing_steps.h"
#include "shared/lookup.h"
#include "shared/message.h"
#include "shared/startup.h"
#include "shared/switches.h"
#include "shared/tabs.h"
#include "shared/textcase.h"
#include "shared/usage.h"

namespace {

constexpr int kRecord = 134, kField = 60, kLineWidth = 600;
constexpr char kUnmarked = '\n';
constexpr int kEsc = 27;
const std::string kListName = "Ferwick1.txt", kTreeName = "Ferwick2.txt";
const std::string kRuler = "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 ";
const std::string kTokenChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

enum class Mode { All, Once, Default };

/// One entry of the call stack: the procedure, its file and where its reading resumes.
struct CallStackEntry {
  std::string name;
  std::string file;
  int32_t resume = 1;
};

/// The walk's state.
struct CallTreeState {
  Mode mode = Mode::Default;
  int list = 0, tree = 0, source = 0;
  int32_t records = 0;
  std::vector<CallStackEntry> stack;
  std::vector<std::string> modules;  ///< the project's modules, upper case, sorted
};

std::string Trimmed(std::string s) {
  CutTrailingBlanks(s);
  return s;
}

std::string Padded(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

char MarkOf(CallTreeState& st, int32_t i) { return plat::ReadBlock(st.list, (i - 1) * kRecord + kRecord, 1)[0]; }

void SetMark(CallTreeState& st, int32_t i, char mark) {
  plat::WriteBlock(st.list, (i - 1) * kRecord + kRecord, std::string(1, mark));
}

/// Every record's mark back to a line feed.
void ClearAllMarks(CallTreeState& st) {
  for (int32_t i = 1; i <= st.records; ++i) SetMark(st, i, kUnmarked);
  plat::FlushAll();
}

/// The marks of calls made deeper than `depth` back to a line feed.
void ClearDeeperMarks(CallTreeState& st, int depth) {
  for (int32_t i = 1; i <= st.records; ++i)
    if (static_cast<unsigned char>(MarkOf(st, i)) > kUnmarked + depth) SetMark(st, i, kUnmarked);
}

// Every end of the run leaves the list as ferwick1 wrote it.
// The tree written so far is kept.
[[noreturn]] void Stop(CallTreeState& st, const std::string& text, bool bell) {
  ClearAllMarks(st);
  if (st.tree != 0) plat::Close(st.tree);
  StopWithError(text, bell);
}

void PollEsc(CallTreeState& st) {
  if (PollKeyCode() == kEsc) Stop(st, "ESC key selected - program aborted", false);
}

// The tree line of a call made at `level`.
std::string TreeLine(int level, const std::string& name, const std::string& file) {
  if (level == 1) return Padded(Padded(name, kField), 90) + file;
  std::string line = kRuler.substr(0, static_cast<std::size_t>(std::min(kField, 2 * level - 3))) + '\xFE' + Padded(name, kField);
  return level <= 15 ? Padded(line, 90) + file : line + " " + file;
}

/// Marks, writes and pushes one followed call of the record at `recordNo`.
void PushCall(CallTreeState& st, int32_t recordNo, const std::string& record, int32_t resume) {
  const int depth = static_cast<int>(st.stack.size());
  SetMark(st, recordNo, static_cast<char>(kUnmarked + depth));
  const std::string name = Trimmed(record.substr(0, kField));
  const std::string file = Trimmed(record.substr(kField, kField));
  std::string level = std::to_string(depth);
  ShowMessageOptionalClear((level.size() < 2 ? " " : "") + level + " " + name + std::string(62, ' '), -17, 24, 79,
                           false, false);
  if (!plat::PrintLine(st.tree, TreeLine(depth, name, file))) {
    ClearAllMarks(st);
    StopOnWriteError(kTreeName);
  }
  st.stack.back().resume = resume;
  st.stack.push_back({name, file, WordValue(record.substr(124, 8))});
}

// Whether a line (upper case, leading blanks gone) declares a procedure, in any form of
// the procedure list's keywords; `parenAt` gets the position of its first "(" (0 without).
bool IsDeclaration(const std::string& text, int& parenAt) {
  const DeclarationKeyword* k = DeclarationKeywordOf(text);
  if (k == nullptr) return false;
  const std::size_t paren = text.find('(', k->text.size());
  parenAt = paren == std::string::npos ? 0 : static_cast<int>(paren) + 1;
  return true;
}

// The record that a token calls: the current file's own, else the first public one that
// the project allows. Returns its 1-based number, 0 for none.
int32_t ChooseRecord(CallTreeState& st, const std::string& token, const std::string& currentFile, std::string& chosen) {
  std::string record(kRecord, '\0');
  const int32_t found = FindInSortedFile(record, Padded(token, kField), 1, st.records * kRecord, 1,
                                         static_cast<int16_t>(st.list), false);
  if (found < 0) return 0;
  int32_t candidate = 0;
  for (int32_t i = (found - 1) / kRecord + 1; i <= st.records; ++i) {
    record = plat::ReadBlock(st.list, (i - 1) * kRecord + 1, kRecord);
    if (UpperAsciiCopy(Trimmed(record.substr(0, kField))) != token) break;
    const std::string file = Trimmed(record.substr(kField, kField));
    if (file == currentFile) {
      chosen = record;
      return i;
    }
    const bool allowed = st.modules.empty() || std::binary_search(st.modules.begin(), st.modules.end(), file);
    if (candidate == 0 && record.compare(120, 4, "Publ") == 0 && allowed) {
      candidate = i;
      chosen = record;
    }
  }
  return candidate;
}

// The project's modules: the lines of the project file that end in ".BAS", ".CLS" or
// ".FRM", each path after the later of the first "=" and ";", "..\" going up from `dir`.
std::vector<std::string> ReadModules(const std::string& projectPath, const std::string& dir) {
  std::vector<std::string> modules;
  const int no = plat::FreeFileNumber();
  if (!plat::Open(no, projectPath, plat::OpenMode::Input)) return modules;
  std::string line;
  while (plat::LineInput(no, line)) {
    CutTrailingBlanks(line);
    UpperAscii(line);
    if (line.size() < 4 || std::string("|.BAS|.CLS|.FRM").find(line.substr(line.size() - 4), 1) == std::string::npos) continue;
    const std::size_t eq = line.find('='), semi = line.find(';');
    std::size_t from = 0;
    if (eq != std::string::npos) from = eq + 1;
    if (semi != std::string::npos) from = std::max(from, semi + 1);
    std::string path = line.substr(from);
    path.erase(0, path.find_first_not_of(' ') == std::string::npos ? path.size() : path.find_first_not_of(' '));
    std::string base = dir;
    while (path.compare(0, 3, "..\\") == 0) {
      path.erase(0, 3);
      const std::size_t cut = base.size() >= 2 ? base.rfind('\\', base.size() - 2) : std::string::npos;
      if (cut != std::string::npos) base.erase(cut + 1);
    }
    modules.push_back(base + path);
  }
  plat::Close(no);
  std::sort(modules.begin(), modules.end());
  return modules;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true});
  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) {
    const std::string usage = "Usage:  FERWICK2  filename    ";
    std::string withA = usage, withN = usage;
    withA.replace(0, 6, "      ");
    withA.replace(27, 2, "/A");
    withN.replace(0, 6, "      ");
    withN.replace(27, 2, "/N");
    ShowUsage(5, {"    " + usage, "    " + withA, "    " + withN, "", "",
                  "    If '/A' specified, process all duplicate calls for output list",
                  "    If '/N' specified, do not allow duplicate calls in output list",
                  "    If no switch specified, allow duplicate calls <= current level"});
  }
  CallTreeState st;
  if (TakeSwitch(cmd, "/A"))
    st.mode = Mode::All;
  else if (TakeSwitch(cmd, "/N"))
    st.mode = Mode::Once;

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  if (ParseCommandLine(cmd, fileSpec, baseName, ext, words) >= 0 || !IsShortFileName(baseName, ext))
    StopWithError(message::kInvalidFilename);
  RefuseUnsafeName(fileSpec);

  int16_t startNo = 0;
  std::string mode = "B";
  int32_t size = 0;
  OpenNamedFile(startNo, fileSpec, mode, size);
  if (size == -1) StopWithError(message::kInvalidFilename);
  if (size == 0) StopWithError(message::NotFound(fileSpec));
  plat::Close(startNo);

  // The list is written in place (its marks): one that cannot be written is no list.
  int16_t listNo = 0;
  mode = "B";
  OpenNamedFile(listNo, kListName, mode, size);
  if (size <= 0 || mode != "W") StopWithError(message::NotFound(kListName));
  st.list = listNo;
  st.records = size / kRecord;
  // Marks that a run cut short left behind would hide procedures.
  ClearAllMarks(st);

  // The start file's directory, from the interpreter's listing of it.
  RunListing("dsrc.dir", fileSpec);
  std::string dir;
  int16_t listing = 0;
  OpenListing("dsrc.dir", dir, listing);
  DeleteWorkFile(listing, "dsrc.dir");
  if (dir.empty()) Stop(st, message::NotFound(fileSpec), true);
  UpperAscii(dir);
  const std::string startPath = dir + UpperAsciiCopy(baseName + (ext.empty() ? "" : "." + ext));
  if (startPath.size() > kField) Stop(st, "Path too long: " + startPath, true);

  // The project file beside the start file limits the public procedures to its modules.
  {
    std::string name, line, header, spec = dir + "*.vbp";
    int16_t no = 0;
    int32_t entrySize = 0;
    NextDirEntry("dsrc.dir", name, line, header, spec, no, entrySize, false);
    DeleteWorkFile(no, "dsrc.dir");
    if (!name.empty()) st.modules = ReadModules(header + name, dir);
  }

  st.tree = plat::FreeFileNumber();
  if (!plat::Open(st.tree, kTreeName, plat::OpenMode::Output)) Stop(st, message::ErrorWriting(kTreeName), true);
  Say("Processing: ");
  st.stack.push_back({"", startPath, 1});
  st.source = plat::FreeFileNumber();

  bool pendingResume = false;
  std::string buffer(kLineWidth, '\0'), raw;
  while (!st.stack.empty()) {
    CallStackEntry& entry = st.stack.back();
    const std::string currentFile = entry.file;
    plat::Close(st.source);
    if (!plat::Open(st.source, currentFile, plat::OpenMode::BinaryReadOnly) || plat::FileLength(st.source) <= 0)
      Stop(st, message::NotFound(currentFile), true);
    int32_t readPos = entry.resume;
    bool followed = false;
    while (!followed) {
      const int depth = static_cast<int>(st.stack.size());
      const int32_t lineStart = readPos;
      bool atEnd = false;
      ReadTextLine(buffer, raw, readPos, st.source, true, atEnd);
      bool endOfProcedure = atEnd;
      if (!raw.empty()) {
        ExpandTabs(raw, 1);
        const std::size_t first = raw.find_first_not_of(' ');
        const int indent = first == std::string::npos ? static_cast<int>(raw.size()) : static_cast<int>(first);
        std::string text = raw.substr(static_cast<std::size_t>(indent));
        text.resize(kLineWidth, ' ');
        StripBasicComment(text);
        UpperAscii(text);
        // At level 1 only the file's end ends the reading: a procedure declared there but not
        // followed has its END read on the way.
        const bool endLine = text.compare(0, 7, "END SUB") == 0 || text.compare(0, 7, "END FUN") == 0;
        if (endLine && depth > 1) {
          endOfProcedure = true;
        } else if (!endLine) {
          int scanEnd = static_cast<int>(Trimmed(text).size());
          int parenAt = 0;
          const bool declaration = depth == 1 && IsDeclaration(text, parenAt);
          if (declaration && parenAt > 0) {
            scanEnd = parenAt - 1;
            while (scanEnd > 0 && text[static_cast<std::size_t>(scanEnd - 1)] == ' ') --scanEnd;
          }
          int scan = 1;
          while (scan <= scanEnd && !followed) {
            while (scan <= scanEnd && kTokenChars.find(text[static_cast<std::size_t>(scan - 1)]) == std::string::npos) ++scan;
            if (scan > scanEnd) break;
            const int tokenStart = scan;
            while (scan <= static_cast<int>(text.size()) &&
                   kTokenChars.find(text[static_cast<std::size_t>(scan - 1)]) != std::string::npos)
              ++scan;
            std::string token = text.substr(static_cast<std::size_t>(tokenStart - 1), static_cast<std::size_t>(scan - tokenStart));
            if (tokenStart == 1) {
              const std::size_t next = text.find_first_not_of(' ', static_cast<std::size_t>(scan - 1));
              if (next != std::string::npos && text[next] == '=') continue;  // an assignment
            }
            token.resize(std::min<std::size_t>(token.size(), kField));
            bool onStack = false;
            for (const CallStackEntry& e : st.stack) onStack = onStack || UpperAsciiCopy(Trimmed(e.name)) == token;
            if (onStack) continue;
            std::string record;
            const int32_t recordNo = ChooseRecord(st, token, currentFile, record);
            if (recordNo == 0) continue;
            if (record[kRecord - 1] != kUnmarked && st.mode != Mode::All) continue;
            // The rest of the line is scanned on return, from the character after the token.
            const int32_t resume = scan <= scanEnd ? lineStart + indent + scan - 1 : readPos;
            PushCall(st, recordNo, record, resume);
            if (declaration) pendingResume = true;
            PollEsc(st);
            followed = true;
          }
        }
      }
      if (followed) break;
      PollEsc(st);
      if (endOfProcedure) {
        if (st.stack.size() == 2 && pendingResume) {
          st.stack[0].resume = readPos;
          pendingResume = false;
        }
        st.stack.pop_back();
        if (st.mode == Mode::Default) ClearDeeperMarks(st, static_cast<int>(st.stack.size()));
        PollEsc(st);
        break;
      }
    }
  }
  plat::Close(st.source);
  ClearAllMarks(st);
  if (!plat::CloseAll()) StopOnWriteError(kTreeName);
  EndWithMessage("Output file: " + kTreeName);
}
