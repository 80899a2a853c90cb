#pragma once
// Where a command writes: the console (the text screen on a terminal, else standard output
// as a stream for scripts) or a file that the line redirected to. Commands write DOS text
// with CR LF line ends; the stream to a script gets LF alone, a file gets CR LF.
#include <optional>
#include <string>
#include <string_view>

#include "platform/comspec/line.h"

/// The standard output of one command.
class Output {
 public:
  /// The console: teletype output on the screen when standard output is a terminal.
  static Output Console();
  /// A file opened for a redirection; nullopt when it cannot be created.
  static std::optional<Output> Redirect(const Redirection& r);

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

  /// Whether this is the terminal's screen.
  bool IsScreen() const { return kind_ == Kind::Screen; }
  /// The file descriptor a started program gets as its standard output (-1: inherit).
  int ChildDescriptor() const { return kind_ == Kind::File ? fd_ : -1; }
  /// Whether a write failed (disk full, no permission).
  bool Failed() const { return failed_; }
  /// Closes a redirection file; false when it could not be written completely.
  bool Close();

 private:
  enum class Kind { Screen, Stream, File };
  Output(Kind kind, int fd) : kind_(kind), fd_(fd) {}
  void WriteAll(std::string_view bytes);
  void ScreenWrite(std::string_view bytes);

  Kind kind_;
  int fd_;
  bool failed_ = false;
};
