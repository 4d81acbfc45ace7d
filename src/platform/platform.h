// The platform layer: every window, input, timing, drawing, text, image and
// audio call the game makes, under the names, argument lists and meanings of
// raylib 5.5, built on SDL2 and OpenGL 3.3 core on the desktop, on
// Emscripten's html5 API and WebGL 2 in a browser, and on OpenAL and
// stb_image_write in both.
//
// This header is the game's contract with the layer. No SDL, OpenGL or
// OpenAL header is seen outside src/platform/; the game includes this file
// and nothing else of the layer. Beside it, platform_file_replace.h (writing
// a file safely, for the tools) and platform_testing.h (hooks for the tests
// and benchmarks) extend it for code that is not the game; backend.h is what
// each backend implements for the shared code.
//
// Shared by every backend, in core/: window.cpp (the window's life, the
// drawing size, the frame time), the batch_*.cpp files and texture_draw.cpp
// (the triangle batch, render targets, read-back, presenting; batch_gl.h
// says which holds what), shapes.cpp (geometry of the shape calls),
// font_data.cpp / text.cpp (the built-in bitmap font), image.cpp (images and
// export), audio_al.cpp (audio), input_state.cpp, touch_state.cpp and
// pad_state.cpp (keys and buttons, fingers, controllers as read). Each
// backend's window, events and timing live in a folder of their own: sdl/
// for the desktop, web/ for a browser page; what one operating system needs
// in os/posix/ and os/windows/.
#pragma once

#include <cstdarg>

// ---- Value types ---------------------------------------------------------

struct Vector2 {
    float x;
    float y;
};

struct Rectangle {
    float x;
    float y;
    float width;
    float height;
};

struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

struct Camera2D {
    Vector2 offset;  // screen point the target lands on
    Vector2 target;  // world point at the centre of rotation and zoom
    float rotation;  // degrees, clockwise on screen
    float zoom;
};

// Pixel formats, numbered as raylib numbers them (only RGBA8 is produced).
enum PixelFormat {
    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 = 7,
};

struct Texture2D {
    unsigned int id;  // GL texture name; 0 when not loaded
    int width;
    int height;
    int mipmaps;
    int format;
};
using Texture = Texture2D;

struct RenderTexture2D {
    unsigned int id;  // GL framebuffer name; 0 when not loaded
    Texture2D texture;
    Texture2D depth;
};
using RenderTexture = RenderTexture2D;

struct Image {
    void* data;  // width * height RGBA8 pixels, row-major; MemAlloc'ed
    int width;
    int height;
    int mipmaps;
    int format;
};

struct GlyphInfo {
    int value;     // code point
    int offsetX;   // always 0 for the built-in font
    int offsetY;
    int advanceX;  // pixels at base size
    Image image;   // unused by the built-in font (zero)
};

struct Font {
    int baseSize;       // glyph cell height in pixels
    int glyphCount;
    int glyphPadding;
    Texture2D texture;  // atlas
    Rectangle* recs;    // atlas rectangle of each glyph
    GlyphInfo* glyphs;
};

struct Wave {
    unsigned int frameCount;
    unsigned int sampleRate;
    unsigned int sampleSize;  // bits per sample: 32 (float) is what the game uses
    unsigned int channels;
    void* data;
};

struct AudioStream {
    void* buffer;  // layer-owned playback buffer; nullptr when none was made
    void* processor;
    unsigned int sampleRate;
    unsigned int sampleSize;
    unsigned int channels;
};

struct Sound {
    AudioStream stream;
    unsigned int frameCount;
};

// ---- Flags and codes (raylib's values) ------------------------------------

enum ConfigFlags {
    FLAG_WINDOW_RESIZABLE = 0x00000004,
    FLAG_MSAA_4X_HINT = 0x00000020,
    FLAG_VSYNC_HINT = 0x00000040,
    FLAG_WINDOW_HIDDEN = 0x00000080,
    FLAG_WINDOW_HIGHDPI = 0x00002000,
    FLAG_BORDERLESS_WINDOWED_MODE = 0x00008000,
};

