/*
 * Creates and recognises the program's hidden temporary files: MakeLockedTemp opens the folder,
 * has MakeLockedFileAt create a locked file named after kTempPrefix there, and joins the folder
 * and the returned name into `path`.
 */
#include "platform/TempFiles.h"

#include "platform/FolderFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSuffixLength = 6;

} // namespace

bool platform::IsOwnFileName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix))
        return false;
    // Only ASCII letters and digits are accepted, so ".mv-ab_12x" is refused even though it has
    // the right length.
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
    // errno is kept before close(dirFd), which may change it, and put back so that a failed
    // creation reports its own cause.
    const int err = errno;
    ::close(dirFd);
    if (fd >= 0)
        path = folder + "/" + name;
    errno = err;
    return fd;
}
