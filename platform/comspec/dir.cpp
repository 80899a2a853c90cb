// dir [drive:][path][name] [/s] [/a[d|h|s|r|a...]]
//
// Lists, from the real directory, the entries that match the name: a name without a "."
// matches any extension, a trailing "." only names without one, a directory's name lists
// its contents; names match by long name or by alias, without regard to case. Hidden and
// system entries are listed only when an /a switch asks for them: /ad lists directories,
// /ah hidden entries, /as system entries (hidden or not). /s lists the tree below, each
// directory with its own header and summary, and the totals at the end; it enters hidden
// and system directories only under an /a switch.
//
// The header names the directory by the aliases of its components, in upper case, so that
// every path in a listing is an 8.3 path that opens what was listed.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/comspec/dir.h"
#include "platform/listing_format.h"
#include "platform/wildcard.h"
#include "platform/files.h"
#include "platform/alias.h"

namespace {

struct DirOptions {
  std::string spec;
  bool recurse = false;
  bool selectByAttributes = false;  ///< an /a switch: list hidden and system entries too
  unsigned required = 0;            ///< attributes every listed entry must have
};

/// A directory as the listing names it, and as the file services reach it.
struct ListedDir {
  char drive = 'C';
  std::vector<std::string> components;  ///< aliases, upper case
  /// The path the file services are given: as typed, with the long names of the entries
  /// below it. An alias path would be read afresh on every call, and an alias can name
  /// another entry once a directory above has changed.
  std::string access = ".";

  std::string Path() const {
    std::string p = std::string(1, drive) + ":\\";
    for (std::size_t i = 0; i < components.size(); ++i) p += (i ? "\\" : "") + components[i];
    return p;
  }
};

struct Totals {
  int64_t files = 0;
  int64_t dirs = 0;
  int64_t bytes = 0;
};

void Put(std::ostream& out, const std::string& line) { out << line << "\r\n"; }

// Reads the words: one specification and the switches, which may stand alone ("/s") or
// be glued to a word ("*.txt/s/ad"). False after a message.
bool ParseWords(const std::vector<std::string>& words, DirOptions& o, std::ostream& out) {
  for (const std::string& word : words) {
    std::size_t slash = word.find('/');
    std::string spec = word.substr(0, slash);
    if (!spec.empty()) {
      if (!o.spec.empty()) {
        Put(out, "Too many parameters - " + spec);
        return false;
      }
      o.spec = spec;
    }
    while (slash != std::string::npos) {
      std::size_t next = word.find('/', slash + 1);
      std::string sw = word.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
      slash = next;
      std::string upper = UpperCase(sw);
      if (upper == "S") {
        o.recurse = true;
        continue;
      }
      if (!upper.empty() && upper[0] == 'A') {
        unsigned required = 0;
        bool ok = true;
        for (std::size_t i = upper.size() > 1 && upper[1] == ':' ? 2 : 1; i < upper.size() && ok; ++i) {
          switch (upper[i]) {
            case 'D': required |= plat::kDirectory; break;
            case 'H': required |= plat::kHidden; break;
            case 'S': required |= plat::kSystem; break;
            case 'R': required |= plat::kReadOnly; break;
            case 'A': required |= plat::kArchive; break;
            default: ok = false;
          }
        }
        if (ok) {
          o.selectByAttributes = true;
          o.required = required;
          continue;
        }
      }
      Put(out, "Invalid switch - /" + sw);
      return false;
    }
  }
  return true;
}

// The directory that `path` names, by the aliases of its components; nullopt when a
// component is no directory. `driveMissing` tells that the drive itself is not there.
std::optional<ListedDir> FindDirectory(const std::string& path, bool& driveMissing) {
  driveMissing = false;
  std::string current = plat::CurrentDirectory();  // "C:\WORK\SUB"
  ListedDir d;
  d.drive = current.empty() ? 'C' : plat::UpperAscii(current[0]);
  std::string rest = path;
  bool sameDrive = true;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    sameDrive = plat::UpperAscii(rest[0]) == d.drive;
    d.drive = plat::UpperAscii(rest[0]);
    rest = rest.substr(2);
    if (!plat::IsDirectory(std::string(1, d.drive) + ":\\")) {
      driveMissing = true;
      return std::nullopt;
    }
  }
  auto split = [](const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find_first_of("\\/", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) parts.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  };
  bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!absolute && sameDrive && current.size() > 3) d.components = split(current.substr(3));
  // Each component is checked through the path as typed so far.
  std::string access = path.substr(0, path.size() - rest.size()) + (absolute ? "\\" : "");
  for (const std::string& part : split(rest)) {
    std::string child = JoinDos(access, part);
    if (part == ".") {
      access = child;
      continue;
    }
    if (part == "..") {
      if (!d.components.empty()) d.components.pop_back();
      access = child;
      continue;
    }
    std::optional<std::string> alias = plat::ExistingAlias(child);
    if (!alias || !plat::IsDirectory(child)) return std::nullopt;
    d.components.push_back(*alias);
    access = child;
  }
  d.access = access.empty() ? "." : access;
  return d;
}

