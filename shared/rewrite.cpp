#include "shared/rewrite.h"

#include <cstdint>
#include <filesystem>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/stop.h"

namespace {

const std::string kWorkFile = "orty.asc";

void Show(const std::string& text) {
  plat::ClearScreen();
  plat::SetCursor(5, 5);
  plat::ShowCursor(true);
  plat::WriteTty(text);
}

[[noreturn]] void End(const std::string& text, int status) {
  Show(text);
  if (status != 0) plat::Beep();
  plat::CloseAll();
  plat::SetCursor(6, 1);
  plat::EndProgram(status);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(plat::HostPath(a), plat::HostPath(b), error);
}

}  // namespace

std::string TakeWholeTailAsName(int argc, char** argv, const std::string& usage) {
  std::string name = plat::StartProgram(argc, argv);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) {
    Show(usage);
    plat::SetCursor(6, 1);
    plat::EndProgram(0);
  }
  return name;
}

void CopyToWorkFile(const std::string& name) {
  // Measured read-only, so that a missing file is not created; a name with "*" or "?"
  // matches nothing.
  constexpr int file = 1;
  if (!plat::IsCommandSafeName(name)) End("Invalid filename", 1);
  const bool wild = name.find_first_of("*?") != std::string::npos;
  if (wild || plat::IsDirectory(name) || !plat::Open(file, name, plat::OpenMode::BinaryReadOnly) ||
      plat::FileLength(file) == 0)
    End(name + " not found", 1);
  const int32_t length = plat::FileLength(file);
  if (SameFile(name, kWorkFile)) End(name + " is the work file " + kWorkFile, 1);
  // Line input stops at a Ctrl-Z: what follows one would be lost by the rewrite.
  std::string block;
  for (int32_t at = 1; at <= length; at += 65536) {
    block = plat::ReadBlock(file, at, std::min<int32_t>(65536, length - at + 1));
    const std::size_t z = block.find('\x1A');
    if (z != std::string::npos && at + int32_t(z) < length) End(name + " holds a Ctrl-Z before its end", 1);
  }
  plat::Close(file);

  Show("Please standby");
  plat::SetCursor(24, 79);
  plat::ShowCursor(false);
  plat::RefreshScreen();
  // Another run in this folder that rewrites through the same name ends before this one
  // touches it; the claim lasts until this run ends, past its last reading of the copy.
  // An old copy must not stand in for one that failed.
  plat::ClaimWorkFile(kWorkFile);
  if (!plat::DeleteFile(kWorkFile)) End("Cannot delete the old " + kWorkFile, 1);
  plat::RunCommand("copy \"" + name + "\" " + kWorkFile);
  const bool copied = plat::Open(file, kWorkFile, plat::OpenMode::BinaryReadOnly) && plat::FileLength(file) == length;
  plat::Close(file);
  if (!copied) {
    plat::DeleteFile(kWorkFile);
    End("Copy to " + kWorkFile + " failed - " + name + " left unchanged", 1);
  }
}

void ForEachWorkLine(const std::function<void(const std::string& line)>& take) {
  constexpr int copy = 1;
  plat::Open(copy, kWorkFile, plat::OpenMode::Input);
  std::string line;
  while (plat::LineInput(copy, line)) take(line);
  plat::Close(copy);
}

void RewriteFromWorkFile(const std::string& name, const std::function<void(std::string& line)>& change) {
  constexpr int copy = 1, file = 2;
  bool ok = plat::Open(copy, kWorkFile, plat::OpenMode::Input) && plat::Open(file, name, plat::OpenMode::Output);
  std::string line;
  while (ok && plat::LineInput(copy, line)) {
    change(line);
    ok = plat::PrintLine(file, line);
  }
  ok = plat::Close(file) && ok;
  plat::Close(copy);
  if (!ok) {
    // The copy is complete: put the file back as it was.
    const bool restored = plat::Open(copy, kWorkFile, plat::OpenMode::BinaryReadOnly) &&
                          plat::Open(file, name, plat::OpenMode::Output) &&
                          plat::PrintText(file, plat::ReadBlock(copy, 1, plat::FileLength(copy))) && plat::Close(file);
    plat::CloseAll();
    if (!restored) End("Error writing " + name + " - its old text is in " + kWorkFile, 1);
    plat::DeleteFile(kWorkFile);
    End("Error writing " + name, 1);
  }
  plat::DeleteFile(kWorkFile);
}

void EndWithText(const std::string& text) { End(text, 0); }
