// The screen loop's file commands: copy, move, delete, rename, show, compare, the shell
// and the report. Every command goes through the interpreter; afterwards each side of the
// rows concerned follows what is really on disk, so a command that was refused or failed
// never shows as done.
#include <optional>

#include "dir/tavo/report.h"
#include "dir/tavo/screen.h"
#include "dir/tavo/screen_loop.h"
#include "platform/filecopy.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/stop.h"
#include "shared/cmdline.h"
#include "shared/keypoll.h"
#include "shared/scans.h"
#include "shared/listing.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/textcase.h"
#include "text/screen/edit_field.h"
#include "text/screen/keycode.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

namespace {

const std::string kAfterText = "Please wait while files are being processed";
const std::string kYes = "Yy";
// Esc counts as a No key; the callers take key::kEsc from ConfirmBox as the refusal.
const std::string kNo = "Nn\x1b";
// Carry writes the helper's command file under this name and Rename has its listing made under it,
// so neither may expect the contents to outlast its own step.
const std::string kWorkListing = "dsrc.dir";

// The characters a new name may hold (character 127 included).
const std::string kNameCharacters = std::string(" !#$%&'()+-.0123456789@abcdefghijklmnopqrstuvwxyz[]^_`{}~") + '\x7f';

enum class Op { Copy, Move, Delete };

// Any code that is not a copy or move key counts as a deletion, so callers must pass nothing but
// the keys of these three commands.
Op OpOf(int code) {
  if (code == key::kF3 || code == key::kAltF3) return Op::Copy;
  if (code == key::kF5 || code == key::kAltF5) return Op::Move;
  return Op::Delete;
}

bool Several(int code) { return code == key::kAltF3 || code == key::kAltF5 || code == key::kAltF8; }

std::string NameOf(const PaneEntry& entry) {
  std::string name = entry.substr(0, pane::kNameWidth);
  CutTrailingBlanks(name);
  return name;
}

// Pads a short text with blanks and cuts a long one, so the result fits a fixed-width field
// exactly.
std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A path as an outside program gets it: every component its 8.3 alias, an existing
// entry's own alias.
std::string AliasPath(const std::string& directory, const std::string& name, std::string& ext) {
  std::string spec = directory + name, base;
  NormalizeFileSpec(spec, base, ext);
  return spec;
}

bool IsPicture(std::string ext) {
  LowerAscii(ext);
  return ext == "bmp" || ext == "gif" || ext == "jpg";
}

}  // namespace

void ScreenLoop::ReportFailure(const std::string& text) {
  plat::Beep();
  MessageBox(state, text, "");
  FlushAndWaitKey();
}

// Records the file as it is before the command, since Settle later judges the outcome by comparing
// the disk with this size and time. An empty result means that no command may be run for the row;
// callers count it as a failure.
std::optional<PendingCommand> ScreenLoop::Prepare(int code, int row) {
  const Op op = OpOf(code);
  const std::optional<plat::DirEntry> before = plat::FindEntry(sourceDir + NameOf(table.At(row, state.sourceColumn)));
  if (!before) return std::nullopt;
  // The file's own name: the pane shows it recased.
  PendingCommand c{code, row, sourceDir + before->longName, targetDir + before->longName, before->size,
                   before->modified, false};
  // Must be found out before the command runs, because a move or deletion can remove the file that
  // both paths name.
  c.onItself = SameFile(plat::HostPath(c.from), plat::HostPath(c.to));
  // The helper reads its paths from a file, so blanks do not matter to it. A deletion never puts
  // the target path on the command line, so a blank there is no obstacle either.
  if (edition.listing == PaneListing::Dir && edition.quote.empty() &&
      (c.from.find(' ') != std::string::npos || (op != Op::Delete && c.to.find(' ') != std::string::npos)))
    return std::nullopt;  // unquoted, the interpreter would take the path's words apart
  if (!plat::IsCommandSafeName(c.from) || !plat::IsCommandSafeName(c.to))
    return std::nullopt;  // a quote or a redirection in a name would steer the command line
  return c;
}

