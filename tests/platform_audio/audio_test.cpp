// The audio layer heard through OpenAL Soft's wave backend: what is played
// reaches the mix, pitch changes the playback rate, a play restarts a sound
// that still sounds, and every call is harmless without a device or a buffer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_audio/wave_capture.h"

namespace {

using namespace wave_capture;

constexpr float kToneHz = 440.0f;
constexpr float kAmplitude = 0.5f;

// A MemAlloc'ed mono wave of the given sample size: a steady tone, or one
// whose amplitude falls linearly to 0 so that its start is its loudest part.
Wave makeTone(float seconds, unsigned int sampleSize, bool decaying) {
    Wave wave = {};
    wave.frameCount = unsigned(seconds * kRate);
    wave.sampleRate = kRate;
    wave.sampleSize = sampleSize;
    wave.channels = 1;
    wave.data = MemAlloc(wave.frameCount * (sampleSize / 8));
    for (unsigned int i = 0; i < wave.frameCount; ++i) {
        float level = decaying ? 1.0f - float(i) / float(wave.frameCount) : 1.0f;
        float x = kAmplitude * level * std::sin(2.0f * float(M_PI) * kToneHz * float(i) / kRate);
        if (sampleSize == 16) {
            static_cast<int16_t*>(wave.data)[i] = int16_t(std::lrint(x * 32767.0f));
        } else {
            static_cast<float*>(wave.data)[i] = x;
        }
    }
    return wave;
}

Sound loadTone(float seconds, unsigned int sampleSize, bool decaying) {
    Wave wave = makeTone(seconds, sampleSize, decaying);
    Sound sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    return sound;
}

// Every call a game makes on a sound, on one that must be ignored.
void exerciseIgnored(Sound sound) {
    SetSoundPitch(sound, 1.5f);
    PlaySound(sound);
    EXPECT_FALSE(IsSoundPlaying(sound));
    StopSound(sound);
    UnloadSound(sound);
}

class WaveDevice : public ::testing::Test {
protected:
    void SetUp() override {
        useWaveDevice();
        InitAudioDevice();
        ASSERT_TRUE(IsAudioDeviceReady());
    }
    void TearDown() override {
        if (IsAudioDeviceReady()) {
            CloseAudioDevice();
        }
    }
    // Closes the device, which completes the file, and reads back the mix.
    std::vector<float> closeAndRead() {
        CloseAudioDevice();
        std::vector<float> mix = readOutput();
        EXPECT_FALSE(mix.empty()) << "no mix written to " << outputPath();
        return mix;
    }
};

struct PlaybackCase {
    const char* name;
    unsigned int sampleSize;
    float pitch;
    float seconds;  // length of the sound at pitch 1
    float heard;    // expected sounding time in the mix
};

constexpr PlaybackCase kPlaybackCases[] = {
    {"float tone", 32, 1.0f, 0.2f, 0.2f},
    {"float tone at double rate", 32, 2.0f, 0.2f, 0.1f},
    {"16-bit tone", 16, 1.0f, 0.2f, 0.2f},
};

TEST_F(WaveDevice, PlayedSoundIsHeardForItsLengthOverPitch) {
    constexpr float kTolerance = 0.006f;  // seconds; the sound starts and ends near a zero crossing
    for (const PlaybackCase& row : kPlaybackCases) {
        SCOPED_TRACE(row.name);
        if (!IsAudioDeviceReady()) {
            InitAudioDevice();
            ASSERT_TRUE(IsAudioDeviceReady());
        }
        Sound sound = loadTone(row.seconds, row.sampleSize, false);
        ASSERT_NE(sound.stream.buffer, nullptr);
        EXPECT_EQ(sound.frameCount, unsigned(row.seconds * kRate));
        SetSoundPitch(sound, row.pitch);
        PlaySound(sound);
        EXPECT_TRUE(IsSoundPlaying(sound));
        ASSERT_TRUE(waitUntilPlayed(sound, row.heard + 1.0f));
        UnloadSound(sound);

        std::vector<float> mix = closeAndRead();
        Span span = soundingSpan(mix);
        ASSERT_GE(span.first, 0) << "the mix is silent";
        EXPECT_NEAR(span.seconds(), row.heard, kTolerance);
        EXPECT_NEAR(peak(mix, 0, mix.size()), kAmplitude, 0.01f);
    }
}

TEST_F(WaveDevice, PlayWhileSoundingRestartsFromTheFirstFrame) {
    constexpr float kLength = 0.3f;        // seconds
    constexpr float kReplayAfter = 0.12f;  // seconds after the first play
    Sound sound = loadTone(kLength, 32, true);
    ASSERT_NE(sound.stream.buffer, nullptr);
    PlaySound(sound);
    std::this_thread::sleep_for(std::chrono::duration<float>(kReplayAfter));
    ASSERT_TRUE(IsSoundPlaying(sound));
    PlaySound(sound);
    ASSERT_TRUE(waitUntilPlayed(sound, kLength + 1.0f));
    UnloadSound(sound);

    std::vector<float> mix = closeAndRead();
    Span span = soundingSpan(mix);
    ASSERT_GE(span.first, 0) << "the mix is silent";
    // The decaying tone is loud again only where it started over.
    int skip = span.first + kRate / 20;
    int again = -1;
    for (int i = skip; i <= span.last; ++i) {
        if (std::fabs(mix[size_t(i)]) > 0.9f * kAmplitude) {
            again = i;
            break;
        }
    }
    ASSERT_GE(again, 0) << "the second play did not start the sound over";
    float restartedAfter = float(again - span.first) / kRate;
    EXPECT_GT(restartedAfter, kReplayAfter - 0.05f);
    EXPECT_LT(restartedAfter, kLength - 0.05f);
    // One voice: the restarted sound runs its full length and nothing else sounds after it.
    EXPECT_NEAR(float(span.last - again) / kRate, kLength, 0.01f);
}

TEST_F(WaveDevice, StopSilencesASoundingSound) {
    constexpr float kLength = 0.4f;     // seconds
    constexpr float kStopAfter = 0.1f;  // seconds
    Sound sound = loadTone(kLength, 32, false);
    PlaySound(sound);
    std::this_thread::sleep_for(std::chrono::duration<float>(kStopAfter));
    StopSound(sound);
    EXPECT_FALSE(IsSoundPlaying(sound));
    // Long enough for the rest of the sound, had it gone on.
    std::this_thread::sleep_for(std::chrono::duration<float>(kLength));
    UnloadSound(sound);

    Span span = soundingSpan(closeAndRead());
    ASSERT_GE(span.first, 0) << "the mix is silent";
    EXPECT_GT(span.seconds(), 0.05f);
    EXPECT_LT(span.seconds(), 0.2f);
}

struct UnloadableCase {
    const char* name;
    unsigned int frameCount;
    unsigned int sampleSize;
    unsigned int channels;
    bool withData;
};

constexpr UnloadableCase kUnloadableCases[] = {
    {"no frames", 0, 32, 1, true},
    {"no data", 100, 32, 1, false},
    {"8-bit samples", 100, 8, 1, true},
    {"three channels", 100, 32, 3, true},
};

TEST_F(WaveDevice, SoundWithoutBufferIsIgnored) {
    for (const UnloadableCase& row : kUnloadableCases) {
        SCOPED_TRACE(row.name);
        Wave wave = {row.frameCount, kRate, row.sampleSize, row.channels, nullptr};
        if (row.withData) {
            wave.data = MemAlloc(4 * 3 * 100);
        }
        Sound sound = LoadSoundFromWave(wave);
        UnloadWave(wave);
        EXPECT_EQ(sound.stream.buffer, nullptr);
        exerciseIgnored(sound);
    }
    exerciseIgnored(Sound{});
    letDeviceMix();

    std::vector<float> mix = closeAndRead();
    EXPECT_EQ(soundingSpan(mix).first, -1) << "something was heard";
}

TEST(AudioNotReady, EveryCallIsHarmless) {
    ASSERT_FALSE(IsAudioDeviceReady());
    Wave wave = makeTone(0.05f, 32, false);
    Sound sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    EXPECT_EQ(sound.stream.buffer, nullptr);
    exerciseIgnored(sound);
    CloseAudioDevice();
    EXPECT_FALSE(IsAudioDeviceReady());
}

// A sound made while the device was open and still held when it closes (the
// game unloads before closing, but nothing forces a caller to).
TEST(AudioNotReady, SoundOutlivingItsDeviceIsHarmless) {
    useWaveDevice();
    InitAudioDevice();
    ASSERT_TRUE(IsAudioDeviceReady());
    Sound sound = loadTone(0.05f, 32, false);
    ASSERT_NE(sound.stream.buffer, nullptr);
    CloseAudioDevice();
    exerciseIgnored(sound);
}

// With no device to open (as on a machine without a sound card), the layer
// says so and stays silent. OpenAL reads its configuration once per process,
// so this runs in a fresh process of its own.
TEST(AudioWithoutDevice, InitReportsNotReadyAndCallsAreHarmless) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string conf = std::string(VZ_TEST_BINARY_DIR) + "/no_device.conf";
            FILE* file = std::fopen(conf.c_str(), "w");
            std::fprintf(file, "[general]\ndrivers = wave\n[wave]\nfile = /nonexistent/dir/out.wav\n");
            std::fclose(file);
            setenv("ALSOFT_CONF", conf.c_str(), 1);
            InitAudioDevice();
            bool ready = IsAudioDeviceReady();
            Sound sound = loadTone(0.05f, 32, false);
            exerciseIgnored(sound);
            CloseAudioDevice();
            std::remove(conf.c_str());
            std::exit(!ready && sound.stream.buffer == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Everything the process writes to standard output and standard error,
// both file descriptors, while `run` runs: the sound libraries write to the
// descriptors, not through stdio.
std::string everythingPrintedBy(void (*run)()) {
    std::fflush(stdout);
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int out = dup(STDOUT_FILENO);
    const int err = dup(STDERR_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    run();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    std::string printed;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) printed += char(c);
    std::fclose(capture);
    return printed;
}

struct MissingDevice {
    const char* what;
    const char* conf;  // OpenAL Soft's configuration
};

const MissingDevice kMissingDevices[] = {
    // What a machine without a sound card meets: ALSA has no card to open.
    {"ALSA without the device", "[general]\ndrivers = alsa\n[alsa]\ndevice = vz-no-such-device\n"},
    {"a wave file in a missing folder",
     "[general]\ndrivers = wave\n[wave]\nfile = /nonexistent/dir/out.wav\n"},
};

// A start and an exit without a device say so once, and nothing else: no
// word from ALSA or OpenAL, none at closing. OpenAL reads its configuration
// once per process, so each case runs in a fresh process of its own, which
// hands what was printed back on standard error.
TEST(AudioWithoutDevice, AStartAndAnExitSayOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MissingDevice& missing : kMissingDevices) {
        SCOPED_TRACE(missing.what);
        EXPECT_EXIT(
            {
                std::string conf = std::string(VZ_TEST_BINARY_DIR) + "/missing_device.conf";
                FILE* file = std::fopen(conf.c_str(), "w");
                std::fputs(missing.conf, file);
                std::fclose(file);
                setenv("ALSOFT_CONF", conf.c_str(), 1);
                unsetenv("ALSOFT_LOGLEVEL");
                const std::string printed = everythingPrintedBy([] {
                    InitAudioDevice();
                    CloseAudioDevice();
                });
                std::remove(conf.c_str());
                std::fputs(printed.c_str(), stderr);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "^WARNING: AUDIO: No sound device[^\n]*\n$");
    }
}

// Opening the device quietly keeps OpenAL's own word for the rest of the run:
// what it reports later (here, at exit, a device the program left open) still
// reaches standard error at OpenAL's own level.
TEST(AudioDeviceOpen, OpenAlStillReportsOnceTheDeviceIsOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string conf = std::string(VZ_TEST_BINARY_DIR) + "/null_device.conf";
            FILE* file = std::fopen(conf.c_str(), "w");
            std::fputs("[general]\ndrivers = null\n", file);
            std::fclose(file);
            setenv("ALSOFT_CONF", conf.c_str(), 1);
            unsetenv("ALSOFT_LOGLEVEL");
            InitAudioDevice();
            const bool ready = IsAudioDeviceReady();
            std::remove(conf.c_str());
            std::exit(ready ? 0 : 1);  // the device left open for OpenAL to report
        },
        ::testing::ExitedWithCode(0), "AL lib: \\(EE\\) alc_cleanup: 1 device not closed");
}

}  // namespace
