#pragma once
// The keyboard: one source of KeyCodes. A plain key is its character code, an extended
// key 128 plus its scan code (F1 187, Up 200, ...). On a terminal, raw input with its
// escape sequences decoded; otherwise, or when DOS_KEYS is set, a script of keys.
//
// Script syntax (DOS_KEYS): keys separated by blanks, each a name (F1..F10, Alt-F1,
// Ctrl-F1, Shift-Tab, Home, End, Up, Down, Left, Right, PgUp, PgDn, Ins, Del,
// Ctrl-Left, Ctrl-Right, Enter, Esc, Tab, Backspace, Space, Ctrl-A..Ctrl-Z), a decimal
// code (#27), or a quoted text ("abc" gives a, b, c). A key written as @N:KEY is seen by
// the poll only at its N-th call after the key before it was taken. The script is one per
// session: a started program goes on where its caller stopped. When the script is spent
// and no terminal is there, a blocking read returns Esc and the poll returns 0.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// The KeyCode of a waiting key without waiting and without echo, or 0 when none waits.
int PollKey();
/// Waits for a key and returns its KeyCode (does not discard pending keys).
int WaitKey();
/// Discards every pending key (whole escape sequences). A scripted key stands for one
/// typed when the program asks for it, so the script is left as it is.
void FlushKeys();
/// While `asKey`, Ctrl-C at a terminal is the key 3 instead of an interrupt that ends the
/// program.
void TakeCtrlCAsKey(bool asKey);

/// The KeyCode of a key name of the script syntax, or -1 when it is no key name.
int KeyCodeFromName(std::string_view name);
/// Parses a script into KeyCodes with their poll delays (0 = seen at once).
struct ScriptedKey {
  int code = 0;
  int pollDelay = 0;
};
/// Splits a DOS_KEYS text into keys; unknown words are skipped.
std::vector<ScriptedKey> ParseKeyScript(std::string_view script);
/// Decodes a terminal input sequence (raw bytes) into KeyCodes, for the terminal reader.
std::vector<int> DecodeTerminalInput(std::string_view bytes);

}  // namespace plat
