// The keyboard: a key script (DOS_KEYS) or a terminal's raw input decoded into KeyCodes.
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/screen.h"
#include "platform/session.h"
#include "platform/terminal.h"

namespace plat {

namespace {

constexpr char kEsc = '\x1b';
constexpr int kEscCode = 27;
constexpr int kSequenceWaitMs = 50;  // a lone Esc is told from a sequence by this pause

// ----- key codes -----

// The codes of one cursor-block or function key: plain, with Shift, Ctrl and Alt.
struct KeyForms {
  int plain, shift, ctrl, alt;
};

KeyForms FunctionKey(int n) { return {186 + n, 211 + n, 221 + n, 231 + n}; }

constexpr KeyForms kHome{199, 199, 247, 151}, kUp{200, 200, 141, 152}, kPgUp{201, 201, 132, 153},
    kLeft{203, 203, 243, 155}, kRight{205, 205, 244, 157}, kEnd{207, 207, 245, 159},
    kDown{208, 208, 145, 160}, kPgDn{209, 209, 246, 161}, kIns{210, 210, 146, 162},
    kDel{211, 211, 147, 163};

// ----- key names -----

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kNames[] = {
    {"Enter", 13}, {"Return", 13}, {"Esc", 27}, {"Escape", 27}, {"Tab", 9}, {"Backspace", 8},
    {"BS", 8}, {"Space", 32}, {"Ctrl-Enter", 10}, {"Ctrl-Minus", 31}, {"Shift-Tab", 143}, {"BTab", 143},
    {"Home", kHome.plain}, {"Up", kUp.plain}, {"PgUp", kPgUp.plain}, {"PageUp", kPgUp.plain},
    {"Left", kLeft.plain}, {"Right", kRight.plain}, {"End", kEnd.plain}, {"Down", kDown.plain},
    {"PgDn", kPgDn.plain}, {"PageDown", kPgDn.plain}, {"Ins", kIns.plain}, {"Insert", kIns.plain},
    {"Del", kDel.plain}, {"Delete", kDel.plain}, {"Ctrl-Left", kLeft.ctrl}, {"Ctrl-Right", kRight.ctrl},
    {"Ctrl-Home", kHome.ctrl}, {"Ctrl-End", kEnd.ctrl}, {"Ctrl-PgUp", kPgUp.ctrl},
    {"Ctrl-PgDn", kPgDn.ctrl}, {"Ctrl-Up", kUp.ctrl}, {"Ctrl-Down", kDown.ctrl},
};

// Scan codes of the letters, for Alt-letter (128 + scan code).
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// A number 1..10 written after a prefix such as "F" or "Alt-F", or 0.
int FunctionNumber(std::string_view name, std::string_view prefix) {
  if (!StartsWithText(name, prefix)) return 0;
  std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 2) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

// ----- terminal sequences -----

// The code for a key with an xterm modifier parameter (1 + Shift 1 + Alt 2 + Ctrl 4).
int WithModifier(const KeyForms& k, int modifier) {
  int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & 4) return k.ctrl;
  if (bits & 2) return k.alt;
  if (bits & 1) return k.shift;
  return k.plain;
}

const KeyForms* CursorFinal(char final) {
  switch (final) {
    case 'A': return &kUp;
    case 'B': return &kDown;
    case 'C': return &kRight;
    case 'D': return &kLeft;
    case 'H': return &kHome;
    case 'F': return &kEnd;
    default: return nullptr;
  }
}

// The key of "ESC [ number ~" (and the rxvt forms ending in ^ and @ for Ctrl).
int TildeKey(int number, int modifier) {
  static const KeyForms kBlock[] = {kHome, kIns, kDel, kEnd, kPgUp, kPgDn, kHome, kEnd};  // 1..8
  if (number >= 1 && number <= 8) return WithModifier(kBlock[number - 1], modifier);
  if (number >= 11 && number <= 15) return WithModifier(FunctionKey(number - 10), modifier);
  if (number >= 17 && number <= 21) return WithModifier(FunctionKey(number - 11), modifier);
  return 0;  // F11, F12 and others: no key of the PC's list
}

// Parses "ESC [ params final" from bytes[2]; see DecodeOneKey for the result.
int DecodeCsi(std::string_view b, std::size_t& used, bool complete) {
  if (b.size() >= 3 && b[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (b.size() < 4) return complete ? (used = 1, kEscCode) : -1;
    used = 4;
    return b[3] >= 'A' && b[3] <= 'E' ? FunctionKey(b[3] - 'A' + 1).plain : 0;
  }
  std::size_t i = 2;
  bool privateForm = false;
  std::vector<int> params;
  int current = -1;
  for (; i < b.size(); ++i) {
    auto c = static_cast<unsigned char>(b[i]);
    if (c >= '0' && c <= '9') {
      current = (current < 0 ? 0 : current) * 10 + (c - '0');
      if (current > 100000) current = 100000;
    } else if (c == ';' || c == ':') {
      params.push_back(current);
      current = -1;
    } else if (c >= 0x3C && c <= 0x3F) {
      privateForm = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      privateForm = true;  // intermediates: nothing of ours
    } else {
      break;
    }
  }
  if (i >= b.size()) return complete ? (used = 1, kEscCode) : -1;
  auto final = static_cast<unsigned char>(b[i]);
  if (final < 0x40 || final > 0x7E) {
    used = 1;  // not a sequence: a lone Esc, then the bytes as they are
    return kEscCode;
  }
  used = i + 1;
  if (current >= 0 || !params.empty()) params.push_back(current);
  if (privateForm) return 0;
  int first = params.empty() || params[0] < 0 ? 1 : params[0];
  int modifier = params.size() >= 2 && params[1] > 0 ? params[1] : 1;
  if (final == '~') return TildeKey(first, modifier);
  if (final == '^') return TildeKey(first, 5);
  if (final == '@') return TildeKey(first, 6);
  if (final == 'Z') return 143;
  if (const KeyForms* k = CursorFinal(static_cast<char>(final))) return first == 1 ? WithModifier(*k, modifier) : 0;
  if (final >= 'P' && final <= 'S') return first == 1 ? WithModifier(FunctionKey(final - 'P' + 1), modifier) : 0;
  return 0;
}

// Parses "ESC O [modifier] final".
int DecodeSs3(std::string_view b, std::size_t& used, bool complete) {
  std::size_t i = 2;
  int modifier = 1;
  if (i < b.size() && b[i] >= '1' && b[i] <= '9') modifier = b[i++] - '0';
  if (i >= b.size()) return complete ? (used = 1, kEscCode) : -1;
  char final = b[i];
  used = i + 1;
  if (const KeyForms* k = CursorFinal(final)) return WithModifier(*k, modifier);
  if (final >= 'P' && final <= 'S') return WithModifier(FunctionKey(final - 'P' + 1), modifier);
  switch (final) {
    case 'a': return kUp.ctrl;  // rxvt's Ctrl-cursor keys
    case 'b': return kDown.ctrl;
    case 'c': return kRight.ctrl;
    case 'd': return kLeft.ctrl;
    case 'M': return 13;  // keypad Enter
    default: break;
  }
  if (static_cast<unsigned char>(final) < 0x40 || static_cast<unsigned char>(final) > 0x7E) {
    used = 1;  // Alt-O and something: Esc, then the rest
    return kEscCode;
  }
  return 0;
}

// Alt with a key already decoded: Alt-F1..F10 and the Alt forms of the cursor block.
int WithAlt(int code) {
  if (code >= 187 && code <= 196) return code + 45;
  for (const KeyForms* k : {&kHome, &kUp, &kPgUp, &kLeft, &kRight, &kEnd, &kDown, &kPgDn, &kIns, &kDel})
    if (code == k->plain) return k->alt;
  return code;
}

int DecodeUtf8(std::string_view b, std::size_t& used, bool complete) {
  auto lead = static_cast<unsigned char>(b[0]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || lead >= 0xF8) {
    used = 1;
    return 0;
  }
  if (b.size() < length) return complete ? (used = b.size(), 0) : -1;
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto c = static_cast<unsigned char>(b[i]);
    if ((c & 0xC0) != 0x80) {
      used = i;
      return 0;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  used = length;
  int ch = detail::Cp437FromCodePoint(cp);
  return ch < 0 ? 0 : ch;
}

// ----- the script -----

struct KeySource {
  bool scriptLoaded = false;
  bool scripted = false;
  std::vector<ScriptedKey> script;
  std::deque<int> decoded;  // terminal keys decoded, not yet taken
  std::string pending;      // terminal bytes not yet decoded
  bool inputEnded = false;
  std::chrono::steady_clock::time_point lastLook{};  // when the poll last read the terminal
};

KeySource& Source() {
  static KeySource s;
  return s;
}

void LoadScript(KeySource& s) {
  if (s.scriptLoaded) return;
  s.scriptLoaded = true;
  const char* text = std::getenv("DOS_KEYS");
  s.scripted = text != nullptr;
  s.script = s.scripted ? ParseKeyScript(text) : std::vector<ScriptedKey>{};
}

// Decodes what `pending` holds into keys; a sequence cut short waits briefly for the rest.
void DecodePending(KeySource& s) {
  while (!s.pending.empty()) {
    std::size_t used = 0;
    int code = detail::DecodeOneKey(s.pending, used, false);
    if (code < 0) {
      std::size_t before = s.pending.size();
      if (!detail::ReadKeyBytes(s.pending, kSequenceWaitMs)) s.inputEnded = true;
      if (s.pending.size() > before) continue;
      code = detail::DecodeOneKey(s.pending, used, true);
    }
    if (used == 0) used = 1;
    s.pending.erase(0, used);
    if (code > 0) s.decoded.push_back(code);
  }
}

// Reads terminal bytes, waiting up to `timeoutMs` for the first.
void ReadTerminal(KeySource& s, int timeoutMs) {
  if (s.inputEnded || detail::KeyInputFd() < 0) return;
  if (!detail::ReadKeyBytes(s.pending, timeoutMs)) s.inputEnded = true;
  DecodePending(s);
}

}  // namespace

namespace detail {

int DecodeOneKey(std::string_view b, std::size_t& used, bool complete) {
  used = 1;
  if (b.empty()) return -1;
  auto b0 = static_cast<unsigned char>(b[0]);
  if (b0 != kEsc) {
    if (b0 == 127 || b0 == 8) return 8;
    if (b0 < 0x80) return b0 == 0 ? 0 : b0;
    return DecodeUtf8(b, used, complete);
  }
  // The terminal's own description first, the longest sequence that matches.
  std::size_t best = 0;
  int bestCode = 0;
  bool longer = false;
  for (const auto& [seq, code] : TerminfoKeys()) {
    if (b.substr(0, seq.size()) == seq && seq.size() > best) {
      best = seq.size();
      bestCode = code;
    } else if (seq.size() > b.size() && seq.compare(0, b.size(), b) == 0) {
      longer = true;
    }
  }
  if (best > 0) {
    used = best;
    return bestCode;
  }
  if (b.size() == 1) return complete ? kEscCode : -1;
  unsigned char b1 = static_cast<unsigned char>(b[1]);
  if (b1 == '[') return DecodeCsi(b, used, complete);
  if (b1 == 'O') return DecodeSs3(b, used, complete);
  if (b1 == kEsc && (b.size() == 2 || b[2] == '[' || b[2] == 'O')) {
    // Esc before a sequence (Alt as a prefix), or two lone Escs.
    if (b.size() == 2) return complete ? kEscCode : -1;
    std::size_t inner = 0;
    int code = DecodeOneKey(b.substr(1), inner, complete);
    if (code < 0) return -1;
    if (inner > 1) {
      used = 1 + inner;
      return WithAlt(code);
    }
    used = 1;
    return kEscCode;
  }
  if (std::isalpha(b1)) {
    used = 2;
    return 128 + kLetterScan[std::tolower(b1) - 'a'];
  }
  if (longer && !complete) return -1;
  return kEscCode;
}

void RestartKeyScript() {
  KeySource& s = Source();
  s.scriptLoaded = false;
  s.decoded.clear();
  s.pending.clear();
  LoadScript(s);
  Session().keyIndex = 0;
  Session().pollCount = 0;
}

}  // namespace detail

int KeyCodeFromName(std::string_view name) {
  for (const auto& k : kNames)
    if (SameText(name, k.name)) return k.code;
  if (int n = FunctionNumber(name, "F")) return FunctionKey(n).plain;
  if (int n = FunctionNumber(name, "Shift-F")) return FunctionKey(n).shift;
  if (int n = FunctionNumber(name, "Ctrl-F")) return FunctionKey(n).ctrl;
  if (int n = FunctionNumber(name, "Alt-F")) return FunctionKey(n).alt;
  if (name.size() == 6 && (StartsWithText(name, "Ctrl-") || StartsWithText(name, "Ctrl+")) &&
      std::isalpha(static_cast<unsigned char>(name[5])))
    return std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1;
  if (name.size() == 5 && (StartsWithText(name, "Alt-") || StartsWithText(name, "Alt+")) &&
      std::isalpha(static_cast<unsigned char>(name[4])))
    return 128 + kLetterScan[std::tolower(static_cast<unsigned char>(name[4])) - 'a'];
  if (name.size() >= 2 && name[0] == '#') {
    int code = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return -1;
      code = code * 10 + (c - '0');
      if (code > 255) return -1;
    }
    return code;
  }
  // A single character stands for itself.
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) > 32) return static_cast<unsigned char>(name[0]);
  return -1;
}

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  std::size_t i = 0;
  auto blank = [&](std::size_t at) { return script[at] == ' ' || script[at] == '\t' || script[at] == '\n' || script[at] == '\r'; };
  while (i < script.size()) {
    if (blank(i)) {
      ++i;
      continue;
    }
    int delay = 0;
    if (script[i] == '@') {
      std::size_t j = i + 1;
      int n = 0;
      while (j < script.size() && script[j] >= '0' && script[j] <= '9') n = std::min(n * 10 + (script[j++] - '0'), 1000000);
      if (j > i + 1 && j < script.size() && script[j] == ':') {
        delay = n;
        i = j + 1;
      }
    }
    if (i < script.size() && script[i] == '"') {
      std::size_t close = script.find('"', i + 1);
      std::string_view text = script.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
      for (char c : text) {
        keys.push_back({static_cast<unsigned char>(c), delay});
        delay = 0;
      }
      i = close == std::string_view::npos ? script.size() : close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < script.size() && !blank(end)) ++end;
    int code = KeyCodeFromName(script.substr(i, end - i));
    if (code >= 0) keys.push_back({code, delay});
    i = end;
  }
  return keys;
}

