// The interpreter's tokenizer on any command line: the redirection, the command word, the
// tail and its words together make up the line, and the command log never shows a cipher
// tool's keys.
#include <string>
#include <vector>

#include "platform/comspec/line.h"
#include "platform/comspec/logmask.h"
#include "platform/process.h"
#include "testing/fuzz/fuzz.h"

namespace {

// The line as the words read it: double quotes gone, blanks outside them gone.
std::string WordCharacters(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || !IsBlank(c)) out += c;
  }
  return out;
}

bool HasGreaterOutsideQuotes(const std::string& line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '>') return true;
  }
  return false;
}

void CheckWords(const std::string& text) {
  const std::vector<std::string> words = SplitWords(text);
  std::string joined;
  for (const std::string& w : words) {
    FUZZ_CHECK(w.find('"') == std::string::npos);
    joined += w;
  }
  FUZZ_CHECK(joined == WordCharacters(text));
  FUZZ_CHECK(words.size() <= text.size());
  const std::string skipped = SkipBlanks(text);
  FUZZ_CHECK(text.ends_with(skipped));
  FUZZ_CHECK(skipped.empty() || !IsBlank(skipped.front()));
}

void CheckSplitLine(const std::string& line) {
  const SplitLine s = SplitCommandLine(line);
  FUZZ_CHECK(s.name.find('"') == std::string::npos);
  FUZZ_CHECK(s.rest.empty() || IsBlank(s.rest.front()) || s.rest.front() == '/');
  if (!s.valid) FUZZ_CHECK(s.output.has_value());  // some ">" lacks its target
  if (s.output) FUZZ_CHECK(s.output->target.find('"') == std::string::npos);
  FUZZ_CHECK(s.output.has_value() == HasGreaterOutsideQuotes(line));
  if (!s.output) {
    // Without a redirection the line is the command word as typed and the tail after it.
    FUZZ_CHECK(line.ends_with(s.rest));
    std::string word = SkipBlanks(line.substr(0, line.size() - s.rest.size()));
    std::erase(word, '"');
    FUZZ_CHECK(word == s.name);
  }
  CheckWords(s.rest);
}

// A cipher tool's tail reaches the log with the file name and the operations only.
void CheckLog(const std::string& line) {
  const std::string logged = LineForLog(line);
  const SplitLine s = SplitCommandLine(line);
  const std::string program = plat::DosProgramName(s.name);
  if (program != "neph" && program != "yamp" && program != "queb" && program != "zolv") {
    FUZZ_CHECK(logged == line);
    return;
  }
  // The log shows the command word, the masked tail and the redirection.
  const std::string redirection =
      s.output ? (s.output->append ? " >> " : " > ") + s.output->target : std::string();
  FUZZ_CHECK(logged.starts_with(s.name) && logged.ends_with(redirection) &&
             logged.size() >= s.name.size() + redirection.size());
  const std::string shownTail = logged.substr(s.name.size(), logged.size() - s.name.size() - redirection.size());
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, afterSlash = false;
  auto flush = [&] {
    if (!word.empty()) words.push_back((afterSlash ? "/" : "") + word);
    word.clear();
  };
  for (char c : shownTail) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (IsBlank(c) || c == '/')) {
      flush();
      afterSlash = c == '/';
    } else {
      word += c;
    }
  }
  flush();
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool operation = w.size() > 1 && w[0] == '/' &&
                           w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 1) == std::string::npos;
    FUZZ_CHECK(w == "*" || w == "/*" || operation || (i == 1 && words[0].starts_with("/")));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  CheckSplitLine(line);
  CheckWords(line);
  CheckLog(line);
  return 0;
}