bool Listed(const DirOptions& o, unsigned attributes) {
  if (!o.selectByAttributes) return (attributes & (plat::kHidden | plat::kSystem)) == 0;
  return (attributes & o.required) == o.required;
}

// The modification time and the device and inode of a directory.
struct DirStat {
  int64_t modified = 0;
  std::pair<uint64_t, uint64_t> id{0, 0};
};

DirStat StatOf(const std::string& dosPath) {
  struct stat st {};
  DirStat s;
  if (stat(plat::HostPath(dosPath).c_str(), &st) == 0) {
    s.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
    s.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  }
  return s;
}

// The free bytes and the serial number of the volume that holds a directory.
struct Volume {
  int64_t freeBytes = 0;
  unsigned long id = 0;
};

Volume VolumeOf(const ListedDir& d) {
  struct statvfs vfs {};
  if (statvfs(plat::HostPath(d.access).c_str(), &vfs) != 0) return {};
  return {static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize), vfs.f_fsid};
}

void VolumeLines(const ListedDir& d, unsigned long id, std::ostream& out) {
  char serial[16];
  std::snprintf(serial, sizeof serial, "%04lX-%04lX", (id >> 16) & 0xFFFF, id & 0xFFFF);
  Put(out, "");
  Put(out, std::string(" Volume in drive ") + d.drive + " has no label");
  Put(out, std::string(" Volume Serial Number is ") + serial);
}

class Lister {
 public:
  Lister(const DirOptions& o, DirFormat format, int64_t freeBytes, std::ostream& out)
      : o_(o), format_(format), lines_(format), freeBytes_(freeBytes), out_(out) {}

  // Lists one directory (and with /s the tree below it); `pattern` is the name to match.
  void List(const ListedDir& d, const std::string& pattern) {
    DirStat self = StatOf(d.access);
    if (!visited_.insert(self.id).second) return;  // a link back up the tree

    std::vector<ListedEntry> shown;
    Totals here;
    auto show = [&](ListedEntry e) {
      if (e.directory)
        ++here.dirs;
      else {
        ++here.files;
        here.bytes += e.size;
      }
      shown.push_back(std::move(e));
    };
    const NamePattern wanted(pattern);
    if (!d.components.empty()) {
      // "." and ".." carry the directory attribute alone.
      if (Listed(o_, plat::kDirectory)) {
        if (wanted.Matches(".", ".")) show({".", ".", true, 0, self.modified});
        if (wanted.Matches("..", "..")) show({"..", "..", true, 0, StatOf(JoinDos(d.access, "..")).modified});
      }
    }
    // Only the names that match are read, and with /s every subdirectory too; the names
    // of those are matched here.
    std::vector<plat::DirEntry> entries = plat::ListDirectory(
        d.access, [&](const std::string& longName, const std::string& alias) { return wanted.Matches(longName, alias); },
        o_.recurse);
    for (const plat::DirEntry& e : entries) {
      if (!Listed(o_, e.attributes) || (o_.recurse && !wanted.Matches(e.longName, e.alias))) continue;
      show({e.alias, e.longName, (e.attributes & plat::kDirectory) != 0, e.size, e.modified});
    }

    if (!shown.empty() || !o_.recurse) {
      if (o_.recurse) Put(out_, "");
      Put(out_, " Directory of " + d.Path());
      Put(out_, "");
    }
    if (!shown.empty()) {
      std::string text;
      text.reserve(shown.size() * 64);
      for (const ListedEntry& e : shown) {
        lines_.Append(e, text);
        text += "\r\n";
      }
      out_ << text;
      int64_t count = format_ == DirFormat::Win9x ? here.files : here.files + here.dirs;
      Put(out_, FilesLine(format_, count, here.bytes));
      if (!o_.recurse) Put(out_, FreeLine(format_, here.dirs, freeBytes_));
      total_.files += here.files;
      total_.dirs += here.dirs;
      total_.bytes += here.bytes;
    }

    if (!o_.recurse) return;
    for (const plat::DirEntry& e : entries) {
      // A hidden or system directory is entered only when an /a switch shows such entries.
      if ((e.attributes & plat::kDirectory) == 0) continue;
      if (!o_.selectByAttributes && (e.attributes & (plat::kHidden | plat::kSystem)) != 0) continue;
      ListedDir child = d;
      child.components.push_back(e.alias);
      // A long name that a DOS path cannot carry is reached by its alias.
      bool plain = e.longName.find_first_of("\\/:") == std::string::npos;
      child.access = JoinDos(d.access, plain ? e.longName : e.alias);
      List(child, pattern);
    }
  }

