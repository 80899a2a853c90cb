// Files by number: sequential lines and blocks at 32-bit positions, buffered.
//
// Each open number keeps one window of the file in memory: the bytes from `winStart`,
// `winLen` long, which are the file's true contents there (written bytes not yet passed to
// the system are marked dirty). Reads and line input are served from the window and refill
// it with one large read; writes collect in it and go out in one write when the window must
// move, on close or on FlushAll. Windows grow while access runs forward; after a jump only
// the page that the read needs is loaded, so random block access costs one small read. A
// transfer as large as the window bypasses it.
//
// A plain file opened read-only (for input or read-only blocks) is mapped into memory
// whole instead: the mapping is a window over the entire file, so any read costs no system
// call. Its length is the one it had when it was opened, as for the other numbers. Where
// the file might change or be cut under it (the same file opened on another number, or
// another program, which may run once FlushAll has been called) the number drops the
// mapping and goes on reading through the window buffer. Empty files, pipes, devices and
// anything the system will not map use the window buffer from the start.
//
// A result (Output, BinaryNew) is written to a NewFile, which takes the result's name only
// when the number is closed with everything written, or at a Commit.
//
// A file open on two numbers at once is shared: its writes go to the system at once and
// its windows are read again after any such write, so each number sees what the other
// wrote, as on the original system, whose buffers all numbers shared.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <span>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/mapping.h"
#include "platform/newfile.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/programs.h"
#include "platform/stop.h"

namespace plat {

FileError& LastErrorRef() {
  static FileError error = FileError::None;
  return error;
}

namespace {

constexpr std::size_t kCapacity = 256 * 1024;  // the largest window
constexpr std::size_t kPage = 4096;            // a read after a jump ends on such a boundary
constexpr int64_t kLimit = int64_t(1) << 31;    // 2 GiB: beyond 32-bit positions
constexpr char kCtrlZ = 0x1a;

struct OpenFile {
  int fd = -1;
  OpenMode mode = OpenMode::Input;
  std::unique_ptr<detail::Printer> printer;
  std::unique_ptr<NewFile> result;  // a result under construction; it owns `fd`
  int64_t committed = -1;           // the length at the last Commit
  std::string name;         // the DOS path it was opened by
  std::vector<char> buf;
  detail::ReadOnlyMapping map;  // the whole file, for a larger read-only plain file; then the window
  bool held = false;        // the whole file is in the window: mapped, or read into the buffer
  bool valid = false;       // whether the window holds anything
  int64_t winStart = 0;     // 0-based file position of the window's first byte
  std::size_t winLen = 0;   // bytes of the window that hold file contents
  bool winEof = false;      // the file ends where the window ends
  bool dirty = false;
  std::size_t dirtyLo = 0, dirtyHi = 0;
  std::size_t loadSize = kPage;
  int64_t diskSize = 0;     // what the system holds (at least)
  bool regular = true;      // a plain file, whose size is known
  dev_t dev = 0;
  ino_t ino = 0;
  bool shared = false;      // open on another number as well
  uint64_t seenWrites = 0;  // SharedWrites() when the window was read
  int64_t seqPos = 0;       // 0-based position of sequential input and output
  bool stopped = false;     // line input met a Ctrl-Z
  bool lastBlockRead = false;
  bool blockShort = false;  // the last block read ran past the end
  bool writeFailed = false;
  std::string lineBuf;      // a line read across the window's end, put together

  bool Readable() const {
    return printer == nullptr && mode != OpenMode::Output && mode != OpenMode::Append;
  }
  bool Writable() const { return mode != OpenMode::Input && mode != OpenMode::BinaryReadOnly; }
  void CloseDescriptor() {
    if (result != nullptr) result->Discard();
    else if (fd >= 0) close(fd);
    fd = -1;
  }
  // The window's bytes: the mapping where there is one, else the buffer.
  const char* Data() const { return map ? map.Data() : buf.data(); }
  int64_t Size() const {
    int64_t disk = diskSize;
    struct stat st {};
    if (shared && fstat(fd, &st) == 0) disk = st.st_size;  // another number may have cut it
    return std::max(disk, valid && winLen > 0 ? winStart + int64_t(winLen) : 0);
  }
};

struct FileTable {
  std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> files;
  /// The window buffer of the last file closed, kept for the next one: a run that reads
  /// many files one after another allocates and clears a buffer once.
  std::vector<char> spare;
  /// One past the highest number in use: the looks for another open copy of a file stop
  /// there instead of walking every number (whose slots lie cold after a file is read).
  std::size_t top = 0;
  ~FileTable() { CloseAll(); }  // output left open at exit still reaches the disk

