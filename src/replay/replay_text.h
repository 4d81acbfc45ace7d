// A replay as text that survives a link, a chat message or a URL fragment:
// its bytes in base64url (RFC 4648 section 5: A-Z a-z 0-9 - _), without
// padding. The browser's share link carries this; the desktop reads it too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "replay/replay.h"

std::string replayBytesToText(const std::vector<unsigned char>& bytes);

// Reads replay text strictly: a character outside the alphabet (NotAReplay,
// whatever the length), a length no encoding gives (Truncated), or stray bits
// in the last character (Damaged) refuse it before the bytes are read as a
// replay (decodeReplay's reasons).
ReplayError decodeReplayText(const char* text, size_t length, Replay& out);
