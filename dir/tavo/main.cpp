// tavo9x - compare two directories side by side: one row per file name, equal names in
// one row with the newer side highlighted, views of all files, the differences or the
// equal names; copy, move, delete, rename, browse and compare files, and a report.
//
// Usage:  TAVO9X  source  dest  [/Espec]  [/Espec...]  [/P] [/S] [/D] [/M] [/N]
//
// Both directories are listed through the interpreter's "dir"; the colours live in
// "\tavo.clr" in the root of the current drive. Esc ends the program.
#include "dir/tavo/edition.h"
#include "dir/tavo/startup.h"

int main(int argc, char** argv) { RunDirectoryManager(argc, argv, Tavo9x()); }
