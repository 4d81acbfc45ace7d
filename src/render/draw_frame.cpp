// One frame: the world layers inside the shaking camera, then, steady on the
// screen, the HUD, crosshair, banners, the mode's panel, the flash and the
// shake label. Positions that move between fixed steps (Hosts, shots, the
// body, the Round's head) are drawn interpolated by alpha; everything else as
// the last step left it. Nothing here changes the World.
#include "render/render.h"

#include <cmath>

#include "game/vector_math.h"
#include "render/centred_line.h"
#include "render/control_words.h"
#include "render/palette.h"

namespace {
constexpr Vector2 kScreenCentre = {640.0f, 360.0f};
constexpr float kReducedShake = 0.22f;  // share of the shake left by F1
constexpr float kShakeSwingX = 10.0f, kShakeRateX = 43.0f;  // px, rad/s
constexpr float kShakeSwingY = 7.0f, kShakeRateY = 57.0f, kShakePhaseY = 1.7f;
constexpr float kShakeZoom = 0.012f;

constexpr float kCrosshairRadius = 12.0f, kCrosshairBreath = 2.0f, kCrosshairRate = 8.0f;
constexpr float kTickThick = 2.0f;  // px
struct Tick {
    Vector2 from, to;  // px from the aim point
};
constexpr Tick kCrosshairTicks[] = {
    {{-17, 0}, {-7, 0}}, {{7, 0}, {17, 0}}, {{0, -17}, {0, -7}}, {{0, 7}, {0, 17}}};

constexpr CentredLine kChamberLine = {300, 48, 4};
constexpr CentredLine kMottoLine = {360, 18, 3};
constexpr CentredLine kPhoneMottoLine = {360, kPhoneTextSize, 3};
constexpr CentredLine kClearedLine = {316, 34, 4};
constexpr float kIntroFade = 0.45f;  // s: the chamber banner fades over the intro's end
constexpr float kClearedFadeRate = 2.0f;  // the cleared banner fades over the last 0.5 s

struct PanelLook {
    GameMode mode;
    const char* title;
    const char* subtitle;
    Color titleColor;
};
constexpr PanelLook kPanels[] = {
    {GameMode::Paused, "PAUSED", "THE ROUND IS WAITING", kCyan},
    {GameMode::Won, "MAGAZINE EMPTY", "EVERY HOST BELONGS TO YOU", kClearGreen},
    {GameMode::Lost, "MISFIRE", "NO INTEGRITY REMAINS", kAlarmRed},
};

constexpr float kFlashAlpha = 0.32f;  // of a flash of 1
constexpr Vector2 kLabelPos = {1135.0f, 7.0f};
constexpr Color kLabelColor = {76, 91, 115, 170};

void drawCrosshair(const World& world, Vector2 m) {
    const Color col = weaponColor(world.round.inFlight ? world.round.weapon : world.body.weapon);
    const float radius = kCrosshairRadius + kCrosshairBreath * std::sin(kCrosshairRate * world.clock);
    DrawCircleLinesV(m, radius, Fade(col, 0.75f));
    for (const Tick& tick : kCrosshairTicks) {
        DrawLineEx(vAdd(m, tick.from), vAdd(m, tick.to), kTickThick, col);
    }
}

// The chamber banner belongs to play only; the cleared banner may be caught
// by a pause and then sits under the panel.
void drawBanners(const World& world, bool phone) {
    if (world.introTimer > 0.0f && world.mode == GameMode::Playing) {
        const float a = clampf(world.introTimer / kIntroFade, 0.0f, 1.0f);
        const bool last = world.chamber == kChamberCount;
        drawCentredLine(TextFormat("CHAMBER %02d", world.chamber), kChamberLine,
                        Fade(kInkWhite, a));
        drawCentredLine(last ? "BREAK THE MAGAZINE" : "EMPTY EVERY HOST",
                        phone ? kPhoneMottoLine : kMottoLine,
                   Fade(last ? kAlarmRed : kCyan, a));
    }
    if (world.clearTimer > 0.0f) {
        drawCentredLine("CHAMBER CLEARED", kClearedLine,
                   Fade(kClearGreen, clampf(kClearedFadeRate * world.clearTimer, 0.0f, 1.0f)));
    }
}

void drawModePanel(const World& world, InputDevice device, bool phone, PageOffers offers) {
    for (const PanelLook& panel : kPanels) {
        if (panel.mode == world.mode) {
            drawPanel(world, device, panel.title, panel.subtitle, panel.titleColor, phone, offers);
        }
    }
}
}  // namespace

Camera2D shakeCamera(const World& world) {
    const float s =
        world.shakeTrauma * world.shakeTrauma * (world.reduceShake ? kReducedShake : 1.0f);
    const float t = world.clock;
    Camera2D camera;
    camera.target = kScreenCentre;
    camera.offset = {kScreenCentre.x + kShakeSwingX * s * std::sin(kShakeRateX * t),
                     kScreenCentre.y + kShakeSwingY * s * std::sin(kShakeRateY * t + kShakePhaseY)};
    camera.rotation = 0.0f;
    camera.zoom = 1.0f + kShakeZoom * s;
    return camera;
}

void drawScene(const World& world, float alpha) {
    drawBackdrop(world);
    drawWalls(world);
    drawHosts(world, alpha);
    drawShots(world, alpha);
    drawPlayerBody(world, alpha);
    drawRound(world, alpha);
    drawSparks(world);
}

void drawFrame(const World& world, float alpha, Vector2 aim, bool focusHeld, InputDevice device,
               bool phone, PageOffers offers) {
    if (world.mode == GameMode::Title) {
        drawTitleScreen(world, device, phone, offers);
        return;
    }

    BeginMode2D(shakeCamera(world));
    drawScene(world, alpha);
    if (focusHeld && world.round.inFlight) drawPreview(world);
    EndMode2D();

    drawHud(world, device, phone);
    drawCrosshair(world, aim);
    drawBanners(world, phone);
    drawModePanel(world, device, phone, offers);
    if (world.flash > 0.0f) {
        DrawScreenVeil(Fade(kInkWhite, kFlashAlpha * world.flash));
    }
    // On a phone the pause panel's SHAKE button names the setting instead.
    if (phone) return;
    DrawTextEx(GetFontDefault(), shakeLabel(world.reduceShake), kLabelPos,
               10.0f, 1.0f, kLabelColor);
}
