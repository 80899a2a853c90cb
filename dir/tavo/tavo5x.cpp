// tavo5x - the directory manager for plain DOS: the same screen, keys and commands as
// tavo9x, drawn with ASCII characters only, its commands given paths without quotes, and
// no picture viewer.
//
// Usage:  TAVO5X  source  dest  [/Espec]  [/Espec...]  [/P] [/S] [/D] [/M] [/N]
#include "dir/tavo/edition.h"
#include "dir/tavo/startup.h"

int main(int argc, char** argv) { RunDirectoryManager(argc, argv, Tavo5x()); }
