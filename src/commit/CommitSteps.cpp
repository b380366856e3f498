#include "commit/CommitSteps.h"

#include "commit/CommitLook.h"
#include "commit/CommitStepHook.h"

#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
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

// Copies the saved text (`saved`) or the kept one over the member's own bytes, keeping the member's
// inode, names, owner and mode: from the files that hold them, or from the commit's memory (Entry::held).
// Going forward, a copy that fails once it may have changed the member writes its earlier text back.
filecommit::StepEnd CopyOver(int dirFd, const std::string& path, const Entry& entry, bool saved, int& err)
{
    using filecommit::StepEnd;
    std::string read;
    const std::string* bytes = &read;
    if (entry.held)
        bytes = saved ? &entry.held->saved : &entry.held->earlier;
    else if ((err = ReadAt(dirFd, saved ? entry.temp : entry.old, read)) != 0)
        return StepEnd::Failed;
    bool opened = false, back = false;
    err = platform::WithFileAt(dirFd, entry.target, O_WRONLY, CStdioFile::kMaxReadSize, [&](int fd, const struct stat&) {
        opened = true;
        if (platform::WriteWhole(fd, *bytes, path))
            return true;
        const int writeErr = errno;
        if (saved) {
            std::string earlier;
            const std::string* was = entry.held ? &entry.held->earlier : &earlier;
            back = (entry.held || ReadAt(dirFd, entry.old, earlier) == 0) && platform::WriteWhole(fd, *was, path);
        }
        errno = writeErr;
        return false;
    });
    return err == 0 ? StepEnd::Taken : opened && !back ? StepEnd::Unsure : StepEnd::Failed;
}

int RenameFile(int dirFd, const std::string& from, const std::string& to)
{
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : (errno ? errno : EIO);
}

filecommit::StepEnd TakeMove(int dirFd, const std::string& path, const Entry& entry, Put put, int& err)
{
    using filecommit::StepEnd;
    err = 0;
    switch (put) {
    case Put::None:
        return StepEnd::None;
    case Put::RenameSaved:
        // Its file took the permissions of the member it stands in for, or of any new file there,
        // before the record named it.
        err = RenameFile(dirFd, entry.temp, entry.target);
        break;
    case Put::CopySaved:
        return CopyOver(dirFd, path, entry, true, err);
    case Put::RenameKept:
        err = RenameFile(dirFd, entry.old, entry.target);
        break;
    case Put::CopyKept:
        return CopyOver(dirFd, path, entry, false, err);
    case Put::Remove:
        if (::unlinkat(dirFd, entry.target.c_str(), 0) != 0 && errno != ENOENT)
            err = errno;
        break;
    }
    return err ? StepEnd::Failed : StepEnd::Taken;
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
                                               const Decision& decision, bool undo, int& err, std::vector<StepEnd>* ends)
{
    std::vector<std::string> failed;
    err = 0;
    std::vector<StepEnd> own;
    if (!ends)
        ends = &own;
    ends->assign(entries.size(), StepEnd::None);
    std::vector<std::string> renamed; // the members a rename or removal took
    const bool act = decision.verdict == Verdict::Act;
    for (size_t i = 0; act && i < entries.size() && i < decision.members.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string target = folder + "/" + entry.target;
        int stepErr = 0;
        StepEnd end = StepEnd::None;
        if (decision.members[i].put != Put::None) {
            // A text the commit holds is written over the member as the files of the set are written.
            stepErr = filecommit::StepFault(undo ? FileStep::PutBack : entry.held ? FileStep::Write : FileStep::Rename, target);
            end = stepErr ? StepEnd::Failed : TakeMove(dirFd, target, entry, decision.members[i].put, stepErr);
        }
        (*ends)[i] = end;
        const Put put = decision.members[i].put;
        if (end == StepEnd::Taken && (put == Put::RenameSaved || put == Put::RenameKept || put == Put::Remove))
            renamed.push_back(target);
        if (stepErr) {
            failed.push_back(target);
            err = err ? err : stepErr;
            if (!undo)
                break;
        } else if (undo && end != StepEnd::None) {
            // A member that needed no step keeps its files until the record goes: should another
            // fail to go back, the record may still take the save forward.
            DropOwnFiles(dirFd, folder, entry);
        }
    }
    // A rename or removal lasts through a crash of the machine only once the folder is synced: where
    // the sync fails, so do the steps that took one. Going forward, the commit then puts its members
    // back as after any failed step, and a recovery leaves its record for a later try: neither is
    // told saved. Putting back, each member put back so is told put back but not confirmed.
    if (const int syncErr = platform::SyncFolder(dirFd, folder); syncErr && !renamed.empty()) {
        if (failed.empty())
            failed.push_back(renamed.front());
        err = err ? err : syncErr;
        for (size_t i = 0; undo && i < ends->size(); ++i) {
            const std::string target = folder + "/" + entries[i].target;
            if (std::find(renamed.begin(), renamed.end(), target) != renamed.end())
                (*ends)[i] = StepEnd::Unsure;
        }
    }
    return failed;
}

