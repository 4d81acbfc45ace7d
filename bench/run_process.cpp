// posix_spawn rather than fork: the child starts from a fresh image at once,
// so the measured time is the game's own start, not a copy of the benchmark.
#include "run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {
constexpr int kMaxArgs = 8;
}  // namespace

int runGame(const char* const* args) {
    const char* const other = std::getenv("VZ_BENCH_GAME");
    const char* const game = other != nullptr && other[0] != '\0' ? other : VZ_GAME_EXE;
    char* argv[kMaxArgs + 2] = {};
    argv[0] = const_cast<char*>(game);
    for (int i = 0; i < kMaxArgs && args[i] != nullptr; ++i) {
        argv[i + 1] = const_cast<char*>(args[i]);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;

    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
