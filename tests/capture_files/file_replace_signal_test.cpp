// The writer's promise at its narrowest moment: a signal that comes the very
// instant a file of ours takes its name, before anything else runs, still
// leaves no file beside the target. The writer runs in a child process whose
// test hook raises the signal there; the signal ends it, and the folder is
// looked at.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform_file_replace.h"

namespace {

int signalToRaise = 0;

void raiseTheSignal() { raise(signalToRaise); }

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileReplaceSignals, ASignalAsTheNameIsMadeLeavesNothingBeside) {
    const std::string dir = std::string(VZ_TEST_BINARY_DIR) + "/file_replace_signal";
    const std::string bytes(70000, 'n');
    for (int sig : {SIGINT, SIGTERM}) {
        for (bool existing : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (existing ? ", over a file" : ", a new file"));
            std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
            const std::string path = dir + "/run.vzr";
            if (existing) std::ofstream(path, std::ios::binary) << "the old run";
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                signal(sig, SIG_DFL);
                signalToRaise = sig;
                fileReplaceNamedHook = raiseTheSignal;
                replaceFileContents(path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size());
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
            const std::vector<std::string> names = namesIn(dir);
            for (const std::string& name : names) EXPECT_EQ(name, "run.vzr") << "left beside the target";
            if (existing) {
                EXPECT_EQ(contents(path), "the old run");
            } else if (!names.empty()) {
                EXPECT_EQ(contents(path), bytes) << "a new file must be whole or not there";
            }
        }
    }
}

}  // namespace
