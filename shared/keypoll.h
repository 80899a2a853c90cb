#pragma once
// The key poll of the console tools.

/// The KeyCode of a waiting key, or 0; also stored in code.
int PollKeyCode(int& code);
/// The KeyCode of a waiting key, or 0.
int PollKeyCode();
