#include "platform/comspec/logmask.h"

#include <cctype>

#include "platform/comspec/line.h"
#include "platform/process.h"

namespace {

bool IsCipherTool(const std::string& word) {
  const std::string name = plat::DosProgramName(word);
  return name == "neph" || name == "yamp" || name == "queb" || name == "zolv";
}

bool LettersOnly(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// The tail with every word but the first and the operations after a "/" masked. Words end
// at blanks and at "/" (which the tools read as a blank), not inside double quotes.
std::string MaskTail(const std::string& tail) {
  std::string out;
  std::string word;
  bool quoted = false, afterSlash = false, first = true;
  auto flush = [&] {
    if (word.empty()) return;
    out += (first && !afterSlash) || (afterSlash && LettersOnly(word)) ? word : "*";
    first = false;
    word.clear();
  };
  for (char c : tail) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (IsBlank(c) || c == '/')) {
      flush();
      afterSlash = c == '/';
      out += c;
    } else {
      word += c;
    }
  }
  flush();
  return out;
}

}  // namespace

std::string LineForLog(const std::string& line) {
  // A line refused for its redirection is logged too: its keys are masked all the same.
  SplitLine split = SplitCommandLine(line);
  if (!IsCipherTool(split.name)) return line;
  std::string out = split.name + MaskTail(split.rest);
  if (split.output) out += (split.output->append ? " >> " : " > ") + split.output->target;
  return out;
}
