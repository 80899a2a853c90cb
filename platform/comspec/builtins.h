#pragma once
// The interpreter's own commands. Each takes the command's words (double quotes removed)
// or its tail as typed, writes to the command's standard output and returns the exit
// status (0, or 1 after an error).
#include <optional>
#include <string>
#include <vector>

#include "platform/comspec/output.h"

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

/// copy source [target]: one file, onto a file or into a directory.
int RunCopy(const Command& c, Output& out);
/// move source target: renames, or copies completely and then deletes the source.
int RunMove(const Command& c, Output& out);
/// del name: one file or the files a wildcard matches; read-only files stay.
int RunDel(const Command& c, Output& out);
/// ren name newname: renames within the name's directory, never onto an existing name.
int RunRen(const Command& c, Output& out);
/// mode [con | co80[,lines]]: the console's status report, or the colour text mode.
int RunMode(const Command& c, Output& out);
/// type name: the file's bytes up to a Ctrl-Z.
int RunType(const Command& c, Output& out);
/// set [name=[value]]: lists the environment or changes it for later commands.
int RunSet(const Command& c, Output& out);
/// cd [directory]: shows or changes the current directory.
int RunCd(const Command& c, Output& out);
/// echo [on | off | text]; `dotted` for "echo." and its text.
int RunEcho(const Command& c, Output& out, Shell& shell, bool dotted);
/// cls: clears the screen.
int RunCls(const Command& c, Output& out);

/// `s` in lower case (ASCII letters).
std::string LowerCase(std::string s);
/// `s` in upper case (ASCII letters).
std::string UpperCase(std::string s);
/// Joins a DOS directory and a name with one "\".
std::string JoinDos(const std::string& dir, const std::string& name);
/// The directory part of a DOS path up to its last "\", "/" or ":" ("" when none).
std::string DosDirectoryPart(const std::string& path);
/// The last component of a DOS path.
std::string DosNamePart(const std::string& path);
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
