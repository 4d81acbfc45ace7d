// Listening to what the audio layer played, without a sound card.
//
// OpenAL Soft's "wave" backend mixes in real time, like a sound card, but
// writes the mix to a WAV file that is complete once the device is closed.
// OpenAL reads its configuration once per process, at the first device it
// opens, so useWaveDevice() must run before that and every device the process
// opens afterwards writes to the same file (truncated at each open). The file
// names carry the process id: CTest may run several test processes at once.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace wave_capture {

constexpr int kRate = 44100;  // frames per second of the device and of test sounds
// A frame quieter than this counts as silence (the mix of nothing is exactly 0).
constexpr float kSilence = 1e-3f;

inline std::string filePath(const char* extension) {
    return std::string(VZ_TEST_BINARY_DIR) + "/wave_capture_" + std::to_string(getpid()) +
           extension;
}

inline const std::string& outputPath() {
    static const std::string path = filePath(".wav");
    return path;
}

inline void removeFiles() {
    std::remove(outputPath().c_str());
    std::remove(filePath(".conf").c_str());
}

// Mono 32-bit float at the test sounds' own rate, so a frame of the mix is a
// frame of the sound played at pitch 1.
inline void useWaveDevice() {
    static bool configured = false;
    if (configured) {
        return;
    }
    configured = true;
    std::string conf = filePath(".conf");
    FILE* file = std::fopen(conf.c_str(), "w");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file,
                 "[general]\ndrivers = wave\nfrequency = %d\nchannels = mono\n"
                 "sample-type = float32\n[wave]\nfile = %s\n",
                 kRate, outputPath().c_str());
    std::fclose(file);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    std::atexit(removeFiles);
}

// Waits until a sound has played out. The device mixes in real time, in
// blocks of about 23 ms, and writes each block as soon as it is mixed, so a
// sound that has stopped is in the file once the device is closed. False when
// it still plays after `limit` seconds.
inline bool waitUntilPlayed(const Sound& sound, float limit) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<float>(limit));
    while (IsSoundPlaying(sound)) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Lets the device mix a few blocks, so that its file holds some frames.
inline void letDeviceMix() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

inline uint32_t readLe(const std::vector<unsigned char>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + size_t(i)];
    }
    return value;
}

// The samples of the closed device's file; empty when it is missing, not
// finished or not mono float.
inline std::vector<float> readOutput() {
    constexpr uint32_t kFloatTag = 3;
    constexpr uint32_t kExtensibleTag = 0xFFFE;
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(outputPath().c_str(), "rb");
    if (file == nullptr) {
        return {};
    }
    unsigned char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return {};
    }
    bool monoFloat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = readLe(bytes, at + 4, 4);
        size_t body = at + 8;
        if (body + size > bytes.size()) {
            return {};
        }
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            uint32_t tag = readLe(bytes, body, 2);
            if (tag == kExtensibleTag && size >= 26) {
                tag = readLe(bytes, body + 24, 2);
            }
            monoFloat = tag == kFloatTag && readLe(bytes, body + 2, 2) == 1 &&
                        readLe(bytes, body + 14, 2) == 32;
        }
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!monoFloat) {
                return {};
            }
            std::vector<float> samples(size / sizeof(float));
            std::memcpy(samples.data(), &bytes[body], samples.size() * sizeof(float));
            return samples;
        }
        at = body + size + (size & 1u);
    }
    return {};
}

// First and last frame louder than silence; first is -1 when all is silent.
struct Span {
    int first;
    int last;
    float seconds() const { return float(last - first + 1) / kRate; }
};

inline Span soundingSpan(const std::vector<float>& samples) {
    Span span = {-1, -1};
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > kSilence) {
            if (span.first < 0) {
                span.first = int(i);
            }
            span.last = int(i);
        }
    }
    return span;
}

inline float peak(const std::vector<float>& samples, size_t from, size_t to) {
    float loudest = 0.0f;
    for (size_t i = from; i < to && i < samples.size(); ++i) {
        loudest = std::fmax(loudest, std::fabs(samples[i]));
    }
    return loudest;
}

}  // namespace wave_capture
