// Writing a whole file the careful way (see platform_file_replace.h), on Windows.
//
// Paths arrive as UTF-8 and go to the wide-character calls, so a name in any
// language works whatever the system's ANSI code page; they are made full
// and given the \\?\ prefix, so a path past MAX_PATH (260) works too, and
// ReplaceFileW, which under Wine wants full paths, gets them.
//
// A link at the path is followed by opening it: the name written is the one
// the handle finally has. The bytes go to a new file beside the target,
// flushed to the disk, which then takes the target's name: ReplaceFileW over
// an existing file (the old file's attributes, security and streams carry
// over), MoveFileExW for a new one. A file with more than one name keeps
// them all: it is rewritten in place once room for the bytes is reserved.
// From its creation until it has taken the name, the new file's name is
// known to a console control handler, which removes it on Ctrl+C,
// Ctrl+Break or a closed console before the process ends as it would have.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform_file_replace.h"

namespace {

constexpr int kTempNameAttempts = 16;
constexpr DWORD kLongestPath = 32768;  // characters, the \\?\ form's limit
constexpr DWORD kWriteChunkBytes = 1u << 30;  // WriteFile takes a DWORD count

int errnoFor(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY:
            return EINVAL;
        default:
            return EIO;
    }
}

bool failWithLastError() {
    errno = errnoFor(GetLastError());
    return false;
}

bool closeKeepingErrno(HANDLE handle, bool ok) {
    const int saved = errno;
    CloseHandle(handle);
    errno = saved;
    return ok;
}

// ---- The name a closed console must not leave behind -----------------------

// Read by the control handler's own thread.
volatile LONG cleanupArmed = 0;
wchar_t cleanupName[kLongestPath];

// Held while a name of ours is made and armed: the handler waits for it, so
// it never runs between the two.
SRWLOCK namingLock = SRWLOCK_INIT;

BOOL WINAPI removeFileOnControl(DWORD) {
    AcquireSRWLockExclusive(&namingLock);
    if (InterlockedCompareExchange(&cleanupArmed, 0, 0) != 0) DeleteFileW(cleanupName);
    ReleaseSRWLockExclusive(&namingLock);
    return FALSE;  // and on to the default handler, which ends the process
}

void armCleanup(const std::wstring& name) {
    InterlockedExchange(&cleanupArmed, 0);
    wcsncpy(cleanupName, name.c_str(), sizeof cleanupName / sizeof cleanupName[0] - 1);
    InterlockedExchange(&cleanupArmed, 1);
}

void disarmCleanup() { InterlockedExchange(&cleanupArmed, 0); }

// ---- Paths -------------------------------------------------------------------

bool widen(const char* utf8, std::wstring* wide) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 0) {
        errno = EINVAL;
        return false;
    }
    wide->assign(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, &(*wide)[0], length);
    wide->resize(static_cast<size_t>(length - 1));
    return true;
}

bool isSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// The full path, in the \\?\ form that lifts MAX_PATH.
bool fullPath(const std::wstring& path, std::wstring* full) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return failWithLastError();
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, &buffer[0], nullptr);
    if (length == 0 || length >= needed) return failWithLastError();
    buffer.resize(length);
    if (buffer.compare(0, 4, L"\\\\?\\") == 0) {
        *full = buffer;
    } else if (buffer.compare(0, 2, L"\\\\") == 0) {
        *full = L"\\\\?\\UNC\\" + buffer.substr(2);
    } else {
        *full = L"\\\\?\\" + buffer;
    }
    return true;
}

// An existing file's own name, links followed, in the \\?\ form; false
// where the system cannot tell (Wine, past MAX_PATH).
bool finalPath(HANDLE file, std::wstring* path) {
    std::wstring buffer(kLongestPath, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, &buffer[0], kLongestPath, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= kLongestPath) return false;
    buffer.resize(length);
    *path = buffer;
    return true;
}

std::wstring folderOf(const std::wstring& path) {
    size_t at = path.size();
    while (at > 0 && !isSeparator(path[at - 1])) --at;
    return path.substr(0, at);
}

// ---- Writing -------------------------------------------------------------------

bool writeAll(HANDLE file, const unsigned char* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > kWriteChunkBytes ? kWriteChunkBytes : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr)) return failWithLastError();
        data += written;
        size -= written;
    }
    return true;
}

