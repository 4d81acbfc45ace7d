// --replay PATH --link: the replay as a shared link's fragment, "#replay="
// and its text, on one line of standard output, to put after the address of
// wherever the page is served. A file that is no replay this build can play
// is refused as --replay refuses it.
#pragma once

// Returns the exit code: 0 with the fragment printed, 2 when refused (one
// REPLAY_REFUSED line says why), 3 when the line could not be written.
int runReplayLink(const char* path);