void filecommit::DropRecord(int dirFd, const std::string& folder, const RecordAt& record)
{
    for (const Entry& entry : record.entries)
        DropOwnFiles(dirFd, folder, entry);
    if (!record.prepared.empty())
        RemoveIfDead(dirFd, record.prepared);
    filecommit::StepFault(FileStep::Cleanup, folder + "/" + record.name);
    ::unlinkat(dirFd, record.name.c_str(), 0);
    // Unconfirmed, the removal may be undone by a crash of the machine: the record then stands
    // again beside members that hold its save, or the one before it, as it says, and is dropped
    // again by the next decision on it, which has nothing to move.
    platform::SyncFolder(dirFd, folder);
}

void filecommit::RemoveIfDead(int dirFd, const std::string& name)
{
    const uid_t user = ::geteuid();
    struct stat named {};
    if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !filecommit::Sweeps(filecommit::SeenOf(named), user))
        return; // not even opened: a device may act on an open
    const int fd = platform::OpenAt(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && filecommit::Sweeps(filecommit::SeenOf(opened), user) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && platform::StillAt(dirFd, name, fd))
        ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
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

filecommit::RecordAt filecommit::RecordAt::Of(const FoundRecord& found)
{
    RecordState state = found.seen.done ? RecordState::Done : found.seen.undo ? RecordState::Undo : RecordState::Forward;
    // Written anew, it keeps the readers it has: its group only where they may read it now.
    const gid_t group = (found.seen.mode & 0040) != 0 ? found.seen.gid : kNoGroup;
    return {found.name,     found.entries,   found.siblings, found.writer, state,          found.seen.dev,
            found.seen.ino, found.seen.mode, group,          found.alias,  found.prepared, -1};
}

bool filecommit::RecordReaders(int fd, mode_t files, gid_t group)
{
    // What took is seen by what the file now has.
    if (group != kNoGroup && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) {
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    // Where all may read every file, so may the record's group, whichever it is.
    const bool groupReads = (files & 0004) != 0 || (group != kNoGroup && made.st_gid == group);
    return ::fchmod(fd, groupReads ? RecordMode(files) : RecordMode(files) & ~0040) == 0;
}

int filecommit::WriteRecordFile(int dirFd, const std::function<std::string(const std::string& temp)>& text, mode_t mode,
                                gid_t group, std::string& temp, int& err)
{
    const int fd = platform::MakeLockedFileAt(dirFd, platform::kTempPrefix, temp);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    errno = 0;
    if (!RecordReaders(fd, mode, group) || !platform::WriteWhole(fd, text(temp))) {
        err = errno ? errno : EIO;
        ::unlinkat(dirFd, temp.c_str(), 0);
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

// The record file `fd`, written whole under the hidden name `temp` in `state` and by `writer`, put at
// the record's name while that is still the record as read (never over another file put there
// since, another user's too), the folder synced: whether it was. The commit's own open record is
// then the new file; else `fd` is closed, and a file not put in place removed.
bool PutRecordOver(int dirFd, const std::string& folder, filecommit::RecordAt& at, int fd, const std::string& temp,
                   filecommit::RecordState state, const std::string& writer)
{
    struct stat was {}, made {};
    was.st_dev = at.dev;
    was.st_ino = at.ino;
    if (::fsync(fd) != 0 || platform::ReplaceIfStillAt(dirFd, temp, at.name, was) != 0 || ::fstat(fd, &made) != 0) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        ::close(fd);
        return false;
    }
    at.state = state;
    at.writer = writer;
    at.dev = made.st_dev;
    at.ino = made.st_ino;
    at.alias.clear();
    at.prepared.clear();
    if (at.fd >= 0) {
        ::close(at.fd);
        at.fd = fd;
    } else {
        ::close(fd);
    }
    // The record is the new file now, but a crash of the machine before the folder is synced may
    // bring back its earlier text: a mark the disk did not confirm is no mark to go on from.
    return platform::SyncFolder(dirFd, folder) == 0;
}

// The record written anew, whole, in `state` and by `writer`, over the record as read.
bool Rewrite(int dirFd, const std::string& folder, filecommit::RecordAt& at, filecommit::RecordState state,
             const std::string& writer, FileStep step)
{
    if (filecommit::StepFault(step, folder + "/" + at.name) != 0)
        return false;
    std::string temp;
    int err = 0;
    // Put in place by an exchange or a plain rename, which leaves no second name: none is told.
    const int fd = filecommit::WriteRecordFile(
        dirFd, [&](const std::string&) { return filecommit::EncodeRecord(at.entries, at.siblings, writer, state); },
        at.mode, at.group, temp, err);
    return fd >= 0 && PutRecordOver(dirFd, folder, at, fd, temp, state, writer);
}

} // namespace

bool filecommit::MarkDone(int dirFd, const std::string& folder, RecordAt& record)
{
    for (const Entry& entry : record.entries)
        DropOwnFiles(dirFd, folder, entry);
    if (!record.prepared.empty())
        RemoveIfDead(dirFd, record.prepared);
    return Rewrite(dirFd, folder, record, RecordState::Done, record.writer, FileStep::Cleanup);
}

bool filecommit::MarkUndo(int dirFd, const std::string& folder, RecordAt& record, PreparedMark* ready)
{
    if (!ready || ready->fd < 0)
        return Rewrite(dirFd, folder, record, RecordState::Undo, record.writer, FileStep::PutBack);
    const int fd = std::exchange(ready->fd, -1);
    const std::string temp = std::move(ready->temp);
    if (filecommit::StepFault(FileStep::PutBack, folder + "/" + record.name) != 0) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        ::close(fd);
        return false;
    }
    return PutRecordOver(dirFd, folder, record, fd, temp, RecordState::Undo, record.writer);
}

