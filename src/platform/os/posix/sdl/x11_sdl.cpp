// X11 behind SDL's back, through the window manager info SDL hands out. Xlib
// is the copy SDL itself loaded (SDL opens it at run time), looked up by
// name, so the game neither links it nor needs it on other drivers.
#include "platform/sdl/x11_sdl.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

constexpr const char* kXlib = "libX11.so.6";

using SetErrorHandlerCall = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandlerCall = XIOErrorHandler (*)(XIOErrorHandler);
using GetGeometryCall = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                   unsigned int*, unsigned int*, unsigned int*);

struct XlibCalls {
    bool looked = false;
    SetErrorHandlerCall setErrorHandler = nullptr;
    SetIOErrorHandlerCall setIOErrorHandler = nullptr;
    GetGeometryCall getGeometry = nullptr;
};

XlibCalls xlib;

bool haveXlib() {
    if (!xlib.looked) {
        xlib.looked = true;
        // Already loaded by SDL when the window is on X11; never loaded here.
        if (void* lib = dlopen(kXlib, RTLD_NOW | RTLD_NOLOAD)) {
            xlib.setErrorHandler = reinterpret_cast<SetErrorHandlerCall>(dlsym(lib, "XSetErrorHandler"));
            xlib.setIOErrorHandler =
                reinterpret_cast<SetIOErrorHandlerCall>(dlsym(lib, "XSetIOErrorHandler"));
            xlib.getGeometry = reinterpret_cast<GetGeometryCall>(dlsym(lib, "XGetGeometry"));
        }
    }
    return xlib.setErrorHandler != nullptr && xlib.setIOErrorHandler != nullptr &&
           xlib.getGeometry != nullptr;
}

bool x11Window(SDL_Window* window, Display** display, Window* id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !haveXlib()) {
        return false;
    }
    *display = info.info.x11.display;
    *id = info.info.x11.window;
    return true;
}

// Both run inside Xlib with its locks held: only write(2) and _exit(2).
void endWith(const char* line, int length) {
    if (write(STDERR_FILENO, line, static_cast<size_t>(length)) < 0) _exit(1);
    _exit(1);
}

extern "C" int endOnXError(Display*, XErrorEvent* error) {
    char line[192];
    const int n = std::snprintf(line, sizeof line,
                                "varnek-zolt: the display reported an error (X error %d on request "
                                "%d.%d); the game cannot go on\n",
                                error->error_code, error->request_code, error->minor_code);
    endWith(line, n > 0 && n < static_cast<int>(sizeof line) ? n : 0);
    return 0;
}

extern "C" int endOnLostDisplay(Display*) {
    static const char kLine[] = "varnek-zolt: the connection to the display was lost; the game cannot go on\n";
    endWith(kLine, static_cast<int>(sizeof kLine) - 1);
    return 0;
}

}  // namespace

void x11EndOnErrors(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!x11Window(window, &display, &id)) return;
    xlib.setErrorHandler(endOnXError);
    xlib.setIOErrorHandler(endOnLostDisplay);
    // A display lost while a frame is being written to it must fail that
    // write, so Xlib calls endOnLostDisplay, instead of killing the game
    // silently with SIGPIPE. A choice the parent made stays.
    struct sigaction current = {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGPIPE, SIG_IGN);
    }
}

bool x11WindowSize(SDL_Window* window, int* widthOut, int* heightOut) {
    Display* display = nullptr;
    Window id = 0;
    if (!x11Window(window, &display, &id)) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (xlib.getGeometry(display, id, &root, &x, &y, &width, &height, &border, &depth) == 0) {
        return false;
    }
    *widthOut = static_cast<int>(width);
    *heightOut = static_cast<int>(height);
    return true;
}
