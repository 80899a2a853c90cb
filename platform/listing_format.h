#pragma once
// The lines of a directory listing in the three layouts the interpreter writes.
//
// Entry lines (columns 1-based):
//   all layouts   8.3 name in 1-8, blank, extension in 10-12
//   Windows 9x    size right-aligned with thousands separators in 13-26 (or <DIR>), blank,
//                 date mm-dd-yy in 28-35, blank, time hh:mm with a or p in 37-42, blank,
//                 long name from 44
//   DOS 6         as Windows 9x up to the date, two blanks, time in 38-43, no long name
//   DOS 5         size right-aligned without separators in 13-22 (or <DIR>), blank, date in
//                 24-31, two blanks, time in 34-39
// The hour is padded with a blank. Two-digit years are read back as 1980 to 2079, so a
// stamp before 1980 lists as 01-01-80 12:00a and one after 2079 as 12-31-79 11:59p. A
// size that 32 bits cannot hold lists as 4294967295, the largest size a DOS directory
// entry holds, never as its low 32 bits; the summary lines add the true sizes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// The layout chosen by DOS_DIRFORMAT: "win9x" (default), "dos6" or "dos5".
enum class DirFormat { Win9x, Dos6, Dos5 };

/// The layout that DOS_DIRFORMAT selects; an unknown value selects Windows 9x.
DirFormat DirFormatSetting();

/// One entry as it is listed; the names are read while the line is written.
struct ListedEntry {
  std::string_view alias;     ///< 8.3 name, upper case ("." and ".." as they are)
  std::string_view longName;  ///< the long name (Windows 9x only)
  bool directory = false;
  int64_t size = 0;
  int64_t modified = 0;  ///< seconds since the epoch, shown in local time
};

/// Writes the entry lines of one listing. Entries stamped within one minute share their
/// date and time, so each distinct minute is turned into local time once.
class EntryLines {
 public:
  explicit EntryLines(DirFormat format) : format_(format) {}
  /// Appends the entry's listing line, without its line end, to `out`.
  void Append(const ListedEntry& entry, std::string& out);

 private:
  /// The date and time texts of one minute: "mm-dd-yyhh:mma".
  struct Minute {
    int64_t number = 0;  ///< seconds since the epoch divided by 60, rounded down
    bool known = false;
    char text[14] = {};
  };
  /// The date and time texts of a time stamp, valid until the next call.
  const char* StampText(int64_t modified);

  DirFormat format_;
  std::array<Minute, 64> minutes_{};  ///< by the minute's number modulo 64
  char direct_[14] = {};              ///< a stamp whose minute is not one local minute
};

/// Whether a long name can stand in the long-name column: it holds no ":", no control
/// character, no character that no DOS name allows, and no leading or trailing blank.
/// Other names are shown there by their alias.
bool ShowableLongName(std::string_view longName);

/// The summary line of the files: "N file(s)" and their bytes.
std::string FilesLine(DirFormat format, int64_t count, int64_t bytes);

/// The free-space line; Windows 9x writes the number of directories in front of it.
std::string FreeLine(DirFormat format, int64_t dirCount, int64_t freeBytes);

/// A number with thousands separators ("1,234,567").
std::string GroupedNumber(int64_t value);
