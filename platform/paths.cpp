// DOS paths on the Linux file system: drives, case-insensitive names, 8.3 aliases, and the
// directory-level services (listing, delete, rename, current directory).
//
// Every entry of a directory has exactly one alias. An entry whose name already is an 8.3
// name keeps it, upper-cased. Every other entry (too long, blanks, leading dots, more than
// one dot, characters that no DOS name may hold, which become "_", or a name that another
// entry repeats in another case) gets the alias rule's base cut to six characters with
// "~n" and its extension cut to three; n counts 1, 2, ... over the entries that share that
// stem in the order their files were made (the creation time that the file system keeps,
// else the inode number; then the name; a file that the file services put in the place of
// another keeps that one's place), skipping every number whose alias would equal another
// entry's name or alias. So a name that comes or goes never moves the alias of a file made
// before it, and reading a directory writes nothing to it. A directory's table
// is kept while the directory's change times stay the same, and dropped when this process
// changes the directory.
//
// A table read when the directory's last change lay clearly in the past ("settled") answers
// a lookup alone: every later change to the directory gives it a newer time, which the
// status check before each use sees. A table read right after a change may have missed
// another change within the same clock tick, so its lookups also try the name as spelled
// and read the directory again on a miss.
#include "platform/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/alias.h"
#include "platform/stop.h"

namespace plat {

FileError& LastErrorRef();  // files.cpp

namespace detail {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = UpperAscii(c);
  return s;
}

// Characters that cannot stand in an 8.3 name become "_"; `changed` tells whether any did.
std::string Sanitize(const std::string& name, bool& changed) {
  static const char kBad[] = "\"*+,/:;<=>?[\\]|";
  std::string out = name;
  changed = false;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || std::strchr(kBad, c) != nullptr) {
      c = '_';
      changed = true;
    }
  }
  return out;
}

// Whether `name` is an 8.3 name as it stands (the alias rule leaves it unchanged): no
// character that no DOS name may hold, no blank, at most one dot, neither first nor last,
// a base of 1 to 8 characters and an extension of up to 3.
bool FitsShortName(std::string_view name) {
  static const bool* const kBad = [] {
    static bool bad[256] = {};
    for (int c = 0; c <= 0x20; ++c) bad[c] = true;
    for (int c = 0x7f; c < 256; ++c) bad[c] = true;
    for (const char* p = "\"*+,/:;<=>?[\\]|"; *p != 0; ++p) bad[static_cast<unsigned char>(*p)] = true;
    return bad;
  }();
  if (name.empty() || name.size() > 12) return false;
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (kBad[static_cast<unsigned char>(name[i])]) return false;
    if (name[i] == '.') {
      if (dot != std::string_view::npos) return false;
      dot = i;
    }
  }
  if (dot == std::string_view::npos) return name.size() <= 8;
  std::size_t ext = name.size() - dot - 1;
  return dot >= 1 && dot <= 8 && ext >= 1 && ext <= 3;
}

// The prefix and extension of a generated alias: the alias rule applied as to a changed
// name (a leading "." forces the "~1" form), without its "~1".
void AliasParts(const std::string& name, std::string& prefix, std::string& ext) {
  bool changed = false;
  std::string s = "." + Sanitize(name, changed);
  std::string base;
  ShortNameAlias(s, base, ext);
  if (base.size() >= 2 && base.compare(base.size() - 2, 2, "~1") == 0) base.resize(base.size() - 2);
  if (base.empty()) base = "_";
  prefix = Upper(base);
  ext = Upper(ext);
}

std::string Numbered(const std::string& prefix, const std::string& ext, int n) {
  std::string suffix = "~" + std::to_string(n);
  std::string alias = prefix.substr(0, 8 - std::min<std::size_t>(suffix.size(), 7)) + suffix;
  if (!ext.empty()) alias += "." + ext;
  return alias;
}

constexpr uint32_t kNoEntry = UINT32_MAX;

// The hash of an upper-case name, as the name indexes keep it.
uint32_t HashStep(uint32_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 16777619u; }
constexpr uint32_t kHashStart = 2166136261u;
uint32_t HashEnd(uint32_t h) {  // spreads the bits, as the index takes the low ones
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  return h ^ (h >> 16);
}
uint32_t HashOf(std::string_view upper) {
  uint32_t h = kHashStart;
  for (char c : upper) h = HashStep(h, c);
  return HashEnd(h);
}

// One entry of a table. Its name, followed by the name in upper case, stands in the
// table's text, and so does a numbered alias; an 8.3 name's alias is its upper-case name.
struct Entry {
  uint32_t at = 0;                // where the name starts in the text
  uint32_t size = 0;              // the name's length
  uint32_t hash = 0;              // of the upper-case name
  uint32_t sameUpper = kNoEntry;  // the next entry whose name differs only in case
  uint32_t aliasAt = 0;           // where the alias starts in the text
  uint8_t aliasSize = 0;          // 0 while the alias is not worked out
  unsigned char type = DT_UNKNOWN;  // as the directory gave it (DT_REG, DT_DIR, ...)
  bool fits = false;              // the name is an 8.3 name as it stands
  bool twin = false;              // another entry's name differs from it only in case
};

