// Drawing one frame of the game from the World (read only).
#pragma once

#include "game/input_device.h"
#include "game/page_offers.h"
#include "game/world.h"

// The hints name the controls of `device`; the tool modes, which have no
// player, draw the keyboard and mouse words. `phone`: the phone layout
// (usesPhoneLayout in hud.h). `offers`: what the page offers, named on the
// title and the end panels.
void drawFrame(const World& world, float alpha, Vector2 aim, bool focusHeld,
               InputDevice device = InputDevice::KeyboardMouse, bool phone = false,
               PageOffers offers = {});
void drawScene(const World& world, float alpha);
void drawWalls(const World& world);
void drawHosts(const World& world, float alpha);
void drawHostBody(Vector2 center, Vector2 facing, int weapon, bool isPlayer, bool isEmpty, float pulse);
void drawGlow(Vector2 center, float radius, Color color);
void drawRound(const World& world, float alpha);
void drawDottedLine(Vector2 from, Vector2 to, Color color);
