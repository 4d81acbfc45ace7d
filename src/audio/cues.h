// The five synthesised sound cues and the rule for playing them.
#pragma once

#include "game/world.h"

enum class SoundCue : int { launch = 0, possess = 1, impact = 2, hurt = 3, clear = 4 };

enum WaveKind { PlainSine = 0, RisingSweep = 1, FallingSweep = 2, NoisySine = 3 };

// Builds the samples of one cue (mono, 44100 Hz, 32-bit float) into a Wave
// whose data the caller owns (release with UnloadWave). frameCount is 0 when
// the buffer could not be allocated.
Wave synthWave(float frequency, float duration, float exponent, int kind);
// synthWave, loaded as a Sound; the wave is released.
Sound synthSound(float frequency, float duration, float exponent, int kind);

// Start-up and shutdown of the five cues, in cue order.
void loadCues(World& world);
void unloadCues(World& world);

// Sets the pitch (playback rate) and plays; nothing when audio is not ready.
void playCue(World& world, SoundCue cue, float pitch);

// Test seam: when set, every playCue request is reported here first, whether
// or not audio is ready.
using CueListener = void (*)(void* context, SoundCue cue, float pitch);
void setCueListener(CueListener listener, void* context);
