#include "platform/TempFiles.h"

#include "platform/FolderFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSuffixLength = 6;

// Removes `name` if it is a regular file whose lock is free, and only the file that was locked.
void RemoveIfDead(int dirFd, const std::string& name)
{
    struct stat named {};
    if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
        return; // not even opened: a device may act on an open
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {}, still {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == still.st_dev &&
        opened.st_ino == still.st_ino)
        ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
}

} // namespace

bool platform::IsOwnFileName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

int platform::MakeLockedTemp(const std::string& folder, std::string& path)
{
    const int dirFd = OpenFolder(folder);
    if (dirFd < 0)
        return -1;
    std::string name;
    const int fd = MakeLockedFileAt(dirFd, kTempPrefix, name);
    const int err = errno;
    ::close(dirFd);
    if (fd >= 0)
        path = folder + "/" + name;
    errno = err;
    return fd;
}

void platform::RemoveDeadTemps(int dirFd, const std::vector<std::string>& kept)
{
    std::vector<std::string> names;
    if (!NamesInFolder(dirFd, names))
        return;
    for (const std::string& name : names) {
        if (IsOwnFileName(name, kTempPrefix) && std::find(kept.begin(), kept.end(), name) == kept.end())
            RemoveIfDead(dirFd, name);
    }
}
