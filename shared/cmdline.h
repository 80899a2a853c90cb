#pragma once
// The command-line splitter, the file-name normalisers, numeric words and the output
// naming rule.
#include <cstdint>
#include <string>
#include <vector>

/// Splits a command tail into the normalised file specification, its 8.3 base name and
/// extension, and up to `maxWords` further words (13, or 11 in some tools) from index 0.
/// `words` is grown to at least 13 elements; elements past the last word keep their value.
/// cmd is left cleaned (slashes to blanks, trailing blanks cut, blank runs collapsed).
/// Returns the index of the last word, -1 for none.
int ParseCommandLine(std::string& cmd, std::string& fileSpec, std::string& baseName,
                     std::string& ext, std::vector<std::string>& words, int maxWords = 13);

/// As ParseCommandLine (13 words), normalising the first word with NormalizeFileSpecCaseOnly.
int ParseCommandLineCaseOnly(std::string& cmd, std::string& fileSpec, std::string& baseName, std::string& ext,
                             std::vector<std::string>& words);

/// As ParseCommandLine with 11 words, the first word normalised by
/// NormalizeFileSpecLastAlias.
int ParseCommandLineLastAlias(std::string& cmd, std::string& fileSpec, std::string& baseName,
                              std::string& ext, std::vector<std::string>& words);

/// As ParseCommandLine (11 words), keeping the first word's path as typed and aliasing
/// only its last component; no case is changed.
int ParseCommandLineKeepPath(std::string& cmd, std::string& fileSpec, std::string& baseName,
                             std::string& ext, std::vector<std::string>& words);

/// The splitter in which double quotes mean nothing (11 words); the first word's path is
/// kept as typed and its last component shortened by the dot rule only.
int ParseCommandLineNoQuotes(std::string& cmd, std::string& fileSpec, std::string& baseName,
                             std::string& ext, std::vector<std::string>& words);

/// Lower-cases spec, upper-cases the drive letter and the first letter of each component,
/// and gives each component its 8.3 alias (an existing entry its real alias); baseName and
/// ext come from the last component.
void NormalizeFileSpec(std::string& spec, std::string& baseName, std::string& ext);

/// As NormalizeFileSpec, but the drive is taken apart only when spec holds ":\".
void NormalizeFileSpecLastAlias(std::string& spec, std::string& baseName, std::string& ext);

/// Case only: lower-cased, drive and first letters upper-cased, quotes dropped, no alias.
void NormalizeFileSpecCaseOnly(std::string& spec, std::string& baseName, std::string& ext);

/// The value of a numeric word: blanks skipped, "&H" hexadecimal, optional sign, decimal
/// digits; computed in 32 bits. With plusReadsZero a word that begins with "+" reads 0.
int32_t WordValue(const std::string& word, bool plusReadsZero = false);

/// The output naming rule: baseName + ".tmp" when ext is "out" (in any case), else
/// baseName + ".out".
std::string OutputName(const std::string& baseName, const std::string& ext);

/// Whether a split file name is a valid 8.3 name: a base of 1 to 8 characters and an
/// extension of at most 3 without a dot.
bool IsShortFileName(const std::string& baseName, const std::string& ext);
