#pragma once
// The table of key codes: one integer per keystroke. A plain key gives its character code
// (1 to 255); an extended key, which the keyboard reports as character 0 and a scan code,
// gives 128 plus the scan code. The non-blocking poll gives 0 when no key waits. The
// keyboard's decoder and the tools' key names both take their codes from here.

namespace plat::key {

/// The codes of one cursor-block or function key: plain, with Shift, Ctrl and Alt.
struct KeyForms {
  int plain, shift, ctrl, alt;
};

/// The forms of function key F`n` (1 to 10).
constexpr KeyForms FunctionKeyForms(int n) { return {186 + n, 211 + n, 221 + n, 231 + n}; }

inline constexpr KeyForms kHomeForms{199, 199, 247, 151};   ///< Home
inline constexpr KeyForms kUpForms{200, 200, 141, 152};     ///< Up
inline constexpr KeyForms kPgUpForms{201, 201, 132, 153};   ///< PgUp
inline constexpr KeyForms kLeftForms{203, 203, 243, 155};   ///< Left
inline constexpr KeyForms kRightForms{205, 205, 244, 157};  ///< Right
inline constexpr KeyForms kEndForms{207, 207, 245, 159};    ///< End
inline constexpr KeyForms kDownForms{208, 208, 145, 160};   ///< Down
inline constexpr KeyForms kPgDnForms{209, 209, 246, 161};   ///< PgDn
inline constexpr KeyForms kInsForms{210, 210, 146, 162};    ///< Ins
inline constexpr KeyForms kDelForms{211, 211, 147, 163};    ///< Del

/// The scan codes of the letters a to z, for Alt-letter (128 + scan code).
inline constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

inline constexpr int kNone = 0;                             ///< no key waits (poll only)
inline constexpr int kCtrlC = 3;                            ///< Ctrl-C, when taken as a key
inline constexpr int kBackspace = 8;                        ///< Backspace
inline constexpr int kTab = 9;                              ///< Tab
inline constexpr int kCtrlEnter = 10;                       ///< Ctrl-Enter
inline constexpr int kEnter = 13;                           ///< Enter
inline constexpr int kCtrlO = 15;                           ///< Ctrl-O
inline constexpr int kCtrlT = 20;                           ///< Ctrl-T
inline constexpr int kEsc = 27;                             ///< Esc
inline constexpr int kCtrlMinus = 31;                       ///< Ctrl-minus
inline constexpr int kSpace = 32;                           ///< the space bar
inline constexpr int kShiftTab = 143;                       ///< Shift-Tab
inline constexpr int kF1 = FunctionKeyForms(1).plain;       ///< F1
inline constexpr int kF2 = FunctionKeyForms(2).plain;       ///< F2
inline constexpr int kF3 = FunctionKeyForms(3).plain;       ///< F3
inline constexpr int kF4 = FunctionKeyForms(4).plain;       ///< F4
inline constexpr int kF5 = FunctionKeyForms(5).plain;       ///< F5
inline constexpr int kF6 = FunctionKeyForms(6).plain;       ///< F6
inline constexpr int kF7 = FunctionKeyForms(7).plain;       ///< F7
inline constexpr int kF8 = FunctionKeyForms(8).plain;       ///< F8
inline constexpr int kF9 = FunctionKeyForms(9).plain;       ///< F9
inline constexpr int kF10 = FunctionKeyForms(10).plain;     ///< F10
inline constexpr int kHome = kHomeForms.plain;              ///< Home
inline constexpr int kUp = kUpForms.plain;                  ///< Up
inline constexpr int kPgUp = kPgUpForms.plain;              ///< PgUp
inline constexpr int kLeft = kLeftForms.plain;              ///< Left
inline constexpr int kRight = kRightForms.plain;            ///< Right
inline constexpr int kEnd = kEndForms.plain;                ///< End
inline constexpr int kDown = kDownForms.plain;              ///< Down
inline constexpr int kPgDn = kPgDnForms.plain;              ///< PgDn
inline constexpr int kIns = kInsForms.plain;                ///< Ins
inline constexpr int kDel = kDelForms.plain;                ///< Del
inline constexpr int kCtrlF1 = FunctionKeyForms(1).ctrl;    ///< Ctrl-F1
inline constexpr int kAltF1 = FunctionKeyForms(1).alt;      ///< Alt-F1
inline constexpr int kAltF2 = FunctionKeyForms(2).alt;      ///< Alt-F2
inline constexpr int kAltF3 = FunctionKeyForms(3).alt;      ///< Alt-F3
inline constexpr int kAltF4 = FunctionKeyForms(4).alt;      ///< Alt-F4
inline constexpr int kAltF5 = FunctionKeyForms(5).alt;      ///< Alt-F5
inline constexpr int kAltF6 = FunctionKeyForms(6).alt;      ///< Alt-F6
inline constexpr int kAltF7 = FunctionKeyForms(7).alt;      ///< Alt-F7
inline constexpr int kAltF8 = FunctionKeyForms(8).alt;      ///< Alt-F8
inline constexpr int kAltF9 = FunctionKeyForms(9).alt;      ///< Alt-F9
inline constexpr int kAltF10 = FunctionKeyForms(10).alt;    ///< Alt-F10
inline constexpr int kCtrlLeft = kLeftForms.ctrl;           ///< Ctrl-Left
inline constexpr int kCtrlRight = kRightForms.ctrl;         ///< Ctrl-Right

}  // namespace plat::key
