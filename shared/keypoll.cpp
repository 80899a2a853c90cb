#include "shared/keypoll.h"

#include "platform/keys.h"

int PollKeyCode(int& code) {
  code = plat::PollKey();
  return code;
}

int PollKeyCode() { return plat::PollKey(); }
