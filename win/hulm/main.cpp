// hulm - write the long-name listing "dsrc.dir" of one path.
//
// Usage:  hulm  path
//
// The path (a directory, a file or a pattern with "*" or "?") is resolved against the
// current directory. "dsrc.dir" in the current directory gets the path's directory part
// and the path itself (each component capitalised), then one 70-column line per normal
// file: the name in columns 1-43 (a longer one cut to 42 characters and character 254),
// the size in 44-53, the date "yyyy-mm-dd" in 55-64 and the time "hh:mm" in 66-70.
// A path on a drive that does not exist writes nothing; a listing that cannot be written
// whole is removed. Either way one line on standard error and exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "win/hulm/listing.h"

namespace {

constexpr const char* kListing = "dsrc.dir";

[[noreturn]] void Fail(const std::string& text) {
  plat::CloseAll();
  plat::DeleteFile(kListing);
  std::fprintf(stderr, "hulm: %s\n", text.c_str());
  plat::EndProgram(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::string spec = plat::StartProgram(argc, argv);
  while (!spec.empty() && spec.back() == ' ') spec.pop_back();

  std::vector<plat::DirEntry> files;
  const std::string resolved = hulm::ResolvePath(spec);
  const hulm::ListedPath listed = hulm::SettlePath(resolved, files);
  if (!listed.drivePresent) Fail("Path not found: " + resolved);

  constexpr int out = 1;
  bool written = plat::Open(out, kListing, plat::OpenMode::Output) &&
                 plat::PrintLine(out, hulm::Recased(listed.directory)) &&
                 plat::PrintLine(out, hulm::Recased(listed.path));
  for (std::size_t i = 0; written && i < files.size(); ++i) written = plat::PrintLine(out, hulm::EntryLine(files[i]));
  if (!written || !plat::Close(out)) Fail(std::string("Error writing ") + kListing + ": " + plat::FileErrorText(plat::LastFileError()));
  plat::EndProgram(0);
}
