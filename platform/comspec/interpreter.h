#pragma once
// Running one command line: the length check, the command log, the redirection, then a
// built-in command or a program.
#include <string>

#include "platform/comspec/command.h"

/// The longest command line that is run; a longer one is refused whole.
constexpr std::size_t kMaxLineLength = 122;

/// Runs `line` and returns its exit status; messages that belong to no command go to
/// `console`.
int RunLine(const std::string& line, Shell& shell, Output& console);
