// Writes a few true replays into the folder named, as the fuzzer's first
// inputs: the reader's every part is reached from them by small changes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "replay/replay_text.h"

namespace {

Replay seed(int steps, int seedNumber) {
    Replay r = {};
    r.build = replayBuildId();
    r.platform = ReplayPlatform::Desktop;
    r.rngAtStart = 0xc0ffee17u + static_cast<uint32_t>(seedNumber);
    // Cycles through 1, 2 and 3, so the five seeds numbered 0 to 4 end with 1, 2, 3, 1, 2.
    r.end = static_cast<RunEnd>(1 + seedNumber % 3);
    // No game is run here: the checksum is just a different number for each seed, the unsigned
    // product wrapping at 32 bits.
    r.checksum = 0x9e3779b9u * static_cast<uint32_t>(seedNumber + 1);
    for (int i = 0; i < steps; ++i) {
        InputFrame in = {};
        const float t = static_cast<float>(i);
        in.move = {i % 40 < 20 ? 1.0f : -0.70710677f, i % 70 < 35 ? 0.0f : 0.5f};
        // Every third step puts y back to 360; the others drift by a sixteenth per step, which a
        // float holds exactly, up to 484.9375 at step 1999.
        in.mouse = {640.0f + 300.0f * std::sin(0.03f * t), i % 3 == 0 ? 360.0f : 360.0f + 0.0625f * t};
        in.launchPressed = i % 37 == 0;
        in.focusHeld = i % 90 > 50;
        appendReplayStep(r, in);
        // Comes after the step is appended, so a hold never precedes the first input. The 12-step
        // seed gets one, at i = 7; the 1-step seed none.
        if (i % 53 == 7) appendReplayHold(r);
    }
    return r;
}

bool write(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // Closes even after a short write, and a failed final flush counts as failure too.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int lengths[] = {0, 1, 12, 300, 2000};
    int n = 0;
    for (int steps : lengths) {
        const std::vector<unsigned char> bytes = encodeReplay(seed(steps, n));
        const std::string text = replayBytesToText(bytes);
        // The folder must already exist, since fopen does not create it.
        if (!write(folder + "/seed" + std::to_string(n) + ".vzr", bytes.data(), bytes.size()) ||
            !write(folder + "/seed" + std::to_string(n) + ".txt", text.data(), text.size())) {
            std::perror(folder.c_str());
            return 1;
        }
        ++n;
    }
    return 0;
}
