#pragma once
// What the interpreter's own commands share: the session state, one command as typed, and
// the helpers that take a command's words apart and ask the user.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/comspec/line.h"
#include "platform/output.h"

/// Every command writes to its standard output through the platform's output.
using plat::Output;

/// What the interpreter keeps between the commands of an interactive session.
struct Shell {
  bool echoOn = true;        ///< "echo off" hides the prompt
  bool exitAsked = false;    ///< "exit" was run
  bool interactive = false;  ///< lines are typed at the prompt
};

/// One built-in command as typed.
struct Command {
  std::string tail;                ///< after the command word, leading blanks skipped
  std::vector<std::string> words;  ///< the tail's words
};

/// Whether `word` is one of `switches` (without regard to case).
bool IsSwitch(const std::string& word, std::initializer_list<const char*> switches);
/// The command's words without `switches`, when from `least` to `most` remain; otherwise
/// nullopt after "Required parameter missing" or "Too many parameters - " and the first
/// word too many.
std::optional<std::vector<std::string>> NamesOf(const Command& c, std::initializer_list<const char*> switches,
                                                std::size_t least, std::size_t most, Output& out);
/// A file's place as a DOS path and as the Linux path it resolves to.
struct Place {
  std::string dos;
  std::string host;
};
/// Where copy and move put the file at Linux path `sourceHost`: `target`, or in the
/// directory `target` names the entry of the source's name (a directory moved onto itself
/// stays `target`). Nullopt after "Invalid drive specification" or "File cannot be copied
/// onto itself".
std::optional<Place> TargetPlace(const std::string& sourceHost, const std::string& target, Output& out);
/// Reads Y or N for a question already shown (Esc and the end of a key script say no).
bool AskYesNo(Output& out);
