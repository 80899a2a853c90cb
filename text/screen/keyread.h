#pragma once
// Blocking key reads. The poll without waiting (PollKeyCode) gives the same codes.
#include "text/screen/keycode.h"

/// Waits for a key (keys typed ahead are taken in order) and returns its code.
KeyCode WaitKeyCode();

/// Discards every key typed ahead, then waits for a new key as WaitKeyCode does.
KeyCode FlushAndWaitKey();
