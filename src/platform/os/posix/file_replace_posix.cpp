// Writing a whole file the careful way (see platform_file_replace.h), on POSIX
// systems: Linux, and the browser build's file system.
//
// The target is found first, following symlinks by hand, so the name written
// is the target's own and a link is never replaced by a file. Its directory is
// opened one folder at a time, and everything after that is relative to it
// (openat, linkat, renameat): the only name ever made is a short one of our
// own, so a name of any legal length works however long the path to it, past
// the kernel's limit for a whole path (PATH_MAX, 4096 bytes) too.
//
// New files are made unnamed (O_TMPFILE) and given a name only once complete
// and on the disk; where the file system cannot, they are made under their
// name and removed on failure. From the moment a file of ours has a name
// until it is renamed over the target, or accepted as new, a signal handler
// knows that name and removes it; the signals wait while the name is made
// and armed, so none falls between the two.
#include "platform/platform_file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows
constexpr int kTempNameAttempts = 16;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr int kCleanupSignalCount = sizeof kCleanupSignals / sizeof kCleanupSignals[0];

// ---- The name a signal must not leave behind ------------------------------

volatile sig_atomic_t cleanupArmed = 0;
int cleanupDirFd = -1;
char cleanupName[NAME_MAX + 1];
struct sigaction previousActions[kCleanupSignalCount];

// Async-signal-safe: remove the file, then let the signal end the process
// as it would have.
extern "C" void removeFileAndRaise(int sig) {
    if (cleanupArmed != 0) unlinkat(cleanupDirFd, cleanupName, 0);
    signal(sig, SIG_DFL);
    raise(sig);
}

void armCleanup(int dirFd, const char* name) {
    cleanupArmed = 0;
    cleanupDirFd = dirFd;
    std::snprintf(cleanupName, sizeof cleanupName, "%s", name);
    cleanupArmed = 1;
}

void disarmCleanup() { cleanupArmed = 0; }

// Holds the signals back from the moment a name of ours may come to exist
// until it is armed: one that comes meanwhile waits, then finds it armed.
void holdSignals(sigset_t* before) {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : kCleanupSignals) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, before);
}

void releaseSignals(const sigset_t* before) { sigprocmask(SIG_SETMASK, before, nullptr); }

void nameMade() {
    if (fileReplaceNamedHook != nullptr) fileReplaceNamedHook();
}

// A signal the process ignores (nohup's SIGHUP) stays ignored.
void installCleanupHandlers() {
    struct sigaction action = {};
    action.sa_handler = removeFileAndRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < kCleanupSignalCount; ++i) {
        sigaction(kCleanupSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN) sigaction(kCleanupSignals[i], &action, nullptr);
    }
}

void restoreSignalHandlers() {
    for (int i = 0; i < kCleanupSignalCount; ++i) {
        sigaction(kCleanupSignals[i], &previousActions[i], nullptr);
    }
}

// ---- Finding the file ------------------------------------------------------

bool closeKeepingErrno(int fd, bool ok) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

// A path split at its last slash: the folder part, as given, and one name.
struct PathParts {
    std::string folder;
    std::string name;
};

bool splitPath(const std::string& path, PathParts* parts) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        parts->folder = ".";
        parts->name = path;
    } else {
        parts->folder = slash == 0 ? "/" : path.substr(0, slash);
        parts->name = path.substr(slash + 1);
    }
    if (parts->name.empty() || parts->name == "." || parts->name == "..") {
        errno = EISDIR;
        return false;
    }
    return true;
}

// Opens a folder (O_PATH) one component at a time from `base`, an open
// folder or AT_FDCWD, so a path longer than the kernel takes whole (PATH_MAX)
// works as well as a short one. -1 with errno set.
int openFolder(int base, const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    int fd = openat(absolute ? AT_FDCWD : base, absolute ? "/" : ".",
                    O_PATH | O_DIRECTORY | O_CLOEXEC);
    size_t at = 0;
    while (fd >= 0 && at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) {
            const int next = openat(fd, path.substr(at, end - at).c_str(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC);
            closeKeepingErrno(fd, true);
            fd = next;
        }
        at = end + 1;
    }
    return fd;
}

