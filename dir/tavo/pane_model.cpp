// The pane model: entries made from listing lines, sorted, paired and filtered.
#include "dir/tavo/pane_model.h"

#include <cstdlib>

#include "shared/numparse.h"

namespace {

std::string Name(const PaneEntry& entry) { return entry.substr(0, pane::kNameWidth); }

// The number in a text of digits and blanks, without wrapping.
int64_t Number(const std::string& text) {
  int64_t value = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

// The signed number of a key's size part; a size is never above 2^31 - 1.
int64_t SizeNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = i < text.size() && text[i] == '-';
  int64_t value = Number(text.substr(i + (negative ? 1 : 0)));
  return negative ? -value : value;
}

int Sign(int64_t d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Stamps within one month: equal when on one day the hours and the minutes differ by at
// most 1, or one hour apart across midnight; otherwise ordered by day, then time.
int CompareWithTolerance(const std::string& date1, const std::string& date2, const std::string& time1,
                         const std::string& time2) {
  auto part = [](const std::string& s, std::size_t from, std::size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
  };
  const std::size_t yearLen1 = date1.size() >= 4 ? date1.size() - 4 : 0;
  const std::size_t yearLen2 = date2.size() >= 4 ? date2.size() - 4 : 0;
  int64_t y1 = Number(date1.substr(0, yearLen1)), y2 = Number(date2.substr(0, yearLen2));
  if (y1 != y2) return y1 < y2 ? -1 : 1;
  int64_t m1 = Number(part(date1, yearLen1, 2)), m2 = Number(part(date2, yearLen2, 2));
  if (m1 != m2) return m1 < m2 ? -1 : 1;
  int64_t d1 = Number(part(date1, yearLen1 + 2, 2)), d2 = Number(part(date2, yearLen2 + 2, 2));
  int64_t h1 = Number(part(time1, 0, 2)), h2 = Number(part(time2, 0, 2));
  int64_t n1 = Number(part(time1, 2, 2)), n2 = Number(part(time2, 2, 2));
  const int64_t dd = d2 - d1, dh = h2 - h1, dn = std::llabs(n2 - n1);
  if (dd == 0 && std::llabs(dh) <= 1 && dn <= 1) return 0;
  if (std::llabs(dd) == 1 && std::llabs(dh) == 23 && dn <= 1 && Sign(dh) == -Sign(dd)) return 0;
  if (d1 != d2) return d1 < d2 ? -1 : 1;
  return time1 < time2 ? -1 : 1;
}

}  // namespace

std::vector<int16_t> RowList() { return std::vector<int16_t>(pane::kMaxRow + 1, 0); }

PaneEntry EntryFromLine(const std::string& line) {
  std::string l = line;
  l.resize(pane::kLineWidth, ' ');
  PaneEntry e = l.substr(0, 43) + l.substr(43, 10) + l.substr(54, 4) + l.substr(59, 2) + l.substr(62, 2) +
                l.substr(65, 2) + l.substr(68, 2);
  return e;
}

PaneEntry DirectoryEntry(const std::string& listingLine) {
  std::string name = listingLine.substr(0, 12);
  name.resize(12, ' ');
  PaneEntry e = name + " <DIR>";
  e.resize(pane::kEntryWidth, ' ');
  return e;
}

int EntryKind(const PaneEntry& entry) {
  if (entry.empty() || entry[0] == ' ') return 0;
  return entry.find('<') != std::string::npos ? 2 : 1;
}

std::string StampKey(const PaneEntry& entry) {
  return entry.substr(pane::kDateColumn - 1, 8) + "|" + entry.substr(pane::kTimeColumn - 1, 4) + "|" +
         entry.substr(pane::kSizeColumn - 1, 10);
}

int CompareStamps(const std::string& key1, const std::string& key2, int16_t hourTolerance,
                  int16_t twoDigitYear) {
  std::string k1 = key1, k2 = key2;
  if (twoDigitYear != 0) {
    k1 = (k1.substr(0, 2) <= "49" ? "20" : "19") + k1;
    k2 = (k2.substr(0, 2) <= "49" ? "20" : "19") + k2;
  }
  // The "|" positions of the first key serve both.
  const std::size_t bar1 = k1.find('|');
  const std::size_t bar2 = bar1 == std::string::npos ? std::string::npos : k1.find('|', bar1 + 1);
  auto field = [](const std::string& k, std::size_t from, std::size_t to) {
    if (from >= k.size()) return std::string();
    return k.substr(from, to == std::string::npos ? std::string::npos : to - from);
  };
  const std::string date1 = field(k1, 0, bar1), date2 = field(k2, 0, bar1);
  const std::size_t timeFrom = bar1 == std::string::npos ? k1.size() : bar1 + 1;
  const std::string time1 = field(k1, timeFrom, bar2), time2 = field(k2, timeFrom, bar2);
  const std::size_t sizeFrom = bar2 == std::string::npos ? k1.size() : bar2 + 1;
  if (hourTolerance == 0) {
    if (date1 != date2) return date1 < date2 ? -1 : 1;
    if (time1 != time2) return time1 < time2 ? -1 : 1;
  } else {
    const int c = CompareWithTolerance(date1, date2, time1, time2);
    if (c != 0) return c;
  }
  const int64_t s1 = SizeNumber(field(k1, sizeFrom, std::string::npos));
  const int64_t s2 = SizeNumber(field(k2, sizeFrom, std::string::npos));
  return s1 < s2 ? -1 : s1 > s2 ? 1 : 0;
}

void CompactColumn(PaneTable& table, const PaneState& state, int16_t& count, int column) {
  count = 0;
  for (int row = state.firstUsedRow; row <= state.maxRow; ++row) {
    if (EntryKind(table.At(row, column)) == 0) continue;
    if (row != count) table.At(count, column) = table.At(row, column);
    ++count;
  }
}

void SortColumn(PaneTable& table, int column, int16_t count) {
  auto& c = table.columns[static_cast<std::size_t>(column)];
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < count; ++i) {
      for (int j = i - gap; j >= 0; j -= gap) {
        auto& a = c[static_cast<std::size_t>(j)];
        auto& b = c[static_cast<std::size_t>(j + gap)];
        if (a <= b) break;
        std::swap(a, b);
      }
    }
  }
}

