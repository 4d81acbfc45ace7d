// Mesa's DRI driver keeps small caches that only its own data points to, and
// unloads itself when the last context goes. The leak check at exit then finds
// those blocks unreferenced in an unmapped module, which no suppression can
// name. Pinning the loaded driver with RTLD_NODELETE leaves its data mapped, so
// the blocks stay reachable and only real leaks are reported.
#include "platform/sdl/leak_check_gl.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

// The DRI driver, and Mesa's EGL and GLX front ends that load it (they keep
// caches of their own, also when a context is refused).
constexpr const char* kPinned[] = {"_dri.so", "libEGL_mesa", "libGLX_mesa"};

bool isPinned(const char* name) {
    for (const char* part : kPinned) {
        if (std::strstr(name, part) != nullptr) return true;
    }
    return false;
}

int pinDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && isPinned(info->dlpi_name)) {
        // A handle that is never closed: the pin is the point.
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void keepGlDriverLoadedForLeakCheck() { dl_iterate_phdr(pinDriver, nullptr); }

#else

void keepGlDriverLoadedForLeakCheck() {}

#endif
