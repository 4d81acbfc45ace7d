// A scripted player that drives the game through InputFrames alone, reading
// the World as a player reads the screen.
//
// Its aim: with the Round housed it looks for a Host it can reach. A
// candidate shot is a launch point (straight at a Host, or turned away from it
// by a growing angle, for a bank or a curve around a wall) and a flight rule:
// fly straight on until the hunted Host is in clear sight of the Round, then
// put the mouse on it. Each candidate is tried on a copy of the World (the
// game is deterministic, so the copy shows exactly what the real launch will
// do) and the first one that ends in a possession without a hit is taken. Focus
// is held through a flight when the candidate needs it for the sharper turns.
// With no such shot it walks (WASD) toward the nearest spot from which some
// Host is in clear sight, sidestepping when that walk is about to be hit, and
// looks again a few steps later.
//
// Restricted to straight shots it must walk far more; without lookahead (for
// the soak) it takes straight shots at a Host in clear sight of the launch
// point, right or wrong, and otherwise wanders.
#pragma once

#include <cstdint>

#include "game/input_frame.h"
#include "game/world.h"

struct ScriptedPlayer {
    bool lookahead;  // try candidate shots on a copy of the World first
    bool turns;      // with lookahead: also launch away from the Host, to bank or curve
    World* scratch;  // the copy; owned by the caller (large: keep it off the stack)
    // The flight in progress, or the one just launched.
    int target;  // Host slot hunted; -1 for none
    bool focus;  // focus held through the flight
    // Waiting between searches.
    int waitSteps;   // steps before the next search
    Vector2 walk;    // move held while waiting
    uint32_t noise;  // the player's own generator (wandering without lookahead)
    // What the search cost, for the report of a test.
    long searches;
    long simulatedSteps;
    long turnedShots;   // launched away from the Host
    long focusShots;    // flown with focus held
    long walkingSteps;  // steps with a move held
};

enum class PlayStyle { TurnsAndBanks, StraightShotsAndWalking, Greedy };

ScriptedPlayer makeScriptedPlayer(World* scratch, PlayStyle style, uint32_t seed = 1);

// The input for the next fixed step of `world`.
InputFrame scriptedInput(ScriptedPlayer& player, const World& world);

// Whether the Round (radius 7) could travel in a straight line from `from` to
// touch the Host without meeting a wall or the arena border.
bool clearLineTo(const World& world, Vector2 from, const Host& host);
