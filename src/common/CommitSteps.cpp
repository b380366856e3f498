#include "common/CommitSteps.h"

#include "common/CommitLook.h"
#include "common/CommitStepHook.h"

#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Entry;
using filecommit::Put;
using FileStep = filecommit::SaveStep;

namespace {

int ReadAt(int dirFd, const std::string& name, std::string& bytes)
{
    return platform::ReadWholeAt(dirFd, name, CStdioFile::kMaxReadSize, bytes);
}

// Copies the file `from` over the member's own bytes, keeping the member's inode, names, owner
// and mode.
int CopyOver(int dirFd, const std::string& from, const std::string& to)
{
    std::string bytes;
    if (const int err = ReadAt(dirFd, from, bytes))
        return err;
    return platform::WithFileAt(dirFd, to, O_WRONLY, CStdioFile::kMaxReadSize,
                                [&](int fd, const struct stat&) { return platform::WriteWhole(fd, bytes); });
}

int RenameFile(int dirFd, const std::string& from, const std::string& to)
{
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : (errno ? errno : EIO);
}

// A member the commit made takes the mode of any new file, once it stands: only the file it put
// there (`made`, the temporary file renamed), never one made by someone else meanwhile.
// The mode of a new file: read and write for all less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void GiveNewFileMode(int dirFd, const Entry& entry, const struct stat& made)
{
    platform::WithFileAt(dirFd, entry.target, O_RDONLY, ~0ull, [&](int fd, const struct stat& st) {
        return st.st_dev == made.st_dev && st.st_ino == made.st_ino &&
               ::fchmod(fd, NewFileMode()) == 0;
    });
}

int TakeMove(int dirFd, const Entry& entry, Put put)
{
    int err = 0;
    switch (put) {
    case Put::None:
        break;
    case Put::RenameSaved: {
        struct stat made {};
        const bool known = ::fstatat(dirFd, entry.temp.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0;
        if ((err = RenameFile(dirFd, entry.temp, entry.target)) == 0 && entry.old.empty() && known)
            GiveNewFileMode(dirFd, entry, made);
        break;
    }
    case Put::CopySaved:
        err = CopyOver(dirFd, entry.temp, entry.target);
        break;
    case Put::RenameKept:
        err = RenameFile(dirFd, entry.old, entry.target);
        break;
    case Put::CopyKept:
        err = CopyOver(dirFd, entry.old, entry.target);
        break;
    case Put::Remove:
        if (::unlinkat(dirFd, entry.target.c_str(), 0) != 0 && errno != ENOENT)
            err = errno;
        break;
    }
    return err;
}

// Removes the entry's temporary file and kept copy where they are still the ones recorded.
void DropOwnFiles(int dirFd, const std::string& folder, const Entry& entry)
{
    if (!entry.old.empty() && filecommit::AsRecorded(filecommit::LookAt(dirFd, entry.old), entry.oldId)) {
        filecommit::StepFault(FileStep::Cleanup, folder + "/" + entry.old);
        ::unlinkat(dirFd, entry.old.c_str(), 0);
    }
    if (filecommit::AsRecorded(filecommit::LookAt(dirFd, entry.temp), entry.tempId))
        ::unlinkat(dirFd, entry.temp.c_str(), 0);
}

} // namespace

std::vector<std::string> filecommit::TakeSteps(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                                               const Decision& decision, bool undo, int& err)
{
    std::vector<std::string> failed;
    err = 0;
    const bool act = decision.verdict == Verdict::Act;
    for (size_t i = 0; act && i < entries.size() && i < decision.members.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string target = folder + "/" + entry.target;
        int stepErr = 0;
        if (decision.members[i].put != Put::None) {
            stepErr = filecommit::StepFault(undo ? FileStep::PutBack : FileStep::Rename, target);
            if (!stepErr)
                stepErr = TakeMove(dirFd, entry, decision.members[i].put);
        }
        if (stepErr) {
            failed.push_back(target);
            err = err ? err : stepErr;
            if (!undo)
                break;
        } else if (undo) {
            DropOwnFiles(dirFd, folder, entry);
        }
    }
    platform::SyncFolder(dirFd, folder);
    return failed;
}

void filecommit::DropRecord(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                            const std::string& record)
{
    for (const Entry& entry : entries)
        DropOwnFiles(dirFd, folder, entry);
    filecommit::StepFault(FileStep::Cleanup, folder + "/" + record);
    ::unlinkat(dirFd, record.c_str(), 0);
    platform::SyncFolder(dirFd, folder);
}

void filecommit::WaitPastChanges(int dirFd, const std::vector<Entry>& entries)
{
    timespec last {};
    for (const Entry& entry : entries) {
        struct stat st {};
        if (::fstatat(dirFd, entry.target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && filecommit::Later(st.st_ctim, last))
            last = st.st_ctim;
    }
    // A tick is a few milliseconds; a clock set back meanwhile ends the wait after a second, and
    // the record then merely looks older than its members: it does not act, and is told.
    for (int tries = 0; tries < 1000; ++tries) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (filecommit::Later(now, last))
            return;
        const timespec pause {0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

namespace {

// The record `record`, going forward, renamed from its prefix to `prefix` (same letters), the
// folder synced: its new name, or the one it kept where the step or the rename failed.
std::string RenameRecord(int dirFd, const std::string& folder, const std::string& record, std::string_view prefix,
                         FileStep step)
{
    if (!record.starts_with(filecommit::kCommitPrefix) || filecommit::StepFault(step, folder + "/" + record) != 0)
        return record;
    const std::string renamed = std::string(prefix) + record.substr(filecommit::kCommitPrefix.size());
    // Never over a file that stands at the new name: another user's (a group folder lets her rename
    // over it) stays his, and the record keeps its name, told, rather than take his place.
    if (platform::RenameNoReplaceAt(dirFd, record, renamed) != 0)
        return record;
    platform::SyncFolder(dirFd, folder);
    return renamed;
}

} // namespace

std::string filecommit::MarkDone(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                                 const std::string& record)
{
    for (const Entry& entry : entries)
        DropOwnFiles(dirFd, folder, entry);
    return RenameRecord(dirFd, folder, record, kDonePrefix, FileStep::Cleanup);
}

std::string filecommit::MarkUndo(int dirFd, const std::string& folder, const std::string& record)
{
    return RenameRecord(dirFd, folder, record, kUndoPrefix, FileStep::PutBack);
}

void filecommit::MarkEnded(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                           const std::vector<Sibling>& siblings, const std::string& record, int recordFd)
{
    // Only where the record is still the file the commit wrote (not gone, nor another's now).
    struct stat written {}, named {};
    bool marked = false;
    if (recordFd >= 0 && ::fstat(recordFd, &written) == 0 &&
        ::fstatat(dirFd, record.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && written.st_dev == named.st_dev &&
        written.st_ino == named.st_ino) {
        WaitPastChanges(dirFd, entries);
        std::string temp;
        const int fd = filecommit::StepFault(FileStep::Record, folder + "/" + record) == 0
                           ? platform::MakeLockedFileAt(dirFd, platform::kTempPrefix, temp)
                           : -1;
        // As the commit wrote it, less its writer.
        if (fd >= 0) {
            marked = platform::WriteWhole(fd, EncodeRecord(entries, siblings)) &&
                     ::renameat(dirFd, temp.c_str(), dirFd, record.c_str()) == 0;
            if (marked)
                platform::SyncFolder(dirFd, folder);
            else
                ::unlinkat(dirFd, temp.c_str(), 0);
            ::close(fd);
        }
    }
    // A folder that takes no change, or one that cannot tell what its record is (a FUSE view whose
    // file was renamed under it): the mark goes where only the user writes, which her other
    // programs' loads read alike. It names this program's record alone: one gone or another's now
    // it leaves as it is.
    if (!marked)
        platform::NoteEnded(EndedNote(dirFd, record));
}
