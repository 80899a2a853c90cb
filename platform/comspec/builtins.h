#pragma once
// The interpreter's own commands. Each takes the command's words (double quotes removed)
// or its tail as typed, writes to the command's standard output and returns the exit
// status (0, or 1 after an error). A built-in is added with its row in the table that
// Builtins() returns.
#include <span>

#include "platform/comspec/command.h"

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

/// One built-in command: the word that names it and how it runs.
struct Builtin {
  const char* name;
  int (*run)(const Command& c, Output& out, Shell& shell);
};

/// The built-in commands, one row each.
std::span<const Builtin> Builtins();

/// "echo." and its text (the word runs together with its first word).
int RunEchoDotted(const Command& c, Output& out, Shell& shell);
