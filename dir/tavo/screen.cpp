// Drawing the directory manager's screen by direct video writes.
#include "dir/tavo/screen.h"

#include "platform/screen.h"
#include "text/screen/cursor.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

namespace {

std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The inverted colour of a colour: background and foreground exchanged.
ColorAttribute Inverted(ColorAttribute color) {
  return static_cast<ColorAttribute>((color % 8) * 16 + color / 16);
}

}  // namespace

void BuildFrameTexts(PaneState& state, const Edition& edition, const std::string& sourcePath,
                     const std::string& targetPath) {
  const std::string line(static_cast<std::size_t>(state.paneWidth), edition.lineChar);
  state.topBorder = line + edition.topJoin + line;
  state.bottomBorder = line + edition.bottomJoin + line;
  state.sourceHeader = Fit(" Source: " + sourcePath, 80);
  state.targetHeader = Fit(" Target: " + targetPath, 80);
  state.footerLine1 = Fit(" F1=All/Diff./Same;   F2=Swap;        F3=Copy;      F4=Browse;   F5=Move        ", 80);
  state.footerLine2 = Fit(" F6=DOS Shell;        F7=Rename;      F8=Delete;    F9=Print;    F10=Comp(Diff) ", 80);
  state.footerLine3 = Fit(" Enter=ChgDir;       ^Enter=PrvDir;  ^D=ChgDrive;  ^O=Colors;   ^T=Compare Text ", 80);
}

void DrawFrame(const PaneState& state) {
  PrintAt(state.sourceHeader, 1, 1, state.colorHeader);
  PrintAt(state.targetHeader, 2, 1, state.colorHeader);
  PrintAt(state.topBorder, 3, 1, state.colorLine);
  PrintAt(state.footerLine1, state.screenLines - 2, 1, state.colorFooter);
  PrintAt(state.footerLine2, state.screenLines - 1, 1, state.colorFooter);
  PrintAt(state.footerLine3, state.screenLines, 1, state.colorFooter);
  LocateCursor(state.screenLines - 1, 79, 0);
}

std::string FormatPaneText(const PaneEntry& entry, int offset) {
  if (EntryKind(entry) != 1) return Fit(entry.substr(0, 39), 39);
  std::string name = entry.substr(0, pane::kNameWidth);
  name = offset < static_cast<int>(name.size()) ? name.substr(static_cast<std::size_t>(offset), 17) : "";
  // The size takes all ten columns: a ten-digit size uses the blank before it.
  return Fit(name, 17) + entry.substr(pane::kSizeColumn - 1, 10) + " " + entry.substr(pane::kDateColumn + 1, 6) +
         " " + entry.substr(pane::kTimeColumn - 1, 4);
}

void DrawPanes(const PaneTable& table, PaneState& state, const ViewList& viewList, const MarkList& markList,
               const Edition& edition) {
  const int rows = state.screenLines - 7;
  for (int i = 0; i < rows; ++i) {
    const int v = state.cursor + i;
    const int screenRow = state.firstScreenRow + i;
    std::string rowText(80, ' ');
    int compared = 0;
    if (v <= state.lastView) {
      const int row = viewList[static_cast<std::size_t>(v)];
      const PaneEntry& source = table.At(row, state.sourceColumn);
      const PaneEntry& target = table.At(row, state.targetColumn);
      if (markList[static_cast<std::size_t>(row)] != 0) rowText[0] = kMarkCharacter;
      rowText.replace(1, 39, FormatPaneText(source, state.nameOffset));
      rowText.replace(41, 39, FormatPaneText(target, state.nameOffset));
      // Both sides present: the newer one is highlighted, the stamps compared with
      // four-digit years.
      if (EntryKind(source) != 0 && EntryKind(target) != 0)
        compared = CompareStamps(StampKey(source), StampKey(target), state.hourTolerance, 0);
    }
    PrintAt(rowText.substr(0, 40), screenRow, 1, compared == 1 ? state.colorHighlight : state.colorData);
    PrintAt(rowText.substr(41), screenRow, 42, compared == -1 ? state.colorHighlight : state.colorData);
    PrintAt(edition.separator, screenRow, 41, state.colorLine);
    if (i == 0) PrintAt(rowText.substr(0, 13), screenRow, 1, state.colorBar);
  }
  const std::string sourceCount = " " + std::to_string(state.sourceCount) + edition.countTail;
  const std::string targetCount = " " + std::to_string(state.targetCount) + edition.countTail;
  state.bottomBorder.replace(15, sourceCount.size(), sourceCount);
  state.bottomBorder.replace(56, targetCount.size(), targetCount);
  state.bottomBorder.resize(80, edition.lineChar);
  PrintAt(state.bottomBorder, state.screenLines - 3, 1, state.colorLine);
  PrintAt("All/Diff./Same", state.screenLines - 2, 5, state.colorFooter);
  const ColorAttribute inverted = Inverted(state.colorFooter);
  if (state.diffMode != 0)
    PrintAt("Diff.", state.screenLines - 2, 9, inverted);
  else if (state.showSame != 0)
    PrintAt("Same", state.screenLines - 2, 15, inverted);
  else
    PrintAt("All", state.screenLines - 2, 5, inverted);
}

void MessageBox(const PaneState& state, const std::string& line1, const std::string& line2) {
  const int longest = static_cast<int>(std::max(line1.size(), line2.size()));
  const int column = (82 - longest) / 2 - 1;
  const std::string blank(static_cast<std::size_t>(longest + 2), ' ');
  for (int row = 11; row <= 15; ++row) PrintAt(blank, row, column, state.colorBar);
  PrintAt(line1, 13, (82 - static_cast<int>(line1.size())) / 2, state.colorHighlight);
}

int ConfirmBox(const PaneState& state, const std::string& prompt, const std::string& after,
               const std::string& yesKeys, const std::string& noKeys) {
  MessageBox(state, prompt, after);
  for (;;) {
    const int code = FlushAndWaitKey();
    if (code >= 1 && code <= 255) {
      const char c = static_cast<char>(code);
      if (yesKeys.find(c) != std::string::npos) {
        MessageBox(state, after, prompt);
        return code;
      }
      if (noKeys.find(c) != std::string::npos) return 27;
    }
    plat::Beep();
  }
}

void ClearMarks(PaneState& state, MarkList& markList) {
  for (int row = 0; row <= state.maxRow && row < static_cast<int>(markList.size()); ++row)
    markList[static_cast<std::size_t>(row)] = 0;
  state.markedCount = 0;
}