filecommit::PreparedMark filecommit::PrepareUndo(int dirFd, const RecordAt& record)
{
    PreparedMark ready;
    // Written now, synced only when it is put in place: a save that goes well pays no sync for it.
    ready.fd = platform::MakeLockedFileAt(dirFd, platform::kTempPrefix, ready.temp);
    if (ready.fd >= 0 &&
        (!RecordReaders(ready.fd, record.mode, record.group) ||
         !platform::WriteAll(ready.fd, EncodeRecord(record.entries, record.siblings, record.writer, RecordState::Undo)))) {
        ::unlinkat(dirFd, ready.temp.c_str(), 0);
        ::close(ready.fd);
        ready.fd = -1;
    }
    return ready;
}

void filecommit::DropPrepared(int dirFd, PreparedMark& ready) { platform::DropMadeFile(dirFd, ready.temp, ready.fd); }

void filecommit::MarkEnded(int dirFd, const std::string& folder, RecordAt& record)
{
    // Only where the record is still the file the commit wrote (not gone, nor another's now).
    struct stat written {};
    bool marked = false;
    if (record.fd >= 0 && ::fstat(record.fd, &written) == 0 && platform::FileKey {record.dev, record.ino}.SameFile(written)) {
        WaitPastChanges(dirFd, record.entries);
        marked = Rewrite(dirFd, folder, record, record.state, {}, FileStep::Record);
        // A folder that takes no new file (made read-only meanwhile) still lets its user write the
        // record's own bytes, while its name is still that file: the mark written over them. A
        // reader meanwhile may find it part written, and take it for no record of ours: it then acts
        // on nothing and sweeps nothing there; so does a kill that leaves it so.
        const std::string path = folder + "/" + record.name;
        if (!marked && platform::StillAt(dirFd, record.name, record.fd) && filecommit::StepFault(FileStep::Record, path) == 0 &&
            platform::WriteWhole(record.fd, EncodeRecord(record.entries, record.siblings, {}, record.state), path)) {
            record.writer.clear();
            record.alias.clear();
            record.prepared.clear();
            // A rewrite whose rename the disk did not confirm left this file at the name: a crash of
            // the machine may yet bring back the one before it, unless the folder syncs now.
            marked = platform::SyncFolder(dirFd, folder) == 0;
        }
    }
    // A file system that takes no change, or a folder that cannot tell what its record is (a FUSE
    // view whose file was renamed under it): the mark goes where only the user writes, which her
    // other programs' loads read alike, and stands there for the record's own as long as the record
    // does. It names this program's record alone: one gone or another's now it leaves as it is.
    if (!marked)
        platform::NoteEnded(EndedNote(dirFd, record.name), folder + "/" + record.name, EndedNoteText(record.state));
}
