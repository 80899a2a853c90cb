#include "text/screen/keyread.h"

#include "platform/keys.h"

KeyCode WaitKeyCode() { return plat::WaitKey(); }

KeyCode FlushAndWaitKey() {
  plat::FlushKeys();
  return plat::WaitKey();
}
