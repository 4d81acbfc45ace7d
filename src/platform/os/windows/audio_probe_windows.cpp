// Looking for the sound device quietly on Windows (see backend.h): OpenAL
// Soft writes why a device would not open to standard error, which is pointed
// at NUL while the device opens and given back once it is open, so OpenAL
// keeps its own log level, and its errors, for the rest of the run.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

namespace {

int savedStandardError = -1;  // where standard error went before the probe; -1: not moved

}  // namespace

void beginQuietDeviceProbe() {
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return;
    std::fflush(stderr);
    const int null = _open("NUL", _O_WRONLY | _O_BINARY);
    if (null < 0) return;
    savedStandardError = _dup(_fileno(stderr));
    if (savedStandardError >= 0) _dup2(null, _fileno(stderr));
    _close(null);
}

void endQuietDeviceProbe() {
    if (savedStandardError < 0) return;
    std::fflush(stderr);
    _dup2(savedStandardError, _fileno(stderr));
    _close(savedStandardError);
    savedStandardError = -1;
}
