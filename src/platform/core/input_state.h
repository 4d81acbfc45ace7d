// The keys and mouse buttons as the game reads them, shared by the backends:
// each feeds its own events in here, and IsKeyPressed, IsKeyDown,
// IsMouseButtonPressed and IsMouseButtonDown read them back.
//
// "Down" follows the device. "Pressed" is latched when a key or button goes
// down and holds until the backend clears the latches at the end of a frame,
// so a press and release that both arrive between two frames still reads as
// pressed for one frame. Whether Alt was held is judged as each key goes
// down, in the order the backend feeds the events (IsKeyPressedWithAlt).
#pragma once

constexpr int kKeyCodeCount = 512;  // key codes run 0 .. 511
constexpr int kMouseButtonCount = 8;

// A key or button going down or up, by code (raylib's numbering); codes out
// of range are ignored.
void inputKey(int key, bool down);
void inputButton(int button, bool down);
// Ends a frame's latches.
void inputClearPressed();
// Everything up and no latches: a window opening or closing, or losing the
// keyboard, whose releases then go elsewhere.
void inputReleaseAll();
