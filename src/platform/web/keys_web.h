// Translation between the browser's key and mouse button identities and the
// key and button codes of the layer (raylib's numbering). Internal to the
// platform layer.
#pragma once

// The key code of a KeyboardEvent.code ("KeyW", "Space", "F11", ...): the
// physical key, whatever the layout, as on the desktop. 0 (KEY_NULL) for a
// code with no key code.
int keyFromDomCode(const char* code);
// The button code of a MouseEvent.button; -1 for a button with none.
int buttonFromDom(int domButton);
// Keys whose browser action (scrolling, help, find, the browser's own
// fullscreen, the menu bar) would get in the way of play: the game's own.
bool keyBelongsToGame(int key);
