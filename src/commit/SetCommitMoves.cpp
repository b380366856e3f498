// The commit's moves, folder by folder: the old members kept, the records written, the members
// put in place, and put back where a step fails.
#include "commit/SetCommit.h"

#include "commit/SetCommitPart.h"

#include "commit/CommitLook.h"
#include "commit/CommitSteps.h"
#include "commit/CommitTexts.h"
#include "commit/SetRecovery.h"

#include "commit/CommitStepHook.h"
#include "platform/FileAccess.h"
#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"
#include "platform/Links.h"
#include "platform/Path.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Decision;
using filecommit::Entry;
using filecommit::Held;
using filecommit::Verdict;
using FileStep = filecommit::SaveStep;
namespace fs = std::filesystem;

namespace filecommit {

int TakeModeOf(int temp, int member, const std::string& path, platform::ExactPermissions& given, bool& byRename)
{
    byRename = false;
    struct stat was {}, made {};
    if (::fstat(member, &was) != 0)
        return errno;
    // What took is seen below, by what the file now has.
    if (::fchown(temp, was.st_uid, was.st_gid) != 0 && ::fchown(temp, static_cast<uid_t>(-1), was.st_gid) != 0) {
    }
    if (::fstat(temp, &made) == 0 && made.st_uid == was.st_uid && made.st_gid == was.st_gid && was.st_nlink == 1) {
        // Given after the owner: a change of owner clears the set-user and set-group bits.
        if (const int err = platform::ReadExactPermissions(member, path, given))
            return err;
        if (const int err = platform::GiveExactPermissions(temp, path, given))
            return err;
        byRename = ::fstat(temp, &made) == 0 && (made.st_mode & 07777) == given.mode;
    }
    if (byRename)
        return 0;
    // Made by this process: where it cannot be given back to the user (a folder whose group new
    // files take), the mode alone keeps it the user's; the mask it sets holds any list's named
    // entries to nothing.
    if (::fchown(temp, ::geteuid(), ::getegid()) != 0) {
    }
    ::fchmod(temp, 0600);
    return 0;
}

} // namespace filecommit

// Each old member kept whole, as a copy, before anything is changed: a member written in place is
// then put back as surely as one replaced, and its other names keep their file.
bool CFileSet::KeepOldFiles(std::vector<Part>& parts, int& err, std::string& failed)
{
    for (Part& part : parts) {
        const int dirFd = part.folder->fd;
        for (size_t i = 0; i < part.entries.size(); ++i) {
            Entry& entry = part.entries[i];
            if (entry.held) {
                err = KeepInMemory(dirFd, part.targets[i], entry);
                if (err) {
                    failed = part.targets[i];
                    return false;
                }
                continue;
            }
            struct stat st {};
            if (::fstatat(dirFd, entry.target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
                // Made by the commit: its file takes the permissions of any new file there now, so
                // that its rename, the commit's or a recovery's, puts it in place whole.
                entry.inPlace = false;
                struct stat made {};
                platform::ExactPermissions fresh;
                err = platform::NewFilePermissions(dirFd, fresh);
                if (!err)
                    err = platform::GiveExactPermissions(part.temps[i], part.targets[i], fresh);
                if (err) {
                    failed = part.targets[i];
                    return false;
                }
                part.Reads(fresh.mode, ::fstat(part.temps[i], &made) == 0 ? made.st_gid : filecommit::kNoGroup);
                continue;
            }
            part.Reads(st.st_mode, st.st_gid);
            // One read gives the copy's bytes, what the member was and who may read and write it.
            std::string bytes;
            platform::ExactPermissions given;
            int permErr = 0;
            err = filecommit::StepFault(FileStep::KeepOld, part.targets[i]);
            if (!err)
                err = platform::WithFileAt(dirFd, entry.target, O_RDONLY, CStdioFile::kMaxReadSize,
                                           [&](int member, const struct stat& read) {
                                               bool byRename = false;
                                               if (!entry.inPlace) {
                                                   permErr = filecommit::TakeModeOf(part.temps[i], member, part.targets[i],
                                                                                    given, byRename);
                                                   entry.inPlace = !byRename;
                                               }
                                               if (permErr || !platform::ReadWhole(member, bytes))
                                                   return false;
                                               entry.targetId = filecommit::FileId::Of(read, bytes);
                                               return true;
                                           });
            err = permErr ? permErr : err;
            int fd = -1;
            if (!err && (fd = platform::MakeLockedFileAt(dirFd, platform::kTempPrefix, entry.old)) < 0)
                err = errno;
            if (fd >= 0) {
                part.kept.push_back(fd);
                // Put back by a rename, the copy is to be the old file as the user saw it, as the new
                // text's file is: of the owner that file could be given, with its permissions.
                if (!entry.inPlace) {
                    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
                    }
                    err = platform::GiveExactPermissions(fd, part.targets[i], given);
                }
                struct stat copy {};
                if (!err && (!platform::WriteWhole(fd, bytes) || ::fstat(fd, &copy) != 0))
                    err = errno ? errno : EIO;
                entry.oldId = filecommit::FileId::Of(copy, bytes);
            }
            if (err) {
                failed = part.targets[i];
                return false;
            }
        }
    }
    return true;
}