  /// The slots up to the highest number in use.
  std::span<std::unique_ptr<OpenFile>> InUse() { return {files.data(), top}; }
  /// Puts an opened file on number `no`.
  void Put(int no, std::unique_ptr<OpenFile> f) {
    files[static_cast<std::size_t>(no)] = std::move(f);
    top = std::max(top, static_cast<std::size_t>(no) + 1);
  }
};

FileTable& Table() {
  static FileTable table;
  return table;
}

// How many writes went to shared files so far.
uint64_t& SharedWrites() {
  static uint64_t count = 0;
  return count;
}

OpenFile* Get(int no) {
  if (no < 1 || no > kMaxFileNumber) return nullptr;
  return Table().files[static_cast<std::size_t>(no)].get();
}

// A named pipe or a socket: no file to read or write, and one that could wait forever.
bool IsPipeOrSocket(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

FileError ErrorOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return FileError::Denied;
    case EISDIR:
      return FileError::IsDirectory;
    case EFBIG:
    case EOVERFLOW:
      return FileError::TooLarge;
    case ENOSPC:
    case EDQUOT:
      return FileError::DiskFull;
    default:
      return FileError::Failed;
  }
}

bool Fail(FileError e) {
  LastErrorRef() = e;
  return false;
}

ReadFaultHandler readFaultHandler = nullptr;

// A file cut by another program under the mapping this program reads it through: the
// work stops with a read error before anything more is read or written, so nothing read
// from the lost pages (zeros) goes into a result, and no result takes its name.
void CheckCut() {
  if (!detail::AnyViewCut()) return;
  detail::ClearCutViews();
  std::string name;
  for (const auto& f : Table().InUse())
    if (f != nullptr && f->map.WasCut()) name = f->name;
  DiscardAll();
  if (readFaultHandler != nullptr) readFaultHandler(name);
  EndProgram(1);
}

void WriteError(OpenFile& f, FileError e) {
  f.writeFailed = true;
  LastErrorRef() = e;
}

// Writes all bytes at `pos`, or passes them to the printer.
bool WriteOut(OpenFile& f, int64_t pos, const char* data, std::size_t n) {
  if (f.printer != nullptr) {
    if (f.printer->Write(std::string_view(data, n))) return true;
    WriteError(f, FileError::Failed);
    return false;
  }
  while (n > 0) {
    ssize_t w = pwrite(f.fd, data, n, pos);
    if (w < 0 && errno == ESPIPE) w = write(f.fd, data, n);  // a pipe or terminal
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      WriteError(f, w == 0 ? FileError::DiskFull : ErrorOf(errno));
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
    pos += w;
    f.diskSize = std::max(f.diskSize, pos);
    if (f.shared) ++SharedWrites();
  }
  return true;
}

// Reads up to `n` bytes at `pos`; fewer only at the end of the file (or on an error).
std::size_t ReadIn(OpenFile& f, int64_t pos, char* data, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = pread(f.fd, data + got, n - got, pos + int64_t(got));
    if (r < 0 && errno == ESPIPE) r = read(f.fd, data + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) LastErrorRef() = ErrorOf(errno);
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

bool Flush(OpenFile& f) {
  if (!f.dirty) return true;
  f.dirty = false;
  return WriteOut(f, f.winStart + int64_t(f.dirtyLo), f.buf.data() + f.dirtyLo,
                  f.dirtyHi - f.dirtyLo);
}

void MarkDirty(OpenFile& f, std::size_t lo, std::size_t hi) {
  if (!f.dirty) {
    f.dirty = true;
    f.dirtyLo = lo;
    f.dirtyHi = hi;
  } else {
    f.dirtyLo = std::min(f.dirtyLo, lo);
    f.dirtyHi = std::max(f.dirtyHi, hi);
  }
}

// Gives the window buffer `size` bytes, taking the spare one for a file that has none yet.
void SizeBuffer(OpenFile& f, std::size_t size) {
  if (f.buf.capacity() == 0) {
    f.buf = std::move(Table().spare);
    Table().spare = {};
  }
  f.buf.resize(size);
}

void EnsureBuffer(OpenFile& f) {
  if (f.buf.size() < kCapacity) SizeBuffer(f, kCapacity);
}

// Drops the file on `no`, keeping its window buffer as the spare when it is the larger.
void Drop(int no) {
  std::unique_ptr<OpenFile>& f = Table().files[static_cast<std::size_t>(no)];
  if (f != nullptr && f->buf.capacity() > Table().spare.capacity()) Table().spare = std::move(f->buf);
  f.reset();
  FileTable& t = Table();
  while (t.top > 0 && t.files[t.top - 1] == nullptr) --t.top;
}

// Serves a read-only plain file from memory: the window then holds all of it, so every
// read is answered without loading. A file that fits the window buffer is read into it
// whole, in one read, which costs less than setting a mapping up and tearing it down; a
// larger one is mapped.
void HoldWhole(OpenFile& f) {
  if (f.Writable() || !f.regular || f.shared || f.diskSize <= 0) return;
  const auto size = static_cast<std::size_t>(f.diskSize);
  std::size_t got = size;
  if (size <= kCapacity) {
    SizeBuffer(f, size);
    got = ReadIn(f, 0, f.buf.data(), size);  // fewer where the file was cut meanwhile
  } else if (!f.map.Map(f.fd, size)) {
    return;
  }
  f.held = true;
  f.valid = true;
  f.winStart = 0;
  f.winLen = got;
  f.winEof = true;
}

// Goes back to reading through the window buffer, for a file that may change from now on.
void Unmap(OpenFile& f) {
  if (!f.held) return;
  f.held = false;
  f.map.Reset();
  f.valid = false;
  f.winStart = 0;
  f.winLen = 0;
  f.winEof = false;
}

// Moves the window to `pos` and fills it with at least `want` bytes where the file has
// them. A read that goes on forward (from inside the window or a little past it) doubles
// the load; a jump reads only up to the next page boundary after the bytes wanted.
void Load(OpenFile& f, int64_t pos, std::size_t want) {
  Flush(f);
  EnsureBuffer(f);
  int64_t winEnd = f.winStart + int64_t(f.winLen);
  std::size_t n;
  if (f.valid && pos >= f.winStart && pos <= winEnd + int64_t(f.loadSize)) {
    f.loadSize = std::min(f.loadSize * 2, kCapacity);
    n = std::max(want, f.loadSize);
  } else {
    f.loadSize = kPage;
    int64_t end = (pos + int64_t(want) + int64_t(kPage) - 1) / int64_t(kPage) * int64_t(kPage);
    n = static_cast<std::size_t>(end - pos);
  }
  n = std::min(n, kCapacity);
  std::size_t got = ReadIn(f, pos, f.buf.data(), n);
  f.valid = true;
  f.winStart = pos;
  f.winLen = got;
  f.winEof = got < n;
  f.seenWrites = SharedWrites();
}

// Before a read: a shared file drops a window that another number may have overwritten.
void Revalidate(OpenFile& f) {
  if (f.shared && f.valid && f.seenWrites != SharedWrites()) {
    Flush(f);
    f.valid = false;
    f.winLen = 0;
  }
}

// Whether the window answers a read of `count` bytes at `pos` (bytes past the end of the
// file count as answered).
bool Covers(const OpenFile& f, int64_t pos, std::size_t count) {
  return f.valid && pos >= f.winStart &&
         (pos + int64_t(count) <= f.winStart + int64_t(f.winLen) || f.winEof);
}

// The window's bytes from `pos` to its end, after moving it there unless it already answers
// a read of `want` bytes; empty at the end of the file.
std::string_view WindowFrom(OpenFile& f, int64_t pos, std::size_t want) {
  if (!Covers(f, pos, want)) Load(f, pos, want);
  const int64_t avail = f.winStart + int64_t(f.winLen) - pos;
  if (avail <= 0) return {};
  return {f.Data() + (pos - f.winStart), static_cast<std::size_t>(avail)};
}

// Copies n bytes. When the destination lies just after the source within a 4 KiB page (a
// large heap block starts 16 bytes into a page, as a mapping starts on one) the processor
// takes each load of a forward copy for one that waits on the store just before it, which
// makes a copy many times slower; such a copy goes backward, in pieces that are loaded whole
// before they are stored.
void CopyBytes(char* dest, const char* src, std::size_t n) {
  const auto gap = (reinterpret_cast<uintptr_t>(dest) - reinterpret_cast<uintptr_t>(src)) % kPage;
  if (n < kPage || gap == 0 || gap >= 64) {
    std::memcpy(dest, src, n);
    return;
  }
  constexpr std::size_t kPiece = 256;
  std::size_t i = n;
  for (; i >= kPiece; i -= kPiece) std::memcpy(dest + i - kPiece, src + i - kPiece, kPiece);
  std::memcpy(dest, src, i);
}

// Fills out[0, count) from `pos`: the file's bytes, then NUL past its end. Returns how
// many came from the file.
std::size_t ReadAt(OpenFile& f, int64_t pos, std::size_t count, char* out) {
  Revalidate(f);
  std::size_t got = 0;
  if (!Covers(f, pos, count) && count >= kCapacity) {
    Flush(f);
    got = ReadIn(f, pos, out, count);
  } else {
    const std::string_view window = WindowFrom(f, pos, count);
    got = std::min(count, window.size());
    if (got > 0) CopyBytes(out, window.data(), got);
  }
  std::memset(out + got, 0, count - got);
  return got;
}

bool BufferedWrite(OpenFile& f, int64_t pos, std::string_view data) {
  if (data.empty()) return !f.writeFailed;
  std::size_t n = data.size();
  if (pos + int64_t(n) > kLimit - 1) {
    WriteError(f, FileError::TooLarge);
    return false;
  }
  if (f.valid && pos >= f.winStart && pos - f.winStart + int64_t(n) <= int64_t(kCapacity)) {
    std::size_t off = static_cast<std::size_t>(pos - f.winStart);
    if (off <= f.winLen || f.winEof) {
      std::size_t lo = off;
      if (off > f.winLen) {  // past the end of the file: the gap reads as NUL bytes
        std::memset(f.buf.data() + f.winLen, 0, off - f.winLen);
        lo = f.winLen;
      }
      std::memcpy(f.buf.data() + off, data.data(), n);
      f.winLen = std::max(f.winLen, off + n);
      MarkDirty(f, lo, off + n);
      return !f.writeFailed;
    }
  }
  Flush(f);
  if (n >= kCapacity) {
    WriteOut(f, pos, data.data(), n);
    f.valid = false;
    f.winLen = 0;
    return !f.writeFailed;
  }
  EnsureBuffer(f);
  f.valid = true;
  f.winStart = pos;
  f.winEof = pos >= f.diskSize;
  std::memcpy(f.buf.data(), data.data(), n);
  f.winLen = n;
  MarkDirty(f, 0, n);
  return !f.writeFailed;
}

// Writes text and CR LF at the sequential position where both go into the window as it
// stands, next to what it holds (the usual case of a result written line by line); false,
// with nothing done, where they do not.
bool AppendLineToWindow(OpenFile& f, std::string_view text) {
  const std::size_t n = text.size() + 2;
  const int64_t pos = f.seqPos;
  if (f.shared || !f.valid || f.writeFailed || f.buf.size() < kCapacity || pos < f.winStart ||
      pos + int64_t(n) > kLimit - 1)
    return false;
  const auto off = static_cast<std::size_t>(pos - f.winStart);
  if (off > f.winLen || off + n > kCapacity) return false;
  char* at = f.buf.data() + off;
  if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty view may hold no pointer
  at[text.size()] = '\r';
  at[text.size() + 1] = '\n';
  f.winLen = std::max(f.winLen, off + n);
  MarkDirty(f, off, off + n);
  f.seqPos = pos + int64_t(n);
  return true;
}

bool WriteAt(OpenFile& f, int64_t pos, std::string_view data) {
  Revalidate(f);
  bool ok = BufferedWrite(f, pos, data);
  if (f.shared) {
    Flush(f);
    f.seenWrites = SharedWrites();  // its own write leaves its window true
  }
  return ok && !f.writeFailed;
}

// The byte at `pos`, or -1 at the end of the file.
int PeekAt(OpenFile& f, int64_t pos) {
  const std::string_view window = WindowFrom(f, pos, 1);
  return window.empty() ? -1 : static_cast<unsigned char>(window.front());
}

// The first CR, LF or Ctrl-Z in [p, end), or end. Sixteen bytes are tested at a time, and
// the first hit among them is found from the mask of hits.
const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), eof = _mm_set1_epi8(kCtrlZ);
  while (end - p >= 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)), _mm_cmpeq_epi8(b, eof));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    char c = *p;
    if (c == '\n' || c == '\r' || c == kCtrlZ) return p;
  }
  return end;
}