// Reports no result of its own: whether a command ran, was refused or was never started, the
// caller learns it from Settle for each entry.
void ScreenLoop::Carry(const std::vector<PendingCommand>& commands) {
  const std::string& q = edition.quote;
  if (edition.listing == PaneListing::Dir) {
    for (const PendingCommand& c : commands) {
      switch (OpOf(c.code)) {
        case Op::Copy: plat::RunCommand("copy " + q + c.from + q + "     " + q + c.to + q + " > nul"); break;
        case Op::Move: plat::RunCommand("move " + q + c.from + q + "     " + q + c.to + q + " > nul"); break;
        case Op::Delete: plat::RunCommand("del " + q + c.from + q + " > nul"); break;
      }
    }
    return;
  }
  // The helper's command file: the source ends at the first ",", so a source holding one
  // goes by its 8.3 form.
  plat::RegisterWorkFile(kWorkListing);
  const int no = plat::FreeFileNumber();
  // Without a command file nothing is run, so Settle finds the sources still in place.
  if (no == 0 || !plat::Open(no, kWorkListing, plat::OpenMode::Output)) {
    DeleteWorkFile(0, kWorkListing);
    return;
  }
  bool written = true;
  for (const PendingCommand& c : commands) {
    std::string from = c.from, base, ext;
    if (from.find(',') != std::string::npos) NormalizeFileSpec(from, base, ext);
    switch (OpOf(c.code)) {
      // PrintLine stands before written, so the remaining lines are still attempted after a
      // failure while the failure itself is kept.
      case Op::Copy: written = plat::PrintLine(no, "copy " + from + "," + c.to) && written; break;
      case Op::Move: written = plat::PrintLine(no, "move " + from + "," + c.to) && written; break;
      case Op::Delete: written = plat::PrintLine(no, "delete " + from) && written; break;
    }
  }
  // A command file that could not be written whole is never carried out: a cut line
  // could name another file, or none.
  if (plat::Close(no) && written) plat::RunCommand("tewk " + kWorkListing + " > nul");
  DeleteWorkFile(0, kWorkListing);
}

// Brings both sides of the row into line with the disk and tells whether the command did its work.
// It must run after Carry and while the row numbers taken by Prepare still hold, that is, before
// the table is sorted or aligned again.
bool ScreenLoop::Settle(const PendingCommand& c) {
  const Op op = OpOf(c.code);
  PaneEntry& source = table.At(c.row, state.sourceColumn);
  PaneEntry& target = table.At(c.row, state.targetColumn);
  const std::optional<plat::DirEntry> sourceAfter = plat::FindEntry(c.from);
  const std::optional<plat::DirEntry> targetAfter = plat::FindEntry(c.to);
  // A target counts as arrived when its size and time equal those the source had before. A file
  // copied onto itself would pass that test without any copying, hence the check of onItself.
  const bool arrived = op != Op::Delete && !c.onItself && targetAfter && targetAfter->size == c.size &&
                       targetAfter->modified == c.modified;
  // A copy, not a reference: after a move the next line empties the source side, and the target
  // side still needs the old entry.
  const PaneEntry moving = source;
  if (!sourceAfter) source = pane::kEmpty;
  if (arrived)
    target = moving;
  else if (!targetAfter && EntryKind(target) == 1)
    target = pane::kEmpty;
  // A move needs both halves: if the target arrived but the source is still there, the target side
  // is filled in and the move is nevertheless reported as failed.
  switch (op) {
    case Op::Copy: return arrived;
    case Op::Move: return arrived && !sourceAfter;
    case Op::Delete: return !sourceAfter;
  }
  return false;
}

bool ScreenLoop::RunOnRow(int code, int row) {
  const std::optional<PendingCommand> c = Prepare(code, row);
  if (!c) return false;
  Carry({*c});
  return Settle(*c);
}

