#include "platform/Links.h"

#include "platform/FolderFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's rule for links in sticky folders all may write, kept for every folder that anyone
// but its owner may write: the follower's own link, root's, or the folder owner's. In a folder
// only its owner (and root) may write, no one else can have put a link, so any link is followed.
// The group bits bound an access list's named users too, so they tell of those writers as well.
// 0 where the link is trusted, EACCES where it is not, or why its folder could not be looked at.
int Trusted(const std::string& link, const struct stat& st)
{
    if (st.st_uid == ::geteuid() || st.st_uid == 0)
        return 0;
    struct stat folder {};
    if (::stat(platform::ParentFolder(link).c_str(), &folder) != 0)
        return errno;
    return folder.st_uid == st.st_uid || (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 ? 0 : EACCES;
}

} // namespace

std::string platform::ParentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string platform::BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int platform::LinkTarget(const std::string& path, std::string& out, Follow follow)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        // The link judged is the link read: held open, it cannot be swapped between the two. Only
        // nothing at the name ends the path there (the file is then made): a name that could not be
        // looked at may be a link, and taken for the file itself, a save would write beside the
        // link, in the wrong folder.
        const int fault = platform::FileStepFault(platform::FileStep::Open, current);
        const int fd = fault ? -1 : ::open(current.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && (fault ? fault : errno) != ENOENT)
            return fault ? fault : errno;
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            out = current;
            return 0;
        }
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = -1;
        int err = follow == Follow::TrustedLinks ? Trusted(current, st) : 0;
        if (!err && (n = ::readlinkat(fd, "", link.data(), link.size())) < 0)
            err = errno;
        ::close(fd);
        if (err)
            return err;
        if (static_cast<size_t>(n) >= link.size())
            return ENAMETOOLONG;
        link.resize(static_cast<size_t>(n));
        current = !link.empty() && link.front() == '/' ? link : ParentFolder(current) + "/" + link;
    }
    return ELOOP;
}

bool platform::WouldReplace(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno != ENOENT;
    return !S_ISLNK(st.st_mode) || ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}
