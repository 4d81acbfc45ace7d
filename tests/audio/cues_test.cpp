// The five sound cues: their samples, their loading and unloading, and the
// rule that plays them (only with a device, always reported to a listener).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/cues.h"
#include "platform_audio/wave_capture.h"

namespace {

struct CueRow {
    const char* name;
    SoundCue cue;
    float frequency;
    float duration;
    float exponent;
    int kind;
    unsigned int frames;  // duration x 44100, whole
};

// Rows stand in SoundCue order, because tests pick a row with int(SoundCue::hurt) and the like.
// The frame counts are written out rather than computed: 0.13 s at 44100 frames a second is 5733.
constexpr CueRow kCueRows[kCueCount] = {
    {"launch", SoundCue::launch, 210.0f, 0.13f, 1.8f, FallingSweep, 5733},
    {"possess", SoundCue::possess, 320.0f, 0.24f, 1.4f, RisingSweep, 10584},
    {"impact", SoundCue::impact, 540.0f, 0.08f, 2.2f, PlainSine, 3528},
    {"hurt", SoundCue::hurt, 95.0f, 0.28f, 1.1f, NoisySine, 12348},
    {"clear", SoundCue::clear, 410.0f, 0.55f, 1.0f, RisingSweep, 24255},
};

// The loudest a sample may be; expectedSample and the noise test write the same 0.32 as a double.
constexpr float kPeak = 0.32f;

// Copies the samples out so the Wave can be freed here and callers own a plain vector. Reading
// frameCount floats is right only for mono 32-bit data, which the first test below checks.
std::vector<float> synthSamples(float frequency, float duration, float exponent, int kind) {
    Wave wave = synthWave(frequency, duration, exponent, kind);
    const float* data = static_cast<const float*>(wave.data);
    std::vector<float> samples(data, data + wave.frameCount);
    UnloadWave(wave);
    return samples;
}

std::vector<float> synthSamples(const CueRow& row) {
    return synthSamples(row.frequency, row.duration, row.exponent, row.kind);
}

// The first value of the hurt cue's noise, from its fixed starting state.
float firstNoise() {
    // The state advances once before its first use. Bits 8 to 23 give 0 to 65535, which the
    // scaling maps onto -1 to 1.
    uint32_t state = 0x91e10da5u * 1664525u + 1013904223u;
    return float((state >> 8) & 0xFFFFu) / 32767.5f - 1.0f;
}

TEST(SynthWave, EveryCueHoldsItsWholeDurationAsMonoFloat) {
    for (const CueRow& row : kCueRows) {
        SCOPED_TRACE(row.name);
        Wave wave = synthWave(row.frequency, row.duration, row.exponent, row.kind);
        EXPECT_EQ(wave.frameCount, row.frames);
        EXPECT_EQ(wave.sampleRate, 44100u);
        EXPECT_EQ(wave.sampleSize, 32u);
        EXPECT_EQ(wave.channels, 1u);
        EXPECT_NE(wave.data, nullptr);
        UnloadWave(wave);
    }
}

TEST(SynthWave, CuesStartOnZeroOrNoiseAndFadeOutWithoutAClick) {
    for (const CueRow& row : kCueRows) {
        SCOPED_TRACE(row.name);
        std::vector<float> samples = synthSamples(row);
        ASSERT_EQ(samples.size(), row.frames);
        // At frame 0 the envelope is 1 and the tone is sin(0) = 0, so the noisy cue keeps just its
        // noise share of 0.45 and the others start at silence.
        float first = row.kind == NoisySine ? kPeak * 0.45f * firstNoise() : 0.0f;
        EXPECT_FLOAT_EQ(samples.front(), first);
        // The last frame is n - 1, where 1 - i/n leaves 1/n. For the clear cue, with exponent 1,
        // that allows about 0.32 / 24255, or 0.000013. The factor 1.001 below leaves room for
        // float rounding.
        float lastEnvelope = std::pow(1.0f / float(row.frames), row.exponent);
        EXPECT_LE(std::fabs(samples.back()), kPeak * lastEnvelope * 1.001f);
    }
}

TEST(SynthWave, SamplesStayWithinThePeakAndReachNearIt) {
    for (const CueRow& row : kCueRows) {
        SCOPED_TRACE(row.name);
        float loudest = 0.0f;
        for (float sample : synthSamples(row)) {
            ASSERT_LE(std::fabs(sample), kPeak);
            loudest = std::fmax(loudest, std::fabs(sample));
        }
        // Guards against a cue that is within bounds merely by being too quiet: some sample must
        // pass 0.256. The impact cue, the shortest, has its first crest near frame 20, where the
        // envelope has hardly fallen.
        EXPECT_GT(loudest, 0.8f * kPeak);
    }
}

TEST(SynthWave, HurtNoiseIsTheSameOnEveryCall) {
    const CueRow& hurt = kCueRows[int(SoundCue::hurt)];
    std::vector<float> first = synthSamples(hurt);
    // Another cue is made in between, so a generator state carried over from call to call would
    // have a chance to change the second result.
    synthSamples(kCueRows[int(SoundCue::clear)]);
    std::vector<float> second = synthSamples(hurt);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// Each kind's value of frame i, in double precision, as the game describes it.
double expectedSample(int kind, double f, double n, double p, double i) {
    const double twoPi = 2.0 * M_PI;
    // The envelope falls from 1 at the first frame towards 0 at the end; a larger exponent p makes
    // it fall sooner.
    double e = std::pow(1.0 - i / n, p);
    double t = i / 44100.0;
    double x = std::sin(twoPi * f * t);
    // Both sweeps scale the frequency inside the phase, multiplied by the whole elapsed time. The
    // rising factor goes from 1 to 1.8 as the envelope falls from 1 to 0; the falling one goes
    // from 1.3 to 0.65.
    if (kind == RisingSweep) {
        x = std::sin(twoPi * f * (1.0 + 0.8 * (1.0 - e)) * t);
    } else if (kind == FallingSweep) {
        x = std::sin(twoPi * f * (0.65 + 0.65 * e) * t);
    }
    return 0.32 * e * x;
}

TEST(SynthWave, SweepsBendTheWholePhase) {
    constexpr float kFrequency = 300.0f;
    constexpr float kDuration = 0.2f;
    constexpr float kExponent = 1.5f;
    constexpr int kKinds[] = {PlainSine, RisingSweep, FallingSweep};
    for (int kind : kKinds) {
        SCOPED_TRACE(kind);
        std::vector<float> samples = synthSamples(kFrequency, kDuration, kExponent, kind);
        double n = double(samples.size());
        // One period of 300 Hz is 147 frames. A stride of 97 shares no factor with it, so the
        // frames checked land on different points of the wave.
        for (size_t i = 0; i < samples.size(); i += 97) {
            ASSERT_NEAR(samples[i], expectedSample(kind, kFrequency, n, kExponent, double(i)), 5e-5)
                << "frame " << i;
        }
    }
}

TEST(SynthWave, NoisyKindMixesToneWithTheNoiseSequence) {
    const CueRow& hurt = kCueRows[int(SoundCue::hurt)];
    std::vector<float> samples = synthSamples(hurt);
    uint32_t state = 0x91e10da5u;
    double n = double(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        double w = double((state >> 8) & 0xFFFFu) / 32767.5 - 1.0;
        double e = std::pow(1.0 - double(i) / n, double(hurt.exponent));
        double tone = std::sin(2.0 * M_PI * double(hurt.frequency) * double(i) / 44100.0);
        ASSERT_NEAR(samples[i], 0.32 * e * (0.55 * tone + 0.45 * w), 5e-5) << "frame " << i;
    }
}

TEST(SynthWave, UnknownKindsGiveThePlainSine) {
    constexpr int kUnknownKinds[] = {-1, 4, 99};
    std::vector<float> sine = synthSamples(440.0f, 0.05f, 2.0f, PlainSine);
    for (int kind : kUnknownKinds) {
        SCOPED_TRACE(kind);
        std::vector<float> samples = synthSamples(440.0f, 0.05f, 2.0f, kind);
        ASSERT_EQ(samples.size(), sine.size());
        // Compared byte for byte: the fallback must give exactly the plain sine, not just
        // something close to it.
        EXPECT_EQ(std::memcmp(samples.data(), sine.data(), sine.size() * sizeof(float)), 0);
    }
}

TEST(SynthWave, DurationsWithoutFramesGiveAnEmptyWave) {
    // Each value gives no usable frame count: zero, half a frame (44100 / 88200 = 0.5), a negative
    // time, not a number, and 1e9 seconds, whose 4.41e13 frames do not fit in a 32-bit count.
    constexpr float kDurations[] = {0.0f, 1.0f / 88200.0f, -0.5f, NAN, 1e9f};
    for (float duration : kDurations) {
        SCOPED_TRACE(duration);
        Wave wave = synthWave(440.0f, duration, 1.0f, PlainSine);
        EXPECT_EQ(wave.frameCount, 0u);
        EXPECT_EQ(wave.data, nullptr);
        Sound sound = synthSound(440.0f, duration, 1.0f, PlainSine);
        EXPECT_EQ(sound.stream.buffer, nullptr);
    }
}

// Records what playCue reports.
struct HeardCue {
    SoundCue cue;
    float pitch;
};

// The context must be the address of a vector of HeardCue, as SetUp passes it; the cast cannot
// check that.
void recordCue(void* context, SoundCue cue, float pitch) {
    static_cast<std::vector<HeardCue>*>(context)->push_back({cue, pitch});
}

class CueWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = new World{};
        setCueListener(recordCue, &heard);
    }
    void TearDown() override {
        // The listener holds a pointer to heard, which dies with the fixture, so it is removed
        // before a later test can play a cue into it.
        setCueListener(nullptr, nullptr);
        // Covers tests that leave the device open or stop early at a failed assertion; one that
        // closed it already skips this.
        if (IsAudioDeviceReady()) {
            CloseAudioDevice();
        }
        delete world;
    }
    // The wave device is chosen before InitAudioDevice opens one. A failed ASSERT here returns
    // from this helper only, so the calling test goes on with audioReady still false.
    void openWaveDevice() {
        wave_capture::useWaveDevice();
        InitAudioDevice();
        ASSERT_TRUE(IsAudioDeviceReady());
        world->audioReady = true;
    }
    bool anyCuePlaying() const {
        for (const Sound& sound : world->sounds) {
            if (IsSoundPlaying(sound)) {
                return true;
            }
        }
        return false;
    }

