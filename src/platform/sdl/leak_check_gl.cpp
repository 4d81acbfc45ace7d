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

int pinDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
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
