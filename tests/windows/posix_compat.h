// The few POSIX calls the tests use that Windows' C library names otherwise,
// for the tests built for Windows: setenv and unsetenv (_putenv_s, which sets
// the process's environment too, where SDL and OpenAL read it), mkdtemp and
// mkdir with a mode. Included into every test file of the Windows build.
#pragma once

#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (overwrite == 0 && getenv(name) != nullptr) return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

inline char* mkdtemp(char* pattern) {
    if (_mktemp_s(pattern, strlen(pattern) + 1) != 0) return nullptr;
    return _mkdir(pattern) == 0 ? pattern : nullptr;
}

// Windows folders have no mode bits.
inline int mkdir(const char* path, unsigned) { return _mkdir(path); }