// A result that cannot be completed: one that took its name at a Commit goes back to what
// that Commit held; one that has no name yet is dropped with its descriptor.
void CutBack(OpenFile& f) {
  f.dirty = false;
  if (f.result == nullptr) return;
  if (f.result->Published() && f.committed >= 0) {
    if (ftruncate(f.fd, f.committed) != 0) {
      // Nothing better is left: the error is reported by the caller all the same.
    }
    f.diskSize = f.committed;
    f.valid = false;
    f.winLen = 0;
    f.seqPos = f.committed;
    return;
  }
  f.result->Discard();
  f.fd = -1;
}

}  // namespace

namespace detail {

bool OpenOnANumber(dev_t dev, ino_t ino) {
  for (const auto& f : Table().InUse())
    if (f != nullptr && f->fd >= 0 && f->regular && f->dev == dev && f->ino == ino) return true;
  return false;
}

}  // namespace detail

std::string FileErrorText(FileError error) {
  switch (error) {
    case FileError::None: return "No error";
    case FileError::NotFound: return "File not found";
    case FileError::Denied: return "Access denied";
    case FileError::TooLarge: return "File too large (2 GB or more)";
    case FileError::IsDirectory: return "Is a directory";
    case FileError::BadNumber: return "Bad file number";
    case FileError::DiskFull: return "Disk full";
    case FileError::NotAFile: return "Not a file";
    case FileError::Failed: break;
  }
  return "File error";
}

