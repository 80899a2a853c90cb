#include "platform/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/newfile.h"
#include "platform/stop.h"

namespace {

constexpr std::size_t kChunk = 1 << 16;

// A descriptor closed with the object.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  bool CloseChecked() {
    int f = fd;
    fd = -1;
    return close(f) == 0;
  }
};

ssize_t ReadSome(int fd, char* buf, std::size_t size) {
  ssize_t n;
  do n = read(fd, buf, size);
  while (n < 0 && errno == EINTR);
  return n;
}

// Reads up to `size` bytes, fewer only at the end.
ssize_t ReadFull(int fd, char* buf, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ReadSome(fd, buf + got, size - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool WriteFull(int fd, const char* buf, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, buf, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buf += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Whether the file open on `copy` (read from its start) holds what Linux file `a` holds.
bool SameContents(const std::string& a, int copy) {
  Fd fa(open(a.c_str(), O_RDONLY | O_CLOEXEC));
  if (fa.fd < 0 || lseek(copy, 0, SEEK_SET) != 0) return false;
  std::vector<char> ba(kChunk), bb(kChunk);
  while (true) {
    ssize_t na = ReadFull(fa.fd, ba.data(), kChunk), nb = ReadFull(copy, bb.data(), kChunk);
    if (na < 0 || nb < 0 || na != nb) return false;
    if (na == 0) return true;
    if (!std::equal(ba.begin(), ba.begin() + na, bb.begin())) return false;
  }
}

// Copies onto a device such as the null device: written straight to it, never replaced.
CopyResult CopyToDevice(int in, const std::string& target) {
  Fd out(open(target.c_str(), O_WRONLY | O_CLOEXEC));
  if (out.fd < 0) return CopyResult::TargetUnwritable;
  return CopyBytes(in, [&](std::string_view piece) { return WriteFull(out.fd, piece.data(), piece.size()); });
}

}  // namespace

namespace {

// Whether a status is the null device's, which reads as an empty file.
bool IsNullDevice(const struct stat& st) {
  struct stat null {};
  return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

}  // namespace

CopyResult CopyBytes(int in, const std::function<bool(std::string_view piece)>& put) {
  std::vector<char> buf(kChunk);
  while (true) {
    if (plat::StopPending() != plat::StopRequest::None) return CopyResult::Stopped;
    const ssize_t n = ReadSome(in, buf.data(), buf.size());
    if (n == 0) return CopyResult::Ok;
    if (n < 0) return CopyResult::SourceUnreadable;
    errno = 0;
    if (!put(std::string_view(buf.data(), static_cast<std::size_t>(n))))
      return errno == ENOSPC || errno == EDQUOT ? CopyResult::DiskFull : CopyResult::TargetUnwritable;
  }
}

int OpenRegularFile(const std::string& path, struct stat& st) {
  // Non-blocking, so that opening a named pipe does not wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || IsNullDevice(st))) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, 0);
  return fd;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

const char* CopyErrorText(CopyResult r) {
  switch (r) {
    case CopyResult::Ok: return "";
    case CopyResult::SourceUnreadable: return "Read fault reading source file";
    case CopyResult::TargetUnwritable: return "File creation error";
    case CopyResult::DiskFull: return "Insufficient disk space";
    case CopyResult::VerifyFailed: return "Verify error: the copy differs from its source";
    case CopyResult::Stopped: return "^C";
  }
  return "";
}

CopyResult CopyWholeFile(const std::string& source, const std::string& target, bool keepMode, bool verify) {
  struct stat st {};
  Fd in(OpenRegularFile(source, st));
  if (in.fd < 0) return CopyResult::SourceUnreadable;

  struct stat existing {};
  if (lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
    return S_ISCHR(existing.st_mode) && !verify ? CopyToDevice(in.fd, target) : CopyResult::TargetUnwritable;

  mode_t mode;
  struct stat old {};
  if (keepMode) {
    mode = st.st_mode & 07777;
  } else if (stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  // The copy is a new file that takes the target's name only when it is complete, so a
  // failure, Ctrl-C or a signal leaves the target as it was and nothing behind.
  plat::NewFile out;
  if (!out.Create(target, static_cast<int>(mode))) return CopyResult::TargetUnwritable;

  CopyResult result =
      CopyBytes(in.fd, [&](std::string_view piece) { return WriteFull(out.Fd(), piece.data(), piece.size()); });
  if (result == CopyResult::Ok && S_ISREG(st.st_mode)) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out.Fd(), times);
  }
  if (result == CopyResult::Ok && fsync(out.Fd()) != 0) result = CopyResult::DiskFull;
  if (result == CopyResult::Ok && verify && !SameContents(source, out.Fd())) result = CopyResult::VerifyFailed;
  if (result == CopyResult::Ok && plat::StopPending() != plat::StopRequest::None) result = CopyResult::Stopped;
  if (result == CopyResult::Ok && !out.Publish()) result = CopyResult::TargetUnwritable;
  if (!out.Close() && result == CopyResult::Ok) result = CopyResult::DiskFull;
  if (result != CopyResult::Ok) out.Discard();
  return result;
}
