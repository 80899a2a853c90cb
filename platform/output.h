#pragma once
// Where a program's standard output goes: the console (the text screen on a terminal, else
// standard output) or a file that a command line redirected to. Programs write DOS text
// with CR LF line ends; a file keeps them, a pipe to a Linux script gets LF alone.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/newfile.h"
#include "platform/printer.h"

namespace plat {

/// The standard output of one program or command.
class Output {
 public:
  /// The console: teletype output on the screen when standard output is a terminal, else
  /// standard output itself.
  static Output Console();
  /// A file opened for a redirection to the DOS path `target` ("nul" the null device,
  /// "lpt1" and "prn" the printer), added to with `append` (">>"), else new (">");
  /// nullopt when it cannot be created or the printer cannot be started.
  static std::optional<Output> Redirect(const std::string& target, bool append);

  Output(Output&& other) noexcept;
  Output& operator=(Output&&) = delete;
  Output(const Output&) = delete;
  ~Output();

  /// Writes DOS text (lines end with CR LF).
  void Text(std::string_view text);
  /// Writes one line and its end.
  void Line(std::string_view text);
  /// Writes bytes as they are (a file's contents).
  void Raw(std::string_view bytes);

  /// The file descriptor a started program gets as its standard output (-1: inherit).
  int ChildDescriptor() const { return owned_ ? fd_ : -1; }
  /// Closes a redirection file; false when any write failed (disk full, no permission) or
  /// the file could not be written completely, or the printer command failed. A ">" file takes its name here, only when
  /// complete and no stop is pending; until then the file under the name is untouched.
  bool Close();
  /// Closes a redirection file that a stopped command wrote: a ">" file is dropped.
  void Discard();

 private:
  enum class Kind { Screen, Stream, File };
  Output(Kind kind, int fd, bool owned) : kind_(kind), fd_(fd), owned_(owned) {}
  void WriteAll(std::string_view bytes);
  void ScreenWrite(std::string_view bytes);

  Kind kind_;
  int fd_;
  bool owned_;  ///< a redirection file, closed with the object
  bool failed_ = false;
  NewFile result_;  ///< the new file of a ">" redirection
  std::unique_ptr<detail::Printer> printer_;  ///< the printer a redirection writes to
};

}  // namespace plat
