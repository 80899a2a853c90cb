// The seeded random driver of the fuzz harnesses: runs the target over every file of the
// corpus folders named on the command line, then over random changes of them (bytes
// flipped, inserted, removed, repeated, pieces of two inputs joined). A run is the same
// for the same seed, so a finding repeats.
//
//   FUZZ_ITERATIONS  changed inputs to try after the corpus (default 3000; 0: the corpus only)
//   FUZZ_SECONDS     try changed inputs for this long instead
//   FUZZ_SEED        the seed (default 1)
//
// When a property breaks or a signal ends the run, the input is shown on standard error
// and written to fuzz-failure.bin in the current folder; naming that file on the command
// line runs it again.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SUITE_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_FUZZ_SANITIZED 1
#endif
#endif
#ifdef SUITE_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include "testing/fuzz/fuzz.h"

namespace {

namespace fs = std::filesystem;

// The input under test, for the report when the run ends on it, and where it is kept: in
// the folder the run began in (the harness may change folders).
const std::string* current = nullptr;
std::string failurePath = "fuzz-failure.bin";

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Shows the current input as a C string and keeps it in fuzz-failure.bin; only calls that
// a signal handler may make.
void ReportCurrent() {
  if (current == nullptr) return;
  static const char kHex[] = "0123456789abcdef";
  const char head[] = "failing input (also in fuzz-failure.bin): \"";
  WriteAll(STDERR_FILENO, head, sizeof head - 1);
  for (unsigned char c : *current) {
    char out[4];
    std::size_t n = 0;
    if (c == '"' || c == '\\') {
      out[n++] = '\\';
      out[n++] = static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      out[n++] = static_cast<char>(c);
    } else {
      out[n++] = '\\';
      out[n++] = 'x';
      out[n++] = kHex[c >> 4];
      out[n++] = kHex[c & 15];
    }
    WriteAll(STDERR_FILENO, out, n);
  }
  WriteAll(STDERR_FILENO, "\"\n", 2);
  int fd = open(failurePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    WriteAll(fd, current->data(), current->size());
    close(fd);
  }
}

void ReportAndEnd(int signal) {
  ReportCurrent();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The corpus: every regular file of each folder named (sorted), or the file named.
std::vector<std::string> ReadCorpus(int argc, char** argv) {
  std::vector<std::string> corpus;
  for (int i = 1; i < argc; ++i) {
    const fs::path p = argv[i];
    if (fs::is_directory(p)) {
      std::vector<fs::path> files;
      for (const fs::directory_entry& e : fs::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) corpus.push_back(ReadFile(f));
    } else {
      corpus.push_back(ReadFile(p));
    }
  }
  return corpus;
}

// Changes an input a few times over.
class Mutator {
 public:
  Mutator(const std::vector<std::string>& corpus, unsigned long seed) : corpus_(corpus), rng_(seed) {}

  std::string Next() {
    std::string s = corpus_.empty() ? std::string() : corpus_[Below(corpus_.size())];
    const std::size_t changes = 1 + Below(8);
    for (std::size_t i = 0; i < changes; ++i) Change(s);
    if (s.size() > kLongest) s.resize(kLongest);
    return s;
  }

 private:
  static constexpr std::size_t kLongest = 4096;

  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }

  // A byte that the parsers treat specially, as often as any other.
  char SomeByte() {
    // The array's closing NUL is one of them.
    static const char kSpecial[] = " \t\"/\\:.*?<>|~-,+&%=0123456789aAzZ\r\n\x1a\x7f\x80\xff";
    if (rng_() % 2 == 0) return kSpecial[Below(sizeof kSpecial)];
    return static_cast<char>(rng_() & 0xff);
  }

  void Change(std::string& s) {
    const std::size_t at = Below(s.size() + 1);
    switch (Below(7)) {
      case 0:  // insert bytes
        s.insert(at, 1 + Below(4), SomeByte());
        break;
      case 1:  // replace a byte
        if (!s.empty()) s[Below(s.size())] = SomeByte();
        break;
      case 2:  // flip a bit
        if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1 << Below(8));
        break;
      case 3:  // remove a piece
        s.erase(at, 1 + Below(16));
        break;
      case 4:  // repeat a piece
        if (!s.empty()) {
          const std::size_t from = Below(s.size());
          const std::string piece = s.substr(from, 1 + Below(32));
          s.insert(Below(s.size() + 1), piece);
        }
        break;
      case 5:  // a piece of another input
        if (!corpus_.empty()) {
          const std::string& other = corpus_[Below(corpus_.size())];
          const std::size_t from = Below(other.size() + 1);
          s.insert(at, other.substr(from, 1 + Below(64)));
        }
        break;
      default:  // cut the end
        s.resize(at);
        break;
    }
  }

  const std::vector<std::string>& corpus_;
  std::mt19937_64 rng_;
};

void RunOne(const std::string& input) {
  current = &input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  failurePath = (fs::current_path() / "fuzz-failure.bin").string();
  for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(s, ReportAndEnd);
#ifdef SUITE_FUZZ_SANITIZED
  __sanitizer_set_death_callback(ReportCurrent);
#endif
  const std::vector<std::string> corpus = ReadCorpus(argc, argv);
  for (const std::string& input : corpus) RunOne(input);

  const long seconds = EnvNumber("FUZZ_SECONDS", 0);
  const long iterations = EnvNumber("FUZZ_ITERATIONS", 3000);
  const auto seed = static_cast<unsigned long>(EnvNumber("FUZZ_SEED", 1));
  Mutator mutator(corpus, seed);
  const auto begin = std::chrono::steady_clock::now();
  const auto deadline = begin + std::chrono::seconds(seconds);
  long done = 0;
  for (;; ++done) {
    if (seconds > 0 ? std::chrono::steady_clock::now() >= deadline : done >= iterations) break;
    RunOne(mutator.Next());
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%zu corpus inputs and %ld changed ones (seed %lu) in %.1f s: no broken property\n",
              corpus.size(), done, seed, took);
  return 0;
}
