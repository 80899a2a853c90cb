#pragma once
// The command log never holds a cipher key: a line that starts one of the cipher tools is
// written with its keys masked.
#include <string>

/// The line as the command log shows it: for "neph", "yamp", "queb" and "zolv" the command
/// word, the file name and the operation ("/E", "/D") stay, every other word of the tail
/// becomes "*", and the redirection follows; every other line is returned as it is.
std::string LineForLog(const std::string& line);