FileError LastFileError() { return LastErrorRef(); }

void SetReadFaultHandler(ReadFaultHandler handler) { readFaultHandler = handler; }

bool Open(int no, const std::string& dosPath, OpenMode mode) {
  CheckCut();
  detail::StopPoint();
  if (no < 1 || no > kMaxFileNumber) return Fail(FileError::BadNumber);
  Close(no);
  detail::Resolved r = detail::Resolve(dosPath);
  if (!r.drivePresent) return Fail(FileError::NotFound);
  auto f = std::make_unique<OpenFile>();
  f->mode = mode;
  f->name = dosPath;

  if (r.device == detail::Device::Printer) {
    if (!f->Writable()) return Fail(FileError::Denied);
    f->printer = std::make_unique<detail::Printer>();
    if (!f->printer->Open()) return Fail(FileError::Failed);
    Table().Put(no, std::move(f));
    return true;
  }
  if (!r.hasName && r.exists) return Fail(FileError::IsDirectory);

  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Input:
    case OpenMode::BinaryReadOnly: flags |= O_RDONLY; break;
    case OpenMode::Output: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::Append: flags |= O_WRONLY | O_CREAT; break;
    case OpenMode::Binary: flags |= O_RDWR | O_CREAT; break;
    case OpenMode::BinaryExisting: flags |= O_RDWR; break;
    case OpenMode::BinaryNew: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  // Refuse a file of 2 GiB or more before it is opened for writing in place. A read-only
  // open changes nothing, so the status after opening is enough for it, as for a name
  // that resolving found missing; a result replaces the file whole.
  struct stat st {};
  const bool readOnly = mode == OpenMode::Input || mode == OpenMode::BinaryReadOnly;
  const bool isResult = mode == OpenMode::Output || mode == OpenMode::BinaryNew;
  if (!readOnly && r.exists && stat(r.host.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(FileError::IsDirectory);
    if (S_ISREG(st.st_mode) && st.st_size >= kLimit && !isResult) return Fail(FileError::TooLarge);
  }
  // A result is a new file; only a device under its name (the null device) is written
  // straight. A named pipe would wait for a reader: it is no file to write.
  // An entry to be read that the folder's table shows as a file, a link or a folder is no
  // pipe or socket: it needs no look of its own. In a folder this run keeps open, the entry
  // is looked at relative to it: the path was just found to name that folder, so the
  // answer is the same without a walk from the root.
  const bool noPipe = readOnly && (r.entryType == DT_REG || r.entryType == DT_LNK || r.entryType == DT_DIR);
  struct stat entry {};
  const bool entryThere = !noPipe && (r.dirFd >= 0
                                          ? fstatat(r.dirFd, r.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0
                                          : lstat(r.host.c_str(), &entry) == 0);
  if (entryThere && IsPipeOrSocket(entry.st_mode)) return Fail(FileError::NotAFile);
  if (isResult && !(entryThere && !S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode) && !S_ISDIR(entry.st_mode))) {
    f->result = std::make_unique<NewFile>();
    if (!f->result->Create(r.host)) return false;
  }
  // Opened without waiting, so that a pipe a link leads to is refused at once as well. An
  // existing file read in a folder this run keeps open is opened relative to it.
  int fd = f->result != nullptr                 ? f->result->Fd()
           : readOnly && r.exists && r.dirFd >= 0 ? openat(r.dirFd, r.name.c_str(), flags | O_NONBLOCK)
                                                  : open(r.host.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return Fail(errno == ENXIO ? FileError::NotAFile : ErrorOf(errno));
  f->fd = fd;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || IsPipeOrSocket(st.st_mode)) {
    f->CloseDescriptor();
    return Fail(S_ISDIR(st.st_mode) ? FileError::IsDirectory
                : IsPipeOrSocket(st.st_mode) ? FileError::NotAFile : FileError::Failed);
  }
  // Reading and writing wait as usual from now on. The flag does nothing on a plain file.
  if (f->result == nullptr && !S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(st.st_mode) && st.st_size >= kLimit) {
    f->CloseDescriptor();
    return Fail(FileError::TooLarge);
  }
  if (!r.exists && (flags & O_CREAT) != 0 && f->result == nullptr) detail::ForgetDirectory(r.dir);
  f->regular = S_ISREG(st.st_mode);
  f->dev = st.st_dev;
  f->ino = st.st_ino;
  if (f->regular) {
    for (auto& other : Table().InUse()) {
      if (other == nullptr || other->fd < 0 || other->dev != f->dev || other->ino != f->ino) continue;
      Flush(*other);
      Unmap(*other);
      other->shared = true;
      f->shared = true;
      ++SharedWrites();  // opening for output may have emptied it
    }
  }
  f->diskSize = f->regular ? st.st_size : 0;
  if (mode == OpenMode::Append) f->seqPos = f->diskSize;
  HoldWhole(*f);
  Table().Put(no, std::move(f));
  return true;
}

FileError CheckResultName(const std::string& dosPath) {
  const detail::Resolved r = detail::Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None) return FileError::None;
  if (!r.hasName) return r.exists ? FileError::IsDirectory : FileError::None;
  struct stat entry {};
  if (lstat(r.host.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode) &&
      !S_ISDIR(entry.st_mode))
    return IsPipeOrSocket(entry.st_mode) ? FileError::NotAFile : FileError::None;  // a device is written straight
  return CheckReplaceable(r.host);
}

