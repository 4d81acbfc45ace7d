// Text and gauges in screen space: HUD, panels, title screen, backdrop.
#pragma once

#include "game/input_device.h"
#include "game/page_offers.h"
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
// The phone layout: the picture drawn small (on a phone, under three
// quarters of its size) while touch is the device in use. Its text stands at
// least kPhoneTextSize tall (8 CSS px of capitals on a 844 x 390 phone) in
// colours that keep 4.5:1 against the dark arena, laid out for that size;
// the picture at its own size never uses it.
constexpr float kPhonePictureScale = 0.75f;  // screen units per game px, below which
constexpr float kPhoneTextSize = 24.0f;      // px, capitals 7/10 of it
bool usesPhoneLayout(InputDevice device, float unitsPerPixel);

void drawHud(const World& world, InputDevice device, bool phone = false);
void drawPanel(const World& world, InputDevice device, const char* title, const char* subtitle,
               Color titleColor, bool phone = false, PageOffers offers = {});
void drawTitleScreen(const World& world, InputDevice device, bool phone = false,
                     PageOffers offers = {});
