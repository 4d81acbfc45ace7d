// The game's own --replay PATH --verify, run as a player runs it: its exit
// code, and what it printed (standard output and error) in `out`.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

inline int verifyWithTheGame(const std::string& path, std::string& out) {
    const std::string command = std::string("'") + VZ_GAME_EXE + "' --replay '" + path + "' --verify 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    size_t got;
    out.clear();
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
