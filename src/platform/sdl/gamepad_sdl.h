// Controllers on SDL's GameController API, for the window's event loop.
// Internal to the platform layer.
#pragma once

#include <SDL.h>

// With the window: starts SDL's controller support, whose first events
// announce the controllers already plugged in. False when it cannot start;
// the game then plays on keyboard and mouse.
bool openGamepads();
void closeGamepads();
// Once per frame, before the event queue is drained: clears the pressed
// latches and lets numbers freed in the last frame be given again.
void beginGamepadPoll();
// Every event the window does not handle itself.
void handleGamepadEvent(const SDL_Event& e);
// Once per frame, after the event queue is drained: reads the axes, which
// the drain has brought up to date.
void endGamepadPoll();
// The SDL_GameControllerButton of a layer button, -1 when it has none.
int sdlButtonFromGamepad(int button);
