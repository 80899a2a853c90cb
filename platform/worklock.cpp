// Work-file claims through flock(2) on lock files in a folder of the user's own.
//
// A lock file is removed by the run that held it, at its end, while it still holds the
// lock; a run that was waiting on the removed file sees that its name now stands for
// another file (or none) and claims again.
//
// Each process keeps a table of the claims it holds, its own and those it shares, so that
// a claim of a name it holds returns at once and giving one up closes the descriptor kept.
#include "platform/worklock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/alias.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/stop.h"

namespace plat::detail {

namespace {

// The folder of the lock files: the runtime folder's, else one in /tmp.
std::string LockFolderPath() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    return std::string(runtime) + "/dos-worklocks";
  return "/tmp/dos-worklocks-" + std::to_string(getuid());
}

// The folder of the lock files, made where it is missing; "" unless it is a folder that
// only this user can write.
std::string LockFolder() {
  const std::string base = LockFolderPath();
  mkdir(base.c_str(), 0700);
  struct stat st {};
  if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 022) != 0)
    return "";
  return base;
}

// A claim this process holds: one it made, or one it shares with the run that started it
// (or with the process it was forked from).
struct Claim {
  std::string hostPath;  // the work file, as claimed; "" for one found inherited and not asked for yet
  std::string lockPath;
  dev_t dev = 0;
  ino_t ino = 0;
  int fd = -1;
  pid_t claimant = 0;  // the process that made it; 0 for one inherited across a program start
};

struct ClaimTable {
  std::vector<Claim> claims;
  bool inheritedSought = false;  // whether /proc/self/fd was searched for inherited claims
};

ClaimTable& Claims() {
  static ClaimTable table;
  return table;
}

// The first claim of the table that `match` accepts; nullptr when there is none.
template <class Match>
Claim* FindClaim(ClaimTable& table, Match match) {
  for (Claim& c : table.claims)
    if (match(c)) return &c;
  return nullptr;
}

// The claims this process got from the run that started it: the descriptors of lock files
// that it did not open itself. They are sought once, before this process's first claim of
// a name it does not hold (a run started by a claimant uses the claim it shares at once)
// or before it starts a program that must not get them. From then on they are closed on
// exec as this process's own, and passed on to the suite's programs only.
void FindInheritedClaims(ClaimTable& table, const std::string& folder) {
  if (table.inheritedSought) return;
  table.inheritedSought = true;
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real) == nullptr) return;
  const std::string prefix = std::string(real) + "/";
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return;
  const int own = dirfd(fds);
  while (dirent* e = readdir(fds)) {
    char* end = nullptr;
    const long number = std::strtol(e->d_name, &end, 10);
    const int fd = static_cast<int>(number);
    if (end == e->d_name || *end != '\0' || fd == own ||
        FindClaim(table, [fd](const Claim& c) { return c.fd == fd; }) != nullptr)
      continue;
    char link[PATH_MAX];
    const std::string name = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = readlink(name.c_str(), link, sizeof link - 1);
    if (n <= 0 || std::string_view(link, static_cast<std::size_t>(n)).substr(0, prefix.size()) != prefix) continue;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    table.claims.push_back({"", std::string(link, static_cast<std::size_t>(n)), st.st_dev, st.st_ino, fd, 0});
  }
  closedir(fds);
}

// The lock file in `folder` of the work file at `hostPath`; "" where no lock can be kept.
std::string LockPathOf(const std::string& folder, const std::string& hostPath) {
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
  ClaimTable& table = Claims();
  if (FindClaim(table, [&](const Claim& c) { return c.hostPath == hostPath; }) != nullptr) return;
  const std::string folder = LockFolder();
  const std::string lockPath = LockPathOf(folder, hostPath);
  if (lockPath.empty() || FindClaim(table, [&](const Claim& c) { return c.lockPath == lockPath; }) != nullptr)
    return;
  FindInheritedClaims(table, folder);

  for (int attempt = 0; attempt < 100; ++attempt) {
    // Closed on exec: only the suite's programs that this run starts share the claim
    // (ClaimsToShare).
    const int fd = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat mine {};
    if (fstat(fd, &mine) != 0) {
      close(fd);
      return;
    }
    if (Claim* shared = FindClaim(table, [&](const Claim& c) { return c.dev == mine.st_dev && c.ino == mine.st_ino; })) {
      close(fd);  // a claim inherited from the run that started this one
      shared->hostPath = hostPath;
      shared->lockPath = lockPath;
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
      table.claims.push_back({hostPath, lockPath, mine.st_dev, mine.st_ino, fd, getpid()});
      HoldLockFile(lockPath);
      return;
    }
    close(fd);  // its holder removed it as it ended: claim the name again
  }
}

void ReleaseWorkName(const std::string& hostPath) {
  ClaimTable& table = Claims();
  Claim* claim = FindClaim(table, [&](const Claim& c) { return c.hostPath == hostPath; });
  if (claim == nullptr) {
    const std::string lockPath = LockPathOf(LockFolder(), hostPath);
    if (lockPath.empty()) return;
    claim = FindClaim(table, [&](const Claim& c) { return c.lockPath == lockPath; });
  }
  // Only a claim this process made is given up; one shared with the run that started it
  // (or the process it was forked from) is that run's.
  if (claim == nullptr || claim->claimant != getpid() || !ForgetLockFile(claim->lockPath)) return;
  // Removed while the lock still holds, as at the end: a run waiting on this file finds
  // its name gone when the lock comes to it, and claims again.
  unlink(claim->lockPath.c_str());
  close(claim->fd);
  table.claims.erase(table.claims.begin() + (claim - table.claims.data()));
}

std::vector<int> ClaimsToShare(bool suiteProgram) {
  ClaimTable& table = Claims();
  std::vector<int> fds;
  if (!suiteProgram)
    FindInheritedClaims(table, LockFolderPath());
  else
    for (const Claim& c : table.claims) fds.push_back(c.fd);
  return fds;
}

}  // namespace plat::detail
