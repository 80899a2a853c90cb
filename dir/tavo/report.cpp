// The side-by-side report of the view.
#include "dir/tavo/report.h"

#include "platform/files.h"

namespace {

std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string HeaderText(const std::string& header) {
  const std::size_t from = header.find_first_not_of(' ');
  return from == std::string::npos ? "" : header.substr(from, 62);
}

// yy/mm/dd at `at` (0-based) becomes mm/dd/yy.
void MonthFirst(std::string& line, std::size_t at) {
  const std::string yy = line.substr(at, 2), mm = line.substr(at + 3, 2), dd = line.substr(at + 6, 2);
  line.replace(at, 8, mm + "/" + dd + "/" + yy);
}

}  // namespace

std::string FormatPrintText(const PaneEntry& entry) {
  if (EntryKind(entry) != 1) return Fit(entry.substr(0, 62), 62);
  const std::string date = entry.substr(pane::kDateColumn + 1, 6);
  const std::string time = entry.substr(pane::kTimeColumn - 1, 4);
  return entry.substr(0, 37) + entry.substr(pane::kSizeColumn - 1, 10) + " " + date.substr(0, 2) + "/" +
         date.substr(2, 2) + "/" + date.substr(4, 2) + " " + time.substr(0, 2) + ":" + time.substr(2, 2);
}

std::vector<std::string> ReportLines(const PaneTable& table, const PaneState& state, const ViewList& viewList) {
  std::vector<std::string> lines;
  std::string line(127, ' ');
  line.replace(1, 62, Fit(HeaderText(state.sourceHeader), 62));
  line.replace(65, 62, Fit(HeaderText(state.targetHeader), 62));
  lines.push_back(line);
  line.assign(127, ' ');
  line.replace(1, 62, std::string(62, '-'));
  line.replace(65, 62, std::string(62, '-'));
  lines.push_back(line);
  for (int v = 0; v <= state.lastView; ++v) {
    const int row = viewList[static_cast<std::size_t>(v)];
    const PaneEntry& source = table.At(row, state.sourceColumn);
    const PaneEntry& target = table.At(row, state.targetColumn);
    line.assign(127, ' ');
    line.replace(1, 62, FormatPrintText(source));
    line.replace(65, 62, FormatPrintText(target));
    if (EntryKind(source) != 0 && EntryKind(target) != 0) {
      const int newer = CompareStamps(StampKey(source), StampKey(target), state.hourTolerance, 0);
      if (newer == 1) line[0] = static_cast<char>(254);
      if (newer == -1) line[64] = static_cast<char>(254);
    }
    if (EntryKind(source) == 1) MonthFirst(line, 49);
    if (EntryKind(target) == 1) MonthFirst(line, 113);
    lines.push_back(line);
  }
  return lines;
}

bool WriteReport(const std::vector<std::string>& lines, const std::string& name) {
  const int no = plat::FreeFileNumber();
  if (no == 0 || !plat::Open(no, name, plat::OpenMode::Output)) return false;
  bool written = true;
  for (const std::string& line : lines) written = plat::PrintLine(no, line) && written;
  written = !plat::WriteFailed(no) && written;
  // A report not written whole never takes the name: an older one stays as it was.
  if (!written) {
    plat::Discard(no);
    return false;
  }
  return plat::Close(no);
}
