#pragma once
// Running one command line: the length check, the command log, the redirection, then a
// built-in command or a program.
#include <string>

#include "platform/comspec/command.h"

/// Runs `line` and returns its exit status; messages that belong to no command go to
/// `console`.
int RunLine(const std::string& line, Shell& shell, Output& console);
