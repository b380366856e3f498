#include "common/CommitLook.h"

#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"

#include <algorithm>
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
    if (seen.is == Seen::Is::Link) {
        // What a load reads through the user's link, for which save's text it is: never acted on.
        // Only a plain file is opened: a device may act on an open.
        struct stat led {};
        const int fd = ::fstatat(dirFd, name.c_str(), &led, 0) == 0 && S_ISREG(led.st_mode)
                           ? ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                           : -1;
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
        return std::find(reach.begin(), reach.end(), filecommit::Reached {key, entry.target}) != reach.end();
    });
}

// Whether the record `sibling` names under `prefix` (going forward, or done) wrote only files of the
// caller's set (`reach`) and, going forward, may act on them, its own siblings aside: looked at
// through its folder, only read.
bool SiblingMayAct(int dirFd, const filecommit::Sibling& sibling, std::string_view prefix, const filecommit::Reach& reach)
{
    const int folder = ::openat(dirFd, sibling.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    filecommit::FoundRecord record;
    bool may = filecommit::ReadRecord(folder, std::string(prefix) + sibling.letters, record) &&
               AllReached(folder, record.entries, reach);
    if (may && prefix == filecommit::kCommitPrefix) {
        const filecommit::Decision decision =
            filecommit::Decide(record.entries, filecommit::Look(folder, record.seen, record.entries, {}));
        may = decision.verdict == filecommit::Verdict::Act;
    }
    ::close(folder);
    return may;
}

} // namespace

filecommit::FolderKey filecommit::KeyOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {static_cast<dev_t>(-1), static_cast<ino_t>(-1)};
    return {st.st_dev, st.st_ino};
}

filecommit::Observed filecommit::Look(int dirFd, const SeenRecord& record, const std::vector<Entry>& entries,
                                      const std::vector<Sibling>& siblings, const Reach& reach)
{
    Observed seen;
    // A record of several folders that wrote a file the caller's set no longer holds. (One of a
    // single folder meets the change itself: its member is a link now, or another file.)
    seen.siblingStuck = !siblings.empty() && !AllReached(dirFd, entries, reach);
    for (const Sibling& sibling : siblings) {
        const auto stands = [&](std::string_view prefix) {
            struct stat st {};
            const std::string name = sibling.folder + "/" + std::string(prefix) + sibling.letters;
            return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        };
        if (stands(kCommitPrefix)) {
            seen.siblingForward = true;
            seen.siblingStuck = seen.siblingStuck || !SiblingMayAct(dirFd, sibling, kCommitPrefix, reach);
        } else if (stands(kUndoPrefix)) {
            seen.siblingUndo = true;
        } else if (stands(kDonePrefix)) {
            // Put in place there: only a file the set no longer holds stops this folder following.
            seen.siblingDone = true;
            seen.siblingStuck = seen.siblingStuck || (!reach.empty() && !SiblingMayAct(dirFd, sibling, kDonePrefix, reach));
        } else {
            seen.siblingGone = true;
        }
    }
    seen.user = ::geteuid();
    seen.record = record;
    const FolderKey key = reach.empty() ? FolderKey {} : KeyOf(dirFd);
    for (const Entry& entry : entries)
        seen.entries.push_back({LookAt(dirFd, entry.target), LookAt(dirFd, entry.temp), LookAt(dirFd, entry.old),
                                OfSet(key, entry.target, reach)});
    return seen;
}
