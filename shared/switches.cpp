/*
 * Each function matches on an upper-cased copy of the line and then cuts the line itself at the
 * same indexes, which relies on the copy having the same length. FindSwitch does the search for
 * TakeSwitch, TakeSwitchValue and TakeSwitchTail and applies the caller's SwitchRules;
 * TakeTrailingSwitch and TakeMarkedSwitch do their own matching and take no rules. When nothing
 * matches, the line stays as it was, so a caller can try one switch after another on it.
 */
#include "shared/switches.h"

#include "shared/scans.h"
#include "shared/textcase.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// Whether the "/" at `at` begins a switch: with doubleSlashLiteral, the slashes before it
// pair off first, so it is one only after an even number of them.
bool BeginsSwitch(const std::string& line, std::size_t at, SwitchRules rules) {
  if (rules.notAtStart && at == 0) return false;
  if (!rules.doubleSlashLiteral) return true;
  std::size_t slashesBefore = 0;
  while (slashesBefore < at && line[at - 1 - slashesBefore] == '/') ++slashesBefore;
  // For "/N", "a//n" has one slash before index 2 and gives no switch; "a///n" has two before
  // index 3 and gives one.
  return slashesBefore % 2 == 0;
}

// Cuts [from, to) out of the line and the blanks at its end.
void Cut(std::string& line, std::size_t from, std::size_t to) {
  line.erase(from, to - from);
  CutTrailingBlanks(line);
}

}  // namespace

std::size_t FindSwitch(const std::string& line, std::string_view name, SwitchRules rules) {
  const std::string upper = UpperAsciiCopy(line);
  const std::string wanted = UpperAsciiCopy(std::string(name));
  // A rejected hit does not end the search: in "x//n /n" the hit at 2 is refused and the one at 5
  // returned.
  for (std::size_t at = upper.find(wanted); at != npos; at = upper.find(wanted, at + 1))
    if (BeginsSwitch(upper, at, rules)) return at;
  return npos;
}

bool TakeSwitch(std::string& line, std::string_view name, SwitchRules rules) {
  const std::size_t at = FindSwitch(line, name, rules);
  if (at == npos) return false;
  line.erase(at, name.size());
  // Only the ends are trimmed, so "x /N y" keeps both inner blanks.
  line = TrimBlanks(line);
  return true;
}

std::optional<std::string> TakeSwitchValue(std::string& line, std::string_view name, SwitchRules rules) {
  const std::size_t at = FindSwitch(line, name, rules);
  if (at == npos) return std::nullopt;
  std::size_t from = line.find_first_not_of(' ', at + name.size());
  if (from == npos) from = line.size();
  // With "/W", "x /W 40 y" has from 5 and end 7, giving "40"; a "/" right at from gives an empty
  // value, not nullopt.
  std::size_t end = line.find_first_of(" /", from);
  if (end == npos) end = line.size();
  std::string value = line.substr(from, end - from);
  Cut(line, at, end);
  return value;
}

std::optional<std::string> TakeSwitchTail(std::string& line, std::string_view name, std::size_t longest,
                                          SwitchRules rules) {
  const std::size_t at = FindSwitch(line, name, rules);
  // The match lies inside the line, so the subtraction cannot wrap; a tail of exactly `longest`
  // characters is still taken.
  if (at == npos || line.size() - (at + name.size()) > longest) return std::nullopt;
  std::string tail = line.substr(at + name.size());
  Cut(line, at, line.size());
  return tail;
}

std::string_view TakeTrailingSwitch(std::string& line, std::span<const std::string_view> names) {
  const std::string upper = UpperAsciiCopy(line);
  for (std::string_view name : names) {
    // The first fitting name wins, so a name that ends with another one must stand before it in
    // `names`.
    if (!upper.ends_with(UpperAsciiCopy(std::string(name)))) continue;
    Cut(line, line.size() - name.size(), line.size());
    return name;
  }
  return {};
}

MarkedSwitch TakeMarkedSwitch(std::string& line, std::string_view mark, std::string& inside) {
  const std::string upper = UpperAsciiCopy(line);
  const std::string wanted = UpperAsciiCopy(std::string(mark));
  const std::size_t open = upper.find(wanted);
  if (open == npos) return MarkedSwitch::None;
  // Searching after the first mark keeps it from matching itself; `inside` is written only once
  // both marks are found.
  const std::size_t close = upper.find(wanted, open + mark.size());
  if (close == npos) return MarkedSwitch::Unclosed;
  inside = line.substr(open + mark.size(), close - open - mark.size());
  line = line.substr(0, open) + line.substr(close + mark.size());
  CutTrailingBlanks(line);
  return MarkedSwitch::Taken;
}