int FreeFileNumber() {
  for (int no = 1; no <= kMaxFileNumber; ++no)
    if (Get(no) == nullptr) return no;
  LastErrorRef() = FileError::BadNumber;
  return 0;
}

bool IsOpen(int no) { return Get(no) != nullptr; }

bool Close(int no) {
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr) return true;
  bool ok = Flush(*f) && !f->writeFailed;
  if (f->printer != nullptr && !f->printer->Close()) ok = Fail(FileError::Failed);
  if (f->result != nullptr) {
    // A stop asked for ends the work unfinished: its result does not take the name.
    if (StopPending() != StopRequest::None) ok = Fail(FileError::Failed);
    if (ok && !f->result->Publish()) ok = false;
    if (!ok) CutBack(*f);
    if (!f->result->Close() && ok) ok = Fail(FileError::Failed);
    f->result.reset();
    f->fd = -1;
  }
  if (f->fd >= 0 && close(f->fd) != 0 && f->Writable()) ok = Fail(ErrorOf(errno));
  Drop(no);
  return ok;
}

void Discard(int no) {
  OpenFile* f = Get(no);
  if (f == nullptr) return;
  f->dirty = false;
  if (f->result != nullptr) CutBack(*f);
  if (f->printer != nullptr) f->printer->Close();
  f->CloseDescriptor();
  Drop(no);
}

