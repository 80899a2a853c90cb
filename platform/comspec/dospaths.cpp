/*
 * Splits, joins and re-cases DOS paths as plain text, without looking at the disk.
 */
#include "platform/comspec/dospaths.h"

#include "platform/alias.h"

std::string LowerCase(std::string s) {
  for (char& ch : s) ch = plat::LowerAscii(ch);
  return s;
}

std::string UpperCase(std::string s) {
  for (char& ch : s) ch = plat::UpperAscii(ch);
  return s;
}

std::string JoinDos(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  char last = dir.back();
  // A bare drive gets no separator: C: and a.txt give C:a.txt, still relative to that drive's
  // current directory.
  if (last == '\\' || last == '/' || last == ':') return dir + name;
  return dir + "\\" + name;
}

std::string DosDirectoryPart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  // Keeps the separator, so this part followed by DosNamePart gives the path back.
  return cut == std::string::npos ? "" : path.substr(0, cut + 1);
}

std::string DosNamePart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}
