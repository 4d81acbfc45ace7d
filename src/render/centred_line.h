// The place and size of a line of text centred on the screen: banners,
// panel lines and title lines.
#pragma once

#include "render/render.h"

struct CentredLine {
    float y;  // px, top of the line
    float size;
    float spacing;
};

inline void drawCentredLine(const char* text, const CentredLine& line, Color color) {
    drawTextCentered(text, line.y, line.size, line.spacing, color);
}
