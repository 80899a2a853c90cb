// mirk - search every file that matches a file specification for up to ten texts at once
// and report each occurrence of any of them, file by file, in file order.
//
// Usage:  MIRK  filespec  text1,  text2, ...  [/C /D /Exx /L /N /O /Pnn /Q /S /W /1]
//
// Without /D each hit is shown with the text around it and a key decides: S skips the
// rest of the file, Q or Esc ends the run, any other key goes on. With /D one record per
// hit goes to "mirk.out", which ends with the total and is shown with "pelk mirk.out".
#include <string>
#include <utility>
#include <vector>

#include "search/mirk/run.h"
#include "shared/search.h"

namespace {

/// One searched text with its own buffer and search state; the three move together.
struct TextSlot {
  std::string text;
  std::string buffer;
  SearchState state;
};

int64_t HitKey(const TextSlot& slot) { return static_cast<int64_t>(slot.state.bufStart) + slot.state.pos; }

// Puts the earliest hit of all texts into the first slot by an exchange pass: a slot
// without a hit gives way to any later slot, and a slot gives way to a later one whose
// hit comes earlier. Equal hits keep their order.
void MergeSlots(std::vector<TextSlot>& slots) {
  for (std::size_t i = 0; i + 1 < slots.size(); ++i)
    for (std::size_t j = i + 1; j < slots.size(); ++j)
      if (slots[i].state.pos == 0 || (slots[j].state.pos > 0 && HitKey(slots[j]) < HitKey(slots[i])))
        std::swap(slots[i], slots[j]);
}

// Reports the hits of every text in one file in file order; false when the run is aborted.
bool SearchFile(SearchRun& run, std::vector<TextSlot>& slots) {
  for (TextSlot& slot : slots) {
    slot.state = FreshSearchState(run);
    FitSearchBuffer(run, slot.buffer, slot.text);
    if (SearchNext(slot.state, slot.buffer, slot.text) == kSearchEscape) return false;
  }
  for (;;) {
    MergeSlots(slots);
    TextSlot& first = slots.front();
    if (first.state.pos == 0) return true;
    switch (ReportHit(run, first.state)) {
      case HitAction::Abort: return false;
      case HitAction::NextFile: return true;
      case HitAction::Continue: break;
    }
    // Overlapping occurrences count: go on from the character after the hit's first one.
    ++first.state.pos;
    if (SearchNext(first.state, first.buffer, first.text) == kSearchEscape) return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  SearchRun run = StartSearchRun({.program = "MIRK", .resultFile = "mirk.out", .bufferPerText = true}, argc, argv);
  std::vector<TextSlot> slots;
  for (const std::string& text : run.command.texts) slots.push_back({text, {}, {}});

  do {
    if (OpenSearchFile(run) && !SearchFile(run, slots)) run.aborted = true;
  } while (!run.aborted && NextSearchFile(run));
  EndSearchRun(run);
}
