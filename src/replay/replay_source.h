// Reading a replay from something read a piece at a time (a file, a pipe, a
// device): the head first, and past it no more than the length the head
// claims, so what is no replay (a device of endless zeros, a huge sparse
// file) is refused after a few bytes, and nothing larger than the largest
// replay is ever held.
#pragma once

#include <cstddef>

#include "replay/replay.h"

// Fills up to `size` bytes at `into` and returns how many; 0 when nothing
// more comes (at the end, or on an error the caller tells apart itself).
using ReplayRead = size_t (*)(void* source, unsigned char* into, size_t size);

// Reads one replay from `source`: its head, then the rest of the length the
// head claims, then one byte more to tell a file that goes on past it
// (Damaged). The reasons are decodeReplay's.
ReplayError readReplayFrom(ReplayRead read, void* source, Replay& out);