// Entries by a name of theirs: open addressing over slots that hold the name's hash and
// the entry, so that a probe reads an entry only where the hashes agree. Reset gives it
// twice as many slots as names, so that probes stay short.
class NameIndex {
 public:
  // Empties the index and makes room for `count` names (keeping the memory it had).
  void Reset(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, Slot{});
  }
  // The entry whose name `nameOf(entry)` is `key` (of hash `hash`); kNoEntry when none.
  template <class NameOf>
  uint32_t Find(std::string_view key, uint32_t hash, NameOf nameOf) const {
    if (slots_.empty()) return kNoEntry;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.entry == kNoEntry) return kNoEntry;
      if (s.hash == hash && nameOf(s.entry) == key) return s.entry;
    }
  }
  // As Find; where no entry has the name, `entry` is added under it and kNoEntry returned.
  // Reset made room for it.
  template <class NameOf>
  uint32_t FindOrAdd(std::string_view key, uint32_t hash, uint32_t entry, NameOf nameOf) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.entry == kNoEntry) {
        s = Slot{hash, entry};
        return kNoEntry;
      }
      if (s.hash == hash && nameOf(s.entry) == key) return s.entry;
    }
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = kNoEntry;
  };
  std::vector<Slot> slots_;
};

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A folder's status: which folder, and the times of its last change. While a folder still
// shows the status of a settled reading of it, no entry has come into it, left it or been
// renamed in it since that reading: each change would have given the folder a later time.
struct FolderStatus {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  struct timespec ctime {};

  static FolderStatus Of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim}; }
  bool Shows(const struct stat& st) const {
    return st.st_dev == dev && st.st_ino == ino && SameTime(st.st_mtim, mtime) && SameTime(st.st_ctim, ctime);
  }
};

// What one reading of a directory knows: its entries as read, each with its alias, and
// the indexes that lookups go through.
struct DirTable {
  FolderStatus status;   // the directory's, as the reading found it
  bool settled = false;  // read after the directory's last change was clearly over
  bool numbered = true;  // every numbered alias worked out (see Numbered)
  std::string text;            // the names, upper-case names and numbered aliases
  std::vector<Entry> entries;  // as the directory gave them
  NameIndex byUpperName;       // the first entry of each upper-case name
  NameIndex byAlias;           // the numbered aliases

  std::string_view Name(const Entry& e) const { return {text.data() + e.at, e.size}; }
  std::string_view UpperName(const Entry& e) const { return {text.data() + e.at + e.size, e.size}; }
  std::string_view Alias(const Entry& e) const { return {text.data() + e.aliasAt, e.aliasSize}; }
  // The first entry whose upper-case name is `upper`, else kNoEntry.
  uint32_t FindUpperName(std::string_view upper) const {
    return byUpperName.Find(upper, HashOf(upper), [this](uint32_t i) { return UpperName(entries[i]); });
  }
  // The entry with the numbered alias `upper`, else kNoEntry.
  uint32_t FindAlias(std::string_view upper) const {
    return byAlias.Find(upper, HashOf(upper), [this](uint32_t i) { return Alias(entries[i]); });
  }
  // Adds the entry of name `name` and type `type` as the directory gave them, and its
  // upper-case name.
  void Add(const char* name, std::size_t size, unsigned char type) {
    Entry e;
    e.type = type;
    e.at = static_cast<uint32_t>(text.size());
    e.size = static_cast<uint32_t>(size);
    text.resize(text.size() + 2 * size);
    char* out = text.data() + e.at;
    std::memcpy(out, name, size);
    uint32_t h = kHashStart;
    for (std::size_t i = 0; i < size; ++i) {
      const char u = UpperAscii(name[i]);
      out[size + i] = u;
      h = HashStep(h, u);
    }
    e.hash = HashEnd(h);
    e.fits = FitsShortName(std::string_view(out, size));
    entries.push_back(e);
  }
};

int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whether a directory whose status `st` was read at `now` (the coarse clock that stamps
// file times) has had its last change long enough ago that any further change must give
// it a different time: a few ticks on file systems with fine time stamps, two seconds on
// those that keep whole seconds (or coarser) only.
bool Settled(const struct stat& st, const struct timespec& now) {
  bool coarse = st.st_mtim.tv_nsec % 1000000 == 0 && st.st_ctim.tv_nsec % 1000000 == 0;
  int64_t margin = coarse ? 2000000000 : 20000000;
  int64_t last = std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim));
  return last + margin < Nanoseconds(now);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The order in which entries sharing an alias stem are numbered: the order their files were
// made, as far as the file system tells it. Its creation time where it keeps one, else
// the inode number; the name decides between equals. A rename keeps both, so an entry
// keeps its place when others come or go, and a file made later sorts after every file
// that was there before it. A file that the file services put in the place of another
// carries the replaced file's place in the attribute "user.dos.made" ("b" and the
// creation time in nanoseconds, or "i" and the inode number).
struct MadeOrder {
  bool noBirthTime = false;  // sorts after those with a creation time
  int64_t when = 0;          // creation time in nanoseconds, else the inode number
};

constexpr const char* kMadeAttribute = "user.dos.made";

MadeOrder MadeOrderOf(const std::string& path) {
  MadeOrder o;
  char value[32] = {};
  ssize_t n = lgetxattr(path.c_str(), kMadeAttribute, value, sizeof value - 1);
  if (n > 1 && (value[0] == 'b' || value[0] == 'i')) {
    char* end = nullptr;
    long long when = std::strtoll(value + 1, &end, 10);
    if (end == value + n) {
      o.noBirthTime = value[0] == 'i';
      o.when = when;
      return o;
    }
  }
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BTIME | STATX_INO,
            &sx) != 0) {
    o.noBirthTime = true;  // gone since the directory was read: last
    o.when = INT64_MAX;
    return o;
  }
  if ((sx.stx_mask & STATX_BTIME) != 0) {
    o.when = static_cast<int64_t>(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
  } else {
    o.noBirthTime = true;
    o.when = static_cast<int64_t>(sx.stx_ino);
  }
  return o;
}

