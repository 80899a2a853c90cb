/*
 * Looks a command word up in the suite's folder, then among the configured outside commands, then
 * on PATH; the first match also fixes how arguments travel. A suite tool gets the raw tail in
 * CMDLINE, the others get the split words as argv.
 */
#include "platform/comspec/launch.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/programs.h"
#include "platform/screen.h"

namespace {

// An outside program gets Linux paths for the words that name existing files.
std::vector<std::string> HostWords(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  // Words that name no existing file, such as options, pass through unchanged.
  for (const auto& w : words) out.push_back(!w.empty() && plat::Exists(w) ? plat::HostPath(w) : w);
  return out;
}

}  // namespace

std::optional<Program> FindProgram(const std::string& name, const std::vector<std::string>& words) {
  // A command word is a name, never a path that could reach outside the suite's folder.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return std::nullopt;
  std::string dosName = plat::DosProgramName(name);
  if (dosName == "." || dosName == "..") return std::nullopt;

  std::string tool = plat::ProgramDirectory() + "/" + dosName;
  if (plat::FindOnPath(tool)) return Program{tool, {}, true, dosName != "comspec" && dosName != "zolv"};

  if (std::optional<std::vector<std::string>> command = plat::OutsideCommand(dosName)) {
    std::optional<std::string> path = plat::FindCommand(command->front());
    // A configured command that cannot be found ends the search; PATH is not tried for the typed
    // name.
    if (!path) return std::nullopt;
    // The configured arguments precede the typed words: {"view", "-r"} with the word "x" runs view
    // with "-r", "x".
    Program p{*path, {command->begin() + 1, command->end()}, false, false};
    for (auto& w : HostWords(words)) p.args.push_back(w);
    return p;
  }

  std::optional<std::string> path = plat::FindCommand(name);
  if (!path) return std::nullopt;
  return Program{*path, HostWords(words), false, false};
}

int StartAndWait(const Program& program, const std::string& tail, int outFd, bool keepItsOutput) {
  // Nothing may return between this call and the resume below, or the screen stays suspended.
  plat::SuspendScreen();
  plat::ProcessStart start;
  start.path = program.path;
  start.args = program.args;
  start.outFd = outFd;
  start.suiteProgram = program.suiteTool;
  if (program.suiteTool) start.cmdline = tail;
  const int status = plat::StartAndWait(start).status;
  if (keepItsOutput)
    plat::ResumeScreenAsLeft();
  else
    plat::ResumeScreen();
  return status;
}
