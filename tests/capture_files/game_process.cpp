/*
 * Launches the game as a child process with --capture and reports how it ended and what it
 * printed. A test picks a user with pickRunner, builds a Scratch for that user, arranges files in
 * its directory and passes both to runCapture. The game copy and the output files sit one level
 * above that directory, so a listing of it shows only what the test or the game put there. The
 * Scratch must outlive the run, since its destructor removes the whole tree.
 */
#include "game_process.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace game_process {

namespace {

constexpr uid_t kNobody = 65534;  // Debian's nobody and nogroup
constexpr gid_t kNogroup = 65534;
constexpr auto kCaptureLimit = std::chrono::seconds(120);  // a sanitized capture is slow
constexpr auto kPollEvery = std::chrono::milliseconds(2);

bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
    // Inserting rdbuf() leaves the state of in alone, so in.good() below tells only that the
    // source opened. An empty source counts as a failure, because inserting no characters sets
    // failbit on out.
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    // Closing flushes, so a write error found only then still shows in out.good().
    out.close();
    return in.good() && out.good() && chmod(to.c_str(), mode) == 0;
}

bool dropTo(uid_t uid, gid_t gid) {
    // The order matters: setuid comes last because it gives up the privilege that setgroups and
    // setgid need.
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// A sanitized game reads its leak suppressions as the runner: the copy beside
// the game is one it can read.
std::string lsanOptionsFor(const std::string& root) {
    const char* options = std::getenv("LSAN_OPTIONS");
    if (options == nullptr) return "";
    std::string rewritten;
    std::istringstream parts(options);
    std::string part;
    // For example, "suppressions=/a/b.supp:verbosity=1" becomes
    // "suppressions=ROOT/lsan.supp:verbosity=1", ROOT being the argument; other options pass
    // through in order.
    while (std::getline(parts, part, ':')) {
        const std::string key = "suppressions=";
        if (part.compare(0, key.size(), key) == 0) {
            const std::string copy = root + "/lsan.supp";
            copyFile(part.substr(key.size()), copy, 0644);
            part = key + copy;
        }
        rewritten += (rewritten.empty() ? "" : ":") + part;
    }
    return rewritten;
}

// A failed remove returns non-zero, which stops the nftw walk.
int unlinkEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

int openForWriting(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

}  // namespace

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

Runner pickRunner() {
    if (geteuid() != 0) return Runner{getuid(), getgid(), false};
    // A container may refuse to change users even to root.
    const pid_t probe = fork();
    // The drop cannot be undone, so a child tries it. _exit keeps that child from running the test
    // program's exit handlers.
    if (probe == 0) _exit(dropTo(kNobody, kNogroup) ? 0 : 1);
    int status = 0;
    waitpid(probe, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Runner{0, 0, false};
    return Runner{kNobody, kNogroup, true};
}

Scratch::Scratch(const Runner& runner) : runner_(runner) {
    std::string pattern = ::testing::TempDir() + "vz_capture_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure root_ stays empty, which the destructor takes as nothing to remove.
    if (mkdtemp(buffer.data()) == nullptr) return;
    root_ = buffer.data();
    // mkdtemp makes the directory 0700; another user could not reach the game or the work
    // directory through it.
    chmod(root_.c_str(), 0755);
    dir_ = root_ + "/work";
    mkdir(dir_.c_str(), 0755);
    give("");
}

Scratch::~Scratch() {
    if (root_.empty()) return;
    // Read-only directories first become removable.
    nftw(root_.c_str(), [](const char* path, const struct stat* st, int type, struct FTW*) {
        // Removing an entry needs write and search permission on its directory: 0555 becomes 0755
        // here.
        if (type == FTW_D) chmod(path, (st->st_mode & 07777) | S_IRWXU);
        return 0;
    }, 16, FTW_PHYS);
    // FTW_DEPTH visits contents before their directory, so each is empty when removed; FTW_PHYS
    // keeps the walk from following links out of the tree.
    nftw(root_.c_str(), unlinkEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void Scratch::give(const std::string& name) const {
    const std::string path = name.empty() ? dir_ : at(name);
    // lchown changes a symlink itself, not its target, so dangling links work too.
    EXPECT_EQ(lchown(path.c_str(), runner_.uid, runner_.gid), 0) << path;
}

std::string Outcome::lastLine() const {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // "a\nb\n\n" gives "b"; empty output gives an empty string.
    const size_t newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

Outcome runCapture(const Runner& runner, const Scratch& scratch, const std::string& path,
                   const Launch& launch) {
    Outcome outcome;
    const std::string root = scratch.dir().substr(0, scratch.dir().rfind('/'));
    const std::string game = root + "/varnek-zolt";
    if (access(game.c_str(), X_OK) != 0 && !copyFile(VZ_GAME_EXE, game, 0755)) {
        ADD_FAILURE() << "could not copy the game to " << game;
        return outcome;
    }
    // Everything the child needs is made before fork.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // Both are left out here and added below, so the child does not get two entries for one
        // name.
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "LSAN_OPTIONS=", 13) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back("HOME=" + scratch.dir());
    const std::string lsan = lsanOptionsFor(root);
    if (!lsan.empty()) env.push_back("LSAN_OPTIONS=" + lsan);
    std::vector<char*> envp;
    // These pointers reach into the strings of env, which must not grow or change from here until
    // execve.
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string arg0 = game, arg1 = "--capture", arg2 = path;
    char* argv[] = {&arg0[0], &arg1[0], &arg2[0], nullptr};

    const std::string outPath = root + "/stdout.txt", errPath = root + "/stderr.txt";
    const int outFd = launch.stdoutPath != nullptr ? open(launch.stdoutPath, O_WRONLY | O_CLOEXEC)
                                                   : openForWriting(outPath);
    const int errFd = openForWriting(errPath);
    const pid_t pid = fork();
    if (pid == 0) {
        // The descriptors are close-on-exec, but the copies dup2 makes are not, so the game keeps
        // just these.
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        if (chdir(scratch.dir().c_str()) != 0) _exit(125);
        // As a shell's foreground command gets them, whatever the test runner ignores.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        if (launch.fileSizeLimit >= 0) {
            const struct rlimit limit = {static_cast<rlim_t>(launch.fileSizeLimit),
                                         static_cast<rlim_t>(launch.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Dropped last, once the working directory and limits are set; the output files stay
        // writable through descriptors already open.
        if (runner.otherThanTests && !dropTo(runner.uid, runner.gid)) _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(outFd);
    close(errFd);
    // Returning here also keeps kill below from getting -1, which would signal every process it
    // may.
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return outcome;
    }
    if (launch.signal != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(launch.signalAfterMs));
        // A child that has already ended is not yet reaped, so its pid cannot have passed to
        // another process.
        kill(pid, launch.signal);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + kCaptureLimit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is reaped, and the outcome then carries
            // SIGKILL as its signal.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the capture of " << path << " did not end";
            break;
        }
        std::this_thread::sleep_for(kPollEvery);
    }
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (launch.stdoutPath == nullptr) outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
}

}  // namespace game_process