bool AlignPanes(PaneTable& table, PaneState& state) {
  const int sc = state.sourceColumn, tc = state.targetColumn;
  int s = state.sourceCount - 1, t = state.targetCount - 1;
  int r = state.maxRow;
  for (;;) {
    if (r == s || r == t) return false;
    table.At(r, sc) = pane::kEmpty;
    table.At(r, tc) = pane::kEmpty;
    const PaneEntry source = s >= 0 ? table.At(s, sc) : table.At(r, sc);
    const PaneEntry target = t >= 0 ? table.At(t, tc) : table.At(r, tc);
    const std::string sourceName = Name(source), targetName = Name(target);
    int takenKind = 0;
    bool sourceTaken = false, targetTaken = false;
    if (sourceName >= targetName) {
      table.At(r, sc) = source;
      takenKind = EntryKind(source);
      sourceTaken = takenKind != 0;
    }
    if (targetName >= sourceName && EntryKind(target) + takenKind != 3) {
      table.At(r, tc) = target;
      targetTaken = EntryKind(target) != 0;
    }
    if (sourceTaken) --s;
    if (targetTaken) --t;
    if (r >= 1 && (s >= 0 || t >= 0)) {
      --r;
    } else {
      state.firstUsedRow = static_cast<int16_t>(r);
      return true;
    }
  }
}

void BuildViewList(PaneTable& table, PaneState& state, ViewList& viewList) {
  const int sc = state.sourceColumn, tc = state.targetColumn;
  state.sourceCount = state.targetCount = state.sourceLastView = state.targetLastView = 0;
  state.lastView = -1;
  for (int row = state.firstUsedRow; row <= state.maxRow; ++row) {
    const PaneEntry& source = table.At(row, sc);
    const PaneEntry& target = table.At(row, tc);
    const int ks = EntryKind(source), kt = EntryKind(target);
    if (ks == 0 && kt == 0) continue;
    bool shown = true;
    switch (state.diffMode) {
      case 1: shown = source != target; break;
      case 2: shown = source != target && Name(source) == Name(target); break;
      case 3: shown = ks + kt == 1; break;
      default: shown = state.showSame == 0 || Name(source) == Name(target); break;
    }
    if (!shown) continue;
    ++state.lastView;
    viewList[static_cast<std::size_t>(state.lastView)] = static_cast<int16_t>(row);
    if (ks != 0) {
      state.sourceLastView = state.lastView;
      ++state.sourceCount;
    }
    if (kt != 0) {
      state.targetLastView = state.lastView;
      ++state.targetCount;
    }
  }
  if (state.lastView < 0) {
    state.lastView = 0;
    viewList[0] = 0;
    table.At(0, sc) = pane::kEmpty;
    table.At(0, tc) = pane::kEmpty;
  }
}