enum KeyboardKey {
    KEY_NULL = 0,
    KEY_SPACE = 32,
    KEY_A = 65,
    KEY_D = 68,
    KEY_R = 82,
    KEY_S = 83,
    KEY_W = 87,
    KEY_ESCAPE = 256,
    KEY_ENTER = 257,
    KEY_RIGHT = 262,
    KEY_LEFT = 263,
    KEY_DOWN = 264,
    KEY_UP = 265,
    KEY_F1 = 290,
    KEY_F11 = 300,
    KEY_KP_ENTER = 335,
    KEY_LEFT_ALT = 342,
    KEY_RIGHT_ALT = 346,
};

enum MouseButton {
    MOUSE_BUTTON_LEFT = 0,
    MOUSE_BUTTON_RIGHT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
};

// Controller buttons by their place on a standard pad, whatever their labels:
// RIGHT_FACE_DOWN is A on an Xbox-style pad and the cross on a PlayStation one.
// The triggers are read as axes (GAMEPAD_AXIS_*_TRIGGER), never as buttons.
enum GamepadButton {
    GAMEPAD_BUTTON_UNKNOWN = 0,
    GAMEPAD_BUTTON_LEFT_FACE_UP,     // d-pad
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
    GAMEPAD_BUTTON_LEFT_FACE_DOWN,
    GAMEPAD_BUTTON_LEFT_FACE_LEFT,
    GAMEPAD_BUTTON_RIGHT_FACE_UP,    // Y, triangle
    GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, // B, circle
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN,  // A, cross
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT,  // X, square
    GAMEPAD_BUTTON_LEFT_TRIGGER_1,   // left shoulder
    GAMEPAD_BUTTON_LEFT_TRIGGER_2,
    GAMEPAD_BUTTON_RIGHT_TRIGGER_1,  // right shoulder
    GAMEPAD_BUTTON_RIGHT_TRIGGER_2,
    GAMEPAD_BUTTON_MIDDLE_LEFT,      // BACK, SELECT, SHARE
    GAMEPAD_BUTTON_MIDDLE,           // the guide button
    GAMEPAD_BUTTON_MIDDLE_RIGHT,     // START, OPTIONS
    GAMEPAD_BUTTON_LEFT_THUMB,
    GAMEPAD_BUTTON_RIGHT_THUMB,
};

// Sticks read -1..1, x to the right and y down; triggers read -1 released to
// 1 pulled fully.
enum GamepadAxis {
    GAMEPAD_AXIS_LEFT_X = 0,
    GAMEPAD_AXIS_LEFT_Y = 1,
    GAMEPAD_AXIS_RIGHT_X = 2,
    GAMEPAD_AXIS_RIGHT_Y = 3,
    GAMEPAD_AXIS_LEFT_TRIGGER = 4,
    GAMEPAD_AXIS_RIGHT_TRIGGER = 5,
};

enum TraceLogLevel {
    LOG_ALL = 0,
    LOG_TRACE,
    LOG_DEBUG,
    LOG_INFO,
    LOG_WARNING,
    LOG_ERROR,
    LOG_FATAL,
    LOG_NONE,
};

// ---- Window, timing, input ------------------------------------------------

void SetConfigFlags(unsigned int flags);
void InitWindow(int width, int height, const char* title);
bool IsWindowReady();
// Not in raylib: why the last InitWindow left no window, so that the game's
// own error line can say what the player has to fix.
enum WindowFailure {
    WINDOW_FAILURE_NONE = 0,    // a window is open, or none was asked for
    WINDOW_FAILURE_NO_DISPLAY,  // no display answered
    WINDOW_FAILURE_NO_OPENGL,   // a display, but no OpenGL 3.3 core context on it
};
int GetWindowFailure();
bool WindowShouldClose();
void CloseWindow();
void SetExitKey(int key);
void SetTargetFPS(int fps);
float GetFrameTime();
double GetTime();
// The drawing size: what InitWindow was asked for, whatever the window's
// size on screen. The frame is shown scaled to fit the window, aspect kept,
// centred with black bars, and sharp on scaled (HiDPI) displays.
int GetScreenWidth();
int GetScreenHeight();

