#pragma once
// Claims on the fixed names of work files ("sortdata.sdx", "dsrc.dir"), so that two runs
// in one folder never read each other's work files: the second waits for the first.
//
// A claim is an exclusive lock on a small lock file outside the folder (in the user's
// runtime folder, else /tmp/dos-worklocks-<uid>), named after the folder's device and
// inode and the work file's name in lower case. It lasts until the program ends, however
// it ends (the system drops the lock of a killed program). The lock's descriptor passes to
// the suite's programs a claimant starts, so a tool started through the interpreter by a
// run that holds a name (as one tool runs the sorter on its own work files) uses it at
// once; any other run waits. An outside program or the printer command never gets it: one
// that left a process behind would hold the name after the run. Linux paths.
#include <string>
#include <vector>

namespace plat::detail {

/// Claims the work file at the absolute Linux path `hostPath` for this run: returns when
/// no other run holds that name in that folder. Ctrl-C or a termination signal while it
/// waits ends the program (status 1). Returns at once where no lock can be kept.
void ClaimWorkName(const std::string& hostPath);
/// Gives up this run's own claim on the work file at `hostPath` before the program ends,
/// so that a run waiting for the name goes on. A claim this run shares with the run that
/// started it stays as it is.
void ReleaseWorkName(const std::string& hostPath);
/// Before this process starts a program: the descriptors of the claims it holds (its own and
/// those it shares), which a program of the suite gets; for any other program none, and
/// the claims this process got from the one that started it no longer pass either.
std::vector<int> ClaimsToShare(bool suiteProgram);

}  // namespace plat::detail
