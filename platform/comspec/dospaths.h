#pragma once
// String and path helpers on DOS names, shared by the interpreter's commands.
#include <string>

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
