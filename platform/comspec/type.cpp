// type name
//
// Writes a file's bytes to standard output, up to its first Ctrl-Z, as they are.
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/comspec/builtins.h"
#include "platform/filecopy.h"
#include "platform/wildcard.h"
#include "platform/files.h"
#include "platform/stop.h"

namespace {

// Types the named files one after another, passing each through in pieces of up to 64 KiB; a file
// that fails gets its own message and makes the exit code 1.
bool TypeOne(const std::string& name, Output& out) {
  if (HasWildcards(name) || !plat::Exists(name) || plat::IsDirectory(name)) {
    out.Line("File not found - " + name);
    return false;
  }
  struct stat st {};
  int fd = OpenRegularFile(plat::HostPath(name), st);
  if (fd < 0) {
    out.Line("Access denied");
    return false;
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  while (plat::StopPending() == plat::StopRequest::None) {  // Ctrl-C ends the command
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    std::string_view chunk(buf.data(), static_cast<std::size_t>(n));
    std::size_t eof = chunk.find('\x1a');
    // With no Ctrl-Z, eof is npos and substr keeps the whole piece; for "ab", Ctrl-Z, "cd" it is
    // 2, so just "ab" goes out.
    out.Raw(chunk.substr(0, eof));
    if (eof != std::string_view::npos) break;
  }
  close(fd);
  if (!ok) out.Line("Read fault reading " + name);
  return ok;
}

}  // namespace

int RunType(const Command& c, Output& out) {
  if (c.words.empty()) {
    out.Line("Required parameter missing");
    return 1;
  }
  bool ok = true;
  // TypeOne stands left of && so that it still runs after an earlier name has failed.
  for (const auto& name : c.words) ok = TypeOne(name, out) && ok;
  return ok ? 0 : 1;
}
