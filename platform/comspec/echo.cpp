// echo [on | off | text]    echo.[text]    cls
//
// echo writes its text as typed; bare, it tells whether the prompt is shown ("ECHO is
// on"); "echo." writes its text, or an empty line. cls clears the screen.
#include <cctype>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/screen.h"

int RunEcho(const Command& c, Output& out, Shell& shell, bool dotted) {
  std::string text = c.tail;
  if (!dotted) {
    std::string word = LowerCase(text);
    while (!word.empty() && IsBlank(word.back())) word.pop_back();
    if (word.empty()) {
      out.Line(shell.echoOn ? "ECHO is on" : "ECHO is off");
      return 0;
    }
    if (word == "on" || word == "off") {
      shell.echoOn = word == "on";
      return 0;
    }
  }
  out.Line(text);
  return 0;
}

int RunCls(const Command&, Output&) {
  plat::ClearScreen();
  return 0;
}