// The folder that holds (or will hold) the file, and its name there.
struct Target {
    int dirFd = -1;  // O_PATH, or opened for reading where the user may
    std::string name;
};

// Follows a symlink chain at the last component to the name that holds (or
// will hold) the file; a dangling link leads to the name it points at. A
// relative link is read from the folder it lies in.
bool findTarget(const char* path, Target* target) {
    std::string p = path;
    int base = AT_FDCWD;
    char link[PATH_MAX];
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        PathParts parts;
        if (!splitPath(p, &parts)) {
            if (base != AT_FDCWD) closeKeepingErrno(base, false);
            return false;
        }
        const int dirFd = openFolder(base, parts.folder);
        if (base != AT_FDCWD) closeKeepingErrno(base, true);
        base = AT_FDCWD;
        if (dirFd < 0) return false;
        struct stat st = {};
        const bool exists = fstatat(dirFd, parts.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && errno != ENOENT) return closeKeepingErrno(dirFd, false);
        if (!exists || !S_ISLNK(st.st_mode)) {
            target->dirFd = dirFd;
            target->name = parts.name;
            return true;
        }
        const ssize_t n = readlinkat(dirFd, parts.name.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof link) {
            if (n >= 0) errno = ENAMETOOLONG;
            return closeKeepingErrno(dirFd, false);
        }
        p.assign(link, static_cast<size_t>(n));
        base = dirFd;
        if (p[0] == '/') {
            closeKeepingErrno(base, true);
            base = AT_FDCWD;
        }
    }
    if (base != AT_FDCWD) close(base);
    errno = ELOOP;
    return false;
}

// ---- Writing ---------------------------------------------------------------

bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Owner first: changing it clears set-id bits that the mode then restores.
bool takeOwnerAndMode(int fd, const struct stat& keep) {
    struct stat now = {};
    if (fstat(fd, &now) != 0) return false;
    if ((now.st_uid != keep.st_uid || now.st_gid != keep.st_gid) &&
        fchown(fd, keep.st_uid, keep.st_gid) != 0) {
        errno = EPERM;
        return false;
    }
    return fchmod(fd, keep.st_mode & 07777) == 0;
}

bool fillFile(int fd, const unsigned char* data, size_t size, const struct stat* keep) {
    if (keep != nullptr && !takeOwnerAndMode(fd, *keep)) return false;
    return writeAll(fd, data, size) && fsync(fd) == 0;
}

// Gives an unnamed file its name; false with errno ENOENT where neither the
// capability nor /proc allows it.
bool linkUnnamed(int fd, int dirFd, const char* name) {
    if (linkat(fd, "", dirFd, name, AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, procPath, dirFd, name, AT_SYMLINK_FOLLOW) == 0;
}

bool unnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// A complete file on the disk under `name`, which must be new, with the owner
// and mode of `keep` when given; or no file at all. On success the name stays
// armed for removal: the caller disarms it once the file is where it belongs.
bool createComplete(int dirFd, const char* name, const unsigned char* data, size_t size,
                    const struct stat* keep) {
    int fd = openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (!fillFile(fd, data, size, keep)) return closeKeepingErrno(fd, false);
        sigset_t before;
        holdSignals(&before);
        const bool linked = linkUnnamed(fd, dirFd, name);
        if (linked) {
            nameMade();
            armCleanup(dirFd, name);
        }
        const int saved = errno;
        releaseSignals(&before);
        errno = saved;
        closeKeepingErrno(fd, linked);
        if (linked || errno != ENOENT) return linked;
    } else if (!unnamedUnsupported(errno)) {
        return false;
    }
    // No unnamed files here: make it under its name, ours alone (O_EXCL).
    sigset_t before;
    holdSignals(&before);
    fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int opened = errno;
    if (fd >= 0) {
        nameMade();
        armCleanup(dirFd, name);
    }
    releaseSignals(&before);
    errno = opened;
    if (fd < 0) return false;
    if (closeKeepingErrno(fd, fillFile(fd, data, size, keep))) return true;
    const int saved = errno;
    unlinkat(dirFd, name, 0);
    disarmCleanup();
    errno = saved;
    return false;
}

