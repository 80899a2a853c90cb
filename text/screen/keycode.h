#pragma once
// Key codes: one 16-bit integer per keystroke. A plain key gives its character code (1 to
// 255); an extended key, which the keyboard reports as character 0 and a scan code, gives
// 128 plus the scan code. The non-blocking poll gives 0 when no key waits. A plain key of
// code 128 or more (typed on the numeric pad with Alt) reads as the extended key of the
// same code. Letters and digits are tested by their character codes. The codes are the
// platform's table of key codes (key::kEsc, key::kF1, ...).
#include "platform/keycodes.h"

/// The code of one keystroke (0 = no key).
using KeyCode = int;

namespace key = plat::key;