void ScreenLoop::CopyMoveDelete(int code) {
  const Op op = OpOf(code);
  const std::string verb = op == Op::Copy ? "Copy " : op == Op::Move ? "Move " : "Delete ";
  const std::string where = op == Op::Delete ? " from source directory ? (y/n)" : " to target directory ? (y/n)";
  const std::string done = op == Op::Copy ? "copied" : op == Op::Move ? "moved" : "deleted";
  const std::string after = op == Op::Delete ? "" : kAfterText;
  if (!Several(code)) {
    const int row = viewList[static_cast<std::size_t>(state.cursor)];
    const PaneEntry& source = table.At(row, state.sourceColumn);
    if (EntryKind(source) != 1) return;
    // Copied before the command, because Settle may empty the entry while the failure message
    // still needs the name.
    const std::string name = NameOf(source);
    if (state.confirmSingle != 0 && ConfirmBox(state, verb + name + where, after, kYes, kNo) == key::kEsc) return;
    const bool took = RunOnRow(code, row);
    // The row may have lost an entry, so the view is rebuilt first and the cursor then pulled back
    // if it stood past the new end.
    BuildViewList(table, state, viewList);
    if (state.cursor > state.lastView) state.cursor = state.lastView;
    if (!took) ReportFailure("File not " + done + ": " + name);
    return;
  }

  if (state.sourceCount == 0) return;
  // Marks take precedence. Without them a deletion takes all files, while a copy or move takes
  // just those newer than the entry on the target side of the same row.
  const std::string subject = state.markedCount != 0
                                  ? std::to_string(state.markedCount) + " marked file(s)"
                                  : op == Op::Delete ? "all files" : "all newer files";
  if (ConfirmBox(state, verb + subject + where, after, kYes, kNo) == key::kEsc) return;
  int failed = 0;
  const bool marked = state.markedCount != 0;
  // The helper carries out all files of one command at once, after the loop.
  const bool together = edition.listing == PaneListing::Helper;
  std::vector<PendingCommand> pending;
  // The view list is not rebuilt until all commands are settled, so entries emptied along the way
  // do not shift the rows still to come.
  for (int v = 0; v <= state.sourceLastView; ++v) {
    const int row = viewList[static_cast<std::size_t>(v)];
    const PaneEntry& source = table.At(row, state.sourceColumn);
    bool process = false;
    if (marked)
      process = markList[static_cast<std::size_t>(row)] != 0;
    else if (op == Op::Delete)
      process = EntryKind(source) == 1;
    else
      process = EntryKind(source) == 1 &&
                CompareStamps(StampKey(source), StampKey(table.At(row, state.targetColumn)), state.hourTolerance, 0) == 1;
    if (process && together) {
      if (std::optional<PendingCommand> c = Prepare(code, row))
        pending.push_back(*c);
      else
        ++failed;
    } else if (process && !RunOnRow(code, row)) {
      ++failed;
    }
    // Esc stops the selection, not what was already chosen: files handled so far stay handled, and
    // with the helper the commands gathered up to here are still carried out below.
    if (PollKeyCode() == key::kEsc) break;
  }
  // Settling waits until the helper has run, since before that the disk would show every file as
  // not done.
  if (together) {
    Carry(pending);
    for (const PendingCommand& c : pending)
      if (!Settle(c)) ++failed;
  }
  BuildViewList(table, state, viewList);
  ClearMarks(state, markList);
  state.cursor = 0;
  if (failed != 0) ReportFailure(std::to_string(failed) + " file(s) not " + done);
}

