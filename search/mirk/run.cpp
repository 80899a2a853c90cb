#include "search/mirk/run.h"

#include <algorithm>
#include <new>

#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/fileopen.h"
#include "shared/listing.h"
#include "shared/listing_steps.h"
#include "shared/message.h"
#include "shared/result.h"
#include "shared/startup.h"

namespace {

constexpr MessagePlace kPlace{.column = 5, .parkRow = 25, .parkColumn = 80};

// Each prompt goes on where the one before ended, and scrolls the screen once it reaches
// the last row: on the 25-row screen that is always row 25, where the messages park; on
// a taller screen the prompts follow one another down from there.
int PromptRow() { return std::max(kPlace.parkRow, plat::CursorRow()); }
const std::string kListing = "dsrc.dir";

// The end of a run that says nothing: exit status 1, as for the message it stands for.
[[noreturn]] void EndSilently() {
  plat::CloseAll();
  plat::EndProgram(1);
}

void WriteAt(int row, int column, const std::string& text) {
  plat::SetCursor(row, column);
  plat::WriteTty(text);
}

void WriteResultLine(const SearchRun& run, const std::string& line) {
  if (!plat::PrintLine(run.resultNo, line)) StopOnWriteError(run.edition.resultFile);
}

// Writes the hit's record and the counts on the screen.
HitAction WriteRecord(SearchRun& run, const SearchState& s, const HitContext& context) {
  WriteAt(5, 35, RightAligned(run.fileHits, 6));
  WriteAt(5, 50, RightAligned(run.totalHits, 7));
  const SearchOptions& o = run.command.options;
  if (run.edition.directoryHeadings && run.fileHits == 1) {
    // The listing's directory without its final "\", which a drive's root keeps.
    std::string heading = run.headerPath;
    if (heading.size() > 3) heading.pop_back();
    WriteResultLine(run, heading);
    WriteResultLine(run, std::string(heading.size(), '-'));
  }
  WriteResultLine(run, FormatHitRecord(run.fileName, o.engine.countLines, s.lineNo, o.showOffsets,
                                       static_cast<int64_t>(s.bufStart) + s.pos - 1, context));
  return o.firstHitOnly ? HitAction::NextFile : HitAction::Continue;
}

// Shows the hit's context below what is on the screen and waits for a key.
HitAction Prompt(const SearchRun& run, const HitContext& context) {
  plat::WriteTty("\r\n" + context.text.substr(0, 79) + "\r\n\r\n(S)kip " + run.fileName +
                 ";  (Q)uit program;  any other key to continue\r\n");
  plat::SetCursor(PromptRow(), kPlace.parkColumn);
  plat::ShowCursor(false);
  plat::FlushKeys();
  int key = plat::WaitKey();
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  if (key == 'Q' || key == plat::key::kEsc) return HitAction::Abort;
  if (key == 'S') return HitAction::NextFile;
  return HitAction::Continue;
}

}  // namespace

SearchRun StartSearchRun(const SearchEdition& edition, int argc, char** argv) {
  std::string line = plat::StartProgram(argc, argv);
  BuildStartupTables({.wordChars = true});
  SetMessagePlace(kPlace);

  SearchRun run;
  run.edition = edition;
  switch (ParseSearchCommand(line, run.command)) {
    case CommandStatus::Empty: ShowSearchUsage(edition.program);
    case CommandStatus::InvalidParameters: StopWithError(message::kInvalidParameters);
    case CommandStatus::Ok: break;
  }
  // The file specification becomes part of the interpreter's listing command.
  RefuseUnsafeName(run.command.fileSpec);
  const SearchOptions& o = run.command.options;
  if (edition.text1InOthers)
    for (const std::string& text : run.command.texts)
      if (text.find(run.command.texts.front()) == std::string::npos)
        StopWithError("Search string #1 must be a substring of all others");

  run.resultNo = plat::FreeFileNumber();
  if (o.writeResults) {
    Say("Filename:                Hits:         Total:       ");
    OpenResultOrStop(run.resultNo, edition.resultFile);
  } else {
    Say(message::kPleaseStandby);
  }

  int32_t size = 0;
  run.listingSpec = run.command.fileSpec;
  // The interpreter refuses a listing command that is too long, and a listing it cannot
  // create here: either is said as such, not as files that were not found.
  if (ListingCommand(kListing, run.listingSpec).size() > plat::kMaxCommandLine) {
    if (edition.silentEnds) EndSilently();
    StopWithError("Command line too long");
  }
  NextDirEntry(kListing, run.fileName, run.listingLine, run.headerPath, run.listingSpec, run.listingNo, size, false);
  if (run.fileName.empty()) {
    const bool listed = plat::Exists(kListing);
    DeleteWorkFile(run.listingNo, kListing);
    if (edition.silentEnds) EndSilently();
    StopWithError(listed ? "Source file(s) not found" : "File creation error");
  }

  // All free memory but a reserve is shared equally by the buffers and one more share.
  const long buffers = edition.bufferPerText ? static_cast<long>(run.command.texts.size()) : 1;
  const int64_t share = plat::MemoryLeft(0, 4096) / (buffers + 1);
  run.bufLen = static_cast<int32_t>(std::clamp<int64_t>(share, 0, int64_t{1} << 30));
  run.textLen1 = static_cast<int32_t>(run.command.texts.front().size());
  run.searchNo = plat::FreeFileNumber();
  run.contextWidth = ContextWidth(o.engine.countLines, o.showOffsets);
  return run;
}

