// Text and gauges in screen space: HUD, panels, title screen, backdrop.
#pragma once

#include "game/input_device.h"
#include "game/world.h"

void drawTextCentered(const char* text, float y, float fontSize, float spacing, Color color);
void drawBackdrop(const World& world);
// Who calls: whoever opens a window to draw frames in, right after opening it
// and before closing it: the gradient, grid and scanlines as one texture.
// drawBackdrop draws the same picture without it.
void loadBackdrop();
void unloadBackdrop();
// Draws the texture again when the graphics were made anew (a browser gave a
// lost GPU back), which clears it. Who calls: the play loop, before a frame's
// drawing begins.
void repaintBackdropIfCleared();
void drawHud(const World& world, InputDevice device);
void drawPanel(const World& world, InputDevice device, const char* title, const char* subtitle,
               Color titleColor);
void drawTitleScreen(const World& world, InputDevice device);
