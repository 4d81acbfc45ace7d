// Beside the contract (platform.h), for the tools rather than the game:
// writing a whole file as a careful tool does, the bytes on the disk, in
// full, under the name asked for, or nothing changed. Each system's own in
// os/posix/file_replace_posix.cpp and os/windows/file_replace_windows.cpp.
#pragma once

#include <cstddef>

// Puts `size` bytes at `path`, which need not exist yet.
//  - A symlink at path is followed: its target gets the bytes, the link stays.
//  - An existing file the user may not write is left as it is (false).
//  - An existing file keeps its mode, owner and other names: it is replaced
//    through a new file beside it only where that keeps them all (one name,
//    the user's own or the owner can be given back, a directory the user may
//    write), otherwise rewritten in place once room for the bytes is
//    reserved.
//  - The data reaches the disk before the new file takes the name, and the
//    directory after.
//  - No temporary file outlives a failure, nor SIGINT, SIGTERM, SIGHUP or
//    SIGXFSZ arriving while one exists: the handler removes it, then the
//    signal takes its default course.
// On Windows the path is UTF-8 and may be of any length; the new file beside
// the target takes its name through ReplaceFileW, which carries the old
// file's attributes and security over, and Ctrl+C, Ctrl+Break or a closed
// console take the place of the signals.
// False on any failure, with errno set.
bool replaceFileContents(const char* path, const unsigned char* data, size_t size);

// Whether something is at `path`, a symlink counting by what it points at;
// for a path of any length, as replaceFileContents takes.
bool pathExists(const char* path);

// Tests only: called the moment a file of ours takes a name, before its
// cleanup is armed (POSIX); nullptr in play.
extern void (*fileReplaceNamedHook)();
