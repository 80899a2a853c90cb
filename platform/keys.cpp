// The keyboard: a key script (DOS_KEYS) or a terminal's raw input decoded into KeyCodes.
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/cp437.h"
#include "platform/keycodes.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/stop.h"
#include "platform/terminal.h"

namespace plat {

namespace {

using namespace key;

constexpr char kEscByte = '\x1b';
constexpr int kSequenceWaitMs = 50;  // a lone Esc is told from a sequence by this pause

// ----- key names -----

struct NamedKey {
  const char* name;
  int code;
};

constexpr NamedKey kNames[] = {
    {"Enter", kEnter}, {"Return", kEnter}, {"Esc", kEsc}, {"Escape", kEsc}, {"Tab", kTab},
    {"Backspace", kBackspace}, {"BS", kBackspace}, {"Space", kSpace}, {"Ctrl-Enter", kCtrlEnter},
    {"Ctrl-Minus", kCtrlMinus}, {"Shift-Tab", kShiftTab}, {"BTab", kShiftTab},
    {"Home", kHome}, {"Up", kUp}, {"PgUp", kPgUp}, {"PageUp", kPgUp}, {"Left", kLeft}, {"Right", kRight},
    {"End", kEnd}, {"Down", kDown}, {"PgDn", kPgDn}, {"PageDown", kPgDn}, {"Ins", kIns}, {"Insert", kIns},
    {"Del", kDel}, {"Delete", kDel}, {"Ctrl-Left", kCtrlLeft}, {"Ctrl-Right", kCtrlRight},
    {"Ctrl-Home", kHomeForms.ctrl}, {"Ctrl-End", kEndForms.ctrl}, {"Ctrl-PgUp", kPgUpForms.ctrl},
    {"Ctrl-PgDn", kPgDnForms.ctrl}, {"Ctrl-Up", kUpForms.ctrl}, {"Ctrl-Down", kDownForms.ctrl},
};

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
    case 'A': return &kUpForms;
    case 'B': return &kDownForms;
    case 'C': return &kRightForms;
    case 'D': return &kLeftForms;
    case 'H': return &kHomeForms;
    case 'F': return &kEndForms;
    default: return nullptr;
  }
}

// The key of "ESC [ number ~" (and the rxvt forms ending in ^ and @ for Ctrl).
int TildeKey(int number, int modifier) {
  static const KeyForms kBlock[] = {kHomeForms, kInsForms,  kDelForms,  kEndForms,  // 1..8
                                    kPgUpForms, kPgDnForms, kHomeForms, kEndForms};
  if (number >= 1 && number <= 8) return WithModifier(kBlock[number - 1], modifier);
  if (number >= 11 && number <= 15) return WithModifier(FunctionKeyForms(number - 10), modifier);
  if (number >= 17 && number <= 21) return WithModifier(FunctionKeyForms(number - 11), modifier);
  return 0;  // F11, F12 and others: no key of the PC's list
}

