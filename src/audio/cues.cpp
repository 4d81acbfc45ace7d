// The game's five sound cues, synthesised at start-up from a few numbers each
// and played at a pitch chosen by the event that plays them.
//
// The game ships no audio files: a cue is a decaying tone (envelope
// (1 - i/N)^p) whose waveform kind bends its pitch up or down as it dies or
// roughens it with noise. One cue serves several events because playCue sets
// the playback rate first; a cue played while it still sounds starts over.
#include "audio/cues.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kSampleRate = 44100.0f;  // frames per second of every cue
constexpr unsigned int kSampleBits = 32;  // float samples
constexpr float kPeak = 0.32f;            // amplitude of a sample at full envelope
constexpr float kTwoPi = 6.28318530717958647692f;
// No cue comes near this; it keeps the frame count and byte size in range.
constexpr float kMaxFrames = 16777216.0f;

// Rising sweep: the frequency multiplier goes from 1 to 1 + 0.8 as the tone dies.
constexpr float kRiseSpan = 0.8f;
// Falling sweep: the multiplier is 0.65 + 0.65 e, from 1.3 down to 0.65.
constexpr float kFallBase = 0.65f;
constexpr float kFallSpan = 0.65f;
// Noisy sine: the share of tone and of noise in the wave value.
constexpr float kToneShare = 0.55f;
constexpr float kNoiseShare = 0.45f;

// The noise restarts from the same state for every wave, so the hurt cue
// sounds the same on every run.
constexpr uint32_t kNoiseSeed = 0x91e10da5u;
constexpr uint32_t kNoiseMultiplier = 1664525u;
constexpr uint32_t kNoiseIncrement = 1013904223u;
constexpr float kNoiseHalfRange = 32767.5f;  // maps 16 noise bits onto [-1, 1]

struct CueTone {
    float frequency;  // Hz
    float duration;   // seconds
    float exponent;   // envelope decay; larger dies sooner
    int kind;         // WaveKind
};

// One row per SoundCue, in cue order.
constexpr CueTone kCueTones[kCueCount] = {
    {210.0f, 0.13f, 1.8f, FallingSweep},  // launch
    {320.0f, 0.24f, 1.4f, RisingSweep},   // possess
    {540.0f, 0.08f, 2.2f, PlainSine},     // impact
    {95.0f, 0.28f, 1.1f, NoisySine},      // hurt
    {410.0f, 0.55f, 1.0f, RisingSweep},   // clear
};

struct CueListenerSlot {
    CueListener listener;
    void* context;
};

CueListenerSlot cueListener = {};

}  // namespace

Wave synthWave(float frequency, float duration, float exponent, int kind) {
    Wave wave = {};
    wave.sampleRate = unsigned(kSampleRate);
    wave.sampleSize = kSampleBits;
    wave.channels = 1;
    float frames = duration * kSampleRate;
    if (!(frames >= 1.0f && frames < kMaxFrames)) {
        return wave;
    }
    int n = int(frames);
    float* samples = static_cast<float*>(MemAlloc(unsigned(n) * sizeof(float)));
    if (samples == nullptr) {
        return wave;
    }
    float count = float(n);
    uint32_t noise = kNoiseSeed;
    for (int i = 0; i < n; ++i) {
        float e = std::pow(1.0f - float(i) / count, exponent);
        float t = float(i) / kSampleRate;
        float x;
        switch (kind) {
        case RisingSweep:
            x = std::sin(kTwoPi * frequency * (1.0f + kRiseSpan * (1.0f - e)) * t);
            break;
        case FallingSweep:
            x = std::sin(kTwoPi * frequency * (kFallBase + kFallSpan * e) * t);
            break;
        case NoisySine: {
            noise = noise * kNoiseMultiplier + kNoiseIncrement;
            float w = float((noise >> 8) & 0xFFFFu) / kNoiseHalfRange - 1.0f;
            x = kToneShare * std::sin(kTwoPi * frequency * t) + kNoiseShare * w;
            break;
        }
        default:
            x = std::sin(kTwoPi * frequency * t);
            break;
        }
        samples[i] = kPeak * e * x;
    }
    wave.frameCount = unsigned(n);
    wave.data = samples;
    return wave;
}

Sound synthSound(float frequency, float duration, float exponent, int kind) {
    Wave wave = synthWave(frequency, duration, exponent, kind);
    Sound sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    return sound;
}

void loadCues(World& world) {
    if (!world.audioReady) {
        return;
    }
    for (int cue = 0; cue < kCueCount; ++cue) {
        const CueTone& tone = kCueTones[cue];
        world.sounds[cue] = synthSound(tone.frequency, tone.duration, tone.exponent, tone.kind);
    }
}

void unloadCues(World& world) {
    if (!world.audioReady) {
        return;
    }
    for (Sound& sound : world.sounds) {
        UnloadSound(sound);
        sound = Sound{};
    }
}

void playCue(World& world, SoundCue cue, float pitch) {
    if (cueListener.listener != nullptr) {
        cueListener.listener(cueListener.context, cue, pitch);
    }
    if (!world.audioReady) {
        return;
    }
    Sound& sound = world.sounds[int(cue)];
    SetSoundPitch(sound, pitch);
    PlaySound(sound);
}

void setCueListener(CueListener listener, void* context) {
    cueListener = {listener, context};
}
