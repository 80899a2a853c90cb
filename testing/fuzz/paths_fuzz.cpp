// The path normalisers on any DOS path, in a small tree that two drives name: a resolved
// path never leaves its drive, holds no "." or ".." component, and agrees with itself; the
// splitters' normalisers and the alias rule give 8.3 names; the interpreter's path helpers
// take a path apart into pieces that make it up again.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/alias.h"
#include "platform/comspec/dospaths.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shared/cmdline.h"
#include "testing/fuzz/fuzz.h"

namespace {

namespace fs = std::filesystem;
using plat::detail::Resolved;

// The tree: C: is the folder "c" of the scratch folder (so that the folder above a
// drive's root is small), D: its folder "d"; long names, aliases that clash, a name with
// dots and a hidden one.
struct Tree {
  suite_fuzz::ScratchFolder folder{"paths"};
  std::string c, d;
  std::string folders[3];
  Tree() {
    c = fs::canonical(folder.Path()).string() + "/c";
    d = c + "/d";
    for (const char* dir : {"d/Long Name Folder", "sub/deeper", "Program Files"}) fs::create_directories(c + "/" + dir);
    for (const char* file : {"sub/x.txt", "a.b.c", "LONGFILENAME.TXT", "longfilename2.txt", ".hidden", "d/Long Name Folder/r.txt",
                             "sub/deeper/Report 2024 final.doc"})
      std::ofstream(c + "/" + file) << "x";
    setenv("DOS_C", c.c_str(), 1);
    setenv("DOS_D", d.c_str(), 1);
    folders[0] = c;
    folders[1] = c + "/sub/deeper";
    folders[2] = d + "/Long Name Folder";
  }
};

bool Within(const std::string& path, const std::string& root) {
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

// The components of a Linux path below `root`.
void CheckComponentsBelow(const std::string& host, const std::string& root) {
  std::size_t at = root.size();
  while (at < host.size()) {
    FUZZ_CHECK(host[at] == '/');
    std::size_t next = host.find('/', at + 1);
    if (next == std::string::npos) next = host.size();
    const std::string part = host.substr(at + 1, next - at - 1);
    FUZZ_CHECK(!part.empty() && part != "." && part != "..");
    at = next;
  }
}

void CheckResolve(const Tree& tree, const std::string& path) {
  const Resolved r = plat::detail::Resolve(path);
  const Resolved again = plat::detail::Resolve(path);
  FUZZ_CHECK(r.host == again.host && r.exists == again.exists && r.name == again.name);
  FUZZ_CHECK(plat::HostPath(path) == r.host);
  if (!r.drivePresent) {
    FUZZ_CHECK(r.host.empty());
    return;
  }
  if (r.device == plat::detail::Device::Null) {
    FUZZ_CHECK(r.host == "/dev/null");
    return;
  }
  // Every path stays on its drive: ".." stops at the drive's root.
  const std::string& root = Within(r.host, tree.d) ? tree.d : tree.c;
  FUZZ_CHECK(Within(r.host, root));
  CheckComponentsBelow(r.host, root);
  if (r.hasName) {
    FUZZ_CHECK(r.dir == plat::detail::ParentOf(r.host));
    FUZZ_CHECK(r.host == r.dir + "/" + r.name);
    FUZZ_CHECK(plat::detail::ParentOf(r.spelled) == r.dir);
  }
  struct stat st {};
  if (r.device == plat::detail::Device::None) FUZZ_CHECK(r.exists == (lstat(r.host.c_str(), &st) == 0) || !r.hasName);
}

void CheckAlias(const std::string& component) {
  std::string alias = component, base, ext;
  plat::ShortNameAlias(alias, base, ext);
  FUZZ_CHECK(base.size() <= 8 && ext.size() <= 3);
  FUZZ_CHECK(alias == base + (ext.empty() ? "" : "." + ext) || alias == base + ".");
  std::string again = alias, base2, ext2;
  plat::ShortNameAlias(again, base2, ext2);
  FUZZ_CHECK(again == alias);
}

void CheckNormalisers(const std::string& path) {
  using Normaliser = void (*)(std::string&, std::string&, std::string&);
  for (Normaliser normalise : {NormalizeFileSpec, NormalizeFileSpecLastAlias}) {
    std::string spec = path, base = "old", ext = "old";
    normalise(spec, base, ext);
    FUZZ_CHECK((base.size() <= 8 && ext.size() <= 3) || (base == "old" && ext == "old"));
  }
  std::string spec = path, base = "old", ext = "old";
  NormalizeFileSpecCaseOnly(spec, base, ext);
  FUZZ_CHECK(spec.size() <= path.size());
}

void CheckDosParts(const std::string& path) {
  const std::string dir = DosDirectoryPart(path), name = DosNamePart(path);
  FUZZ_CHECK(dir + name == path);
  FUZZ_CHECK(name.find_first_of("\\/:") == std::string::npos);
  const std::string joined = JoinDos(dir, name);
  FUZZ_CHECK(DosNamePart(joined) == name);
  FUZZ_CHECK(LowerCase(UpperCase(path)) == LowerCase(path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Tree tree;
  suite_fuzz::Input in(data, size);
  fs::current_path(tree.folders[in.Byte() % 3]);
  const std::string path = in.Rest();

  CheckResolve(tree, path);
  CheckNormalisers(path);
  CheckDosParts(path);
  const std::string name = DosNamePart(path);
  if (!name.empty()) CheckAlias(name);
  return 0;
}
