/*
 * Ties each command word to its handler in one constant table, which the interpreter searches by
 * name. Two adapters give handlers with narrower signatures the common one that the table needs.
 */
#include "platform/comspec/builtins.h"

#include <sstream>

#include "platform/comspec/dir.h"

namespace {

// dir and attrib write their text to a stream.
template <int (*Run)(const std::vector<std::string>&, std::ostream&)>
int Listed(const Command& c, Output& out, Shell&) {
  std::ostringstream text;
  const int status = Run(c.words, text);
  out.Text(text.str());
  return status;
}

template <int (*Run)(const Command&, Output&)>
int Plain(const Command& c, Output& out, Shell&) {
  return Run(c, out);
}

// The lookup lower-cases the typed word and compares it whole, so a name with a capital here would
// never match.
constexpr Builtin kBuiltins[] = {
    {"dir", Listed<RunDir>},
    {"attrib", Listed<RunAttrib>},
    {"copy", Plain<RunCopy>},
    {"move", Plain<RunMove>},
    {"del", Plain<RunDel>},
    {"ren", Plain<RunRen>},
    {"mode", Plain<RunMode>},
    {"cd", Plain<RunCd>},
    {"chdir", Plain<RunCd>},
    {"cls", Plain<RunCls>},
    {"echo", [](const Command& c, Output& out, Shell& shell) { return RunEcho(c, out, shell, false); }},
    {"type", Plain<RunType>},
    {"set", Plain<RunSet>},
    {"exit",
     [](const Command&, Output&, Shell& shell) {
       // RunLine still finishes this line, with any redirected output, after the flag is set.
       shell.exitAsked = true;
       return 0;
     }},
};

}  // namespace

std::span<const Builtin> Builtins() { return kBuiltins; }

int RunEchoDotted(const Command& c, Output& out, Shell& shell) { return RunEcho(c, out, shell, true); }