void DiscardAll() {
  for (int no = 1; no <= kMaxFileNumber; ++no) Discard(no);
}

bool Commit(int no) {
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr) return Fail(FileError::BadNumber);
  bool ok = Flush(*f) && !f->writeFailed;
  if (f->result == nullptr) return ok;
  if (ok && StopPending() != StopRequest::None) ok = Fail(FileError::Failed);
  if (ok && !f->result->Publish()) ok = false;
  if (!ok) {
    CutBack(*f);
    return false;
  }
  f->committed = f->Size();
  return true;
}

bool CloseAll() {
  bool ok = true;
  for (int no = 1; no <= kMaxFileNumber; ++no)
    if (!Close(no)) ok = false;
  return ok;
}

bool FlushAll() {
  CheckCut();
  bool ok = true;
  for (int no = 1; no <= kMaxFileNumber; ++no)
    if (OpenFile* f = Get(no)) {
      if (!Flush(*f) || f->writeFailed) ok = false;
      Unmap(*f);  // another program may change or cut the file now
    }
  return ok;
}

bool LineInputView(int no, std::string_view& line) {
  detail::StopPoint();
  CheckCut();
  line = {};
  OpenFile* f = Get(no);
  if (f == nullptr) return Fail(FileError::BadNumber);
  if (!f->Readable() || f->stopped) return false;
  f->lastBlockRead = false;
  if (f->map && !f->shared) {
    // The whole file is in memory: the line is found in place.
    const char* data = f->map.Data();
    const auto size = static_cast<int64_t>(f->winLen);
    if (f->seqPos >= size) return false;
    const char* begin = data + f->seqPos;
    const char* stop = FindLineEnd(begin, data + size);
    line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    f->seqPos = stop - data;
    if (stop == data + size) return true;
    if (*stop == kCtrlZ) {
      f->stopped = true;
      return stop > begin;
    }
    ++f->seqPos;
    if (*stop == '\r' && f->seqPos < size && data[f->seqPos] == '\n') ++f->seqPos;
    return true;
  }
  Revalidate(*f);
  // The line is handed out where it lies in the window; one that runs past the window's
  // end (which only a file read through the buffer has) is put together in lineBuf.
  bool any = false, joined = false;
  f->lineBuf.clear();
  for (;;) {
    const std::string_view window = WindowFrom(*f, f->seqPos, 1);
    if (window.empty()) {  // the end of the file
      if (joined) line = f->lineBuf;
      return any;
    }
    const char* begin = window.data();
    const char* end = begin + window.size();
    const char* stop = FindLineEnd(begin, end);
    if (stop > begin) any = true;
    f->seqPos += stop - begin;
    if (stop == end) {  // the line goes on in the next window (or ends the file)
      f->lineBuf.append(begin, stop);
      joined = true;
      continue;
    }
    // A CR at the window's end makes the window move to look for its LF.
    if (!joined && *stop == '\r' && stop + 1 == end) {
      f->lineBuf.append(begin, stop);
      joined = true;
    } else if (joined) {
      f->lineBuf.append(begin, stop);
    }
    line = joined ? std::string_view(f->lineBuf) : std::string_view(begin, static_cast<std::size_t>(stop - begin));
    if (*stop == kCtrlZ) {
      f->stopped = true;
      return any;
    }
    ++f->seqPos;
    if (*stop == '\r' && PeekAt(*f, f->seqPos) == '\n') ++f->seqPos;
    return true;
  }
}