    World* world = nullptr;
    std::vector<HeardCue> heard;
};

TEST_F(CueWorld, WithoutAudioCuesAreReportedButNotLoadedOrPlayed) {
    ASSERT_FALSE(world->audioReady);
    loadCues(*world);
    for (const Sound& sound : world->sounds) {
        EXPECT_EQ(sound.stream.buffer, nullptr);
        EXPECT_EQ(sound.frameCount, 0u);
    }
    playCue(*world, SoundCue::hurt, 0.94f);
    playCue(*world, SoundCue::clear, 1.13f);
    // Unloading must also cope with sounds that were never loaded.
    unloadCues(*world);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].cue, SoundCue::hurt);
    EXPECT_FLOAT_EQ(heard[0].pitch, 0.94f);
    EXPECT_EQ(heard[1].cue, SoundCue::clear);
    EXPECT_FLOAT_EQ(heard[1].pitch, 1.13f);
}

TEST_F(CueWorld, LoadedCuesHoldTheirFramesInCueOrder) {
    openWaveDevice();
    loadCues(*world);
    for (const CueRow& row : kCueRows) {
        SCOPED_TRACE(row.name);
        const Sound& sound = world->sounds[int(row.cue)];
        EXPECT_NE(sound.stream.buffer, nullptr);
        EXPECT_EQ(sound.frameCount, row.frames);
    }
    // The buffers must read null afterwards, so unloadCues has to clear the World's handles as
    // well as release them.
    unloadCues(*world);
    for (const Sound& sound : world->sounds) {
        EXPECT_EQ(sound.stream.buffer, nullptr);
    }
}

