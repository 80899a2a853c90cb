// Work-file claims through flock(2) on lock files in a folder of the user's own.
//
// A lock file is removed by the run that held it, at its end, while it still holds the
// lock; a run that was waiting on the removed file sees that its name now stands for
// another file (or none) and claims again.
#include "platform/worklock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/alias.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/stop.h"

namespace plat::detail {

namespace {

// A folder that only this user can write: the runtime folder's, else one in /tmp.
std::string LockFolder() {
  std::string base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    base = std::string(runtime) + "/dos-worklocks";
  else
    base = "/tmp/dos-worklocks-" + std::to_string(getuid());
  mkdir(base.c_str(), 0700);
  struct stat st {};
  if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 022) != 0)
    return "";
  return base;
}

// Another descriptor of this process on the same lock file: a claim this run made before,
// or one it inherited from the run that started it. -1 when there is none.
int HeldDescriptor(const struct stat& lockFile, int except) {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return -1;
  int found = -1;
  const int own = dirfd(fds);
  while (dirent* e = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || fd == except || fd == own) continue;
    struct stat st {};
    if (fstat(static_cast<int>(fd), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == lockFile.st_dev &&
        st.st_ino == lockFile.st_ino) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(fds);
  return found;
}

// The lock file of the work file at `hostPath`; "" where no lock can be kept.
std::string LockPathOf(const std::string& hostPath) {
  const std::string folder = LockFolder();
  if (folder.empty()) return "";
  struct stat dir {};
  if (stat(ParentOf(hostPath).c_str(), &dir) != 0) return "";
  std::string name = hostPath.substr(hostPath.find_last_of('/') + 1);
  for (char& c : name) c = LowerAscii(c);
  char key[64];
  std::snprintf(key, sizeof key, "/%llx-%llx-", static_cast<unsigned long long>(dir.st_dev),
                static_cast<unsigned long long>(dir.st_ino));
  return folder + key + name;
}

}  // namespace

void ClaimWorkName(const std::string& hostPath) {
  const std::string lockPath = LockPathOf(hostPath);
  if (lockPath.empty()) return;

  for (int attempt = 0; attempt < 100; ++attempt) {
    // Not closed on exec: the programs this run starts share the claim.
    const int fd = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    struct stat mine {};
    if (fstat(fd, &mine) != 0 || HeldDescriptor(mine, fd) >= 0) {
      close(fd);
      return;
    }
    while (flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd);
        return;
      }
      if (StopPending() != StopRequest::None) EndProgram(1);
    }
    struct stat now {};
    if (stat(lockPath.c_str(), &now) == 0 && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino) {
      HoldLockFile(lockPath);
      return;
    }
    close(fd);  // its holder removed it as it ended: claim the name again
  }
}

void ReleaseWorkName(const std::string& hostPath) {
  const std::string lockPath = LockPathOf(hostPath);
  struct stat lock {};
  if (lockPath.empty() || stat(lockPath.c_str(), &lock) != 0 || !ForgetLockFile(lockPath)) return;
  // Removed while the lock still holds, as at the end: a run waiting on this file finds
  // its name gone when the lock comes to it, and claims again.
  unlink(lockPath.c_str());
  if (const int fd = HeldDescriptor(lock, -1); fd >= 0) close(fd);
}

}  // namespace plat::detail