// The old text of a member whose texts the commit holds, read into memory as its kept copy, from the
// very file its new text was written for (another there now is another program's, and fails the
// save): 0, or the errno.
int CFileSet::KeepInMemory(int dirFd, const std::string& target, Entry& entry)
{
    if (const int err = filecommit::StepFault(FileStep::KeepOld, target))
        return err;
    return platform::WithFileAt(dirFd, entry.target, O_RDONLY, CStdioFile::kMaxReadSize,
                                [&](int member, const struct stat& read) {
                                    if (!entry.targetId.SameFile(read)) {
                                        errno = ESTALE;
                                        return false;
                                    }
                                    if (!platform::ReadWhole(member, entry.held->earlier))
                                        return false;
                                    entry.targetId = filecommit::FileId::Of(read, entry.held->earlier);
                                    entry.oldId = entry.targetId;
                                    // Written over the same file: that file, with the new bytes.
                                    entry.tempId = entry.targetId;
                                    entry.tempId.size = static_cast<off_t>(entry.held->saved.size());
                                    entry.tempId.digest = filecommit::Digest(entry.held->saved);
                                    return true;
                                });
}

// The records, complete and synced under a temporary name before they are named as one. Their
// names are drawn first, so that each can name the records of the other folders; no one can learn
// them before they stand, and where a file took one meanwhile all are drawn again.
bool CFileSet::WriteRecords(std::vector<Part>& parts, int& err, std::string& failed)
{
    constexpr int kNameTries = 20;
    for (Part& part : parts) {
        if (!part.held)
            filecommit::WaitPastChanges(part.folder->fd, part.entries);
    }
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        bool taken = false;
        if (!NameRecords(parts, err, failed, taken))
            return false;
        if (!taken)
            return true;
    }
    err = EEXIST;
    failed = parts.front().targets.front();
    return false;
}

