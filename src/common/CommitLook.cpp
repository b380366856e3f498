#include "common/CommitLook.h"

#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

filecommit::Seen filecommit::LookAt(int dirFd, const std::string& name)
{
    Seen seen;
    struct stat named {};
    if (name.empty() || ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        seen.is = name.empty() || errno == ENOENT ? Seen::Is::Absent : Seen::Is::Other;
        return seen;
    }
    seen.is = S_ISLNK(named.st_mode) ? Seen::Is::Link : S_ISREG(named.st_mode) ? Seen::Is::File : Seen::Is::Other;
    if (seen.is != Seen::Is::File)
        return seen;
    // Which file, and its bytes, from one open: a name swapped meanwhile is seen as what was read.
    std::string bytes;
    struct stat st = named;
    const int err = platform::WithFileAt(dirFd, name, O_RDONLY, CStdioFile::kMaxReadSize,
                                         [&](int fd, const struct stat& opened) {
                                             st = opened;
                                             return platform::ReadWhole(fd, bytes);
                                         });
    if (err == ENOENT) {
        seen.is = Seen::Is::Absent;
        return seen;
    }
    seen.dev = st.st_dev;
    seen.ino = st.st_ino;
    seen.links = st.st_nlink;
    seen.uid = st.st_uid;
    seen.mode = st.st_mode;
    seen.ctime = st.st_ctim;
    if (err == 0 && static_cast<off_t>(bytes.size()) == st.st_size)
        seen.digest = Digest(bytes);
    else if (err != 0)
        seen.is = Seen::Is::Other; // unreadable, or no longer a plain file
    return seen;
}

filecommit::SeenRecord filecommit::LookAtRecord(int dirFd, const std::string& name, const struct stat& st)
{
    SeenRecord record;
    record.undo = name.starts_with(kUndoPrefix);
    record.uid = st.st_uid;
    record.mode = st.st_mode;
    record.links = st.st_nlink;
    record.ctime = st.st_ctim;
    // The temporary name it was written under, where a kill between the link and the unlink that
    // stand for a rename on some file systems left it.
    if (name.size() > 6) {
        const std::string alias = std::string(platform::kTempPrefix) + name.substr(name.size() - 6);
        struct stat named {};
        record.alias = st.st_nlink >= 2 && ::fstatat(dirFd, alias.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    }
    return record;
}

filecommit::Observed filecommit::Look(int dirFd, const SeenRecord& record, const std::vector<Entry>& entries)
{
    Observed seen;
    seen.user = ::geteuid();
    seen.record = record;
    for (const Entry& entry : entries)
        seen.entries.push_back({LookAt(dirFd, entry.target), LookAt(dirFd, entry.temp), LookAt(dirFd, entry.old)});
    return seen;
}