// Room for `size` bytes first, so a full disk fails before anything is
// written; where the file system cannot say in advance, the writes will.
bool reserve(HANDLE file, size_t size) {
    FILE_ALLOCATION_INFO allocation = {};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_CALL_NOT_IMPLEMENTED ||
        error == ERROR_INVALID_FUNCTION) {
        return true;
    }
    errno = errnoFor(error);
    return false;
}

// A complete, flushed new file under a fresh name in `folder`; or no file.
// On success the name stays armed for removal: the caller disarms it once
// the file is where it belongs.
bool createComplete(const std::wstring& folder, const unsigned char* data, size_t size,
                    std::wstring* tempName) {
    static unsigned int counter = 0;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        *tempName = folder + L".vz-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(counter++) + L".part";
        // Shared for deleting: the control handler may remove it while it is open.
        AcquireSRWLockExclusive(&namingLock);
        HANDLE file = CreateFileW(tempName->c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD created = GetLastError();
        if (file != INVALID_HANDLE_VALUE) armCleanup(*tempName);
        ReleaseSRWLockExclusive(&namingLock);
        if (file == INVALID_HANDLE_VALUE) {
            if (created == ERROR_FILE_EXISTS || created == ERROR_ALREADY_EXISTS) continue;
            SetLastError(created);
            return failWithLastError();
        }
        const bool ok = reserve(file, size) && writeAll(file, data, size) &&
                        (FlushFileBuffers(file) || failWithLastError());
        if (closeKeepingErrno(file, ok)) return true;
        const int saved = errno;
        DeleteFileW(tempName->c_str());
        disarmCleanup();
        errno = saved;
        return false;
    }
    errno = EEXIST;
    return false;
}

bool removeTemp(const std::wstring& tempName, bool ok) {
    const int saved = errno;
    if (!ok) DeleteFileW(tempName.c_str());
    disarmCleanup();
    errno = saved;
    return ok;
}

bool writeNew(const std::wstring& target, const unsigned char* data, size_t size) {
    std::wstring temp;
    if (!createComplete(folderOf(target), data, size, &temp)) return false;
    // No MOVEFILE_REPLACE_EXISTING: a file made there meanwhile is not ours to overwrite.
    const bool moved = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ||
                       failWithLastError();
    return removeTemp(temp, moved);
}

bool replaceExisting(const std::wstring& target, const unsigned char* data, size_t size) {
    std::wstring temp;
    if (!createComplete(folderOf(target), data, size, &temp)) return false;
    const bool replaced = ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
                          failWithLastError();
    return removeTemp(temp, replaced);
}

bool rewriteInPlace(HANDLE file, const unsigned char* data, size_t size) {
    LARGE_INTEGER start = {};
    return reserve(file, size) && (SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || failWithLastError()) &&
           writeAll(file, data, size) && (SetEndOfFile(file) || failWithLastError()) &&
           (FlushFileBuffers(file) || failWithLastError());
}

}  // namespace

bool pathExists(const char* path) {
    std::wstring wide, full;
    if (path == nullptr || !widen(path, &wide) || !fullPath(wide, &full)) return false;
    return GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool replaceFileContents(const char* path, const unsigned char* data, size_t size) {
    std::wstring wide, full;
    if (path == nullptr || !widen(path, &wide)) return false;
    if (wide.empty() || isSeparator(wide.back())) {
        errno = EISDIR;
        return false;
    }
    if (!fullPath(wide, &full)) return false;
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        errno = EISDIR;
        return false;
    }
    // Opened for writing, links followed: a file the user may not write stops here.
    HANDLE file = CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::wstring target = full;
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return failWithLastError();
    } else {
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!GetFileInformationByHandle(file, &info)) return closeKeepingErrno(file, failWithLastError());
        // Where the final name cannot be had, the name given is the file's.
        finalPath(file, &target);
        if (info.nNumberOfLinks > 1) return closeKeepingErrno(file, rewriteInPlace(file, data, size));
        CloseHandle(file);
    }
    SetConsoleCtrlHandler(removeFileOnControl, TRUE);
    const bool written = file == INVALID_HANDLE_VALUE ? writeNew(target, data, size)
                                                      : replaceExisting(target, data, size);
    const int saved = errno;
    SetConsoleCtrlHandler(removeFileOnControl, FALSE);
    errno = saved;
    return written;
}