// The attribute value that keeps the place of the file at `path`; "" when it has none.
std::string MadeStamp(const std::string& path) {
  MadeOrder o = MadeOrderOf(path);
  if (o.when == INT64_MAX) return "";
  return (o.noBirthTime ? "i" : "b") + std::to_string(o.when);
}

// The first reading of a table: the index of upper-case names, and the aliases of the
// 8.3 names, which are their own. The numbered aliases wait until one is asked for
// (NumberAliases), as most lookups and listings of a few names need none.
void IndexNames(DirTable& t) {
  const auto count = static_cast<uint32_t>(t.entries.size());
  t.byUpperName.Reset(count);
  t.byAlias.Reset(0);
  auto upperOf = [&t](uint32_t i) { return t.UpperName(t.entries[i]); };
  // Names that differ only in case cannot keep their upper-cased name: it would name
  // none of them. They get numbered aliases like the long names.
  for (uint32_t i = 0; i < count; ++i) {
    Entry& e = t.entries[i];
    const uint32_t first = t.byUpperName.FindOrAdd(t.UpperName(e), e.hash, i, upperOf);
    if (first == kNoEntry) continue;
    e.sameUpper = t.entries[first].sameUpper;
    t.entries[first].sameUpper = i;
    e.twin = t.entries[first].twin = true;
  }
  for (Entry& e : t.entries) {
    if (e.fits && !e.twin) {
      e.aliasAt = e.at + e.size;
      e.aliasSize = static_cast<uint8_t>(e.size);
    } else {
      t.numbered = false;
    }
  }
}

// Gives every entry of table `t` (of directory `dir`) that has no alias yet its numbered
// alias; the numbered aliases go into byAlias.
void NumberAliases(DirTable& t, const std::string& dir) {
  if (t.numbered) return;
  t.numbered = true;
  const auto count = static_cast<uint32_t>(t.entries.size());
  struct Generated {
    uint32_t index;
    std::string prefix, ext, stem;
    MadeOrder made;
  };
  std::vector<Generated> generated;
  for (uint32_t i = 0; i < count; ++i) {
    const Entry& e = t.entries[i];
    if (e.aliasSize != 0) continue;
    Generated g{i, {}, {}, {}, {}};
    AliasParts(std::string(t.Name(e)), g.prefix, g.ext);
    g.stem = g.prefix + "." + g.ext;
    generated.push_back(std::move(g));
  }
  std::sort(generated.begin(), generated.end(), [&](const Generated& a, const Generated& b) {
    return t.Name(t.entries[a.index]) < t.Name(t.entries[b.index]);
  });
  // Only a stem shared by two or more entries needs the order their files were made; an
  // entry alone with its stem is numbered first, in name order.
  std::unordered_map<std::string, int> stemCount;
  for (const Generated& g : generated) ++stemCount[g.stem];
  bool shared = false;
  for (Generated& g : generated) {
    if (stemCount[g.stem] < 2) continue;
    g.made = MadeOrderOf(Join(dir, std::string(t.Name(t.entries[g.index]))));
    shared = true;
  }
  if (shared) {
    std::stable_sort(generated.begin(), generated.end(), [&](const Generated& a, const Generated& b) {
      bool aShared = stemCount[a.stem] > 1;
      bool bShared = stemCount[b.stem] > 1;
      if (aShared != bShared) return bShared;
      if (a.made.noBirthTime != b.made.noBirthTime) return b.made.noBirthTime;
      return a.made.when < b.made.when;  // equal times stay in name order
    });
  }
  // The next number to try for each stem, so that many names sharing their first
  // characters cost no more than a pass. A number is skipped where its alias would equal
  // another entry's name or alias.
  std::unordered_map<std::string, int> nextNumber;
  t.byAlias.Reset(generated.size());
  auto aliasOf = [&t](uint32_t i) { return t.Alias(t.entries[i]); };
  for (const Generated& g : generated) {
    int& n = nextNumber[g.stem];
    for (n = std::max(n, 1);; ++n) {
      const std::string alias = Numbered(g.prefix, g.ext, n);
      const uint32_t hash = HashOf(alias);
      if (t.byUpperName.Find(alias, hash, [&t](uint32_t i) { return t.UpperName(t.entries[i]); }) == kNoEntry &&
          t.byAlias.Find(alias, hash, aliasOf) == kNoEntry) {
        Entry& e = t.entries[g.index];
        e.aliasAt = static_cast<uint32_t>(t.text.size());
        e.aliasSize = static_cast<uint8_t>(alias.size());
        t.text += alias;
        t.byAlias.FindOrAdd(alias, hash, g.index, aliasOf);
        ++n;
        break;
      }
    }
  }
}

// Storage that lasts until the process ends and is not taken apart at its exit: the
// system takes back a process's memory whole, which costs nothing, where freeing the
// tables of large folders entry by entry at every exit did. It also stays usable for
// the results that the file services complete at exit, which forget their folders.
template <class T>
union UntilExit {
  UntilExit() : value() {}
  ~UntilExit() {}
  T value;
};

