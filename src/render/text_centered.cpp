// Lines centred on the screen's middle column. The start is not rounded, so
// odd widths begin on half pixels.
#include "render/render.h"

namespace {
constexpr float kScreenCentreX = 640.0f;  // px
}

void drawTextCentered(const char* text, float y, float fontSize, float spacing, Color color) {
    const Font font = GetFontDefault();
    const float width = MeasureTextEx(font, text, fontSize, spacing).x;
    DrawTextEx(font, text, {kScreenCentreX - width * 0.5f, y}, fontSize, spacing, color);
}
