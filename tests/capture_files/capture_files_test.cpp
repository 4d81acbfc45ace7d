// --capture PATH meets the files a script author has: read-only files and
// directories, someone else's files, links of both kinds, private modes, the
// longest legal name, a newline in the name, an unwritable standard output,
// and signals. Run as an ordinary user (nobody, where the tests run as root),
// so permissions mean what they mean to a player.
//
// Every row: the exit code and report line; nothing left behind but the
// picture; and a failed capture leaves every file exactly as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

constexpr mode_t kSharedDirMode = 01777;  // like /tmp
constexpr const char* kOld = "an earlier file\n";
// A 251-character stem and ".png": the longest name most file systems take.
const std::string kLongName = std::string(251, 'n') + ".png";

void writeFile(const std::string& path, const std::string& content, mode_t mode) {
    std::ofstream(path, std::ios::binary) << content;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

struct stat statOf(const std::string& path) {
    struct stat st = {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The capture's own picture: a 1280 x 720 PNG.
bool isCaptureBytes(const std::string& bytes) {
    const std::string size("\x00\x00\x05\x00\x00\x00\x02\xd0", 8);
    return bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           bytes.compare(16, 8, size) == 0;
}

bool isCapture(const std::string& path) { return isCaptureBytes(readFile(path)); }

// Every name under the scratch directory with what a capture could change
// about it: type, mode, owner, links, size and content (hashed), or a link's
// target.
std::map<std::string, std::string> snapshot(const std::string& dir, const std::string& prefix = "") {
    std::map<std::string, std::string> all;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return all;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        const struct stat st = statOf(path);
        std::ostringstream what;
        what << std::oct << st.st_mode << std::dec << " " << st.st_uid << ":" << st.st_gid << " x"
             << st.st_nlink << " ";
        if (S_ISLNK(st.st_mode)) {
            char to[4096] = {};
            what << "-> " << std::string(to, size_t(readlink(path.c_str(), to, sizeof to)));
        } else if (S_ISREG(st.st_mode)) {
            const std::string bytes = readFile(path);
            what << bytes.size() << " bytes #" << std::hex << std::hash<std::string>()(bytes);
        }
        all[prefix + name] = what.str();
        if (S_ISDIR(st.st_mode)) {
            for (const auto& inner : snapshot(path, prefix + name + "/")) all.insert(inner);
        }
    }
    closedir(d);
    return all;
}

using Step = void (*)(const Scratch&);

struct CaptureCase {
    const char* name;
    Step arrange;         // as the tests' user; give() hands a file to the runner
    const char* path;     // relative to the scratch directory
    int exitCode;
    bool written;         // CAPTURE_OK, else CAPTURE_FAILED
    const char* changes;  // the one name whose entry a success changes or adds
    Step check;           // what else must hold afterwards; may be null
    bool needsOtherUser;  // arranges a file that belongs to someone else
};

// A directory all may write, owned by the tests' user, like /tmp; with one
// file of that user's own in it.
void makeShared(const Scratch& s, const char* file, mode_t mode) {
    ASSERT_EQ(mkdir(s.at("shared").c_str(), 0755), 0);
    ASSERT_EQ(chmod(s.at("shared").c_str(), kSharedDirMode), 0);
    writeFile(s.at("shared") + "/" + file, kOld, mode);
}

void makeSub(const Scratch& s) {
    ASSERT_EQ(mkdir(s.at("sub").c_str(), 0755), 0);
    s.give("sub");
}

const CaptureCase kCases[] = {
    {"read-only file",
     [](const Scratch& s) { writeFile(s.at("ro.png"), kOld, 0444), s.give("ro.png"); },
     "ro.png", 3, false, nullptr, nullptr, false},
    {"another user's file in a shared directory",
     [](const Scratch& s) { makeShared(s, "theirs.png", 0644); },
     "shared/theirs.png", 3, false, nullptr, nullptr, true},
    {"new file in a read-only directory",
     [](const Scratch& s) {
         makeSub(s);
         ASSERT_EQ(chmod(s.at("sub").c_str(), 0555), 0);
     },
     "sub/new.png", 3, false, nullptr, nullptr, false},
    {"writable file in a read-only directory",
     [](const Scratch& s) {
         makeSub(s);
         writeFile(s.at("sub/mine.png"), kOld, 0644);
         s.give("sub/mine.png");
         ASSERT_EQ(chmod(s.at("sub").c_str(), 0555), 0);
     },
     "sub/mine.png", 0, true, "sub/mine.png", nullptr, false},
    {"symlink to a file",
     [](const Scratch& s) {
         makeSub(s);
         writeFile(s.at("sub/target.png"), kOld, 0644);
         s.give("sub/target.png");
         ASSERT_EQ(symlink("sub/target.png", s.at("link.png").c_str()), 0);
         s.give("link.png");
     },
     "link.png", 0, true, "sub/target.png", nullptr, false},
    {"dangling symlink",
     [](const Scratch& s) {
         makeSub(s);
         ASSERT_EQ(symlink("sub/later.png", s.at("dangling.png").c_str()), 0);
         s.give("dangling.png");
     },
     "dangling.png", 0, true, "sub/later.png", nullptr, false},
    {"hard link",
     [](const Scratch& s) {
         writeFile(s.at("one.png"), kOld, 0644);
         s.give("one.png");
         ASSERT_EQ(link(s.at("one.png").c_str(), s.at("two.png").c_str()), 0);
     },
     "one.png", 0, true, "one.png",
     [](const Scratch& s) {
         EXPECT_EQ(statOf(s.at("one.png")).st_ino, statOf(s.at("two.png")).st_ino);
         EXPECT_EQ(statOf(s.at("one.png")).st_nlink, 2u);
         EXPECT_TRUE(isCapture(s.at("two.png")));
     },
     false},
    {"private 0600 file",
     [](const Scratch& s) { writeFile(s.at("private.png"), kOld, 0600), s.give("private.png"); },
     "private.png", 0, true, "private.png",
     [](const Scratch& s) { EXPECT_EQ(statOf(s.at("private.png")).st_mode & 07777, 0600u); },
     false},
    {"another user's file that all may write keeps its owner",
     [](const Scratch& s) { makeShared(s, "open.png", 0666); },
     "shared/open.png", 0, true, "shared/open.png",
     [](const Scratch& s) {
         const struct stat st = statOf(s.at("shared/open.png"));
         EXPECT_EQ(st.st_uid, getuid());
         EXPECT_EQ(st.st_mode & 07777, 0666u);
     },
     true},
    {"255-character name", nullptr, kLongName.c_str(), 0, true, kLongName.c_str(), nullptr, false},
    {"newline in the name", nullptr, "line\nbreak.png", 0, true, "line\nbreak.png", nullptr, false},
};

class CaptureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        runner = pickRunner();
        if (geteuid() == 0 && !runner.otherThanTests) {
            GTEST_SKIP() << "root here cannot become nobody; permissions would not be tested";
        }
    }
    Runner runner = {};
};