std::unordered_map<std::string, DirTable>& Tables() {
  static UntilExit<std::unordered_map<std::string, DirTable>> tables;
  return tables.value;
}

// The alias table of `dir`, rebuilt when the directory changed; nullptr when unreadable.
// `read`, where given, tells whether the directory was read by this call.
// With `keptOnly`, nullptr where the directory would have to be read.
// `known`, where given, is the directory's status read a moment ago (and the coarse clock
// before it).
struct KnownStatus {
  struct stat st {};
  struct timespec before {};
};

DirTable* TableOf(const std::string& dir, bool forceReload = false, bool* read = nullptr,
                  bool keptOnly = false, const KnownStatus* known = nullptr) {
  if (read != nullptr) *read = false;
  struct timespec now {};
  struct stat st {};
  if (known != nullptr) {
    now = known->before;
    st = known->st;
  } else {
    clock_gettime(CLOCK_REALTIME_COARSE, &now);  // before the status, so never too late
  }
  auto& tables = Tables();
  if ((known == nullptr && stat(dir.c_str(), &st) != 0) || !S_ISDIR(st.st_mode)) {
    tables.erase(dir);
    return nullptr;
  }
  auto it = tables.find(dir);
  if (!forceReload && it != tables.end() && it->second.status.Shows(st) &&
      // A table read too soon after the last change is read once more when that change
      // has settled, so that it can answer alone from then on.
      (it->second.settled || !Settled(st, now)))
    return &it->second;
  if (keptOnly) return nullptr;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    tables.erase(dir);
    return nullptr;
  }
  if (read != nullptr) *read = true;
  if (it == tables.end()) {
    if (tables.size() >= 256) tables.clear();  // keep the cache small
    it = tables.try_emplace(dir).first;
  }
  // A table read again keeps the memory of the one it replaces.
  DirTable& t = it->second;
  t.status = FolderStatus::Of(st);
  t.settled = Settled(st, now);
  t.numbered = true;
  t.text.clear();
  t.entries.clear();
  // Room for the entries that the directory's size suggests (on most file systems a few
  // dozen bytes an entry), so that a large folder is not copied while it is read.
  const auto guess = static_cast<std::size_t>(std::clamp<off_t>(st.st_size, 0, off_t(1) << 22));
  t.text.reserve(guess);
  t.entries.reserve(guess / 16);
  while (struct dirent* de = readdir(d)) {
    const char* name = de->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    t.Add(name, std::strlen(name), de->d_type);
  }
  closedir(d);
  IndexNames(t);
  return &t;
}

// The entry of table `t` that `component` names: the exact spelling, else the one entry
// whose name matches without regard to case (two or more match none), else the entry with
// that alias.
// The index of that entry, kNoEntry when there is none.
uint32_t MatchEntry(DirTable& t, const std::string& dir, const std::string& component) {
  std::string upper = Upper(component);
  if (const uint32_t first = t.FindUpperName(upper); first != kNoEntry) {
    for (uint32_t i = first; i != kNoEntry; i = t.entries[i].sameUpper)
      if (t.Name(t.entries[i]) == component) return i;
    return t.entries[first].sameUpper == kNoEntry ? first : kNoEntry;
  }
  if (upper.find('~') == std::string::npos) return kNoEntry;  // no numbered alias
  NumberAliases(t, dir);
  return t.FindAlias(upper);
}

std::optional<std::string> Match(DirTable& t, const std::string& dir, const std::string& component) {
  const uint32_t i = MatchEntry(t, dir, component);
  if (i == kNoEntry) return std::nullopt;
  return std::string(t.Name(t.entries[i]));
}

bool EntryExists(const std::string& dir, const std::string& name) {
  struct stat st {};
  return lstat(Join(dir, name).c_str(), &st) == 0;
}

// The entry of `dir` that `component` names (as Match), from the directory's table.
// `type`, where given, receives the entry's type where a settled table answered alone
// (which the directory's unchanged status vouches for), else DT_UNKNOWN.
// `settled`, where given, receives the folder's status where the answer holds for as long
// as the folder shows that status (a settled reading gave it), else nothing.
std::optional<std::string> Lookup(const std::string& dir, const std::string& component,
                                  const KnownStatus* known = nullptr, unsigned char* type = nullptr,
                                  std::optional<FolderStatus>* settled = nullptr) {
  bool readNow = false;
  if (type != nullptr) *type = DT_UNKNOWN;
  if (settled != nullptr) settled->reset();
  // One status of the folder serves the lookup throughout (and a reading of the
  // directory, which it precedes).
  KnownStatus seen;
  if (known == nullptr) {
    clock_gettime(CLOCK_REALTIME_COARSE, &seen.before);  // before the status, so never too late
    if (stat(dir.c_str(), &seen.st) != 0) seen.st = {};
    known = &seen;
  }
  auto vouch = [settled](const DirTable& t) {
    if (settled != nullptr && t.settled) *settled = t.status;
  };
  DirTable* t = TableOf(dir, false, &readNow, true, known);
  if (t != nullptr && t->settled) {
    if (const uint32_t i = MatchEntry(*t, dir, component); i != kNoEntry) {
      if (type != nullptr) *type = t->entries[i].type;
      vouch(*t);
      return std::string(t->Name(t->entries[i]));
    }
    // A name that the listing does not show but the file system still finds.
    if (EntryExists(dir, component)) return component;
    return std::nullopt;
  }
  // The name as spelled needs no reading of the directory; the entry of that name, found
  // after a settled status of the folder, is the one the name matches while it lasts.
  if (EntryExists(dir, component)) {
    if (settled != nullptr && S_ISDIR(known->st.st_mode) && Settled(known->st, known->before))
      *settled = FolderStatus::Of(known->st);
    return component;
  }
  if (t == nullptr) t = TableOf(dir, false, &readNow, false, known);
  if (t == nullptr) return std::nullopt;
  // The exact spelling, just found missing, is a miss too.
  std::optional<std::string> found = Match(*t, dir, component);
  if (found && *found != component) {
    vouch(*t);
    return found;
  }
  // A miss in a table read earlier may mean that another process created the entry since,
  // within the directory's time stamp granularity: read the directory once more before
  // giving up. A table read just now has nothing to catch up on.
  if (readNow) return std::nullopt;
  t = TableOf(dir, true);
  if (t == nullptr) return std::nullopt;
  found = Match(*t, dir, component);
  if (found) vouch(*t);
  return found;
}

