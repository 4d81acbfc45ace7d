// Key codes follow the physical key (KeyboardEvent.code), the way raylib
// numbers them: printable keys by their US-layout ASCII code, the rest from
// 256 on. WASD therefore stays under the left hand on any layout.
#include "platform/web/keys_web.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// Codes made of a prefix and a number or letter: "KeyA", "Digit7", "F11",
// "Numpad3". The suffix's first character (or number) picks the key in the run.
struct CodeRun {
    const char* prefix;
    bool numbered;  // the suffix is a decimal number, else one letter or digit
    char first;     // suffix character of firstKey (letters and digits)
    int firstNumber;
    int firstKey;
    int count;
};

constexpr CodeRun kCodeRuns[] = {
    {"Key", false, 'A', 0, 65, 26},      // A .. Z
    {"Digit", false, '0', 0, 48, 10},    // 0 .. 9
    {"Numpad", false, '0', 0, 320, 10},  // keypad 0 .. 9
    {"F", true, 0, 1, 290, 25},          // F1 .. F25
};

struct NamedCode {
    const char* code;
    int key;
};

constexpr NamedCode kNamedCodes[] = {
    {"Space", 32},         {"Quote", 39},         {"Comma", 44},
    {"Minus", 45},         {"Period", 46},        {"Slash", 47},
    {"Semicolon", 59},     {"Equal", 61},         {"BracketLeft", 91},
    {"Backslash", 92},     {"BracketRight", 93},  {"Backquote", 96},
    {"Escape", 256},       {"Enter", 257},        {"Tab", 258},
    {"Backspace", 259},    {"Insert", 260},       {"Delete", 261},
    {"ArrowRight", 262},   {"ArrowLeft", 263},    {"ArrowDown", 264},
    {"ArrowUp", 265},      {"PageUp", 266},       {"PageDown", 267},
    {"Home", 268},         {"End", 269},          {"CapsLock", 280},
    {"ScrollLock", 281},   {"NumLock", 282},      {"PrintScreen", 283},
    {"Pause", 284},        {"NumpadDecimal", 330}, {"NumpadDivide", 331},
    {"NumpadMultiply", 332}, {"NumpadSubtract", 333}, {"NumpadAdd", 334},
    {"NumpadEnter", 335},  {"NumpadEqual", 336},  {"ShiftLeft", 340},
    {"ControlLeft", 341},  {"AltLeft", 342},      {"MetaLeft", 343},
    {"ShiftRight", 344},   {"ControlRight", 345}, {"AltRight", 346},
    {"MetaRight", 347},    {"ContextMenu", 348},
};

// DOM button (0 left, 1 middle, 2 right, 3 back, 4 forward) to raylib button.
constexpr int kButtonFromDom[] = {0, 2, 1, 3, 4};
constexpr int kDomButtons = sizeof kButtonFromDom / sizeof kButtonFromDom[0];

constexpr int kGameKeys[] = {KEY_SPACE, KEY_A,  KEY_D,   KEY_R,        KEY_S,        KEY_W,
                             KEY_ESCAPE, KEY_ENTER, KEY_KP_ENTER, KEY_F1, KEY_F11,
                             KEY_LEFT_ALT, KEY_RIGHT_ALT};

int keyFromRun(const CodeRun& run, const char* suffix) {
    if (suffix[0] == '\0') return 0;
    int index = -1;
    if (run.numbered) {
        char* end = nullptr;
        long n = std::strtol(suffix, &end, 10);
        if (*end == '\0' && suffix[0] >= '1' && suffix[0] <= '9') index = int(n) - run.firstNumber;
    } else if (suffix[1] == '\0') {
        index = suffix[0] - run.first;
    }
    return index >= 0 && index < run.count ? run.firstKey + index : 0;
}

}  // namespace

int keyFromDomCode(const char* code) {
    if (code == nullptr) return 0;
    for (const NamedCode& named : kNamedCodes) {
        if (std::strcmp(code, named.code) == 0) return named.key;
    }
    for (const CodeRun& run : kCodeRuns) {
        size_t length = std::strlen(run.prefix);
        if (std::strncmp(code, run.prefix, length) == 0) {
            int key = keyFromRun(run, code + length);
            if (key != 0) return key;
        }
    }
    return 0;
}

int buttonFromDom(int domButton) {
    return domButton >= 0 && domButton < kDomButtons ? kButtonFromDom[domButton] : -1;
}

bool keyBelongsToGame(int key) {
    for (int gameKey : kGameKeys) {
        if (key == gameKey) return true;
    }
    return false;
}