// Every window is resizable (down to 320 x 180) and HiDPI-aware, and opens
// smaller, same shape, when its size would not fit the display's usable area.
// Borderless windowed: the window covers its display, with no mode change;
// toggled back, it returns to its windowed size.
void ToggleBorderlessWindowed();
// Whether any of the flags is set for the open window: the configuration
// flags it was opened with, FLAG_WINDOW_RESIZABLE and FLAG_WINDOW_HIGHDPI
// (always), FLAG_BORDERLESS_WINDOWED_MODE while it covers its display.
bool IsWindowState(unsigned int flag);
// Whether the window has the keyboard focus, is minimised (iconified), is
// hidden (never shown, or, in a browser, its tab is in the background).
bool IsWindowFocused();
bool IsWindowMinimized();
bool IsWindowHidden();
// The icon the desktop shows for the window, from an RGBA8 image, which stays
// the caller's. A browser page keeps its own icons: there it does nothing.
void SetWindowIcon(Image image);

bool IsKeyPressed(int key);
bool IsKeyDown(int key);
// Not in raylib: whether `key` went down this frame while an Alt key was
// held, judged at the moment it went down, in the order the events arrived.
// So Alt pressed in one frame and let go in the frame where the key went
// down still counts, and an Alt let go before the key does not. Kept with
// the key state both backends feed (core/input_state.cpp).
bool IsKeyPressedWithAlt(int key);
bool IsMouseButtonPressed(int button);
bool IsMouseButtonDown(int button);
// In the pixels of the drawing size: the game point drawn under the pointer,
// at any window size; over the bars it lies outside the drawing.
Vector2 GetMousePosition();

// Fingers on a touch screen, in the order they landed; none on the desktop.
// Positions are game pixels, mapped as GetMousePosition maps the pointer.
// A finger lifted since the last frame is still listed for that one frame,
// where it left the glass, so a tap shorter than a frame is seen; a touch
// the browser cancels (a palm, a system gesture) leaves the list unlifted.
int GetTouchPointCount();
int GetTouchPointId(int index);
Vector2 GetTouchPosition(int index);
// Not in raylib: whether this frame's touch point `index` was lifted.
bool IsTouchPointLifted(int index);
// Not in raylib: whether the screen's main pointer is a finger (a phone or a
// tablet), so the game can name touch controls before the first touch.
bool IsTouchScreenPrimary();
// Not in raylib: the whole screen touch points land on, in game pixels (the
// picture is 0,0 to the game's size; bars round it lie outside), and how many
// of the screen's own units (CSS pixels in a page) a game pixel spans. Zero
// where the backend has no touch screen.
Rectangle GetTouchScreenArea();
float GetTouchScreenScale();

// Controllers, 0 to 3, numbered in the order they were plugged in: a new one
// takes the lowest free number. A number freed while one frame's input is read
// is not given again until the next frame's, so a controller that went away
// reads as unavailable for at least one frame, even when another arrives at
// once. Pressed is this frame's edge, as for the keys. Every query about an
// unavailable controller reads false or 0.
bool IsGamepadAvailable(int gamepad);
bool IsGamepadButtonPressed(int gamepad, int button);
bool IsGamepadButtonDown(int gamepad, int button);
float GetGamepadAxisMovement(int gamepad, int axis);

void ShowCursor();
void HideCursor();

void SetTraceLogLevel(int logLevel);
void TraceLog(int logLevel, const char* text, ...);

// ---- Drawing ----------------------------------------------------------------

void BeginDrawing();
void EndDrawing();
// Not raylib's: for a frame whose picture would be the one already shown.
// IsLastFrameOnScreen says whether the window still shows, untouched, the
// frame EndDrawing presented last: not before the first, nor after the window
// was resized, exposed, minimised, hidden or shown again, nor when that
// frame ended while the window was off screen (it drew and presented nothing). While it does,
// KeepLastFrame may stand in for BeginDrawing ... EndDrawing: nothing is
// drawn or presented, and the frame is waited out and the input read exactly
// as EndDrawing does.
bool IsLastFrameOnScreen();
void KeepLastFrame();
void ClearBackground(Color color);
void BeginMode2D(Camera2D camera);
void EndMode2D();
void BeginTextureMode(RenderTexture2D target);
void EndTextureMode();