// What the report shows of a path: as given, but a newline escaped.
std::string shown(const std::string& path) {
    std::string out;
    for (char c : path) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

TEST_F(CaptureFiles, EachPlaceGetsThePictureOrIsLeftAsItWas) {
    for (const CaptureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.needsOtherUser && !runner.otherThanTests) {
            std::printf("skipped \"%s\": only root can make another user's file\n", c.name);
            continue;
        }
        Scratch scratch(runner);
        if (c.arrange != nullptr) c.arrange(scratch);
        const auto before = snapshot(scratch.dir());

        const std::string path = scratch.at(c.path);
        const Outcome outcome = runCapture(runner, scratch, path);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        EXPECT_EQ(outcome.lastLine(),
                  std::string(c.written ? "CAPTURE_OK: " : "CAPTURE_FAILED: ") + shown(path));

        auto after = snapshot(scratch.dir());
        if (c.written) {
            ASSERT_EQ(after.count(c.changes), 1u) << "nothing at " << c.changes;
            EXPECT_TRUE(isCapture(scratch.at(c.changes)));
            if (before.count(c.changes) != 0) {
                // The same mode, owner and number of names: only the bytes differ.
                const std::string& was = before.at(c.changes);
                const std::string& now = after.at(c.changes);
                EXPECT_EQ(now.substr(0, now.find(' ', now.find('x'))),
                          was.substr(0, was.find(' ', was.find('x'))));
            }
            after.erase(c.changes);
            auto rest = before;
            rest.erase(c.changes);
            if (std::string(c.changes) == "one.png") {
                after.erase("two.png");
                rest.erase("two.png");
            }
            EXPECT_EQ(after, rest) << "other files changed, or one was left behind";
        } else {
            EXPECT_EQ(after, before) << "a failed capture changed the files";
        }
        if (c.check != nullptr) c.check(scratch);
    }
}

TEST_F(CaptureFiles, UnwritableStandardOutputFailsWithOneLineOnStandardError) {
    Scratch scratch(runner);
    Launch launch;
    launch.stdoutPath = "/dev/full";
    const Outcome outcome = runCapture(runner, scratch, scratch.at("frame.png"), launch);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.err, "varnek-zolt: capture could not write its report to standard output\n");
}

// A write cut short by the file size limit (SIGXFSZ) ends the process in the
// middle of writing the file: it must go with it.
TEST_F(CaptureFiles, AWriteCutShortLeavesNothingBehind) {
    for (const char* name : {"new.png", "old.png"}) {
        SCOPED_TRACE(name);
        Scratch scratch(runner);
        writeFile(scratch.at("old.png"), kOld, 0644);
        scratch.give("old.png");
        const auto before = snapshot(scratch.dir());
        Launch launch;
        launch.fileSizeLimit = 4096;  // bytes; the picture is about 90 kB
        const Outcome outcome = runCapture(runner, scratch, scratch.at(name), launch);
        EXPECT_EQ(outcome.signal, SIGXFSZ) << "exit " << outcome.exitCode << ": " << outcome.out;
        EXPECT_EQ(snapshot(scratch.dir()), before);
    }
}

