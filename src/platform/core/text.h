// The built-in font's atlas texture lives in the GL context of the window;
// text.cpp builds it and lays text out. Internal to the platform layer.
#pragma once

// Who calls: CloseWindow, while the GL context is still current. The next
// GetFontDefault after a new InitWindow builds the atlas again.
void releaseFontAtlas();
