/* cutfile: an LD_PRELOAD library for tests that cuts a file short the moment a program
 * maps it for reading, as another program shortening it under the reader would.
 *
 * With CUTFILE_PATH set, the first read-only mapping of a file whose path contains it is
 * made as asked, and then the file is truncated to CUTFILE_SIZE bytes (default 0), so
 * that the pages past that point are gone when the program reads them.
 * Build: cc -shared -fPIC -o libcutfile.so cutfile.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

static int done = 0;

void *mmap(void *addr, size_t length, int prot, int flags, int fd, off_t offset) {
  void *(*real)(void *, size_t, int, int, int, off_t) =
      (void *(*)(void *, size_t, int, int, int, off_t))dlsym(RTLD_NEXT, "mmap");
  void *p = real(addr, length, prot, flags, fd, offset);
  const char *part = getenv("CUTFILE_PATH");
  if (p == MAP_FAILED || done || part == NULL || *part == '\0' || fd < 0 || prot != PROT_READ) return p;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return p;
  path[n] = '\0';
  if (strstr(path, part) == NULL) return p;
  done = 1;
  const char *size = getenv("CUTFILE_SIZE");
  if (truncate(path, size != NULL ? atoll(size) : 0) != 0) perror("cutfile");
  return p;
}