// SIGINT or SIGTERM at any moment: the capture ends by the signal, or it had
// finished; either way the directory holds the old file or the whole picture,
// and nothing else.
TEST_F(CaptureFiles, SignalsEndACaptureAndLeaveNoPartialFile) {
    constexpr int kDelaysMs[] = {0, 20, 40, 60, 80, 100, 130, 160, 200, 260};
    int endedBySignal = 0;
    for (int sig : {SIGINT, SIGTERM}) {
        for (int delay : kDelaysMs) {
            SCOPED_TRACE(std::string(strsignal(sig)) + " after " + std::to_string(delay) + " ms");
            Scratch scratch(runner);
            writeFile(scratch.at("frame.png"), kOld, 0644);
            scratch.give("frame.png");
            Launch launch;
            launch.signal = sig;
            launch.signalAfterMs = delay;
            const Outcome outcome = runCapture(runner, scratch, scratch.at("frame.png"), launch);
            if (outcome.signal == sig) {
                ++endedBySignal;
            } else {
                EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
            }
            const auto after = snapshot(scratch.dir());
            ASSERT_EQ(after.size(), 1u) << "a file was left beside the picture";
            const std::string now = readFile(scratch.at("frame.png"));
            EXPECT_TRUE(now == kOld || isCapture(scratch.at("frame.png")));
        }
    }
    EXPECT_GT(endedBySignal, 0) << "no signal ended a capture";
}

// Folders nested deeper than the kernel takes a whole path (PATH_MAX, 4096
// bytes), made and removed a folder at a time, handed to the runner.
class DeepFolders {
public:
    static constexpr int kDepth = 24;
    DeepFolders(const Scratch& scratch, uid_t uid, gid_t gid) {
        int fd = open(scratch.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < kDepth && fd >= 0; ++i) {
            folders_.push_back(fd);
            EXPECT_EQ(mkdirat(fd, kName.c_str(), 0755), 0);
            EXPECT_EQ(fchownat(fd, kName.c_str(), uid, gid, AT_SYMLINK_NOFOLLOW), 0);
            fd = openat(fd, kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        deepest_ = fd;
        EXPECT_GE(deepest_, 0);
    }
    ~DeepFolders() {
        for (const std::string& name : names()) unlinkat(deepest_, name.c_str(), 0);
        close(deepest_);
        while (!folders_.empty()) {
            unlinkat(folders_.back(), kName.c_str(), AT_REMOVEDIR);
            close(folders_.back());
            folders_.pop_back();
        }
    }
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

    // The path of a name in the deepest folder, from the scratch directory.
    static std::string relative(const std::string& name) {
        std::string path;
        for (int i = 0; i < kDepth; ++i) path += kName + "/";
        return path + name;
    }
    int deepest() const { return deepest_; }
    std::string read(const std::string& name) const {
        std::string bytes;
        const int fd = openat(deepest_, name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return bytes;
        char chunk[4096];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(n));
        close(fd);
        return bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        const int fd = openat(deepest_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
        if (d == nullptr) return all;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") all.push_back(name);
        }
        closedir(d);
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    static inline const std::string kName = std::string(200, 'd');
    std::vector<int> folders_;
    int deepest_ = -1;
};

struct DeepCase {
    const char* name;
    bool absolute;         // else relative to the folder the game runs in
    const char* link;      // a symlink made in the deepest folder first, or null
    const char* linkTo;
    const char* given;     // the name in the deepest folder the path ends in
    const char* written;   // the name that gets the picture
};

const DeepCase kDeepCases[] = {
    {"relative path", false, nullptr, nullptr, "frame.png", "frame.png"},
    {"absolute path", true, nullptr, nullptr, "frame.png", "frame.png"},
    {"relative path to a symlink beside its target", false, "link.png", "target.png", "link.png",
     "target.png"},
};

TEST_F(CaptureFiles, APathLongerThanTheKernelTakesWholeStillGetsThePicture) {
    for (const DeepCase& c : kDeepCases) {
        SCOPED_TRACE(c.name);
        Scratch scratch(runner);
        DeepFolders deep(scratch, runner.uid, runner.gid);
        if (c.link != nullptr) {
            ASSERT_EQ(symlinkat(c.linkTo, deep.deepest(), c.link), 0);
            ASSERT_EQ(fchownat(deep.deepest(), c.link, runner.uid, runner.gid, AT_SYMLINK_NOFOLLOW), 0);
        }
        const std::string relative = DeepFolders::relative(c.given);
        const std::string path = c.absolute ? scratch.at(relative) : relative;
        ASSERT_GT(path.size(), size_t(PATH_MAX));

        const Outcome outcome = runCapture(runner, scratch, path);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.lastLine(), "CAPTURE_OK: " + path);
        EXPECT_TRUE(isCaptureBytes(deep.read(c.written)));
        std::vector<std::string> want = {c.written};
        if (c.link != nullptr) want.insert(want.begin(), c.link);
        EXPECT_EQ(deep.names(), want) << "a file was left beside the picture, or the link replaced";
    }
}

}  // namespace
