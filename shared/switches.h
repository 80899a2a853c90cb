#pragma once
// The command-line kit: the ways the tools cut their switches out of the command tail
// before the rest is split. A switch is "/" and its name ("/N", "/E", "/~T"), found
// without regard to case; cutting it leaves the line without trailing blanks. Found
// anywhere, "//" stands for a literal "/" as the splitters take it, so "sub//n.txt"
// holds no switch "/N".
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Where a tool finds its switches; each tool's own rule is named here, not copied.
struct SwitchRules {
  bool doubleSlashLiteral = true;  ///< "//" stands for a literal "/" and begins no switch
  bool notAtStart = false;         ///< a switch at the line's first character is none
};

/// The 0-based index of the first switch `name` in `line`, or npos.
std::size_t FindSwitch(const std::string& line, std::string_view name, SwitchRules rules = {});

/// A switch anywhere: cuts the first `name` out of the line, the blanks around the rest
/// trimmed, so that a switch in front of the file name leaves no leading blank. False when
/// the line holds none.
bool TakeSwitch(std::string& line, std::string_view name, SwitchRules rules = {});

/// A switch with a value: cuts the first `name` and its value (after blanks, up to the next
/// blank, "/" or the line's end) and returns the value as typed; nullopt when the line
/// holds no such switch.
std::optional<std::string> TakeSwitchValue(std::string& line, std::string_view name, SwitchRules rules = {});

/// A switch whose value runs to the line's end: cuts the first `name` with everything after
/// it and returns that rest, unless it is longer than `longest` (then nothing is cut and
/// nullopt returned, as when the line holds no such switch).
std::optional<std::string> TakeSwitchTail(std::string& line, std::string_view name,
                                          std::size_t longest = std::string::npos, SwitchRules rules = {});

/// One trailing switch: when the line ends with one of `names`, cuts it and returns it
/// (as the name is written in `names`; the line's last characters are read as they
/// stand, a "//" before them too); an empty view when it ends with none. A tool
/// takes its trailing switches by calling this until it returns empty.
std::string_view TakeTrailingSwitch(std::string& line, std::span<const std::string_view> names);

/// What a marked switch found.
enum class MarkedSwitch {
  None,      ///< the line holds no mark
  Taken,     ///< the text between the two marks was cut out
  Unclosed,  ///< the first mark has no second one; nothing was cut
};

/// A marked switch: the text between `mark` and the next `mark` ("/~T...​/~T"), cut out
/// of the line with both marks into `inside`.
MarkedSwitch TakeMarkedSwitch(std::string& line, std::string_view mark, std::string& inside);
