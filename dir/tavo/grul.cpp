// grul - the directory manager for the DOS box of Windows NT: the screen, keys and commands
// of tavo9x with its listings written by "hulm" (long names) and its copies, moves and
// deletions carried out by "tewk" from a command file; source and target are split at
// the first ",", so both may hold blanks.
//
// Usage:  GRUL  source,dest  [/Espec]  [/Espec...]  [/P] [/S] [/D] [/M] [/N]
#include "dir/tavo/edition.h"
#include "dir/tavo/startup.h"

int main(int argc, char** argv) { RunDirectoryManager(argc, argv, Grul()); }
