#pragma once
// The terminal back end: draws the session's screen model on a real terminal through
// its terminfo capabilities and reads raw key bytes from it. Internal to the platform.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::detail {

struct SessionData;

/// Sets up the terminal when standard output is one (and TERM is not "dumb"): raw
/// input, capabilities, key sequences. Called once when the session is joined; a program
/// that `joined` a session its caller drew sets up the drawing side only when it first
/// needs it, so that one that writes only to files does no terminal work but raw input.
void StartTerminal(bool joined);
/// Whether the screen is drawn on a terminal.
bool TerminalActive();
/// Notes, when the session is joined, what the terminal shows: the session's written
/// cells, when a caller drew them and this process did not make the session.
void SessionJoined(const SessionData& s, bool maker);
/// Whether the terminal, smaller than the screen, shows the request for a larger one in
/// place of the screen (then a key wait passes on Esc alone).
bool TerminalShowsRequest();
/// Clears the terminal when it shows that request (at the end of the session, whose
/// screen is then printed as lines instead); false when it does not show it.
bool TakeDownRequest();
/// The terminal's size in columns and rows (0, 0 when unknown).
std::pair<int, int> TerminalSize();
/// Where the terminal's cursor stands (1-based row, column), asked of the terminal; 0, 0
/// when it does not answer.
std::pair<int, int> TerminalCursor();

/// Draws the cells that changed since the last draw (all written cells when `full`),
/// then places the cursor.
void DrawScreen(bool full);
/// Draws what changed when the last draw is a moment ago (for progress texts).
void DrawSoon();
/// Draws, puts the cursor where the model has it and shows it, then hands the terminal
/// back in its own modes: before a started program runs, and at the end of the process.
void SuspendTerminal();
/// Takes the terminal back into raw mode and redraws every written cell.
void ResumeTerminal();
/// Takes the terminal back into raw mode as a started program left it, drawing nothing:
/// what it shows is unknown from now on. Returns where its cursor stands, asked of it
/// (0, 0 when headless or when it does not answer).
std::pair<int, int> TakeTerminalAsLeft();
/// Restores the terminal's modes and shows the cursor, nothing else (safe in a signal
/// handler).
void RestoreTerminalModes();
/// Moves the terminal's cursor to column 1 of `row` (1-based, within the terminal), first
/// scrolling its lines up by one when `scroll`. Safe in a signal handler.
void TerminalToCleanLine(int row, bool scroll);
/// Sends the bell.
void TerminalBell();

/// While `asKey`, Ctrl-C at the terminal is read as the key 3 instead of interrupting the
/// process.
void SetInterruptAsKey(bool asKey);

/// The file descriptor keys are read from (a terminal in raw mode), or -1 when none.
int KeyInputFd();
/// Reads the bytes that wait on the key input, waiting up to `timeoutMs` (-1: forever)
/// for the first one. False at the end of the input or on an error.
bool ReadKeyBytes(std::string& into, int timeoutMs);

/// The key sequences the terminal's description names, with their KeyCodes.
const std::vector<std::pair<std::string, int>>& TerminfoKeys();

/// Decodes one key from the front of `bytes`: the KeyCode (or 0 for a sequence that
/// stands for no PC key) and the bytes it took in `used`. When `complete` is false and
/// the bytes could be the start of a longer sequence, returns -1 (wait for more).
int DecodeOneKey(std::string_view bytes, std::size_t& used, bool complete);

}  // namespace plat::detail
