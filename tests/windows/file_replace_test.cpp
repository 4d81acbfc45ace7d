// The careful file writer on Windows: names in any language and of any
// length, an old file left whole when the new one cannot take its place, a
// file with two names keeping both, and never a temporary file left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/platform_file_replace.h"

namespace {

// Passing -1 makes both calls count the terminating null, so "a.png" gives a length of 6. The
// first call only measures and the second fills the buffer.
std::wstring widen(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], length);
    // Drops that null, which would otherwise sit inside the string and spoil any path joined after
    // it.
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// The reverse of widen, measured the same way, so names read from disk can be compared with the
// tests' UTF-8 literals.
std::string narrow(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(length - 1));
    return utf8;
}

// A file that cannot be opened reads as "<missing>", which keeps it distinct from an empty one,
// read as "". The path goes to Windows as given, so a long one needs its prefix from the caller.
std::string readFile(const std::string& path) {
    // Sharing for reading only makes this open fail while a handle with write access is still open
    // on the file.
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// The size travels with the data, so an empty string asks for a file of zero bytes. On failure the
// tests read the reason from errno.
bool put(const std::string& path, const std::string& bytes) {
    return replaceFileContents(path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                               bytes.size());
}

// A fresh folder of the test's own under the user's temporary folder, with
// its names listed and everything in it removed afterwards.
class WindowsFileReplace : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
        // GetTempPathW ends its result with a backslash, so the name is appended directly. Process
        // id and tick count keep separate runs apart.
        folder_ = std::wstring(temp) + L"vz-replace-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount64());
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    }
    // The prefix lifts the MAX_PATH limit, without which the deep folders of the long path test
    // could not be removed.
    void TearDown() override { removeTree(L"\\\\?\\" + folder_); }

    std::string path(const std::string& name) const { return narrow(folder_) + "\\" + name; }

    std::vector<std::string> names() const { return namesIn(folder_); }

    // Sorted because the search promises no order. A folder that cannot be searched gives an empty
    // list, just as an empty folder does.
    static std::vector<std::string> namesIn(const std::wstring& folder) {
        std::vector<std::string> found;
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") found.push_back(narrow(name));
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        std::sort(found.begin(), found.end());
        return found;
    }

    // Works depth first, since RemoveDirectoryW takes only an empty folder.
    static void removeTree(const std::wstring& folder) {
        for (const std::string& name : namesIn(folder)) {
            const std::wstring full = folder + L"\\" + widen(name);
            const DWORD attributes = GetFileAttributesW(full.c_str());
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(full);
            } else {
                // DeleteFileW refuses a read-only file, such as the one the kept.png test leaves.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring folder_;
};

TEST_F(WindowsFileReplace, NamesInAnyLanguageAreWrittenUnderThatName) {
    const char* const kNames[] = {
        "capture.png",
        "caf\xC3\xA9 \xC3\xA0 la cr\xC3\xA8me.png",              // café à la crème
        "\xD1\x81\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xBA.png",  // снимок
        "\xE6\x88\xAA\xE5\x9B\xBE.png",                          // 截图
        "\xCE\xB5\xCE\xB9\xCE\xBA\xCF\x8C\xCE\xBD\xCE\xB1.png",  // εικόνα
    };
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string bytes = std::string("bytes of ") + name;
        ASSERT_TRUE(put(path(name), bytes)) << "errno " << errno;
        EXPECT_EQ(readFile(path(name)), bytes);
        EXPECT_TRUE(pathExists(path(name).c_str()));
        // Each pass deletes its file at the end, so the exact list holds one name and would reveal
        // a temporary file or a garbled name.
        EXPECT_EQ(names(), std::vector<std::string>{name});
        ASSERT_TRUE(DeleteFileW(widen(path(name)).c_str()));
        EXPECT_FALSE(pathExists(path(name).c_str()));
    }
}

TEST_F(WindowsFileReplace, AnExistingFileIsReplacedWholeWithNothingLeftBeside) {
    // Going from 100000 bytes to 3 and then to none would show any old tail left behind.
    ASSERT_TRUE(put(path("shot.png"), std::string(100000, 'o')));
    ASSERT_TRUE(put(path("shot.png"), "new"));
    EXPECT_EQ(readFile(path("shot.png")), "new");
    ASSERT_TRUE(put(path("shot.png"), ""));
    EXPECT_EQ(readFile(path("shot.png")), "");
    EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
}

TEST_F(WindowsFileReplace, AFileThatMayNotBeWrittenStaysAsItWas) {
    ASSERT_TRUE(put(path("kept.png"), "old"));
    ASSERT_TRUE(SetFileAttributesW(widen(path("kept.png")).c_str(), FILE_ATTRIBUTE_READONLY));
    // Cleared first so that a value left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_FALSE(put(path("kept.png"), "new"));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(readFile(path("kept.png")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"kept.png"});
}

TEST_F(WindowsFileReplace, WhatCannotHoldTheFileFailsWithItsReason) {
    ASSERT_TRUE(CreateDirectoryW(widen(path("folder")).c_str(), nullptr));
    const struct {
        std::string path;
        int error;
    } kCases[] = {
        {path("folder"), EISDIR},
        {path("folder") + "\\", EISDIR},
        {path("missing") + "\\shot.png", ENOENT},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        errno = 0;
        EXPECT_FALSE(put(c.path, "bytes"));
        EXPECT_EQ(errno, c.error);
    }
    // Checked both beside the folder and inside it, as a failed write could leave its temporary
    // file in either place.
    EXPECT_EQ(names(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(namesIn(folder_ + L"\\folder").empty());
}

TEST_F(WindowsFileReplace, APathLongerThanMaxPathWorks) {
    std::string deep = narrow(folder_);
    const std::string part(60, 'd');
    // Five levels add 5 * 61 = 305 characters, past MAX_PATH (260) however short the temporary
    // folder's path is.
    for (int level = 0; level < 5; ++level) {
        deep += "\\" + part;
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + widen(deep)).c_str(), nullptr));
    }
    const std::string target = deep + "\\capture.png";
    ASSERT_GT(target.size(), static_cast<size_t>(MAX_PATH));
    // The target goes in without the prefix, so the writer itself has to cope with the length. The
    // second write covers replacing an existing file there.
    ASSERT_TRUE(put(target, "first")) << "errno " << errno;
    ASSERT_TRUE(put(target, "second")) << "errno " << errno;
    EXPECT_TRUE(pathExists(target.c_str()));
    EXPECT_EQ(readFile("\\\\?\\" + target), "second");
    EXPECT_EQ(namesIn(L"\\\\?\\" + widen(deep)), std::vector<std::string>{"capture.png"});
}

// Both names are hard links to one file. Renaming a new file over one.png would leave two.png with
// the old bytes, so the new bytes must reach the shared file, and its longer old content must be
// cut off.
TEST_F(WindowsFileReplace, AFileWithTwoNamesKeepsBoth) {
    ASSERT_TRUE(put(path("one.png"), "old bytes, longer than the new"));
    ASSERT_TRUE(CreateHardLinkW(widen(path("two.png")).c_str(), widen(path("one.png")).c_str(), nullptr));
    ASSERT_TRUE(put(path("one.png"), "new"));
    EXPECT_EQ(readFile(path("one.png")), "new");
    EXPECT_EQ(readFile(path("two.png")), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{"one.png", "two.png"}));
}

}  // namespace
