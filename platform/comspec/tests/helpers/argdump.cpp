// Records how it was started, for the interpreter's tests: writes "argdump.txt" in the
// current directory with the line "CMDLINE=" + its value (or "CMDLINE unset"), then one
// line per argument, and prints "argdump ran" on standard output.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  FILE* f = std::fopen("argdump.txt", "w");
  if (f == nullptr) return 2;
  const char* cmdline = std::getenv("CMDLINE");
  if (cmdline != nullptr)
    std::fprintf(f, "CMDLINE=%s\n", cmdline);
  else
    std::fprintf(f, "CMDLINE unset\n");
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  std::printf("argdump ran\n");
  const char* status = std::getenv("ARGDUMP_STATUS");
  return status != nullptr ? std::atoi(status) : 0;
}