Device DeviceOf(const std::string& component) {
  std::string base = Upper(component.substr(0, component.find('.')));
  if (base == "NUL") return Device::Null;
  if (base == "LPT1" || base == "PRN") return Device::Printer;
  return Device::None;
}

std::string CurrentHostDirectory() {
  std::vector<char> buf(4096);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// The Linux directory of drive `letter` (upper case), "" when the drive is not present.
std::string DriveRoot(char letter) {
  std::string var = std::string("DOS_") + letter;
  const char* v = std::getenv(var.c_str());
  std::string root = v != nullptr ? v : "";
  if (root.empty()) {
    if (letter != 'C') return "";
    root = "/";
  }
  if (root == "/") return root;  // its own real path
  if (root.front() != '/') root = Join(CurrentHostDirectory(), root);
  // The real path, so that the working directory (always a real path) is found in it.
  if (char* real = realpath(root.c_str(), nullptr)) {
    root = real;
    std::free(real);
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

bool Within(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// The drive whose directory holds `hostPath` (the longest such directory), with its root.
char DriveOf(const std::string& hostPath, std::string& root) {
  char best = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string r = DriveRoot(letter);
    if (r.empty() || !Within(hostPath, r)) continue;
    if (best == 0 || r.size() > root.size()) {
      best = letter;
      root = r;
    }
  }
  return best;
}

// The non-empty components of `path` between any of the `separators`.
std::vector<std::string> Components(const std::string& path, const char* separators) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t j = path.find_first_of(separators, i);
    if (j == std::string::npos) j = path.size();
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

// A folder in which a kept path looked a word up: open (O_PATH), with its status as the
// settled reading that answered the word found it.
struct WayFolder {
  int fd = -1;
  FolderStatus status;
};

// A folder that this run resolved, kept open so that the files in it are opened relative
// to it and the words on the way are not looked up again.
//
// Reached through words spelled as its entries are, the folder is what its path names:
// one stat of the path checks that it still names it (`way` is empty).
//
// Reached through words matched without regard to case or by their alias, the folder is
// what the words name only while no folder on the way has changed: a folder of the exact
// spelling made, an entry before an alias removed, a folder renamed or replaced. So the
// folders in which the words were looked up are kept too (`way`, from the one the walk
// starts in), each opened relative to the one before it by the entry its word matched,
// with the status of the settled reading that matched it. While each still shows that
// status, each word matches the same entry as then and each entry names the same folder,
// the one kept open after it; and while the first one's path still names it, so do the
// words. The folder that holds the last name may change freely: its own table is checked
// against its status, read from its descriptor, as a path's folder is.
struct KeptFolder {
  std::string host;
  KnownStatus status;  // as FindKeptFolder last found it
  dev_t dev = 0;
  ino_t ino = 0;
  int fd = -1;  // O_PATH
  std::string start;            // the path of way's first folder
  std::vector<WayFolder> way;   // empty for a folder reached through exact spellings

  std::size_t Descriptors() const { return 1 + way.size(); }
  void Close() {
    if (fd >= 0) close(fd);
    for (const WayFolder& w : way) close(w.fd);
  }
};

// A few folders with their ways, so that few descriptors stay open.
constexpr std::size_t kKeptFolders = 64;
constexpr std::size_t kKeptDescriptors = 128;

std::unordered_map<std::string, KeptFolder>& KeptFolders() {
  static UntilExit<std::unordered_map<std::string, KeptFolder>> kept;
  return kept.value;
}

void DropKeptFolders() {
  for (auto& [key, folder] : KeptFolders()) folder.Close();
  KeptFolders().clear();
}

// Whether the folders on the way of `k` show the status they had when their words were
// matched, that status is settled at `now`, and the first one's path still names it.
// "/" always names the same folder in this process.
bool WayUnchanged(const KeptFolder& k, const struct timespec& now) {
  struct stat st {};
  if (k.start != "/" && (stat(k.start.c_str(), &st) != 0 || st.st_dev != k.way.front().status.dev ||
                         st.st_ino != k.way.front().status.ino))
    return false;
  for (const WayFolder& w : k.way)
    if (fstat(w.fd, &st) != 0 || !w.status.Shows(st) || !Settled(st, now)) return false;
  return true;
}

// The folder kept under `key` while the words still name it; nullptr otherwise.
const KeptFolder* FindKeptFolder(const std::string& key) {
  auto& kept = KeptFolders();
  auto it = kept.find(key);
  if (it == kept.end()) return nullptr;
  KeptFolder& k = it->second;
  KnownStatus& now = k.status;
  clock_gettime(CLOCK_REALTIME_COARSE, &now.before);
  struct stat& st = now.st;
  if (k.way.empty() ? stat(k.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == k.dev &&
                          st.st_ino == k.ino
                    : WayUnchanged(k, now.before) && fstat(k.fd, &st) == 0)
    return &k;
  k.Close();
  kept.erase(it);
  return nullptr;
}

// Keeps `k` (its descriptors open) under `key`.
const KeptFolder* Keep(const std::string& key, KeptFolder&& k) {
  auto& kept = KeptFolders();
  std::size_t held = k.Descriptors();
  for (const auto& [other, folder] : kept) held += other == key ? 0 : folder.Descriptors();
  if (kept.size() >= kKeptFolders || held > kKeptDescriptors) DropKeptFolders();
  auto [it, added] = kept.try_emplace(key, std::move(k));
  if (!added) {
    it->second.Close();
    it->second = std::move(k);
  }
  return &it->second;
}

// Keeps folder `host`, reached through words spelled as its entries are.
const KeptFolder* KeepFolder(const std::string& key, const std::string& host) {
  KeptFolder k;
  k.host = host;
  k.fd = open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (k.fd < 0) return nullptr;
  if (fstat(k.fd, &st) != 0) {
    close(k.fd);
    return nullptr;
  }
  k.dev = st.st_dev;
  k.ino = st.st_ino;
  return Keep(key, std::move(k));
}

// A word of a path matched in a folder on the way: the entry it matched, and the status
// of the settled reading of the folder that matched it.
struct WayStep {
  std::string entry;
  FolderStatus status;
};

// Keeps folder `host`, reached from folder `start` through the entries of `steps`. Its
// first use checks the way, so nothing is handed out now.
void KeepFolderThrough(const std::string& key, const std::string& host, const std::string& start,
                       const std::vector<WayStep>& steps) {
  if (steps.size() >= kKeptDescriptors) return;  // a way too deep to hold
  KeptFolder k;
  k.host = host;
  k.start = start;
  // Each folder opened by its entry in the one before it, never through a link.
  int fd = open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (const WayStep& step : steps) {
    if (fd < 0) break;
    k.way.push_back(WayFolder{fd, step.status});
    fd = openat(fd, step.entry.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  k.fd = fd;
  if (fd < 0) {
    k.Close();
    return;
  }
  Keep(key, std::move(k));
}

}  // namespace

void CarryMadeStamp(const std::string& oldPath, int newFd) {
  std::string stamp = MadeStamp(oldPath);
  if (!stamp.empty()) fsetxattr(newFd, kMadeAttribute, stamp.data(), stamp.size(), 0);
}

void CarryMadeStamp(const std::string& oldPath, const std::string& newPath) {
  std::string stamp = MadeStamp(oldPath);
  if (!stamp.empty()) setxattr(newPath.c_str(), kMadeAttribute, stamp.data(), stamp.size(), 0);
}

std::string ParentOf(const std::string& hostPath) {
  std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

void ForgetDirectory(const std::string& dir) {
  Tables().erase(dir);
  // A change in one folder may move or hide another that was kept.
  DropKeptFolders();
}

std::string EntryAlias(const std::string& dir, const std::string& name) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Not in the table: made by another process since; read the directory again.
    DirTable* t = TableOf(dir, attempt == 1);
    if (t == nullptr) break;
    for (uint32_t i = t->FindUpperName(Upper(name)); i != kNoEntry; i = t->entries[i].sameUpper) {
      if (t->Name(t->entries[i]) != name) continue;
      if (t->entries[i].aliasSize == 0) NumberAliases(*t, dir);
      return std::string(t->Alias(t->entries[i]));
    }
  }
  // An entry that cannot be listed: its alias from the text alone.
  if (FitsShortName(name)) return Upper(name);
  std::string prefix, ext;
  AliasParts(name, prefix, ext);
  return Numbered(prefix, ext, 1);
}

Resolved Resolve(const std::string& dosPath) {
  Resolved r;
  // A DOS path ends at its first NUL, as the system calls read it: a NUL inside a
  // component ("..\0x") must not hide a ".." from the walk below.
  std::string path = dosPath.substr(0, dosPath.find('\0'));
  std::erase(path, '"');
  bool hasDrive =
      path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  std::string rest = hasDrive ? path.substr(2) : path;
  bool absolute = !rest.empty() && (rest.front() == '\\' || rest.front() == '/');

  // The working directory and its drive, unless the path names both drive and root.
  std::string cwd;
  std::string cwdRoot;
  char current = 0;
  bool needCwd = !hasDrive || !absolute;
  if (needCwd) {
    cwd = CurrentHostDirectory();
    current = DriveOf(cwd, cwdRoot);
  }
  char letter = hasDrive ? UpperAscii(path[0]) : current;
  std::string root = needCwd && letter == current && current != 0 ? cwdRoot : DriveRoot(letter);
  if (root.empty() && letter != 0) {
    r.drivePresent = false;
    return r;
  }
  // A working directory outside every drive: paths without a drive are plain Linux ones
  // relative to it, with "/" as the floor.
  if (letter == 0) root = "/";

  std::string dir = absolute || letter != current ? root : cwd;

  const std::vector<std::string> parts = Components(rest, "\\/");
  // The folder of the last name, where this run resolved the same words before.
  std::string keptKey;
  const KnownStatus* known = nullptr;  // the kept folder's status, just read
  std::size_t from = 0;
  bool walked = true;  // every folder on the way found
  bool exact = true;   // each by its entry's own spelling
  // The folders in which the words were looked up, from `start`, while each answer came
  // from a settled reading.
  bool settledWay = true;
  std::string start;
  std::vector<WayStep> steps;
  if (parts.size() >= 2 && parts.back() != "." && parts.back() != "..") {
    keptKey = root + '\n' + dir;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) keptKey += '\n' + parts[i];
    if (const KeptFolder* kept = FindKeptFolder(keptKey)) {
      dir = kept->host;
      r.dirFd = kept->fd;
      known = &kept->status;
      from = parts.size() - 1;
    }
  }
  for (std::size_t i = from; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (last && from == 0 && walked && !keptKey.empty()) {
      if (exact) {
        if (const KeptFolder* kept = KeepFolder(keptKey, dir)) r.dirFd = kept->fd;
      } else if (settledWay) {
        KeepFolderThrough(keptKey, dir, start, steps);
      }
    }
    if (part == ".") continue;
    if (part == "..") {
      // A way climbed back is not kept: it would not lead from one folder to the next.
      if (!steps.empty()) settledWay = false;
      if (dir.size() > root.size()) dir = ParentOf(dir);
      if (!Within(dir, root)) dir = root;
      continue;
    }
    if (const Device device = last ? DeviceOf(part) : Device::None; device != Device::None) {
      r.device = device;
      r.dirFd = -1;
      r.dir = dir;
      r.name = part;
      r.hasName = true;
      r.exists = true;
      r.host = r.spelled = r.device == Device::Null ? "/dev/null" : Join(dir, part);
      return r;
    }
    if (last) {
      std::optional<std::string> found = Lookup(dir, part, known, &r.entryType);
      r.dir = dir;
      r.name = found ? *found : part;
      r.hasName = true;
      r.exists = found.has_value();
      r.spelled = Join(dir, part);
      r.host = Join(dir, r.name);
      return r;
    }
    std::optional<FolderStatus> status;
    unsigned char type = DT_UNKNOWN;
    std::optional<std::string> found = Lookup(dir, part, nullptr, &type, settledWay ? &status : nullptr);
    if (!found) walked = false;
    else if (*found != part) exact = false;
    // A way through a link is never kept (the link's target may change with nothing on
    // the way changing): where the table tells, it is not tried.
    if (settledWay && found && status && type != DT_LNK) {
      if (steps.empty()) start = dir;
      steps.push_back(WayStep{*found, *status});
    } else {
      settledWay = false;
    }
    dir = Join(dir, found ? *found : part);
  }
  // No last name: the path names a directory ("C:\", "..", "").
  r.dir = ParentOf(dir);
  r.host = r.spelled = dir;
  struct stat st {};
  r.exists = stat(dir.c_str(), &st) == 0;
  return r;
}

}  // namespace detail

using detail::Resolve;
using detail::Resolved;

std::string HostPath(const std::string& dosPath) { return Resolve(dosPath).host; }

namespace {

// The DOS path of the working directory, each component by its alias or its long name.
std::string WorkingDirectoryText(bool aliases) {
  std::string cwd = detail::CurrentHostDirectory();
  std::string root;
  char letter = detail::DriveOf(cwd, root);
  if (letter == 0) {
    letter = 'C';
    root = "/";
  }
  std::string out = std::string(1, letter) + ":\\";
  std::string dir = root;
  bool first = true;
  for (const std::string& part : detail::Components(cwd.substr(root == "/" ? 0 : root.size()), "/")) {
    if (!first) out += "\\";
    first = false;
    out += aliases ? detail::EntryAlias(dir, part) : part;
    dir = detail::Join(dir, part);
  }
  return out;
}

}  // namespace

bool CurrentDirectoryOnADrive() {
  std::string root;
  return detail::DriveOf(detail::CurrentHostDirectory(), root) != 0;
}

std::string CurrentDirectory() { return WorkingDirectoryText(true); }

std::string CurrentLongDirectory() { return WorkingDirectoryText(false); }

bool ChangeDirectory(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None) {
    LastErrorRef() = FileError::NotFound;
    return false;
  }
  if (chdir(r.host.c_str()) != 0) {
    LastErrorRef() = errno == EACCES ? FileError::Denied : FileError::NotFound;
    return false;
  }
  return true;
}

DeviceName DeviceNamed(const std::string& dosPath) {
  switch (Resolve(dosPath).device) {
    case detail::Device::Null: return DeviceName::Null;
    case detail::Device::Printer: return DeviceName::Printer;
    case detail::Device::None: break;
  }
  return DeviceName::None;
}

bool Exists(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent) return false;
  if (r.device != detail::Device::None) return true;
  struct stat st {};
  return stat(r.host.c_str(), &st) == 0 || lstat(r.host.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None) return false;
  struct stat st {};
  return stat(r.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None || !r.hasName) return false;
  struct stat st {};
  return stat(r.host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsSymbolicLink(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None) return false;
  struct stat st {};
  return lstat(r.host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> ExistingAlias(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None || !r.hasName || !r.exists)
    return std::nullopt;
  return detail::EntryAlias(r.dir, r.name);
}

bool DeleteFile(const std::string& dosPath) {
  std::string host;
  return detail::DeleteFile(dosPath, host);
}

bool detail::DeleteFile(const std::string& dosPath, std::string& host) {
  host.clear();
  if (dosPath.find_first_of("*?") != std::string::npos) {
    LastErrorRef() = FileError::Failed;
    return false;
  }
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent) return true;
  if (r.device != detail::Device::None) return true;  // a device is never deleted
  if (!r.hasName) {
    LastErrorRef() = FileError::IsDirectory;
    return false;
  }
  host = AbsoluteHostPath(r.host);
  struct stat st {};
  if (lstat(r.host.c_str(), &st) != 0) {
    ForgetWorkFileAt(host);  // missing: nothing to do, and no longer this program's
    return true;
  }
  if (S_ISDIR(st.st_mode)) {
    LastErrorRef() = FileError::IsDirectory;
    return false;
  }
  // unlink removes a symbolic link itself, never what it points to.
  bool ok = unlink(r.host.c_str()) == 0 || errno == ENOENT;
  const int err = errno;
  detail::ForgetDirectory(r.dir);
  // Once deleted, a work file is no longer this program's: a file made under its name
  // later is another's. One that could not be deleted is still removed at the end.
  if (ok) ForgetWorkFileAt(host);
  if (!ok) LastErrorRef() = err == EACCES || err == EPERM ? FileError::Denied : FileError::Failed;
  return ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
  Resolved src = Resolve(from);
  Resolved dst = Resolve(to);
  if (!src.drivePresent || !src.exists || !src.hasName || src.device != detail::Device::None ||
      !dst.drivePresent || !dst.hasName || dst.device != detail::Device::None) {
    LastErrorRef() = FileError::NotFound;
    return false;
  }
  std::string target = dst.host;
  if (dst.exists) {
    // The target names the source itself only in another spelling: a change of case.
    if (dst.host != src.host || dst.spelled == src.host) {
      LastErrorRef() = FileError::Denied;
      return false;
    }
    target = dst.spelled;
  }
  detail::ForgetDirectory(src.dir);
  detail::ForgetDirectory(dst.dir);
  // A work file moved away is no longer this program's to remove.
  if (renameat2(AT_FDCWD, src.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    detail::ForgetWorkFileAt(detail::AbsoluteHostPath(src.host));
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the no-replace rename: link then unlink never replaces either.
    if (link(src.host.c_str(), target.c_str()) == 0) {
      if (unlink(src.host.c_str()) == 0) {
        detail::ForgetWorkFileAt(detail::AbsoluteHostPath(src.host));
        return true;
      }
      unlink(target.c_str());
    }
  }
  LastErrorRef() = errno == EEXIST ? FileError::Denied
                   : errno == EACCES || errno == EPERM ? FileError::Denied
                   : errno == ENOENT ? FileError::NotFound : FileError::Failed;
  return false;
}

std::vector<DirEntry> ListDirectory(const std::string& dosPath, const EntryFilter& wanted, bool foldersToo) {
  std::vector<DirEntry> out;
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None) return out;
  detail::DirTable* t = detail::TableOf(r.host);
  if (t == nullptr) return out;
  detail::NumberAliases(*t, r.host);
  // Name order as the listings show it: without regard to case, then byte order.
  std::vector<const detail::Entry*> order;
  std::string name, alias;  // the filter's words, in memory that each entry reuses
  for (const detail::Entry& e : t->entries) {
    const bool mayBeFolder = e.type == DT_DIR || e.type == DT_LNK || e.type == DT_UNKNOWN;
    if (wanted && !(foldersToo && mayBeFolder)) {
      name.assign(t->Name(e));
      alias.assign(t->Alias(e));
      if (!wanted(name, alias)) continue;
    }
    order.push_back(&e);
  }
  std::sort(order.begin(), order.end(), [t](const detail::Entry* a, const detail::Entry* b) {
    const std::string_view ua = t->UpperName(*a), ub = t->UpperName(*b);
    return ua != ub ? ua < ub : t->Name(*a) < t->Name(*b);
  });
  // Each entry is looked at by its name alone when the folder listed is the working
  // directory, which spares the system a walk from the root for every entry. (The root's
  // entries are one step from it anyway; and "/" also stands for a working directory that
  // has no path any more.)
  const bool here = r.host != "/" && r.host == detail::CurrentHostDirectory();
  for (const detail::Entry* entry : order) {
    const detail::Entry& e = *entry;
    std::string path = here ? std::string(t->Name(e)) : detail::Join(r.host, std::string(t->Name(e)));
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
    DirEntry d;
    d.longName = t->Name(e);
    d.alias = t->Alias(e);
    d.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
    d.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
    d.attributes = detail::HostAttributes(path, d.longName, st);
    out.push_back(std::move(d));
  }
  return out;
}

std::optional<DirEntry> FindEntry(const std::string& dosPath) {
  Resolved r = Resolve(dosPath);
  if (!r.drivePresent || r.device != detail::Device::None || !r.hasName || !r.exists) return std::nullopt;
  struct stat st {};
  if (stat(r.host.c_str(), &st) != 0 && lstat(r.host.c_str(), &st) != 0) return std::nullopt;
  DirEntry d;
  d.longName = r.name;
  d.alias = detail::EntryAlias(r.dir, r.name);
  d.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  d.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
  d.attributes = detail::HostAttributes(r.host, r.name, st);
  return d;
}

}  // namespace plat