  // The end of the listing: "File not found" when nothing was listed, the totals of /s.
  void Finish() {
    if (total_.files + total_.dirs == 0) {
      if (o_.recurse) Put(out_, "");
      Put(out_, "File not found");
      return;
    }
    if (!o_.recurse) return;
    Put(out_, "");
    Put(out_, "Total files listed:");
    int64_t count = format_ == DirFormat::Win9x ? total_.files : total_.files + total_.dirs;
    Put(out_, FilesLine(format_, count, total_.bytes));
    Put(out_, FreeLine(format_, total_.dirs, freeBytes_));
  }

  bool Found() const { return total_.files + total_.dirs > 0; }

 private:
  const DirOptions& o_;
  DirFormat format_;
  EntryLines lines_;   ///< shared by the directories of a tree, as are their minutes
  int64_t freeBytes_;  ///< of the volume listed
  std::ostream& out_;
  Totals total_;
  std::set<std::pair<uint64_t, uint64_t>> visited_;
};

bool HasDot(const std::string& s) { return s.find('.') != std::string::npos; }

}  // namespace

int RunDir(const std::vector<std::string>& words, std::ostream& out) {
  DirOptions o;
  if (!ParseWords(words, o, out)) return 1;

  // The directory part ends at the last "\" or at the drive's ":".
  std::string dirPart = DosDirectoryPart(o.spec);
  std::string leaf = DosNamePart(o.spec);

  bool driveMissing = false;
  std::optional<ListedDir> dir = FindDirectory(dirPart, driveMissing);
  if (driveMissing) {
    Put(out, "Invalid drive specification");
    return 1;
  }
  std::string pattern = "*.*";
  if (dir && !HasWildcards(leaf)) {
    // A directory's own name lists its contents.
    bool dummy = false;
    if (leaf.empty() || leaf == "." || leaf == ".." || plat::IsDirectory(JoinDos(dir->access, leaf)))
      dir = FindDirectory(o.spec, dummy);
    else
      pattern = leaf;
  } else {
    pattern = leaf;
  }
  if (!HasDot(pattern)) pattern += ".*";

  if (!dir) {
    bool dummy = false;
    std::optional<ListedDir> current = FindDirectory("", dummy);
    const ListedDir shown = current ? *current : ListedDir{};
    VolumeLines(shown, VolumeOf(shown).id, out);
    Put(out, "");
    Put(out, "Path not found");
    return 1;
  }
  DirFormat format = DirFormatSetting();
  const Volume volume = VolumeOf(*dir);
  VolumeLines(*dir, volume.id, out);
  Lister lister(o, format, volume.freeBytes, out);
  lister.List(*dir, pattern);
  lister.Finish();
  return lister.Found() ? 0 : 1;
}