// Edits the name in a box until it is accepted or given up, renames through the interpreter and
// checks the disk. Only after a confirmed rename is the table changed; a refused name returns to
// the same field, a failed command ends the dialogue with a message.
void ScreenLoop::Rename() {
  const int row = viewList[static_cast<std::size_t>(state.cursor)];
  PaneEntry& source = table.At(row, state.sourceColumn);
  if (EntryKind(source) != 1) return;
  const std::string name = NameOf(source);
  std::string oldLower = name;
  LowerAscii(oldLower);
  MessageBox(state, "Enter new filename:" + std::string(44, ' '), "");
  std::string field = Fit(name, pane::kNameWidth);
  const std::string options{3, 0};
  // Kept outside the loop so that the cursor position and typing mode survive each return from
  // EditField.
  int16_t position = 0, mode = kOverwriteMode;
  for (;;) {
    PrintAt(field, 13, 29, state.colorEdit);
    const int k = EditField(options, field, 13, 29, state.colorEdit, position, mode);
    if (k == key::kEsc) break;
    if (k != key::kEnter) continue;
    // Works on a copy, so a refused name stays in the field as it was typed.
    std::string typed = field;
    LowerAscii(typed);
    typed = TrimBlanks(typed);
    // Compared in lower case, so a change of case alone counts as no change and closes the box.
    if (typed == oldLower) break;
    while (!typed.empty() && typed.back() == '.') typed.pop_back();
    // Trimmed again because removing the closing dots can uncover blanks: "abc ." becomes "abc "
    // and then "abc".
    typed = TrimBlanks(typed);
    const std::size_t dot = typed.rfind('.');
    // Marks the end of the base name at the last dot; in "a.b.txt" it is 3. Without a dot the
    // whole name is the base.
    const std::size_t p = dot == std::string::npos ? typed.size() : dot;
    // Every character is tested, the extension's too: none may reach the command line
    // as anything but part of a name.
    const std::string& q = edition.renameQuote;
    bool allowed = !typed.empty();
    for (std::size_t i = 0; i < typed.size() && allowed; ++i) {
      // The list holds lower-case letters only, so each character is tested before the step below
      // may capitalize it. Blanks are refused when the edition has no quote to hold the name
      // together.
      allowed = kNameCharacters.find(typed[i]) != std::string::npos && (typed[i] != ' ' || !q.empty());
      const char before = i == 0 ? ' ' : typed[i - 1];
      // Capitalizes the words of the base name and leaves the extension alone: "my file-two.txt"
      // becomes "My File-Two.txt".
      if (i < p && (before == ' ' || before == '(' || before == '-') && typed[i] >= 'a' && typed[i] <= 'z')
        typed[i] = static_cast<char>(typed[i] - 'a' + 'A');
    }
    // The character test comes first, so a refused name never reaches the interpreter. The added
    // dot limits the search for a name without extension to just that name, as "dir" would
    // otherwise list it with any extension.
    if (!allowed || ListedByInterpreter(kWorkListing, q + sourceDir + typed + (dot == std::string::npos ? "." : "") + q)) {
      plat::Beep();
      continue;
    }
    UpperFirst(typed);
    std::optional<plat::DirEntry> old = plat::FindEntry(sourceDir + name);
    // Clearing old here and below means that no command is run and the rename is reported as
    // failed.
    if (old && q.empty() && (sourceDir + old->longName).find(' ') != std::string::npos) old.reset();
    if (old && !plat::IsCommandSafeName(sourceDir + old->longName)) old.reset();
    // Compared with itself, the directory's other side shows the same file.
    const bool targetIsSame =
        old && SameFile(plat::HostPath(sourceDir + old->longName), plat::HostPath(targetDir + old->longName));
    if (old) plat::RunCommand("ren " + q + sourceDir + old->longName + q + "    " + q + typed + q + " > nul");
    // Success needs the new name on disk and the old one gone; the new name alone would not prove
    // that this file was renamed.
    const bool took = old && plat::FindEntry(sourceDir + typed) && !plat::FindEntry(sourceDir + old->longName);
    if (!took) {
      ReportFailure("File not renamed: " + name);
      break;
    }
    // Replaces just the name field; the rest of the entry stays, as renaming changes neither size
    // nor time.
    source.replace(0, pane::kNameWidth, Fit(typed, pane::kNameWidth));
    if (targetIsSame) table.At(row, state.targetColumn) = source;
    // Order matters: gaps are closed and the changed columns sorted before the panes are aligned
    // again. The target column needs sorting only if it shows the renamed file too.
    CompactColumn(table, state, state.sourceCount, state.sourceColumn);
    CompactColumn(table, state, state.targetCount, state.targetColumn);
    SortColumn(table, state.sourceColumn, state.sourceCount);
    if (targetIsSame) SortColumn(table, state.targetColumn, state.targetCount);
    if (!AlignPanes(table, state))
      StopWithError("Maximum no. of unique files (" + std::to_string(state.maxRow) + ") exceeded");
    // Rows have moved, and the view list and the marks both go by row number, so both are renewed.
    BuildViewList(table, state, viewList);
    ClearMarks(state, markList);
    state.nameOffset = 0;
    state.cursor = 0;
    // Leaves the first character of the new name to the screen loop as its next key; the cast
    // keeps a character above 127 from turning negative.
    pendingKey = static_cast<unsigned char>(typed[0]);
    break;
  }
  DrawFrame(state);
}

