#include "platform/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/stop.h"

namespace plat {

Output Output::Console() {
  if (isatty(STDOUT_FILENO)) return Output(Kind::Screen, STDOUT_FILENO, false);
  // Standard output sent to a file gets DOS text, as a redirection does; a pipe gets the
  // lines of a Linux script.
  struct stat st {};
  bool file = fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode);
  return Output(file ? Kind::File : Kind::Stream, STDOUT_FILENO, false);
}

std::optional<Output> Output::Redirect(const std::string& target, bool append) {
  if (target.empty()) return std::nullopt;
  const detail::Resolved r = detail::Resolve(target);
  if (r.device == detail::Device::Printer) {
    // The printer is written straight, through its command or file.
    auto printer = std::make_unique<detail::Printer>();
    if (!printer->Open()) return std::nullopt;
    Output out(Kind::File, printer->Fd(), true);
    out.printer_ = std::move(printer);
    return out;
  }
  const std::string& host = r.host;
  if (host.empty()) return std::nullopt;
  // ">" makes a new file that takes the name when the command is done; ">>" adds to the
  // file in place, and a device (the null device) is written straight. A named pipe or a
  // socket is no file: it would wait for its other end.
  struct stat st {};
  const bool there = lstat(host.c_str(), &st) == 0;
  if (there && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return std::nullopt;
  const bool device = there && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode);
  if (!append && !device) {
    NewFile file;
    if (!file.Create(host)) return std::nullopt;
    Output out(Kind::File, file.Fd(), true);
    out.result_ = std::move(file);
    return out;
  }
  // Opened without waiting, so that a pipe a link leads to is refused at once as well.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
  int fd = open(host.c_str(), flags, 0666);
  if (fd < 0) return std::nullopt;
  if (fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Output(Kind::File, fd, true);
}

Output::Output(Output&& other) noexcept
    : kind_(other.kind_),
      fd_(other.fd_),
      owned_(other.owned_),
      failed_(other.failed_),
      result_(std::move(other.result_)),
      printer_(std::move(other.printer_)) {
  other.owned_ = false;
}

Output::~Output() { Close(); }

bool Output::Close() {
  if (owned_) {
    if (printer_ != nullptr) {
      if (!printer_->Close()) failed_ = true;
      printer_.reset();
    } else if (result_.IsOpen()) {
      // Only a complete output takes the name; a stopped command's is dropped.
      if (failed_ || StopPending() != StopRequest::None || !result_.Publish()) failed_ = true;
      if (!result_.Close()) failed_ = true;
      if (failed_) result_.Discard();
    } else if (close(fd_) != 0) {
      failed_ = true;
    }
    owned_ = false;
    fd_ = -1;
  }
  return !failed_;
}

void Output::Discard() {
  if (owned_ && result_.IsOpen()) {
    result_.Discard();
    owned_ = false;
    fd_ = -1;
  }
  Close();
}

void Output::WriteAll(std::string_view bytes) {
  if (printer_ != nullptr) {
    if (!printer_->Write(bytes)) failed_ = true;
    return;
  }
  while (!bytes.empty() && fd_ >= 0) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Teletype output as the console driver did it: a lone LF also returns the carriage, and
// TAB moves to the next multiple of eight columns. Every byte becomes a screen cell, so no
// byte of a file ever reaches the terminal itself.
void Output::ScreenWrite(std::string_view bytes) {
  std::string chunk;
  char previous = 0;
  for (char c : bytes) {
    if (c == '\n' && previous != '\r') {
      chunk += "\r\n";
    } else if (c == '\t') {
      WriteTty(chunk);
      chunk.clear();
      int column = CursorColumn();
      int next = ((column - 1) / 8 + 1) * 8 + 1;
      chunk.assign(static_cast<std::size_t>(next - column), ' ');
    } else {
      chunk += c;
    }
    previous = c;
  }
  WriteTty(chunk);
}

void Output::Raw(std::string_view bytes) {
  if (kind_ == Kind::Screen)
    ScreenWrite(bytes);
  else
    WriteAll(bytes);
}

void Output::Text(std::string_view text) {
  if (kind_ != Kind::Stream) {
    Raw(text);
    return;
  }
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  WriteAll(lf);
}

void Output::Line(std::string_view text) {
  Text(text);
  Text("\r\n");
}

}  // namespace plat