bool LineInput(int no, std::string& line) {
  std::string_view view;
  const bool got = LineInputView(no, view);
  line.assign(view);
  return got;
}

bool AtEnd(int no) {
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr || !f->Readable() || f->stopped) return true;
  if (f->mode != OpenMode::Input && f->lastBlockRead) return f->blockShort;
  Revalidate(*f);
  if (f->regular && f->seqPos >= f->Size()) return true;
  int next = PeekAt(*f, f->seqPos);
  return next < 0 || next == kCtrlZ;
}

bool PrintText(int no, std::string_view text) {
  detail::StopPoint();
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr) return Fail(FileError::BadNumber);
  if (!f->Writable()) return Fail(FileError::Denied);
  bool ok = WriteAt(*f, f->seqPos, text);
  if (ok) f->seqPos += int64_t(text.size());
  return ok;
}

bool PrintLine(int no, std::string_view text) {
  detail::StopPoint();
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr) return Fail(FileError::BadNumber);
  if (!f->Writable()) return Fail(FileError::Denied);
  // Text and line end go into the output window in one step where they fit.
  if (AppendLineToWindow(*f, text)) return true;
  return PrintText(no, text) && PrintText(no, "\r\n");
}

std::string ReadBlock(int no, int32_t position, int32_t count) {
  std::string out(static_cast<std::size_t>(std::max(count, 0)), '\0');
  ReadBlockInto(no, position, out.data(), count);
  return out;
}

