// Translation between SDL's scancodes and mouse buttons and the key and button
// codes of the layer (raylib's numbering). Internal to the platform layer.
#pragma once

// 0 (KEY_NULL) for a scancode with no key code.
int keyFromScancode(int scancode);
// The scancode of a key code, 0 (SDL_SCANCODE_UNKNOWN) when it has none.
int scancodeFromKey(int key);
// -1 for an SDL button with no button code.
int buttonFromSdl(int sdlButton);
// The SDL button of a button code, 0 when it has none.
int sdlButtonFromButton(int button);