// Parses "ESC [ params final" from bytes[2]; see DecodeOneKey for the result.
int DecodeCsi(std::string_view b, std::size_t& used, bool complete) {
  if (b.size() >= 3 && b[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (b.size() < 4) return complete ? (used = 1, kEsc) : -1;
    used = 4;
    return b[3] >= 'A' && b[3] <= 'E' ? FunctionKeyForms(b[3] - 'A' + 1).plain : 0;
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
  if (i >= b.size()) return complete ? (used = 1, kEsc) : -1;
  auto final = static_cast<unsigned char>(b[i]);
  if (final < 0x40 || final > 0x7E) {
    used = 1;  // not a sequence: a lone Esc, then the bytes as they are
    return kEsc;
  }
  used = i + 1;
  if (current >= 0 || !params.empty()) params.push_back(current);
  if (privateForm) return 0;
  int first = params.empty() || params[0] < 0 ? 1 : params[0];
  int modifier = params.size() >= 2 && params[1] > 0 ? params[1] : 1;
  if (final == '~') return TildeKey(first, modifier);
  if (final == '^') return TildeKey(first, 5);
  if (final == '@') return TildeKey(first, 6);
  if (final == 'Z') return kShiftTab;
  if (const KeyForms* k = CursorFinal(static_cast<char>(final))) return first == 1 ? WithModifier(*k, modifier) : 0;
  if (final >= 'P' && final <= 'S') return first == 1 ? WithModifier(FunctionKeyForms(final - 'P' + 1), modifier) : 0;
  return 0;
}

// Parses "ESC O [modifier] final".
int DecodeSs3(std::string_view b, std::size_t& used, bool complete) {
  std::size_t i = 2;
  int modifier = 1;
  if (i < b.size() && b[i] >= '1' && b[i] <= '9') modifier = b[i++] - '0';
  if (i >= b.size()) return complete ? (used = 1, kEsc) : -1;
  char final = b[i];
  used = i + 1;
  if (const KeyForms* k = CursorFinal(final)) return WithModifier(*k, modifier);
  if (final >= 'P' && final <= 'S') return WithModifier(FunctionKeyForms(final - 'P' + 1), modifier);
  switch (final) {
    case 'a': return kUpForms.ctrl;  // rxvt's Ctrl-cursor keys
    case 'b': return kDownForms.ctrl;
    case 'c': return kRightForms.ctrl;
    case 'd': return kLeftForms.ctrl;
    case 'M': return kEnter;  // keypad Enter
    default: break;
  }
  if (static_cast<unsigned char>(final) < 0x40 || static_cast<unsigned char>(final) > 0x7E) {
    used = 1;  // Alt-O and something: Esc, then the rest
    return kEsc;
  }
  return 0;
}

// Alt with a key already decoded: Alt-F1..F10 and the Alt forms of the cursor block.
int WithAlt(int code) {
  if (code >= kF1 && code <= kF10) return code - kF1 + kAltF1;
  for (const KeyForms* k : {&kHomeForms, &kUpForms, &kPgUpForms, &kLeftForms, &kRightForms, &kEndForms,
                            &kDownForms, &kPgDnForms, &kInsForms, &kDelForms})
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
  int ch = Cp437FromCodePoint(cp);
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
  if (b0 != kEscByte) {
    if (b0 == 127 || b0 == kBackspace) return kBackspace;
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
  if (b.size() == 1) return complete ? kEsc : -1;
  unsigned char b1 = static_cast<unsigned char>(b[1]);
  if (b1 == '[') return DecodeCsi(b, used, complete);
  if (b1 == 'O') return DecodeSs3(b, used, complete);
  if (b1 == kEscByte && (b.size() == 2 || b[2] == '[' || b[2] == 'O')) {
    // Esc before a sequence (Alt as a prefix), or two lone Escs.
    if (b.size() == 2) return complete ? kEsc : -1;
    std::size_t inner = 0;
    int code = DecodeOneKey(b.substr(1), inner, complete);
    if (code < 0) return -1;
    if (inner > 1) {
      used = 1 + inner;
      return WithAlt(code);
    }
    used = 1;
    return kEsc;
  }
  if (std::isalpha(b1)) {
    used = 2;
    return 128 + kLetterScan[std::tolower(b1) - 'a'];
  }
  if (longer && !complete) return -1;
  return kEsc;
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
  if (int n = FunctionNumber(name, "F")) return FunctionKeyForms(n).plain;
  if (int n = FunctionNumber(name, "Shift-F")) return FunctionKeyForms(n).shift;
  if (int n = FunctionNumber(name, "Ctrl-F")) return FunctionKeyForms(n).ctrl;
  if (int n = FunctionNumber(name, "Alt-F")) return FunctionKeyForms(n).alt;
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
  if (detail::KeysAsked()) return kEsc;  // a stop reaches the tool as Esc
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
  if (detail::KeysAsked()) return kEsc;  // a stop reaches the tool as Esc
  KeySource& s = Source();
  LoadScript(s);
  RefreshScreen();
  if (s.scripted) {
    detail::SessionData& session = detail::Session();
    if (session.keyIndex < 0 || static_cast<std::size_t>(session.keyIndex) >= s.script.size()) return kEsc;
    session.pollCount = 0;
    return s.script[static_cast<std::size_t>(session.keyIndex++)].code;
  }
  for (;;) {
    while (s.decoded.empty()) {
      if (s.inputEnded || detail::KeyInputFd() < 0) return kEsc;  // no one to type: end as Esc would
      ReadTerminal(s, -1);
      if (StopPending() != StopRequest::None) return kEsc;
    }
    int code = s.decoded.front();
    s.decoded.pop_front();
    // While the terminal is too small to show the screen, a key would act on a screen
    // no one sees: only Esc is passed on, so that the tool can still be left.
    if (code == kEsc || !detail::TerminalShowsRequest()) return code;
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