// A device is open and the cues are loaded, but the game was told audio is
// not ready: playCue must leave every sound alone.
TEST_F(CueWorld, PlayCueWithAudioNotReadyPlaysNothing) {
    openWaveDevice();
    loadCues(*world);
    world->audioReady = false;
    playCue(*world, SoundCue::impact, 1.08f);
    EXPECT_FALSE(anyCuePlaying());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].cue, SoundCue::impact);
    EXPECT_FLOAT_EQ(heard[0].pitch, 1.08f);
    // Set back so the cues are unloaded in the same state they were loaded in.
    world->audioReady = true;
    unloadCues(*world);
}

TEST_F(CueWorld, PlayCuePlaysOnlyThatCueAtItsPitch) {
    // Double pitch halves the playing time, so the 0.55 s clear cue should sound for 0.275 s; a
    // pitch that was ignored would miss the tolerance by far.
    constexpr float kPitch = 2.0f;
    const CueRow& clear = kCueRows[int(SoundCue::clear)];
    openWaveDevice();
    loadCues(*world);
    playCue(*world, SoundCue::clear, kPitch);
    for (const CueRow& row : kCueRows) {
        EXPECT_EQ(IsSoundPlaying(world->sounds[int(row.cue)]), row.cue == SoundCue::clear)
            << row.name;
    }
    ASSERT_TRUE(wave_capture::waitUntilPlayed(world->sounds[int(SoundCue::clear)], 2.0f));
    unloadCues(*world);
    // Closed by hand because the output is read next; TearDown then finds no device and does not
    // close it twice.
    CloseAudioDevice();

    wave_capture::Span span = wave_capture::soundingSpan(wave_capture::readOutput());
    ASSERT_GE(span.first, 0) << "the cue was not heard";
    // The cue fades linearly into the silence threshold a frame or two early.
    EXPECT_NEAR(span.seconds(), clear.duration / kPitch, 0.005f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].cue, SoundCue::clear);
    EXPECT_FLOAT_EQ(heard[0].pitch, kPitch);
}

}  // namespace
