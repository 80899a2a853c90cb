#pragma once
// The key of a text line for the tools that compare lines by a column.
#include <cstddef>
#include <string>
#include <string_view>

/// Sets key to the key of a line: compareLength characters from the 0-based offset,
/// upper-cased (a to z only); fewer when the line ends first, empty when the line ends
/// before offset + 1.
void KeyOf(std::string_view line, std::size_t offset, std::size_t compareLength, std::string& key);

/// The bytes of a line that KeyOf makes its key from, as they are (not upper-cased): a
/// view of the line.
std::string_view KeyView(std::string_view line, std::size_t offset, std::size_t compareLength);

/// Follows the runs of neighbouring lines whose keys are equal, one line at a time. The
/// first line starts a run of its own key; a line whose key differs from the previous
/// line's starts a new one.
class KeyRuns {
 public:
  /// Where a line stands among the runs.
  enum class Place {
    NewKey,       ///< it starts a run (which may stay a single line)
    SecondInRun,  ///< it repeats the key: the run now holds two lines
    LaterInRun,   ///< it repeats the key of a run that already holds two or more
  };

  /// Takes the next line and its key. A line that starts a run is kept (line and key
  /// are swapped into this object; the caller's strings are left with old contents).
  Place Next(std::string& line, std::string& key);

  /// Takes the next line's key as KeyView shows it, compared without regard to case (a to
  /// z) as KeyOf's keys are; nothing is copied but the key of a line that starts a run.
  /// RunStart is not kept by this form: the caller has the line that starts a run.
  Place Next(std::string_view key);

  /// The first line of the current run, as read.
  const std::string& RunStart() const { return first_; }

 private:
  /// The place of a line that repeats the current key.
  Place Repeat();
  /// The place of a line that starts a run, its key now in key_.
  Place Start();

  std::string first_, key_;
  bool started_ = false, repeated_ = false;
};
