// OpenAL Soft's log level comes from its environment, read when it first
// opens a device; a level the player set stays theirs. ALSA reports through
// an error handler of its own: it is looked up at run time, so the game
// neither links ALSA nor needs it where OpenAL plays through something else,
// and put back once the device is open, so a fault in play is still heard of.
#include <dlfcn.h>

#include <cstdlib>

#include "platform/audio_probe.h"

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

}  // namespace

void beginQuietDeviceProbe() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (SetAlsaErrorHandler set = alsaHandlerSetter()) set(ignoreAlsaError);
}

void endQuietDeviceProbe() {
    if (SetAlsaErrorHandler set = alsaHandlerSetter()) set(nullptr);  // ALSA's own again
}
