// The built-in font's atlas texture lives in the GL context of the window.
// Internal to the platform layer.
#pragma once

// Who calls: CloseWindow, while the GL context is still current. The next
// GetFontDefault after a new InitWindow builds the atlas again.
void releaseFontAtlas();
