// The screen loop: cursor and view keys, marks, modes, the exchange of the panes and
// the colour screen.
#include "dir/tavo/screen_loop.h"

#include "dir/tavo/colors.h"
#include "dir/tavo/screen.h"
#include "text/screen/keycode.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

namespace {

const PaneEntry& SourceAt(const PaneTable& table, const PaneState& state, const ViewList& viewList, int v) {
  return table.At(viewList[static_cast<std::size_t>(v)], state.sourceColumn);
}

int FirstChar(const PaneEntry& entry) { return static_cast<unsigned char>(entry[0]); }

}  // namespace

int16_t LetterJump(const PaneTable& table, const PaneState& state, const ViewList& viewList, int k) {
  if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
  const int last = state.sourceLastView;
  int p = state.cursor;
  // Every pass moves p on by one in a cycle of last + 1 places; two cycles are plenty.
  for (int pass = 0; pass <= 2 * (last + 1) + 1; ++pass) {
    int prev = 0;
    for (int q = std::min(p, last); q >= 0; --q) {
      prev = FirstChar(SourceAt(table, state, viewList, q));
      if (prev >= 33) break;
    }
    p = p + 1 > last ? 0 : p + 1;
    const int c = FirstChar(SourceAt(table, state, viewList, p));
    if (c == k || p == state.cursor) return static_cast<int16_t>(p);
    if (c < k && p >= last) return static_cast<int16_t>(last);
    if (c > k) {
      if (p == 0) return 0;
      if (prev < k) return static_cast<int16_t>(p);
    }
  }
  return state.cursor;
}

void ScreenLoop::Start() {
  state.separator = edition.separator;
  state.cursor = 0;
  lastDiffMode = state.diffMode != 0 ? state.diffMode : 1;
  DrawFrame(state);
}

void ScreenLoop::Draw() { DrawPanes(table, state, viewList, markList, edition); }

bool ScreenLoop::Act(int code) {
  const int rows = state.screenLines - 7;
  const int row = viewList[static_cast<std::size_t>(state.cursor)];
  auto newView = [&] {
    state.hourTolerance = 0;
    BuildViewList(table, state, viewList);
    ClearMarks(state, markList);
    state.nameOffset = 0;
    state.cursor = 0;
  };
  auto stepDown = [&] {
    if (state.cursor < state.sourceLastView) ++state.cursor;
  };
  switch (code) {
    case key::kEsc: return false;
    case key::kDown:
      if (state.cursor < state.lastView) ++state.cursor;
      break;
    case key::kUp:
      if (state.cursor >= 1) --state.cursor;
      break;
    case key::kPgDn:
      state.cursor = state.cursor < state.lastView - rows ? static_cast<int16_t>(state.cursor + rows) : state.lastView;
      break;
    case key::kPgUp:
      state.cursor = state.cursor > rows ? static_cast<int16_t>(state.cursor - rows) : 0;
      break;
    case key::kHome:
      state.cursor = 0;
      state.nameOffset = 0;
      break;
    case key::kEnd:
      state.cursor = state.lastView;
      state.nameOffset = 0;
      break;
    case key::kLeft:
      if (state.nameOffset >= 1) --state.nameOffset;
      break;
    case key::kRight:
      if (state.nameOffset < 28) ++state.nameOffset;
      break;
    case key::kCtrlLeft: state.nameOffset = 0; break;
    case key::kCtrlRight: {
      std::string name = table.At(row, state.sourceColumn).substr(0, pane::kNameWidth);
      name.erase(name.find_last_not_of(' ') + 1);
      state.nameOffset = static_cast<int16_t>(std::max<int>(0, static_cast<int>(name.size()) - 15));
      break;
    }
    case '+': {
      int16_t& mark = markList[static_cast<std::size_t>(row)];
      if (mark == 0 && EntryKind(table.At(row, state.sourceColumn)) == 1) {
        mark = -1;
        ++state.markedCount;
      }
      stepDown();
      break;
    }
    case '-': {
      int16_t& mark = markList[static_cast<std::size_t>(row)];
      if (mark != 0) {
        mark = 0;
        --state.markedCount;
      }
      stepDown();
      break;
    }
    case key::kCtrlMinus: ClearMarks(state, markList); break;
    case key::kF1:
      if (state.diffMode != 0) {
        state.diffMode = 0;
        state.showSame = -1;
      } else if (state.showSame != 0) {
        state.showSame = 0;
      } else {
        state.diffMode = lastDiffMode;
      }
      newView();
      break;
    case key::kAltF1:
      lastDiffMode = static_cast<int16_t>(lastDiffMode % 3 + 1);
      state.diffMode = lastDiffMode;
      state.showSame = 0;
      newView();
      break;
    case key::kCtrlF1: state.hourTolerance = static_cast<int16_t>(~state.hourTolerance); break;
    case key::kF2: {
      std::swap(sourceDir, targetDir);
      std::swap(state.sourceCount, state.targetCount);
      std::swap(state.sourceLastView, state.targetLastView);
      std::swap(state.sourceColumn, state.targetColumn);
      std::swap(state.sourceHeader, state.targetHeader);
      state.sourceHeader.replace(1, 6, "Source");
      state.targetHeader.replace(1, 6, "Target");
      ClearMarks(state, markList);
      const std::string& border = state.bottomBorder;
      state.bottomBorder = border.substr(41, 39) + edition.bottomJoin + border.substr(0, 39);
      PrintAt(state.sourceHeader, 1, 1, state.colorHeader);
      PrintAt(state.targetHeader, 2, 1, state.colorHeader);
      break;
    }
    case key::kCtrlO: {
      ColorSetupRecord colors = ColorRecordFor(state);
      ColorSetup(colors, state);
      state.colorHeader = colors.colorHeader;
      state.colorFooter = colors.colorFooter;
      state.colorBar = colors.colorBar;
      state.colorData = colors.colorData;
      state.colorHighlight = colors.colorHighlight;
      state.colorLine = colors.colorLine;
      DrawFrame(state);
      break;
    }
    case key::kF3: case key::kAltF3: case key::kF5: case key::kAltF5: case key::kF8: case key::kAltF8:
      CopyMoveDelete(code);
      break;
    case key::kF4: case key::kAltF4: case key::kF10: case key::kCtrlT: ShowFile(code); break;
    case key::kAltF10: CompareAll(); break;
    case key::kF6: Shell(); break;
    case key::kF7: Rename(); break;
    case key::kF9: Report(false); break;
    case key::kAltF9: Report(true); break;
    default:
      if (code >= 33 && code <= 127) state.cursor = LetterJump(table, state, viewList, code);
      break;
  }
  return true;
}

void MainScreenLoop(PaneTable& table, PaneState& state, ViewList& viewList, MarkList& markList,
                    const std::string& sourceDir, const std::string& targetDir, const Edition& edition) {
  ScreenLoop loop{table, state, viewList, markList, sourceDir, targetDir, edition};
  loop.Start();
  for (;;) {
    loop.Draw();
    int code = loop.pendingKey;
    loop.pendingKey = 0;
    if (code == 0) code = FlushAndWaitKey();
    // While rows are marked, copy, move and delete work on the marked files.
    if (state.markedCount != 0) {
      if (code == key::kF3) code = key::kAltF3;
      if (code == key::kF5) code = key::kAltF5;
      if (code == key::kF8) code = key::kAltF8;
    }
    if (!loop.Act(code)) return;
  }
}
