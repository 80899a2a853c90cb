#pragma once
// Inside the file services: the printer device "lpt1" / "prn".
#include <cstdio>
#include <string>
#include <string_view>

namespace plat::detail {

/// Where printed bytes go: DOS_PRINTER names a command (a line with blanks, or a program
/// on PATH or given by its path) that reads them, or else a file they are appended to;
/// unset, `lpr` when it is on PATH, else the file "lpt1.prn" in the current directory.
class Printer {
 public:
  Printer() = default;
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  /// Starts the command or opens the file; false when neither can be done.
  bool Open();
  /// Passes bytes on; false when they could not all be passed.
  bool Write(std::string_view bytes);
  /// Ends the output; false when the command failed or the file could not be written.
  bool Close();

 private:
  FILE* pipe_ = nullptr;
  int fd_ = -1;
};

}  // namespace plat::detail