int32_t ReadBlockInto(int no, int32_t position, char* dest, int32_t count) {
  detail::StopPoint();
  CheckCut();
  if (count <= 0) return 0;
  OpenFile* f = Get(no);
  if (f == nullptr || !f->Readable() || position < 1) {
    Fail(f == nullptr ? FileError::BadNumber : FileError::Denied);
    std::memset(dest, 0, static_cast<std::size_t>(count));
    return 0;
  }
  int64_t pos = int64_t(position) - 1;
  std::size_t got = ReadAt(*f, pos, static_cast<std::size_t>(count), dest);
  f->lastBlockRead = true;
  f->blockShort = pos + count > f->Size();
  f->seqPos = pos + count;
  return static_cast<int32_t>(got);
}

std::string_view PeekBlock(int no, int32_t position, int32_t count) {
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr || !f->held || position < 1 || count <= 0) return {};
  // The window holds the whole file, so this never loads.
  const auto n = static_cast<std::size_t>(count);
  return WindowFrom(*f, int64_t(position) - 1, n).substr(0, n);
}

bool WriteBlock(int no, int32_t position, std::string_view data) {
  detail::StopPoint();
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr) return Fail(FileError::BadNumber);
  if (!f->Writable() || position < 1) return Fail(FileError::Denied);
  int64_t pos = int64_t(position) - 1;
  bool ok = WriteAt(*f, pos, data);
  if (ok) f->seqPos = pos + int64_t(data.size());
  return ok;
}

int32_t FileLength(int no) {
  CheckCut();
  OpenFile* f = Get(no);
  if (f == nullptr) return -1;
  Revalidate(*f);
  return static_cast<int32_t>(std::min(f->Size(), kLimit - 1));
}

bool WriteFailed(int no) {
  OpenFile* f = Get(no);
  return f != nullptr && f->writeFailed;
}

}  // namespace plat