bool syncDirectory(int dirFd) {
    // A directory opened only as a path (no read permission) cannot be synced.
    return fsync(dirFd) == 0 || errno == EBADF || errno == EINVAL;
}

// Replacing through a new file keeps everything only for a file with one
// name, in a directory the user may write, whose owner the new file can have.
bool mayReplace(int dirFd, const struct stat& st) {
    return st.st_nlink == 1 && faccessat(dirFd, ".", W_OK, AT_EACCESS) == 0 &&
           (geteuid() == 0 || st.st_uid == geteuid());
}

bool replaceFile(int dirFd, const char* name, const unsigned char* data, size_t size,
                 const struct stat& keep) {
    static unsigned int counter = 0;
    char temp[NAME_MAX + 1];
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        std::snprintf(temp, sizeof temp, ".vz-%ld-%u.part", static_cast<long>(getpid()), counter++);
        if (createComplete(dirFd, temp, data, size, &keep)) {
            const bool renamed = renameat(dirFd, temp, dirFd, name) == 0;
            const int saved = errno;
            if (!renamed) unlinkat(dirFd, temp, 0);
            disarmCleanup();
            errno = saved;
            return renamed && syncDirectory(dirFd);
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// For a file that must keep its inode: room is reserved first, so a full
// disk fails before the old bytes are touched.
bool rewriteInPlace(int dirFd, const char* name, const unsigned char* data, size_t size) {
    const int fd = openat(dirFd, name, O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return closeKeepingErrno(fd, false);
    }
    const bool ok = writeAll(fd, data, size) && ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                    fsync(fd) == 0;
    return closeKeepingErrno(fd, ok);
}

bool writeTarget(int dirFd, const char* name, const unsigned char* data, size_t size) {
    struct stat st = {};
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return false;
        const bool created = createComplete(dirFd, name, data, size, nullptr);
        disarmCleanup();
        return created && syncDirectory(dirFd);
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (faccessat(dirFd, name, W_OK, AT_EACCESS) != 0) return false;
    if (mayReplace(dirFd, st)) {
        if (replaceFile(dirFd, name, data, size, st)) return true;
        if (errno != EPERM) return false;  // EPERM: the owner could not be given back
    }
    return rewriteInPlace(dirFd, name, data, size);
}

}  // namespace

void (*fileReplaceNamedHook)() = nullptr;

bool pathExists(const char* path) {
    if (path == nullptr) return false;
    PathParts parts;
    if (!splitPath(path, &parts)) return access(path, F_OK) == 0;  // ".", "..", "dir/"
    const int dirFd = openFolder(AT_FDCWD, parts.folder);
    if (dirFd < 0) return false;
    const bool exists = faccessat(dirFd, parts.name.c_str(), F_OK, 0) == 0;
    close(dirFd);
    return exists;
}

bool replaceFileContents(const char* path, const unsigned char* data, size_t size) {
    Target target;
    if (path == nullptr || !findTarget(path, &target)) return false;
    // Read access lets the folder be synced; without it the path-only handle serves.
    int dirFd = openat(target.dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        close(target.dirFd);
    } else if (errno == EACCES) {
        dirFd = target.dirFd;
    } else {
        return closeKeepingErrno(target.dirFd, false);
    }
    installCleanupHandlers();
    const bool ok = writeTarget(dirFd, target.name.c_str(), data, size);
    const int saved = errno;
    restoreSignalHandlers();
    close(dirFd);
    errno = saved;
    return ok;
}
