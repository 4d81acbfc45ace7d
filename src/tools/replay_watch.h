// --replay PATH: the recorded run in the game's window at its own speed, with
// the game's drawing and sounds. SPACE pauses and goes on; RIGHT and LEFT skip
// five seconds ahead and back, or while paused step one fixed step; ESC or
// the window's close button leaves. At the end, ENTER, a click or a tap plays
// a run of the player's own in the same window (watch_hand_over.h), as the
// page's WATCH does.
#pragma once

// Returns the exit code: 0 after watching, 1 when no window could be opened,
// 2 when the file is no replay this build can play (one line says why, and
// no window opens).
int runReplayWatch(const char* path);