RenderTexture2D LoadRenderTexture(int width, int height);
void UnloadRenderTexture(RenderTexture2D target);
// Not in raylib: how many times the graphics were made anew since the game
// started. A browser may take the GPU away from a page (a lost WebGL context)
// and give it back; textures and render textures then keep their ids, but
// render textures come back cleared: a picture drawn into one once must be
// drawn again when this count changes.
int GetGraphicsResetCount();
enum TextureFilter {
    TEXTURE_FILTER_POINT = 0,  // nearest texel
    TEXTURE_FILTER_BILINEAR,
};
void SetTextureFilter(Texture2D texture, int filter);
// The part `source` of a texture (texels; a negative height flips it, as a
// render texture needs) at position, one texel per drawing unit, tinted.
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint);
// Not raylib's: the same part of a texture with nothing blended, its texels
// replacing what lies beneath, alpha and all; for a picture with no
// transparency (the backdrop). Nothing beneath it is read, and a
// ClearBackground of the target that this picture wholly covers is dropped.
void DrawTextureRecOpaque(Texture2D texture, Rectangle source, Vector2 position);

void DrawLine(int startPosX, int startPosY, int endPosX, int endPosY, Color color);
void DrawLineEx(Vector2 startPos, Vector2 endPos, float thick, Color color);
void DrawRectangle(int posX, int posY, int width, int height, Color color);
// Not in raylib: a translucent colour over the whole target, whatever the
// camera: the picture DrawRectangle over all of it would give (a flash, a
// panel's dimming). Where the frame has decided every pixel of the target,
// the colour is mixed into what was drawn under it instead of filling the
// target once more; anything drawn after it lies on top, as usual.
void DrawScreenVeil(Color color);
void DrawRectangleRec(Rectangle rec, Color color);
void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color);
void DrawRectangleGradientEx(Rectangle rec, Color topLeft, Color bottomLeft,
                             Color bottomRight, Color topRight);
void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color);
void DrawCircleV(Vector2 center, float radius, Color color);
void DrawCircleLinesV(Vector2 center, float radius, Color color);
void DrawRing(Vector2 center, float innerRadius, float outerRadius, float startAngle,
              float endAngle, int segments, Color color);
void DrawPoly(Vector2 center, int sides, float radius, float rotation, Color color);
void DrawPolyLinesEx(Vector2 center, int sides, float radius, float rotation,
                     float lineThick, Color color);

Color Fade(Color color, float alpha);
// Left and top edges inside, right and bottom edges outside. Inline: the
// shots test it against every wall in every step.
inline bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    return point.x >= rec.x && point.x < rec.x + rec.width && point.y >= rec.y &&
           point.y < rec.y + rec.height;
}

// ---- Text -------------------------------------------------------------------

Font GetFontDefault();
Vector2 MeasureTextEx(Font font, const char* text, float fontSize, float spacing);
void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize,
                float spacing, Color tint);
// printf-style into a buffer the layer owns; valid until a few more calls.
const char* TextFormat(const char* text, ...);

// ---- Images and files -------------------------------------------------------

Image LoadImageFromTexture(Texture2D texture);  // rows come back bottom-first
void ImageFlipVertical(Image* image);
bool ExportImage(Image image, const char* fileName);  // .png .bmp .tga .jpg
void UnloadImage(Image image);
bool FileExists(const char* fileName);

// ---- Memory -----------------------------------------------------------------

void* MemAlloc(unsigned int size);  // zero-filled
void MemFree(void* ptr);

// ---- Audio ------------------------------------------------------------------

void InitAudioDevice();
void CloseAudioDevice();
bool IsAudioDeviceReady();
Sound LoadSoundFromWave(Wave wave);
void UnloadSound(Sound sound);
void UnloadWave(Wave wave);
void PlaySound(Sound sound);
void StopSound(Sound sound);
bool IsSoundPlaying(Sound sound);
void SetSoundPitch(Sound sound, float pitch);
