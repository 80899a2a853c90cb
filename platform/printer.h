#pragma once
// Inside the file services: the printer device "lpt1" / "prn".
#include <string>
#include <string_view>

#include "platform/process.h"

namespace plat::detail {

/// Where printed bytes go: DOS_PRINTER names a command (a line with blanks, or a program
/// on PATH or given by its path) that reads them, or else a file they are appended to;
/// unset, `lpr` when it is on PATH, else the file "lpt1.prn" in the current directory. A
/// command's words are split at blanks and started without a shell, as every command is.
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
  /// The descriptor the bytes go through (the command's input or the file), for a
  /// program started to write to the printer itself; -1 when not open.
  int Fd() const { return command_.input >= 0 ? command_.input : fd_; }

 private:
  FedProcess command_;
  int fd_ = -1;
};

}  // namespace plat::detail