// One try at WriteRecords: `taken` where a name drawn was taken before the record stood there, the
// records of this try then gone again.
bool CFileSet::NameRecords(std::vector<Part>& parts, int& err, std::string& failed, bool& taken)
{
    std::vector<std::string> temps(parts.size());
    std::vector<fs::path> where(parts.size());
    // Named or not, the records of this try go, each where its name is still its file.
    const auto drop = [&] {
        for (size_t i = 0; i < parts.size(); ++i) {
            Part& part = parts[i];
            platform::DropMadeFile(part.folder->fd, temps[i].empty() ? part.record : temps[i], part.recordFd);
            filecommit::DropPrepared(part.folder->fd, part.undo);
        }
    };
    // A folder whose texts the commit holds has none.
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        if (part.held)
            continue;
        err = filecommit::StepFault(FileStep::Record, part.folder->path + "/" + std::string(filecommit::kCommitPrefix));
        std::string letters;
        if (!err && !filecommit::FreeRecordLetters(part.folder->fd, letters))
            err = EEXIST;
        if (err) {
            drop();
            failed = part.targets.front();
            return false;
        }
        part.record = std::string(filecommit::kCommitPrefix) + letters;
        // The folder as the system names it, links resolved: one folder's place relative to another
        // then holds through any path to both.
        std::error_code ec;
        where[i] = fs::read_symlink("/proc/self/fd/" + std::to_string(part.folder->fd), ec);
    }
    // Other programs that reach a folder through another path, where the lock does not hold, can
    // tell by it that this commit still runs.
    const std::string writer = platform::ThisProgram();
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        if (part.held)
            continue;
        part.siblings.clear();
        part.siblingTargets.clear();
        for (size_t j = 0; j < parts.size(); ++j) {
            if (j != i && !parts[j].held) {
                const filecommit::FolderKey key = filecommit::KeyOf(parts[j].folder->fd);
                part.siblings.push_back({where[j].lexically_relative(where[i]).string(),
                                         parts[j].record.substr(filecommit::kCommitPrefix.size()), true, key.dev,
                                         key.ino, filecommit::KeyOf(part.folder->fd).dev});
                part.siblingTargets.push_back(parts[j].targets.front());
            }
        }
        if (std::any_of(part.siblings.begin(), part.siblings.end(), [](const filecommit::Sibling& s) { return s.folder.empty(); }))
            err = EIO; // a folder the system cannot name: nothing could find its record
        part.state = filecommit::RecordState::Forward;
        part.writer = writer;
        // Its mark to put back, made first so that the record can name it, and goes with it.
        if (!err)
            part.undo = part.OnRecord([&](filecommit::RecordAt& at) { return filecommit::PrepareUndo(part.folder->fd, at); });
        struct stat made {};
        if (!err)
            part.recordFd = filecommit::WriteRecordFile(
                part.folder->fd,
                [&](const std::string& temp) {
                    return filecommit::EncodeRecord(part.entries, part.siblings, writer, filecommit::RecordState::Forward,
                                                    {temp, part.undo.temp});
                },
                part.readBits, part.group, temps[i], err);
        if (!err && ::fstat(part.recordFd, &made) != 0)
            err = errno;
        if (err) {
            drop();
            failed = part.targets.front();
            return false;
        }
        part.recordDev = made.st_dev;
        part.recordIno = made.st_ino;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        if (part.held)
            continue;
        if ((err = platform::RenameNoReplaceAt(part.folder->fd, temps[i], part.record)) != 0) {
            // Taken since it was drawn: by chance, or by someone who fills the folder with names.
            taken = err == EEXIST;
            drop();
            failed = part.targets.front();
            return taken;
        }
        temps[i].clear();
        // A record the disk did not confirm might be gone after a crash of the machine, while the
        // members it was to guard were moved: nothing is moved.
        if ((err = platform::SyncFolder(part.folder->fd, part.folder->path)) != 0) {
            drop();
            failed = part.targets.front();
            return false;
        }
    }
    return true;
}

// The members put in place, folder by folder, each only while its files are as the commit left
// them; `tried` once a step on a member was taken, whether it failed or not.
bool CFileSet::PutInPlace(std::vector<Part>& parts, int& err, std::string& failed, bool& tried)
{
    for (Part& part : parts) {
        int cause = 0;
        std::string causedBy;
        const Decision decision = part.Decide({}, &cause, &causedBy);
        // It goes forward only where its own record may act: any other decision on it means its
        // files or records are not as it left them (one whose other folders' records are gone,
        // removed by another program, too), and nothing of it is put in place.
        if (decision.verdict != Verdict::Act || decision.putBack) {
            // A file of its own it could not look at (an I/O error, no descriptor left) is told as
            // such; else another program changed them, heedless of the lock (a folder reached by two
            // paths).
            err = cause ? cause : EAGAIN;
            failed = cause ? causedBy : part.targets.front();
            const std::vector<std::string> changed =
                filecommit::Members(decision, part.targets, [](const filecommit::MemberVerdict& m) { return m.blocks; });
            if (m_failure.IsEmpty() && !cause)
                m_failure = filecommit::ChangedWhileSavedText(changed.empty() ? part.targets : changed);
            return false;
        }
        tried = tried || std::any_of(decision.members.begin(), decision.members.end(),
                                     [](const filecommit::MemberVerdict& m) { return m.put != filecommit::Put::None; });
        const filecommit::Ran ran = part.Run(decision);
        if (!ran.finished) {
            err = ran.err;
            failed = ran.failed.front();
            return false;
        }
    }
    return true;
}

