// DOS attributes on Linux files.
//
// Read-only is the owner's write permission. Hidden, system and archive live in the user
// extended attribute "user.dos.attrib", whose value is the decimal number of those bits
// (kHidden 2, kSystem 4, kArchive 32, e.g. "34"); the attribute is removed when none is
// set. A name that begins with "." is hidden whatever the attribute says. Directories
// carry kDirectory.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"

namespace plat {

FileError& LastErrorRef();  // files.cpp

namespace {

constexpr unsigned kStoredBits = kHidden | kSystem | kArchive;

unsigned StoredBits(const std::string& hostPath) {
  char value[16] = {};
  ssize_t n = getxattr(hostPath.c_str(), detail::kAttributesXattr, value, sizeof value - 1);
  if (n <= 0) return 0;
  value[n] = '\0';
  return static_cast<unsigned>(std::strtoul(value, nullptr, 10)) & kStoredBits;
}

}  // namespace

namespace detail {

unsigned HostAttributes(const std::string& hostPath, const std::string& name,
                        const struct stat& st) {
  unsigned a = StoredBits(hostPath);
  if ((st.st_mode & S_IWUSR) == 0) a |= kReadOnly;
  if (S_ISDIR(st.st_mode)) a |= kDirectory;
  if (!name.empty() && name.front() == '.') a |= kHidden;
  return a;
}

}  // namespace detail

unsigned GetAttributes(const std::string& dosPath) {
  detail::Resolved r = detail::Resolve(dosPath);
  struct stat st {};
  if (!r.drivePresent || r.device != detail::Device::None || stat(r.host.c_str(), &st) != 0) {
    LastErrorRef() = FileError::NotFound;
    return 0;
  }
  return detail::HostAttributes(r.host, r.hasName ? r.name : std::string(), st);
}

bool SetAttributes(const std::string& dosPath, unsigned attributes) {
  detail::Resolved r = detail::Resolve(dosPath);
  struct stat st {};
  if (!r.drivePresent || r.device != detail::Device::None || stat(r.host.c_str(), &st) != 0) {
    LastErrorRef() = FileError::NotFound;
    return false;
  }
  bool ok = true;
  const mode_t mode = st.st_mode & 07777;
  const mode_t wanted = (attributes & kReadOnly) != 0 ? mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)
                                                      : mode | S_IWUSR;
  // Only a file that can be written takes a change of its extended attribute from its
  // owner: a read-only bit is cleared before the stored bits change and set after them,
  // and a file that stays read-only is made writable for the moment.
  if ((wanted & S_IWUSR) != 0 && wanted != mode && chmod(r.host.c_str(), wanted) != 0) ok = false;
  const unsigned bits = attributes & kStoredBits;
  if (ok && bits != StoredBits(r.host)) {
    const bool lend = (mode & S_IWUSR) == 0 && (wanted & S_IWUSR) == 0;
    if (lend && chmod(r.host.c_str(), mode | S_IWUSR) != 0) ok = false;
    if (ok && bits != 0) {
      const std::string value = std::to_string(bits);
      if (setxattr(r.host.c_str(), detail::kAttributesXattr, value.data(), value.size(), 0) != 0) ok = false;
    } else if (ok && removexattr(r.host.c_str(), detail::kAttributesXattr) != 0 && errno != ENODATA && errno != ENOTSUP) {
      ok = false;
    }
    if (lend && chmod(r.host.c_str(), mode) != 0) ok = false;
  }
  if ((wanted & S_IWUSR) == 0 && wanted != mode && chmod(r.host.c_str(), wanted) != 0) ok = false;
  // A leading "." keeps a name hidden: clearing hidden cannot be done for it.
  if ((attributes & kHidden) == 0 && r.hasName && !r.name.empty() && r.name.front() == '.')
    ok = false;
  if (!ok) LastErrorRef() = FileError::Denied;
  return ok;
}

}  // namespace plat
