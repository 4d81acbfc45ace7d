// Running the game's --capture mode as a separate process, as an ordinary
// user where the test runs as root (as CI does), so that file permissions
// mean what they mean to a player. The game is copied into the scratch
// directory first so that user can run it wherever the build lives.
#pragma once

#include <sys/types.h>

#include <string>

namespace game_process {

std::string readFile(const std::string& path);

// Who runs the game: nobody when the tests run as root, else the tests' user.
struct Runner {
    uid_t uid;
    gid_t gid;
    bool otherThanTests;  // files the tests make belong to someone else
};

Runner pickRunner();

// A directory of the runner's own under the system's temporary directory,
// removed with everything in it on destruction.
class Scratch {
public:
    explicit Scratch(const Runner& runner);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& dir() const { return dir_; }
    std::string at(const std::string& name) const { return dir_ + "/" + name; }
    // Hands a file, directory or link the tests made to the runner.
    void give(const std::string& name) const;

private:
    Runner runner_;
    std::string root_;  // holds dir_, the game's copy and the output files
    std::string dir_;
};

struct Outcome {
    int exitCode = -1;  // -1 when a signal ended the process
    int signal = 0;
    std::string out;    // standard output
    std::string err;    // standard error
    std::string lastLine() const;
};

struct Launch {
    const char* stdoutPath = nullptr;  // instead of a capture of it (/dev/full)
    long fileSizeLimit = -1;           // bytes, RLIMIT_FSIZE; -1 for none
    int signal = 0;                    // sent this long after the start
    int signalAfterMs = 0;
};

// Runs `game --capture path` in the scratch directory as the runner.
Outcome runCapture(const Runner& runner, const Scratch& scratch, const std::string& path,
                   const Launch& launch = {});

}  // namespace game_process