// Every folder's members put back after a step failed. The set's failure then names the files
// that hold the new text, those left torn between the two texts and those whose put-back the disk
// did not confirm, as each stands after the last step. Where a folder's members could not all be
// put back, every folder keeps its record (a folder whose record is gone tells the others that
// their commit ended), marked ended before the commit returns: no program is to wait for a commit
// that runs no more, and none is to take it another way than the failure told. Where no file holds
// the new text, the records say the commit was put back. Where a file holds it, as the failure says,
// they say it went forward, so that no later load puts that file back in silence: it finishes the
// save where every file allows, and says so, else tells which file holds which; but where a folder
// written in place (which has no record) does not hold the new text whole, no load could finish
// the set, and the records only tell.
void CFileSet::PutBack(std::vector<Part>& parts, int err, const std::string& failed)
{
    Cause(err, failed); // by the file as the caller named it, while the set still holds it
    // Every folder's record marked first: a kill meanwhile then puts back the folders not yet
    // marked too, as their records see a sibling put back.
    for (Part& part : parts)
        part.MarkUndo();
    // Decided as put back even where the mark failed, though nothing is put back there (a kill
    // would take its record forward, over the members put back): the plan marks it first and
    // moves nothing where that fails again. A member that moved is newer than the record and
    // stays, and where none moved there is nothing to put back. Whether every folder with a record
    // was put back is what the runs of their plans came to, which the end of each asks.
    bool undone = true;
    filecommit::Asked putBack;
    putBack.putBack = true;
    for (Part& part : parts) {
        const Decision decision = part.Decide(putBack);
        const bool nothingToPut = decision.verdict == Verdict::Act &&
                           std::all_of(decision.members.begin(), decision.members.end(),
                                       [](const filecommit::MemberVerdict& m) { return m.put == filecommit::Put::None; });
        undone = (part.Run(decision).finished || nothingToPut || part.held) && undone;
    }
    Leaving leaving;
    bool freshInRecords = false, freshHeld = false, heldWhole = true;
    for (Part& part : parts) {
        const size_t before = leaving.fresh.size();
        part.Reckon(leaving);
        const size_t fresh = leaving.fresh.size() - before;
        freshInRecords = freshInRecords || (!part.held && fresh > 0);
        freshHeld = freshHeld || (part.held && fresh > 0);
        heldWhole = heldWhole && (!part.held || fresh == part.entries.size());
    }
    // The way the records go from here, whatever their marks said: put back where no file holds the
    // new text; forward where one of theirs does, and every file written in place too, as a later
    // load can then finish the save whole; else they only tell, as no look could take the set
    // either way (a folder written in place keeps no text for it).
    using filecommit::RecordState;
    const RecordState ended = !freshInRecords && !freshHeld   ? RecordState::Undo
                              : freshInRecords && heldWhole ? RecordState::Forward
                                                            : RecordState::Told;
    for (Part& part : parts) {
        if (!undone)
            part.state = ended;
        part.End(true, undone);
        if (!undone)
            LeaveToRecord(part);
        part.Release(false);
    }
    FailLeaving(err, failed, leaving);
}

// The temporary files of a folder whose record stays, which a later load takes the new text from:
// no longer the set's to remove.
void CFileSet::LeaveToRecord(const Part& part)
{
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (std::find(part.temps.begin(), part.temps.end(), ::fileno(held->out)) == part.temps.end()) {
            ++held;
            continue;
        }
        std::fclose(held->out);
        held = m_held.erase(held);
    }
}

// Where the lock does not keep other programs out (a folder reached by two paths, a network
// folder), another save may have come between: each member must still be the file this one put
// there, or the user is told.
void CFileSet::CheckInPlace(const std::vector<Part>& parts)
{
    std::vector<std::string> changed;
    for (const Part& part : parts) {
        // A member that could not be read again is the one it put there, as far as it can tell.
        const std::vector<std::string> other = filecommit::Members(part.Decide(), part.targets, [](const filecommit::MemberVerdict& m) {
            return m.held != Held::Saved && m.held != Held::Both && !m.unread;
        });
        changed.insert(changed.end(), other.begin(), other.end());
    }
    if (!changed.empty())
        m_warning = filecommit::ChangedOnceSavedText(changed);
}
