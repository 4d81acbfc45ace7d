// The WebAssembly step under Node: the game's --replay FILE --verify for each
// replay named on the command line, one line each, as the desktop prints it.
// Built from the step and the replay reader alone (no window, no page), with
// the page's compiler and flags, so what it says is what the page's step does.
#include "platform/platform.h"
#include "tools/replay_verify.h"

// The step asks for its sound cues through playCue, which plays nothing
// while no cue is loaded, as here; the layer's two calls it names stand in.
void SetSoundPitch(Sound, float) {}
void PlaySound(Sound) {}

int main(int argc, char** argv) {
    int worst = kVerifyMatched;
    for (int i = 1; i < argc; ++i) {
        const int code = runReplayVerify(argv[i]);
        worst = code > worst ? code : worst;
    }
    return worst;
}
