// New files that take their name when complete.
//
// Where the file system allows it the file is made without a name (O_TMPFILE), so that
// nothing is left behind however the program ends, even killed outright; Publish links it
// under the target's name, straight when that is free, else under a hidden name beside it
// that is then renamed over the target. Elsewhere a hidden temporary beside the target
// ("." + name + "." + a number) takes the bytes and is renamed over the target. A hidden
// name is on the list of temporaries that a signal removes.
#include "platform/newfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/paths.h"
#include "platform/stop.h"

namespace plat {

FileError& LastErrorRef();  // files.cpp

namespace detail {
bool OpenOnANumber(dev_t dev, ino_t ino);  // files.cpp
}

namespace {

bool Fail(FileError e) {
  LastErrorRef() = e;
  return false;
}

FileError ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::Denied;
    case ENOSPC:
    case EDQUOT: return FileError::DiskFull;
    case EISDIR: return FileError::IsDirectory;
    default: return FileError::Failed;
  }
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside `target` that nothing holds yet is made by the caller's exclusive
// create or link; this gives the candidates.
std::string HiddenName(const std::string& target, unsigned attempt) {
  static unsigned counter = 0;
  ++counter;
  std::string dir = detail::ParentOf(target);
  return dir + "/." + BaseName(target) + "." + std::to_string(getpid()) + "-" +
         std::to_string(counter) + "-" + std::to_string(attempt);
}

bool CanLinkByDescriptor() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

}  // namespace

FileError CheckReplaceable(const std::string& hostPath) {
  struct stat st {};
  if (lstat(hostPath.c_str(), &st) != 0) return FileError::None;
  if (S_ISDIR(st.st_mode)) return FileError::IsDirectory;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return FileError::Denied;  // a device
  // A link is replaced itself, but what it names counts: a read-only file, or the input.
  struct stat target {};
  if (stat(hostPath.c_str(), &target) != 0) return FileError::None;  // a dangling link
  if (S_ISDIR(target.st_mode) && !S_ISLNK(st.st_mode)) return FileError::IsDirectory;
  if (S_ISREG(target.st_mode)) {
    if ((target.st_mode & S_IWUSR) == 0) return FileError::Denied;
    if (detail::OpenOnANumber(target.st_dev, target.st_ino)) return FileError::Denied;
  }
  return FileError::None;
}

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      slot_(std::exchange(other.slot_, -1)),
      published_(other.published_) {
  other.temp_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    other.temp_.clear();
    slot_ = std::exchange(other.slot_, -1);
    published_ = other.published_;
  }
  return *this;
}

NewFile::~NewFile() { Discard(); }

bool NewFile::Create(const std::string& hostPath, int mode) {
  Discard();
  published_ = false;
  if (FileError e = CheckReplaceable(hostPath); e != FileError::None) return Fail(e);
  target_ = hostPath;
  const std::string dir = detail::ParentOf(hostPath);
  int fd = -1;
  if (CanLinkByDescriptor()) fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
      std::string name = HiddenName(hostPath, attempt);
      fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        temp_ = name;
        slot_ = detail::HoldTemporary(temp_);
      } else if (errno != EEXIST) {
        return Fail(ErrorFromErrno(errno));
      }
    }
    if (fd < 0) return Fail(FileError::Failed);
  }
  fd_ = fd;
  // The replaced file's permissions carry over; a new file has the usual ones.
  struct stat old {};
  mode_t wanted = 0;
  bool set = false;
  if (mode >= 0) {
    wanted = static_cast<mode_t>(mode);
    set = true;
  } else if (stat(hostPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    wanted = old.st_mode & 07777;
    set = true;
  }
  if (set && fchmod(fd_, wanted) != 0) {
    const int err = errno;
    Discard();
    return Fail(ErrorFromErrno(err));
  }
  // So does its place among the names that share its alias's stem.
  detail::CarryMadeStamp(hostPath, fd_);
  return true;
}

bool NewFile::Publish() {
  if (published_) return true;
  if (fd_ < 0) return Fail(FileError::BadNumber);
  if (temp_.empty()) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      published_ = true;
      detail::ForgetDirectory(detail::ParentOf(target_));
      return true;
    }
    if (errno != EEXIST) return Fail(ErrorFromErrno(errno));
    // Something stands under the name: link under a hidden one, then rename over it.
    for (unsigned attempt = 0; temp_.empty() && attempt < 100; ++attempt) {
      std::string name = HiddenName(target_, attempt);
      if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_ = name;
        slot_ = detail::HoldTemporary(temp_);
      } else if (errno != EEXIST) {
        return Fail(ErrorFromErrno(errno));
      }
    }
    if (temp_.empty()) return Fail(FileError::Failed);
  }
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    // The hidden name stays until Discard removes it.
    return Fail(ErrorFromErrno(errno));
  }
  temp_.clear();
  detail::ReleaseTemporary(slot_);
  slot_ = -1;
  published_ = true;
  detail::ForgetDirectory(detail::ParentOf(target_));
  return true;
}

bool NewFile::Close() {
  if (fd_ < 0) return true;
  const bool ok = close(fd_) == 0;
  fd_ = -1;
  return ok;
}

void NewFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  detail::ReleaseTemporary(slot_);
  slot_ = -1;
}

bool ReplaceFile(const std::string& replacement, const std::string& target) {
  const detail::Resolved from = detail::Resolve(replacement);
  const detail::Resolved to = detail::Resolve(target);
  if (!from.drivePresent || !from.exists || !from.hasName || from.device != detail::Device::None ||
      !to.drivePresent || !to.exists || !to.hasName || to.device != detail::Device::None)
    return Fail(FileError::NotFound);
  struct stat source {}, old {};
  if (lstat(from.host.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) return Fail(FileError::NotFound);
  // The file a link names is replaced, the link kept.
  char* real = realpath(to.host.c_str(), nullptr);
  if (real == nullptr) return Fail(FileError::NotFound);
  const std::string finalPath = real;
  std::free(real);
  if (stat(finalPath.c_str(), &old) != 0) return Fail(FileError::NotFound);
  if (S_ISDIR(old.st_mode)) return Fail(FileError::IsDirectory);
  if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return Fail(FileError::Denied);
  if (source.st_dev != old.st_dev) return Fail(FileError::Failed);
  if (source.st_ino == old.st_ino) return Fail(FileError::Denied);  // the same file twice
  // The old file's permissions and stored attributes go over to the new one first.
  if (chmod(from.host.c_str(), old.st_mode & 07777) != 0) return Fail(ErrorFromErrno(errno));
  char value[16];
  const ssize_t n = getxattr(finalPath.c_str(), detail::kAttributesXattr, value, sizeof value);
  if (n > 0) setxattr(from.host.c_str(), detail::kAttributesXattr, value, static_cast<std::size_t>(n), 0);
  else removexattr(from.host.c_str(), detail::kAttributesXattr);
  detail::CarryMadeStamp(finalPath, from.host);
  const bool ok = rename(from.host.c_str(), finalPath.c_str()) == 0;
  const int err = errno;
  if (ok) detail::ForgetWorkFileAt(detail::AbsoluteHostPath(from.host));  // it is the target now
  detail::ForgetDirectory(from.dir);
  detail::ForgetDirectory(to.dir);
  detail::ForgetDirectory(detail::ParentOf(finalPath));
  return ok || Fail(err == EXDEV ? FileError::Failed : ErrorFromErrno(err));
}

}  // namespace plat
