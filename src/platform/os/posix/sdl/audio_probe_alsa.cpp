// OpenAL Soft reads its log level once, when it first opens a device, so a
// level set for the probe would silence it for the whole run. Instead its
// standard error is pointed away while the device opens and given back once
// it is open: OpenAL keeps its own level (its errors) for the rest of the
// run, and a level the player set stays theirs, probe included. ALSA reports
// through an error handler of its own: it is looked up at run time, so the
// game neither links ALSA nor needs it where OpenAL plays through something
// else, and put back once the device is open, so a fault in play is still
// heard of.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The library stays loaded for the process, so the handler can be put back.
SetAlsaErrorHandler alsaHandlerSetter() {
    static const SetAlsaErrorHandler setter = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        void* symbol = alsa != nullptr ? dlsym(alsa, "snd_lib_error_set_handler") : nullptr;
        return reinterpret_cast<SetAlsaErrorHandler>(symbol);
    }();
    return setter;
}

int savedStandardError = -1;  // where standard error went before the probe; -1: not moved

void quietStandardError() {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    savedStandardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedStandardError >= 0) dup2(null, STDERR_FILENO);
    close(null);
}

void restoreStandardError() {
    if (savedStandardError < 0) return;
    std::fflush(stderr);
    dup2(savedStandardError, STDERR_FILENO);
    close(savedStandardError);
    savedStandardError = -1;
}

}  // namespace

void beginQuietDeviceProbe() {
    if (std::getenv("ALSOFT_LOGLEVEL") == nullptr) quietStandardError();
    if (SetAlsaErrorHandler set = alsaHandlerSetter()) set(ignoreAlsaError);
}

void endQuietDeviceProbe() {
    if (SetAlsaErrorHandler set = alsaHandlerSetter()) set(nullptr);  // ALSA's own again
    restoreStandardError();
}
