// Text and gauges in screen space: HUD, panels, title screen, backdrop.
#pragma once

#include "game/world.h"

void drawTextCentered(const char* text, float y, float fontSize, float spacing, Color color);
void drawBackdrop(const World& world);
void drawHud(const World& world);
void drawPanel(const World& world, const char* title, const char* subtitle, Color titleColor);
void drawTitleScreen(const World& world);
