#pragma once
// What differs between the editions of the directory manager, in one record. Everything
// else (screen, keys, modes, messages, colour file, report, limits) is the same in all.
#include <string>

/// How an edition lists a directory into a pane.
enum class PaneListing {
  Dir,      ///< the interpreter's "dir" into "dsrc.dir"; files copied, moved and deleted by
            ///< the interpreter's commands
  Helper,   ///< the helper "hulm" writes the fixed-column listing; the helper "tewk" carries
            ///< out copies, moves and deletions from a command file
};

/// How an edition splits its command line into the source and the target.
enum class SpecSplit {
  FirstBlank,  ///< source up to the first blank, target after it
  FirstComma,  ///< source up to the first ",", target after it (blanks kept)
};

/// One edition of the directory manager.
struct Edition {
  std::string usageName;      ///< the program's name in its usage lines
  char lineChar;              ///< the horizontal line of the borders
  std::string topJoin;        ///< the two characters between the halves of the top border
  std::string bottomJoin;     ///< the two characters between the halves of the bottom border
  std::string separator;      ///< the character between the panes
  std::string countTail;      ///< written after each file count in the bottom border
  std::string quote;          ///< put around the paths of the file commands
  std::string renameQuote;    ///< put around the names of the rename and its check
  bool pictureViewer;         ///< F4 shows a picture with the outside picture viewer
  SpecSplit split;            ///< how source and target are told apart
  PaneListing listing;        ///< how a pane is listed
};

/// The edition for the DOS box of Windows 9x: line-drawing frame, quoted paths.
inline Edition Tavo9x() {
  const std::string line3(3, static_cast<char>(196));
  return Edition{
      .usageName = "TAVO9X",
      .lineChar = static_cast<char>(196),
      .topJoin = std::string{static_cast<char>(196), static_cast<char>(194)},
      .bottomJoin = std::string{static_cast<char>(196), static_cast<char>(193)},
      .separator = std::string(1, static_cast<char>(179)),
      .countTail = " files " + line3,
      .quote = "\"",
      .renameQuote = "\"",
      .pictureViewer = true,
      .split = SpecSplit::FirstBlank,
      .listing = PaneListing::Dir,
  };
}

/// The edition for plain DOS: a frame of ASCII characters, paths without quotes (so a path
/// with a blank, which the interpreter would split, is given no command), no picture viewer.
inline Edition Tavo5x() {
  return Edition{
      .usageName = "TAVO5X",
      .lineChar = '-',
      .topJoin = "--",
      .bottomJoin = "--",
      .separator = "|",
      .countTail = " files ---",
      .quote = "",
      .renameQuote = "",
      .pictureViewer = false,
      .split = SpecSplit::FirstBlank,
      .listing = PaneListing::Dir,
  };
}

/// The edition for the DOS box of Windows NT: long names listed by "hulm", files copied,
/// moved and deleted by "tewk", source and target split at the first ",", the DOS frame.
inline Edition Grul() {
  Edition e = Tavo5x();
  e.usageName = "GRUL";
  e.renameQuote = "\"";
  e.split = SpecSplit::FirstComma;
  e.listing = PaneListing::Helper;
  return e;
}
