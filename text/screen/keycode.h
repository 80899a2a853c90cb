#pragma once
// Key codes: one 16-bit integer per keystroke. A plain key gives its character code (1 to
// 255); an extended key, which the keyboard reports as character 0 and a scan code, gives
// 128 plus the scan code. The non-blocking poll gives 0 when no key waits. A plain key of
// code 128 or more (typed on the numeric pad with Alt) reads as the extended key of the
// same code. Letters and digits are tested by their character codes.

/// The code of one keystroke (0 = no key).
using KeyCode = int;

namespace key {

inline constexpr KeyCode kNone = 0;           ///< no key waits (poll only)
inline constexpr KeyCode kBackspace = 8;      ///< Backspace
inline constexpr KeyCode kTab = 9;            ///< Tab
inline constexpr KeyCode kCtrlEnter = 10;     ///< Ctrl-Enter
inline constexpr KeyCode kEnter = 13;         ///< Enter
inline constexpr KeyCode kCtrlO = 15;         ///< Ctrl-O
inline constexpr KeyCode kCtrlT = 20;         ///< Ctrl-T
inline constexpr KeyCode kEsc = 27;           ///< Esc
inline constexpr KeyCode kCtrlMinus = 31;     ///< Ctrl-minus
inline constexpr KeyCode kShiftTab = 143;     ///< Shift-Tab
inline constexpr KeyCode kF1 = 187;           ///< F1
inline constexpr KeyCode kF2 = 188;           ///< F2
inline constexpr KeyCode kF3 = 189;           ///< F3
inline constexpr KeyCode kF4 = 190;           ///< F4
inline constexpr KeyCode kF5 = 191;           ///< F5
inline constexpr KeyCode kF6 = 192;           ///< F6
inline constexpr KeyCode kF7 = 193;           ///< F7
inline constexpr KeyCode kF8 = 194;           ///< F8
inline constexpr KeyCode kF9 = 195;           ///< F9
inline constexpr KeyCode kF10 = 196;          ///< F10
inline constexpr KeyCode kHome = 199;         ///< Home
inline constexpr KeyCode kUp = 200;           ///< Up
inline constexpr KeyCode kPgUp = 201;         ///< PgUp
inline constexpr KeyCode kLeft = 203;         ///< Left
inline constexpr KeyCode kRight = 205;        ///< Right
inline constexpr KeyCode kEnd = 207;          ///< End
inline constexpr KeyCode kDown = 208;         ///< Down
inline constexpr KeyCode kPgDn = 209;         ///< PgDn
inline constexpr KeyCode kIns = 210;          ///< Ins
inline constexpr KeyCode kDel = 211;          ///< Del
inline constexpr KeyCode kCtrlF1 = 222;       ///< Ctrl-F1
inline constexpr KeyCode kAltF1 = 232;        ///< Alt-F1
inline constexpr KeyCode kAltF2 = 233;        ///< Alt-F2
inline constexpr KeyCode kAltF3 = 234;        ///< Alt-F3
inline constexpr KeyCode kAltF4 = 235;        ///< Alt-F4
inline constexpr KeyCode kAltF5 = 236;        ///< Alt-F5
inline constexpr KeyCode kAltF6 = 237;        ///< Alt-F6
inline constexpr KeyCode kAltF7 = 238;        ///< Alt-F7
inline constexpr KeyCode kAltF8 = 239;        ///< Alt-F8
inline constexpr KeyCode kAltF9 = 240;        ///< Alt-F9
inline constexpr KeyCode kAltF10 = 241;       ///< Alt-F10
inline constexpr KeyCode kCtrlLeft = 243;     ///< Ctrl-Left
inline constexpr KeyCode kCtrlRight = 244;    ///< Ctrl-Right

}  // namespace key
