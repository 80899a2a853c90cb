#pragma once
// Taking a command line apart: the redirection of standard output, the command word, the
// command tail as typed and the words of the tail.
#include <optional>
#include <string>
#include <vector>

/// Where the standard output of a command goes.
struct Redirection {
  std::string target;   ///< DOS path or "nul"
  bool append = false;  ///< ">>" rather than ">"
};

/// One command line taken apart.
struct SplitLine {
  bool valid = true;                  ///< false for a ">" without a target
  std::string name;                   ///< the command word, double quotes removed
  std::string rest;                   ///< the text after the command word, redirection removed
  std::optional<Redirection> output;  ///< the last redirection of the line
};

/// Splits `line`: ">" and ">>" outside double quotes with their target (and the blanks
/// before them) are cut out; the command word ends at a blank or "/" outside quotes.
SplitLine SplitCommandLine(const std::string& line);

/// The words of `text`: blanks separate words, double quotes group a word with its blanks
/// and are removed (an unclosed quote is closed at the end).
std::vector<std::string> SplitWords(const std::string& text);

/// `text` without its leading blanks and tabs.
std::string SkipBlanks(const std::string& text);

/// Whether `c` separates words.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
