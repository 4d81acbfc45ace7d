// The renderer: every drawing call the game makes, listed in the order a
// frame draws them, each under the file that holds it. Drawing reads the
// World and changes nothing in it.
//
// Who calls: the play loop and the capture draw a frame with drawFrame;
// drawFrame calls the rest. The window's owner loads and unloads the
// backdrop's texture around the frames it draws.
#pragma once

#include "input/input_device.h"
#include "game/page_offers.h"
#include "game/world.h"

// ---- The backdrop (backdrop.cpp) ------------------------------------------

// Who calls: whoever opens a window to draw frames in, right after opening it
// and before closing it: the gradient, grid and scanlines as one texture.
// drawBackdrop draws the same picture without it.
void loadBackdrop();
void unloadBackdrop();
// Draws the texture again when the graphics were made anew (a browser gave a
// lost GPU back), which clears it. Who calls: the play loop, before a frame's
// drawing begins.
void repaintBackdropIfCleared();
void drawBackdrop(const World& world);

// ---- The frame (draw_frame.cpp) -------------------------------------------

// The hints name the controls of `device`; the tool modes, which have no
// player, draw the keyboard and mouse words. `phone`: the phone layout
// (usesPhoneLayout below). `offers`: what the page offers, named on the
// title and the end panels.
void drawFrame(const World& world, float alpha, Vector2 aim, bool focusHeld,
               InputDevice device = InputDevice::KeyboardMouse, bool phone = false,
               PageOffers offers = {});
// The arena's layers in the shaking camera, without the screen-space parts.
void drawScene(const World& world, float alpha);
// The shaking camera of the world layers; the identity at zero trauma.
Camera2D shakeCamera(const World& world);

// ---- The arena's layers, in the shaking camera ------------------------------

// walls.cpp
void drawWalls(const World& world);

// hosts_draw.cpp
void drawHosts(const World& world, float alpha);
void drawHostBody(Vector2 center, Vector2 facing, int weapon, bool isPlayer, bool isEmpty, float pulse);
void drawPlayerBody(const World& world, float alpha);
// Whether the player's body shows this frame: while hurt it blinks every
// 1/16 s and is hidden during the last 1/16 s.
bool bodyVisible(float hurtTimer);

// glow.cpp
void drawGlow(Vector2 center, float radius, Color color);

// shots_draw.cpp
void drawShots(const World& world, float alpha);

// round_draw.cpp
void drawRound(const World& world, float alpha);

// sparks_draw.cpp
void drawSparks(const World& world);

// preview.cpp: under focus time, where the Round would go flying straight,
// mirrored off the walls, for two legs at most.
void drawPreview(const World& world);
void drawDottedLine(Vector2 from, Vector2 to, Color color);

// ---- Screen space -----------------------------------------------------------

// hud.cpp. The phone layout: the picture drawn small (on a phone, under three
// quarters of its size) while touch is the device in use. Its text stands at
// least kPhoneTextSize tall (8 CSS px of capitals on a 844 x 390 phone) in
// colours that keep 4.5:1 against the dark arena, laid out for that size;
// the picture at its own size never uses it.
constexpr float kPhonePictureScale = 0.75f;  // screen units per game px, below which
constexpr float kPhoneTextSize = 24.0f;      // px, capitals 7/10 of it
bool usesPhoneLayout(InputDevice device, float unitsPerPixel);
void drawHud(const World& world, InputDevice device, bool phone = false);

// panel.cpp
void drawPanel(const World& world, InputDevice device, const char* title, const char* subtitle,
               Color titleColor, bool phone = false, PageOffers offers = {});

// title_screen.cpp
void drawTitleScreen(const World& world, InputDevice device, bool phone = false,
                     PageOffers offers = {});

// text_centered.cpp
void drawTextCentered(const char* text, float y, float fontSize, float spacing, Color color);
