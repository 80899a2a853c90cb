#pragma once
// Ctrl-C and the termination signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT), and the files
// that must not outlive the program.
//
// A signal asks the program to end; it does not kill it where it stands. From then on
// the key services read Esc, so a tool that watches for Esc ends as its Esc ends, with its
// own message; a tool that has not asked for a key yet ends at its next file service.
// Either way the exit status is 1, every result not yet complete is dropped (the file
// under the result's name stays as it was) and the registered work files are deleted. A
// second signal ends the program at once, deleting the same files first.
//
// The command interpreter instead takes a stop as the end of the command it runs
// (KeepRunningOnStop): it watches StopPending between its steps.
#include <string>

namespace plat {

/// What a signal asked for.
enum class StopRequest {
  None,
  Interrupt,  ///< Ctrl-C (SIGINT)
  Terminate,  ///< SIGTERM, SIGHUP or SIGQUIT
};

/// The stop asked for since the start (or since ClearStop); None when there is none.
StopRequest StopPending();
/// Forgets a stop that the program has dealt with (the interpreter, after a command).
void ClearStop();
/// For the interpreter: a stop never ends the program from inside the file or key
/// services; it reads StopPending and ends the command that runs. A second Ctrl-C does
/// not end it at once either; a second termination signal does.
void KeepRunningOnStop();

/// Claims the name of a work file (a DOS path, resolved now) for this run before the run
/// touches it: waits while another run uses a work file of that name in that folder, and
/// holds the name until the program ends (see worklock.h). A program of the suite that
/// this one starts shares its claims.
void ClaimWorkFile(const std::string& dosPath);
/// Claims a work file as ClaimWorkFile does and registers it to be deleted when the
/// program ends, however it ends: after its last step, an error, Ctrl-C or a termination
/// signal.
void RegisterWorkFile(const std::string& dosPath);
/// Deletes a work file (DeleteFile: forgotten as a registered one once it is gone) and
/// gives up this run's claim on its name before the program ends, so that another run
/// waiting for the name goes on; the name resolved once, while the file is there: a name
/// looked up after its file is gone makes the folder be read again. Returns what
/// DeleteFile returns. A registered work file that ReplaceFile or RenameFile moves is
/// forgotten too (it is the target now).
bool DeleteWorkFile(const std::string& dosPath);

}  // namespace plat

namespace plat::detail {

/// Catches the stop signals (StartProgram does it once the session is joined).
void CatchStopSignals();
/// Called by the file services: ends the program (status 1) when a stop is pending and
/// the program neither reads keys (which then read Esc) nor keeps running on a stop.
void StopPoint();
/// Called by the key services: the program watches keys, so a stop reaches it as Esc.
/// Returns whether a stop is pending.
bool KeysAsked();
/// The Linux path `hostPath` made absolute (a relative one is taken from the current
/// folder), as the list of work files keeps its paths.
std::string AbsoluteHostPath(const std::string& hostPath);
/// Forgets the registered work file at `absoluteHostPath` (deleted already, or moved).
void ForgetWorkFileAt(const std::string& absoluteHostPath);
/// Registers the Linux path of a temporary to delete on a signal; returns its slot, or
/// -1 when the list is full (then only its own cleanup removes it).
int HoldTemporary(const std::string& hostPath);
/// Registers the lock file of a claim, removed after the work files when the program ends.
int HoldLockFile(const std::string& hostPath);
/// Forgets the lock file of a claim this run made; false when it holds none of that path.
bool ForgetLockFile(const std::string& hostPath);
/// Forgets the temporary in `slot` (no effect for -1).
void ReleaseTemporary(int slot);
/// Deletes every registered work file and held temporary (async-signal-safe).
void RemoveHeldFiles();

}  // namespace plat::detail
