// runPlay, the whole of play as main runs it: a quit request ends it with 0
// after it has closed what it opened; with no window to open it gives up with 1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform_audio/wave_capture.h"
#include "play_driver.h"

namespace {

using namespace wave_capture;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(20);  // a sanitized start is slow
constexpr auto kPollEvery = std::chrono::milliseconds(5);
constexpr auto kPlayFor = std::chrono::milliseconds(300);  // some frames of the title screen

bool fileExists(const std::string& path) {
    struct stat info = {};
    return stat(path.c_str(), &info) == 0;
}

// Asks the running loop to quit once the game has opened its audio device,
// which it does after its window: SDL's event queue is up by then. SDL
// takes events from any thread.
void quitOnceOpen(bool* sawOpen) {
    const SteadyClock::time_point end = SteadyClock::now() + kStartLimit;
    while (!fileExists(outputPath())) {
        if (SteadyClock::now() > end) {
            return;
        }
        std::this_thread::sleep_for(kPollEvery);
    }
    *sawOpen = true;
    std::this_thread::sleep_for(kPlayFor);
    testingPushQuit();
}

TEST(RunPlay, QuitRequestEndsItWithZero) {
    useWaveDevice();
    std::remove(outputPath().c_str());
    bool sawOpen = false;
    std::thread asker(quitOnceOpen, &sawOpen);
    const int exitCode = runPlay();
    asker.join();
    ASSERT_TRUE(sawOpen) << "the game opened no audio device";
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_FALSE(IsAudioDeviceReady());
    // The wave file is only complete once the device is closed.
    EXPECT_FALSE(readOutput().empty()) << "the audio device was not closed";
}

TEST(RunPlay, WithoutWindowReturnsOne) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(runPlay(), 1);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_FALSE(IsAudioDeviceReady());
}

}  // namespace