SearchState FreshSearchState(const SearchRun& run) {
  SearchState s = run.command.options.engine;
  s.fileNum = static_cast<int16_t>(run.searchNo);
  s.fileLen = run.fileLen;
  s.pos = 1;
  s.bufStart = 1;
  s.lineNo = 1;
  s.firstCall = true;
  s.lineCarry = 0;
  s.maxLineLen = 0;
  s.wrapAround = false;
  s.wrapBeep = false;
  s.readsBuffer = false;  // hits are reported from the file itself
  return s;
}

void FitSearchBuffer(const SearchRun& run, std::string& buffer, const std::string& text) {
  // A buffer that holds the whole file searches as one of any greater length would: what
  // lies past the file's end is never part of an occurrence of a text from the command
  // line, which cannot hold NUL.
  const int64_t need = std::max<int64_t>(run.fileLen, static_cast<int64_t>(text.size()));
  try {
    buffer.resize(static_cast<std::size_t>(std::min<int64_t>(run.bufLen, need)), ' ');
  } catch (const std::bad_alloc&) {
    StopWithError(message::kNotEnoughMemory);
  }
}

bool OpenSearchFile(SearchRun& run) {
  run.fileHits = 0;
  if (run.command.options.writeResults) {
    std::string name = run.fileName;
    name.resize(std::max<std::size_t>(name.size(), 12), ' ');
    WriteAt(5, 15, name);
    WriteAt(5, 35, std::string(6, ' '));
    plat::ShowCursor(false);
  }
  // Read-only: a search never changes or creates the files it reads.
  if (!plat::Open(run.searchNo, run.headerPath + run.fileName, plat::OpenMode::BinaryReadOnly)) return false;
  run.fileLen = plat::FileLength(run.searchNo);
  return run.fileLen > 0;
}

bool NextSearchFile(SearchRun& run) {
  plat::Close(run.searchNo);
  int32_t size = 0;
  NextDirEntry(kListing, run.fileName, run.listingLine, run.headerPath, run.listingSpec, run.listingNo, size, false);
  return !run.fileName.empty();
}

bool SearchTextOne(SearchRun& run, std::string& buffer, const std::function<bool(const SearchState&)>& counts) {
  std::string text = run.command.texts.front();  // the engine upper-cases it on its first call
  SearchState s = FreshSearchState(run);
  FitSearchBuffer(run, buffer, text);
  for (;;) {
    if (SearchNext(s, buffer, text) == kSearchEscape) return false;
    if (s.pos == 0) return true;
    if (counts(s)) {
      switch (ReportHit(run, s)) {
        case HitAction::Abort: return false;
        case HitAction::NextFile: return true;
        case HitAction::Continue: break;
      }
    }
    ++s.pos;
  }
}

HitAction ReportHit(SearchRun& run, const SearchState& s) {
  ++run.fileHits;
  ++run.totalHits;
  const SearchOptions& o = run.command.options;
  const HitContext context = ReadHitContext(run.searchNo, run.fileLen, static_cast<int64_t>(s.bufStart) + s.pos - 1,
                                            run.textLen1, o.contextLead, run.contextWidth);
  return o.writeResults ? WriteRecord(run, s, context) : Prompt(run, context);
}

void EndSearchRun(SearchRun& run) {
  const SearchOptions& o = run.command.options;
  if (run.aborted) run.totalHits = 0;
  DeleteWorkFile(run.listingNo, kListing);

  if (run.totalHits > 0) {
    if (o.writeResults) {
      const std::string total = "Total Hits: " + std::to_string(run.totalHits);
      WriteResultLine(run, run.edition.directoryHeadings ? std::string(total.size(), '-') : "");
      WriteResultLine(run, total);
      if (run.edition.directoryHeadings) WriteResultLine(run, "");
      if (!plat::Close(run.resultNo)) StopOnWriteError(run.edition.resultFile);
      if (run.edition.directoryHeadings) {
        plat::SetCursor(6, 1);
        plat::ShowCursor(true);
        plat::EndProgram(0);
      }
      plat::RunCommand("pelk " + run.edition.resultFile);
      EndWithMessage("");
    }
    plat::SetCursor(PromptRow(), kPlace.parkColumn);
    plat::ShowCursor(true);
    plat::WriteTty("\r\n");
    plat::CloseAll();
    plat::EndProgram(0);
  }

  // Only a result file that this run wrote is removed; without /D an older one stays.
  if (o.writeResults) DeleteIfExists(run.resultNo, run.edition.resultFile);
  if (run.aborted) StopAborted();
  if (run.edition.silentEnds) EndSilently();
  StopWithError("No matches found in any file(s)");
}
