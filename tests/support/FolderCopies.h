#pragma once
// What a user does to a folder behind the program's back after a kill, as the tests of killed
// saves play it: a copy of the whole folder, by bytes (cp -a: new files, same bytes, modes and
// times) or by hard links (cp -al: the same files under a second name), and an edit in place that
// keeps the file's size and time (an editor, then touch -r, cp -p, rsync -a or tar x).

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace foldercopies {

// `to` made (it must not stand) with every entry of `from`, as cp -a or, `hardLinks`, cp -al does.
inline void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool hardLinks)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::create_directory(to)) << to;
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path copy = to / entry.path().filename();
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 && errno == ENOENT)
            continue; // gone since the folder was read (a file system's own hidden file)
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0) << entry.path();
        if (hardLinks && !S_ISDIR(st.st_mode)) { // a folder is made anew, even by cp -al
            ASSERT_EQ(::link(entry.path().c_str(), copy.c_str()), 0) << copy;
            continue;
        }
        if (S_ISLNK(st.st_mode)) { // the link itself, as cp -a copies it
            ASSERT_EQ(::symlink(fs::read_symlink(entry.path()).c_str(), copy.c_str()), 0) << copy;
        } else if (S_ISDIR(st.st_mode)) {
            ASSERT_TRUE(fs::is_empty(entry.path())) << entry.path() << ": only empty folders are copied here";
            ASSERT_EQ(::mkdir(copy.c_str(), 0700), 0) << copy;
        } else if (S_ISFIFO(st.st_mode)) {
            ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0) << copy;
        } else {
            ASSERT_TRUE(S_ISREG(st.st_mode)) << entry.path() << ": only files, links, pipes and folders are copied here";
            testutil::WriteFile(copy.string(), testutil::ReadFile(entry.path().string()));
        }
        const timespec times[2] = {st.st_atim, st.st_mtim};
        // Run by root, cp -a keeps each file's owner too (another user's files stay his).
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(copy.c_str(), st.st_uid, st.st_gid), 0) << copy;
        }
        if (!S_ISLNK(st.st_mode)) {
            ASSERT_EQ(::chmod(copy.c_str(), st.st_mode & 07777), 0);
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
}

// The file at `path` rewritten in place with `bytes`, its time of last change kept; false where no
// file stands there.
inline bool EditKeepingTime(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool done = ::fstat(fd, &st) == 0 &&
                ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    done = done && ::futimens(fd, times) == 0;
    return ::close(fd) == 0 && done;
}

// Bytes of the size of `bytes` that differ from them (each letter of the other case): what a
// same-size edit leaves.
inline std::string SameSizeEdit(std::string bytes)
{
    for (char& c : bytes) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c = static_cast<char>(c ^ 0x20);
    }
    return bytes;
}

} // namespace foldercopies