std::vector<int> DecodeTerminalInput(std::string_view bytes) {
  std::vector<int> codes;
  while (!bytes.empty()) {
    std::size_t used = 0;
    int code = detail::DecodeOneKey(bytes, used, true);
    if (used == 0) used = 1;
    if (code > 0) codes.push_back(code);
    bytes.remove_prefix(std::min(used, bytes.size()));
  }
  return codes;
}

int PollKey() {
  KeySource& s = Source();
  LoadScript(s);
  detail::DrawSoon();  // a tool that polls between units of work shows its progress
  if (s.scripted) {
    detail::SessionData& session = detail::Session();
    if (session.keyIndex < 0 || static_cast<std::size_t>(session.keyIndex) >= s.script.size()) return 0;
    const ScriptedKey& k = s.script[static_cast<std::size_t>(session.keyIndex)];
    if (++session.pollCount < k.pollDelay) return 0;
    session.pollCount = 0;
    ++session.keyIndex;
    return k.code;
  }
  if (s.decoded.empty()) {
    // A tool may poll after every line of a large file: look at the terminal at most
    // once a millisecond.
    auto now = std::chrono::steady_clock::now();
    if (now - s.lastLook < std::chrono::milliseconds(1)) return 0;
    s.lastLook = now;
    ReadTerminal(s, 0);
  }
  if (s.decoded.empty()) return 0;
  int code = s.decoded.front();
  s.decoded.pop_front();
  return code;
}

