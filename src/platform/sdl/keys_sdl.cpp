// Key codes follow the physical key (SDL scancodes), the way raylib numbers
// them: printable keys by their US-layout ASCII code, the rest from 256 on.
// WASD therefore stays under the left hand on any layout.
#include "platform/sdl/keys_sdl.h"

#include <SDL.h>

namespace {

// One row per run of keys that SDL and raylib both number consecutively.
struct KeyRun {
    SDL_Scancode firstScancode;
    int firstKey;
    int count;
};

constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, 65, 26},           // A .. Z
    {SDL_SCANCODE_1, 49, 9},            // 1 .. 9
    {SDL_SCANCODE_0, 48, 1},
    {SDL_SCANCODE_F1, 290, 12},         // F1 .. F12
    {SDL_SCANCODE_F13, 302, 12},        // F13 .. F24
    {SDL_SCANCODE_KP_1, 321, 9},        // keypad 1 .. 9
    {SDL_SCANCODE_KP_0, 320, 1},
    {SDL_SCANCODE_SPACE, 32, 1},
    {SDL_SCANCODE_APOSTROPHE, 39, 1},
    {SDL_SCANCODE_COMMA, 44, 1},
    {SDL_SCANCODE_MINUS, 45, 1},
    {SDL_SCANCODE_PERIOD, 46, 1},
    {SDL_SCANCODE_SLASH, 47, 1},
    {SDL_SCANCODE_SEMICOLON, 59, 1},
    {SDL_SCANCODE_EQUALS, 61, 1},
    {SDL_SCANCODE_LEFTBRACKET, 91, 1},
    {SDL_SCANCODE_BACKSLASH, 92, 1},
    {SDL_SCANCODE_RIGHTBRACKET, 93, 1},
    {SDL_SCANCODE_GRAVE, 96, 1},
    {SDL_SCANCODE_ESCAPE, 256, 1},
    {SDL_SCANCODE_RETURN, 257, 1},
    {SDL_SCANCODE_TAB, 258, 1},
    {SDL_SCANCODE_BACKSPACE, 259, 1},
    {SDL_SCANCODE_INSERT, 260, 1},
    {SDL_SCANCODE_DELETE, 261, 1},
    {SDL_SCANCODE_RIGHT, 262, 1},
    {SDL_SCANCODE_LEFT, 263, 1},
    {SDL_SCANCODE_DOWN, 264, 1},
    {SDL_SCANCODE_UP, 265, 1},
    {SDL_SCANCODE_PAGEUP, 266, 1},
    {SDL_SCANCODE_PAGEDOWN, 267, 1},
    {SDL_SCANCODE_HOME, 268, 1},
    {SDL_SCANCODE_END, 269, 1},
    {SDL_SCANCODE_CAPSLOCK, 280, 1},
    {SDL_SCANCODE_SCROLLLOCK, 281, 1},
    {SDL_SCANCODE_NUMLOCKCLEAR, 282, 1},
    {SDL_SCANCODE_PRINTSCREEN, 283, 1},
    {SDL_SCANCODE_PAUSE, 284, 1},
    {SDL_SCANCODE_KP_PERIOD, 330, 1},
    {SDL_SCANCODE_KP_DIVIDE, 331, 1},
    {SDL_SCANCODE_KP_MULTIPLY, 332, 1},
    {SDL_SCANCODE_KP_MINUS, 333, 1},
    {SDL_SCANCODE_KP_PLUS, 334, 1},
    {SDL_SCANCODE_KP_ENTER, 335, 1},
    {SDL_SCANCODE_KP_EQUALS, 336, 1},
    {SDL_SCANCODE_LSHIFT, 340, 1},
    {SDL_SCANCODE_LCTRL, 341, 1},
    {SDL_SCANCODE_LALT, 342, 1},
    {SDL_SCANCODE_LGUI, 343, 1},
    {SDL_SCANCODE_RSHIFT, 344, 1},
    {SDL_SCANCODE_RCTRL, 345, 1},
    {SDL_SCANCODE_RALT, 346, 1},
    {SDL_SCANCODE_RGUI, 347, 1},
    {SDL_SCANCODE_APPLICATION, 348, 1},  // the menu key
};

// SDL button number (1-based) to raylib button: left, middle, right, back, forward.
constexpr int kButtonFromSdl[] = {-1, 0, 2, 1, 3, 4};
constexpr int kSdlButtonSlots = sizeof kButtonFromSdl / sizeof kButtonFromSdl[0];

}  // namespace

int keyFromScancode(int scancode) {
    for (const KeyRun& run : kKeyRuns) {
        int i = scancode - run.firstScancode;
        if (i >= 0 && i < run.count) return run.firstKey + i;
    }
    return 0;
}

int scancodeFromKey(int key) {
    for (const KeyRun& run : kKeyRuns) {
        int i = key - run.firstKey;
        if (i >= 0 && i < run.count) return run.firstScancode + i;
    }
    return SDL_SCANCODE_UNKNOWN;
}

int buttonFromSdl(int sdlButton) {
    if (sdlButton < 0 || sdlButton >= kSdlButtonSlots) return -1;
    return kButtonFromSdl[sdlButton];
}

int sdlButtonFromButton(int button) {
    for (int i = 1; i < kSdlButtonSlots; ++i) {
        if (kButtonFromSdl[i] == button) return i;
    }
    return 0;
}
