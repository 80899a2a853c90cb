#pragma once
// The blank-line rule of the comment tools: each run of blank lines between two kept lines
// becomes one empty line, or none when blank lines are removed; blank lines before the
// first kept line and after the last one are never written.

/// Where a run of kept and blank lines stands.
class BlankLines {
 public:
  /// `remove`: blank lines are dropped altogether.
  explicit BlankLines(bool remove) : remove_(remove) {}
  /// A line is kept: returns whether one empty line must be written before it.
  bool Keep() {
    const bool gap = state_ == 1;
    state_ = 0;
    return gap;
  }
  /// A blank line was read.
  void Blank() {
    if (state_ == 0 && !remove_) state_ = 1;
  }

 private:
  bool remove_;
  int state_ = -1;  ///< -1 nothing written yet, 0 after a written line, 1 a blank line waits
};
