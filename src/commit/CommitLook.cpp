#include "commit/CommitLook.h"

#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool filecommit::LookFailed(int err) { return err != 0 && err != ENOENT && err != ENOTDIR && err != ESTALE && err != EINVAL; }

filecommit::Seen filecommit::SeenOf(const struct stat& st)
{
    Seen seen;
    seen.is = S_ISLNK(st.st_mode) ? Seen::Is::Link : S_ISREG(st.st_mode) ? Seen::Is::File : Seen::Is::Other;
    seen.dev = st.st_dev;
    seen.ino = st.st_ino;
    seen.links = st.st_nlink;
    seen.uid = st.st_uid;
    seen.mode = st.st_mode;
    seen.ctime = st.st_ctim;
    return seen;
}

filecommit::Seen filecommit::LookAt(int dirFd, const std::string& name)
{
    Seen seen;
    struct stat named {};
    if (name.empty() || ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        seen.is = name.empty() || errno == ENOENT ? Seen::Is::Absent : Seen::Is::Other;
        seen.err = seen.is == Seen::Is::Other ? errno : 0;
        return seen;
    }
    seen = SeenOf(named);
    if (seen.is == Seen::Is::Link) {
        // What a load reads through the user's link, for which save's text it is: never acted on.
        // Only a plain file is opened: a device may act on an open.
        struct stat led {};
        const int fd = ::fstatat(dirFd, name.c_str(), &led, 0) == 0 && S_ISREG(led.st_mode)
                           ? platform::OpenAt(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                           : -1;
        if (fd < 0 && S_ISREG(led.st_mode))
            seen.err = errno;
        std::string bytes;
        if (fd >= 0 && ::fstat(fd, &led) == 0 && S_ISREG(led.st_mode) &&
            static_cast<unsigned long long>(led.st_size) <= CStdioFile::kMaxReadSize && platform::ReadWhole(fd, bytes) &&
            static_cast<off_t>(bytes.size()) == led.st_size)
            seen.digest = Digest(bytes);
        if (fd >= 0)
            ::close(fd);
        return seen;
    }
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
    seen = SeenOf(st);
    if (err == 0 && static_cast<off_t>(bytes.size()) == st.st_size)
        seen.digest = Digest(bytes);
    else if (err != 0)
        seen.is = Seen::Is::Other; // unreadable, or no longer a plain file
    seen.err = err;
    return seen;
}

namespace {

// A name less its extension.
std::string_view StemOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

// Whether `name`, in the folder `key`, is one of the caller's set: a file it reaches, or a file of
// one of its tests there (that test's base name with an extension its kind declares).
bool OfSet(const filecommit::FolderKey& key, const std::string& name, const filecommit::Reach& reach)
{
    return reach.empty() || std::any_of(reach.begin(), reach.end(), [&](const filecommit::Reached& r) {
               return r.folder == key && (r.name == name || (filecommit::IsMemberName(name) &&
                                                             filecommit::IsMemberName(r.name) &&
                                                             StemOf(r.name) == StemOf(name)));
           });
}

// Whether every member of `entries`, in the folder `dirFd`, is a file of the caller's set.
bool AllReached(int dirFd, const std::vector<filecommit::Entry>& entries, const filecommit::Reach& reach)
{
    if (reach.empty())
        return true;
    const filecommit::FolderKey key = filecommit::KeyOf(dirFd);
    return std::all_of(entries.begin(), entries.end(), [&](const filecommit::Entry& entry) {
        return std::any_of(reach.begin(), reach.end(),
                           [&](const filecommit::Reached& r) { return r.folder == key && r.name == entry.target; });
    });
}

// Whether the folder seen as `seen` is the one `sibling` names, the record's own folder seen as
// `here`: the very device and inode; or, where it lay on the file system of the record's folder, the
// same inode on the one the record's folder shows now, as a second path to that file system (a FUSE
// view) shows it all under a device number of its own.
bool IsSiblingFolder(const filecommit::Sibling& sibling, const filecommit::FolderKey& seen,
                     const filecommit::FolderKey& here)
{
    return seen.ino == sibling.ino && (seen.dev == sibling.dev || (sibling.dev == sibling.hereDev && seen.dev == here.dev));
}

// The folder of the record `sibling` names, opened to look into: at the place the record names,
// where the folder there is the one it was written in; else, moved since, a folder of the caller's
// set that is. -1 where neither is (moved out of the caller's reach, or another folder stands in its
// place, a copy too), `err` then why the place named could not be opened. A record of an earlier
// form, which knows the folder by its place alone, takes whatever folder stands there.
int OpenSiblingFolder(int dirFd, const filecommit::Sibling& sibling, const filecommit::Reach& reach, int& err)
{
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    const filecommit::FolderKey here = filecommit::KeyOf(dirFd);
    int folder = platform::OpenAt(dirFd, sibling.folder, kFlags);
    err = folder < 0 ? errno : 0;
    if (folder >= 0 && (!sibling.known || IsSiblingFolder(sibling, filecommit::KeyOf(folder), here)))
        return folder;
    if (folder >= 0)
        ::close(folder);
    for (size_t i = 0; sibling.known && i < reach.size(); ++i) {
        if (!IsSiblingFolder(sibling, reach[i].folder, here) || reach[i].where.empty() ||
            std::any_of(reach.begin(), reach.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const filecommit::Reached& r) { return r.where == reach[i].where; }))
            continue;
        if ((folder = platform::OpenAt(dirFd, reach[i].where, kFlags)) >= 0 && filecommit::KeyOf(folder) == reach[i].folder) {
            err = 0;
            return folder;
        }
        if (folder >= 0)
            ::close(folder);
    }
    return -1;
}

// The record the same commit wrote in the folder `sibling` names, looked at through that folder:
// what stands at each name it may have (its own, and those earlier versions moved it to), whoever's,
// each taken for the state it says (one of the record's `owner` alone before another's), and what a
// record there names.
filecommit::SeenSibling LookAtSibling(int dirFd, const filecommit::Sibling& sibling, uid_t owner,
                                      const filecommit::Reach& reach)
{
    filecommit::SeenSibling seen;
    seen.folder = sibling.folder;
    // Looked into, not listed: a folder the user may not list still shows her records.
    int openErr = 0;
    const int folder = OpenSiblingFolder(dirFd, sibling, reach, openErr);
    const auto failed = [&seen](int err, const std::string& member = {}) {
        if (seen.err == 0 && filecommit::LookFailed(err)) {
            seen.err = err;
            seen.errAt = member;
        }
    };
    if (folder < 0) {
        failed(openErr);
        seen.found = false;
        return seen;
    }
    for (const std::string_view prefix : {filecommit::kCommitPrefix, filecommit::kUndoPrefix, filecommit::kDonePrefix}) {
        filecommit::FoundRecord record;
        filecommit::SeenMark mark;
        mark.read = filecommit::ReadRecord(folder, std::string(prefix) + sibling.letters, record);
        if (record.seen.uid == owner) // another user's file there, unread, is his, and no state of the commit
            failed(record.err);
        mark.stands = record.stands && S_ISREG(record.seen.mode);
        mark.record = record.seen;
        if (!mark.stands)
            continue;
        filecommit::SeenMark& slot = record.seen.done ? seen.done : record.seen.undo ? seen.undo : seen.forward;
        // A file of another user's at a name never stands in for the owner's.
        if (slot.stands && filecommit::WhoseIs(slot.record, owner) >= filecommit::Whose::HersAlone)
            continue;
        if (mark.read) {
            mark.reached = AllReached(folder, record.entries, reach);
            mark.entries = record.entries;
            for (size_t i = 0; &slot == &seen.forward && i < record.entries.size(); ++i) {
                const filecommit::Entry& entry = record.entries[i];
                mark.seen.push_back({filecommit::LookAt(folder, entry.target), filecommit::LookAt(folder, entry.temp),
                                     filecommit::LookAt(folder, entry.old)});
                for (const filecommit::Seen* look : {&mark.seen.back().target, &mark.seen.back().temp, &mark.seen.back().old})
                    failed(look->err, entry.target);
            }
        }
        slot = std::move(mark);
    }
    ::close(folder);
    // Known by its place alone, a folder that holds no record of the commit may be another than the
    // one it was written in.
    seen.found = sibling.known || seen.forward.stands || seen.undo.stands || seen.done.stands;
    return seen;
}

} // namespace

filecommit::FolderKey filecommit::KeyOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {static_cast<dev_t>(-1), static_cast<ino_t>(-1)};
    return {st.st_dev, st.st_ino};
}

filecommit::Observed filecommit::Look(int dirFd, const std::string& folder, const SeenRecord& record,
                                      const std::vector<Entry>& entries, const std::vector<Sibling>& siblings,
                                      const Reach& reach)
{
    Observed seen;
    seen.user = ::geteuid();
    seen.folder = folder;
    seen.record = record;
    const FolderKey key = reach.empty() ? FolderKey {} : KeyOf(dirFd);
    for (const Entry& entry : entries)
        seen.entries.push_back({LookAt(dirFd, entry.target), LookAt(dirFd, entry.temp), LookAt(dirFd, entry.old),
                                OfSet(key, entry.target, reach)});
    // (One of a single folder meets a change of the set's shape itself: its member is a link now,
    // or another file.)
    seen.reached = AllReached(dirFd, entries, reach);
    for (const Sibling& sibling : siblings)
        seen.siblings.push_back(LookAtSibling(dirFd, sibling, record.uid, reach));
    return seen;
}