void ScreenLoop::ShowFile(int code) {
  const int row = viewList[static_cast<std::size_t>(state.cursor)];
  const PaneEntry& source = table.At(row, state.sourceColumn);
  if (EntryKind(source) != 1) return;
  // A name the pane holds cut short names no file, and its 8.3 form may name another one.
  if (!plat::FindEntry(sourceDir + NameOf(source))) {
    plat::Beep();
    return;
  }
  std::string ext, targetExt;
  const std::string path = AliasPath(sourceDir, NameOf(source), ext);
  // Built from the source's name, whether or not the target side of the row holds an entry.
  const std::string targetPath = AliasPath(targetDir, NameOf(source), targetExt);
  if (code == key::kF4 && IsPicture(ext)) {
    // In an edition without the viewer, F4 on a picture does nothing but redraw the frame.
    if (edition.pictureViewer) {
      // The platform keeps a text screen in every video mode.
      plat::SetVideoMode(0x12);
      plat::RunCommand("fenwip " + path);
      // Returns to 80-column text with the number of lines the panes were laid out for.
      plat::RunCommand("mode co80," + std::to_string(state.screenLines));
    }
  } else if (code == key::kF4) {
    plat::RunCommand("pelk " + path);
  } else if (code == key::kAltF4) {
    plat::RunCommand("view " + path);
  } else if (code == key::kF10) {
    plat::RunCommand("diff " + path + " " + targetPath);
  } else {
    // This output takes the place of any report that Report() left under the same name.
    plat::RunCommand("zorb " + path + " " + targetPath + " > " + kReportFileName);
    plat::RunCommand("hasklet " + kReportFileName);
  }
  DrawFrame(state);
}

void ScreenLoop::CompareAll() {
  const bool marked = state.markedCount != 0;
  for (int v = 0; v <= state.sourceLastView; ++v) {
    const int row = viewList[static_cast<std::size_t>(v)];
    const PaneEntry& source = table.At(row, state.sourceColumn);
    // With marks set the mark alone decides; without them, every entry of kind 1 is compared.
    if (marked ? markList[static_cast<std::size_t>(row)] == 0 : EntryKind(source) != 1) continue;
    // A name cut short in the pane is passed over without a message, so one such entry does not
    // hold up the rest.
    if (!plat::FindEntry(sourceDir + NameOf(source))) continue;
    std::string ext;
    plat::RunCommand("diff " + AliasPath(sourceDir, NameOf(source), ext) + " " +
                     AliasPath(targetDir, NameOf(source), ext));
  }
  ClearMarks(state, markList);
  DrawFrame(state);
}

void ScreenLoop::Shell() {
  // The shell starts on a cleared screen with a visible cursor at the top left; the frame is drawn
  // again once it returns.
  plat::SetCursor(1, 1);
  plat::ShowCursor(true);
  plat::ClearScreen();
  plat::RunCommand("");
  DrawFrame(state);
}

void ScreenLoop::Report(bool print) {
  MessageBox(state, "Printing...", "");
  // A failed write returns before the print command, so an incomplete report is never sent to the
  // printer.
  if (!WriteReport(ReportLines(table, state, viewList), kReportFileName)) {
    ReportFailure(message::ErrorWriting(kReportFileName));
    return;
  }
  if (print) plat::RunCommand("drimo " + kReportFileName + " > nul");
}