int WaitKey() {
  KeySource& s = Source();
  LoadScript(s);
  RefreshScreen();
  if (s.scripted) {
    detail::SessionData& session = detail::Session();
    if (session.keyIndex < 0 || static_cast<std::size_t>(session.keyIndex) >= s.script.size()) return kEscCode;
    session.pollCount = 0;
    return s.script[static_cast<std::size_t>(session.keyIndex++)].code;
  }
  for (;;) {
    while (s.decoded.empty()) {
      if (s.inputEnded || detail::KeyInputFd() < 0) return kEscCode;  // no one to type: end as Esc would
      ReadTerminal(s, -1);
    }
    int code = s.decoded.front();
    s.decoded.pop_front();
    // While the terminal is too small to show the screen, a key would act on a screen
    // no one sees: only Esc is passed on, so that the tool can still be left.
    if (code == kEscCode || !detail::TerminalShowsRequest()) return code;
  }
}

void TakeCtrlCAsKey(bool asKey) { detail::SetInterruptAsKey(asKey); }

void FlushKeys() {
  KeySource& s = Source();
  LoadScript(s);
  if (s.scripted) return;  // a scripted key stands for one typed when the program asks
  ReadTerminal(s, 0);
  s.decoded.clear();
  s.pending.clear();
}

}  // namespace plat
