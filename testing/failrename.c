/* failrename: an LD_PRELOAD library for tests that makes renames fail, as on a file system
 * that refuses to replace the target.
 *
 * With FAILRENAME set, every rename(), renameat() and renameat2() whose target path
 * contains FAILRENAME_PATH (every one when that is unset or empty) fails with EIO and
 * changes nothing. Build: cc -shared -fPIC -o libfailrename.so failrename.c
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int fails(const char *target) {
  if (getenv("FAILRENAME") == NULL) return 0;
  const char *part = getenv("FAILRENAME_PATH");
  return part == NULL || *part == '\0' || (target != NULL && strstr(target, part) != NULL);
}

int rename(const char *from, const char *to) {
  if (fails(to)) {
    errno = EIO;
    return -1;
  }
  int (*real)(const char *, const char *) = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
  return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to) {
  if (fails(to)) {
    errno = EIO;
    return -1;
  }
  int (*real)(int, const char *, int, const char *) =
      (int (*)(int, const char *, int, const char *))dlsym(RTLD_NEXT, "renameat");
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags) {
  if (fails(to)) {
    errno = EIO;
    return -1;
  }
  int (*real)(int, const char *, int, const char *, unsigned int) =
      (int (*)(int, const char *, int, const char *, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  return real(fromDir, from, toDir, to, flags);
}
