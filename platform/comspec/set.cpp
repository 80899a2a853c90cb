// set                 lists the environment
// set name=[value]    sets (or, with no value, removes) a variable for later commands
#include <cstdlib>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"

extern char** environ;

int RunSet(const Command& c, Output& out) {
  std::string text = c.tail;
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  if (text.empty()) {
    for (char** e = environ; *e != nullptr; ++e) out.Line(*e);
    return 0;
  }
  std::size_t eq = text.find('=');
  std::string name = eq == std::string::npos ? "" : text.substr(0, eq);
  while (!name.empty() && IsBlank(name.back())) name.pop_back();
  if (name.empty()) {
    out.Line("Syntax error");
    return 1;
  }
  name = UpperCase(name);
  std::string value = text.substr(eq + 1);
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
  return 0;
}
