#include "common/SetCommit.h"

#include "common/CommitLook.h"
#include "common/CommitSteps.h"
#include "common/CommitTexts.h"
#include "common/SetRecovery.h"

#include "common/CommitStepHook.h"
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

namespace {

// A member replaced by a rename keeps what the user saw of it: the temporary file takes its mode,
// owner and group (a member that appeared while the save was written too). False where it cannot,
// or where the member has other names, which a replacement would part from it: its bytes are then
// copied over the member's own, and the temporary file stays the user's alone meanwhile.
bool TakeModeOf(int temp, const struct stat& member)
{
    // What took is seen below, by what the file now has.
    if (::fchown(temp, member.st_uid, member.st_gid) != 0 && ::fchown(temp, static_cast<uid_t>(-1), member.st_gid) != 0) {
    }
    ::fchmod(temp, member.st_mode & 07777);
    struct stat made {};
    const bool same = ::fstat(temp, &made) == 0 && made.st_uid == member.st_uid && made.st_gid == member.st_gid &&
                      (made.st_mode & 07777) == (member.st_mode & 07777);
    if (same && member.st_nlink == 1)
        return true;
    // Made by this process: where it cannot be given back to the user (a folder whose group new
    // files take), the mode alone keeps it the user's.
    if (::fchown(temp, ::geteuid(), ::getegid()) != 0) {
    }
    ::fchmod(temp, 0600);
    return false;
}

// The members of a decision, by the full paths of a part, that `pick` picks.
template <class Pick>
std::vector<std::string> Members(const Decision& decision, const std::vector<std::string>& targets, Pick pick)
{
    std::vector<std::string> picked;
    for (size_t i = 0; i < decision.members.size() && i < targets.size(); ++i) {
        if (pick(decision.members[i]))
            picked.push_back(targets[i]);
    }
    return picked;
}

} // namespace

// The members of a set that lie in one folder, with what the commit keeps of them there.
struct CFileSet::Part {
    const Folder* folder;
    std::vector<Entry> entries;
    std::vector<std::string> targets; // full paths, as the writer resolved them
    std::vector<int> temps;           // the temporary files, open as written
    std::vector<int> kept;            // the kept copies, locked until the commit ends
    std::string record;
    int recordFd = -1;
    std::vector<filecommit::Sibling> siblings; // the other folders' records

    // Closes what the commit held open; with `removeMade`, also removes the kept copies and the
    // record (nothing was changed yet).
    void Release(bool removeMade)
    {
        for (const Entry& entry : entries) {
            if (removeMade && !entry.old.empty())
                ::unlinkat(folder->fd, entry.old.c_str(), 0);
        }
        for (const int fd : kept)
            ::close(fd);
        if (removeMade && recordFd >= 0)
            ::unlinkat(folder->fd, record.c_str(), 0);
        if (recordFd >= 0)
            ::close(recordFd);
        kept.clear();
        recordFd = -1;
    }

    // The decision on its own record as the record and its files stand now, for what the commit
    // asks (Asked::putBack: put back whatever its name says). What it names is what the commit
    // wrote in it.
    Decision Decide(filecommit::Asked asked = {}) const
    {
        filecommit::FoundRecord found; // gone, or not a regular file: no one's, and nothing acts
        filecommit::ReadRecord(folder->fd, record, found);
        asked.ownCommit = true;
        return filecommit::Decide(entries, filecommit::Look(folder->fd, folder->path, found.seen, entries, siblings),
                                  asked);
    }
    // Runs the plan of `decision` on its own record.
    filecommit::Ran Run(const Decision& decision) const
    {
        return filecommit::Run(folder->fd, folder->path, {record, entries, siblings, recordFd}, decision);
    }
    // Runs the plan of its record's end once the commit's moves are over in every folder (Asked).
    void End(bool putBack, bool everyFolderBack)
    {
        filecommit::Asked asked;
        asked.putBack = putBack;
        asked.over = true;
        asked.everyFolderBack = everyFolderBack;
        asked.ownCommit = true;
        // Its end needs nothing looked at: its files were checked, or told, as its moves ended.
        record = Run(filecommit::Decide(entries, {}, asked)).record;
    }
};

CFileSet::CFileSet() = default;

CFileSet::~CFileSet() { Discard(); }

bool CFileSet::Write(const CString& path, const std::function<void(CStdioFile&)>& body)
{
    if (!m_failure.IsEmpty())
        return false; // the set stops at its first failure, which its owner tells
    CStdioFile file;
    CFileException error;
    bool written = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error);
    if (written) {
        body(file);
        written = file.Close();
        error.m_cause = file.GetLastCause();
    }
    if (!written) {
        NoteFailure(path, error);
        return false;
    }
    // A file written in place (a folder where nothing new can be made) has no temporary file.
    if (platform::WrittenFile held = file.TakeHeld(); held.out)
        m_held.push_back(Placed(std::move(held)));
    return true;
}

CFileSet::HeldFile CFileSet::Placed(platform::WrittenFile held)
{
    HeldFile file {std::move(held), false};
    // A new file stays the user's alone until its commit puts it in place.
    if (file.existed)
        file.inPlace = !TakeModeOf(::fileno(file.out), file.was);
    return file;
}

void CFileSet::Discard()
{
    for (const platform::WrittenFile& held : m_held) {
        ::unlink(held.temp.c_str());
        std::fclose(held.out);
    }
    m_held.clear();
}

// Another program that reached a folder through another path, where this save's lock does not
// hold, may have taken its temporary files for a dead save's and removed them: then nothing can be
// put in place, and the user is told of a change by another program.
bool CFileSet::TempsStand()
{
    std::vector<std::string> gone;
    for (const HeldFile& held : m_held) {
        struct stat temp {};
        if (::fstat(::fileno(held.out), &temp) != 0 || temp.st_nlink == 0)
            gone.push_back(held.target);
    }
    if (gone.empty())
        return true;
    if (m_failure.IsEmpty())
        m_failure = filecommit::ChangedWhileSavedText(gone);
    Discard();
    return false;
}

void CFileSet::NoteFailure(const char* path, const CFileException& error)
{
    if (m_failure.IsEmpty()) {
        m_failure = CantOpenFileText(path, error);
        m_failureNamesAFile = true;
    }
}

const CFileSet::Folder* CFileSet::LockFolder(filecommit::FolderLocks& locks, const std::string& path)
{
    bool busy = false;
    const Folder* folder = locks.Lock(path, busy);
    if (busy && m_failure.IsEmpty())
        m_failure = locks.HeldByAnotherUser() ? filecommit::HeldFolderText(path) : filecommit::BusyFolderText(path);
    return folder;
}

bool CFileSet::Fail(int err, const std::string& target)
{
    const auto held = std::find_if(m_held.begin(), m_held.end(),
                                   [&](const platform::WrittenFile& h) { return h.target == target; });
    const CString path = held == m_held.end() ? CString(target) : held->path;
    CFileException error;
    error.m_lOsError = err;
    error.m_cause = CFileException::CauseFromErrno(err, path.str());
    if (m_failure.IsEmpty() && err == ENOENT) {
        // A file the commit made, kept or holds under its lock is gone: another program removed it,
        // one that reached the folder through another path, where the lock does not hold.
        m_failure = filecommit::ChangedWhileSavedText({path.str()});
    } else if (m_failure.IsEmpty()) {
        m_failure = CantOpenFileText(path.GetString(), error);
        m_failureNamesAFile = true;
    }
    Discard();
    return false;
}

// The members by folder, each folder's commit lock held, each new text as it was written; what
// an interrupted commit of the set left there finished first, and the temporary files of saves
// that died swept.
bool CFileSet::SortIntoFolders(filecommit::FolderLocks& locks, std::vector<Part>& parts)
{
    // The files of the set: a left record of a commit that wrote another acts in none of its folders.
    filecommit::Reach reach;
    for (const HeldFile& held : m_held) {
        const int fd = platform::OpenFolder(platform::ParentFolder(held.target));
        if (fd >= 0) {
            reach.push_back({filecommit::KeyOf(fd), platform::BaseName(held.target)});
            ::close(fd);
        }
    }
    for (const HeldFile& held : m_held) {
        const Folder* folder = LockFolder(locks, platform::ParentFolder(held.target));
        if (!folder) {
            if (!m_failure.IsEmpty()) {
                Discard();
                return false;
            }
            return Fail(EACCES, held.target);
        }
        auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.folder == folder; });
        if (part == parts.end()) {
            std::vector<std::string> kept;
            if (filecommit::KeptByRecords(folder->fd, kept))
                filecommit::RemoveDeadTemps(folder->fd, kept);
            part = parts.insert(parts.end(), Part {folder, {}, {}, {}, {}, {}, -1, {}});
        }
        filecommit::RecoverFor(folder->fd, folder->path, platform::BaseName(held.target), reach);
        Entry entry {platform::BaseName(held.target), platform::BaseName(held.temp), {}, held.inPlace};
        entry.tempId = filecommit::IdentifyFile(::fileno(held.out));
        part->entries.push_back(std::move(entry));
        part->targets.push_back(held.target);
        part->temps.push_back(::fileno(held.out));
    }
    return TempsStand();
}

// Each old member kept whole, as a copy, before anything is changed: a member written in place is
// then put back as surely as one replaced, and its other names keep their file.
bool CFileSet::KeepOldFiles(std::vector<Part>& parts, int& err, std::string& failed)
{
    for (Part& part : parts) {
        const int dirFd = part.folder->fd;
        for (size_t i = 0; i < part.entries.size(); ++i) {
            Entry& entry = part.entries[i];
            struct stat st {};
            if (::fstatat(dirFd, entry.target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
                entry.inPlace = false; // made by the commit
                continue;
            }
            if (!entry.inPlace)
                entry.inPlace = !TakeModeOf(part.temps[i], st);
            // One read gives both the copy's bytes and what the member was.
            std::string bytes;
            err = filecommit::StepFault(FileStep::KeepOld, part.targets[i]);
            if (!err)
                err = platform::WithFileAt(dirFd, entry.target, O_RDONLY, CStdioFile::kMaxReadSize,
                                           [&](int member, const struct stat& read) {
                                               if (!platform::ReadWhole(member, bytes))
                                                   return false;
                                               entry.targetId = filecommit::FileId::Of(read, bytes);
                                               return true;
                                           });
            int fd = -1;
            if (!err && (fd = platform::MakeLockedFileAt(dirFd, platform::kTempPrefix, entry.old)) < 0)
                err = errno;
            if (fd >= 0) {
                part.kept.push_back(fd);
                if (!entry.inPlace) {
                    // Put back by a rename, the copy is to be the old file as the user saw it.
                    // Where the owner cannot be given back, the copy is the user's, as any new file.
                    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
                    }
                    ::fchmod(fd, st.st_mode & 07777);
                }
                struct stat copy {};
                if (!platform::WriteWhole(fd, bytes) || ::fstat(fd, &copy) != 0)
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

// The records, complete and synced under a temporary name before they are named as one. Their
// names are chosen first, so that each can name the records of the other folders.
bool CFileSet::WriteRecords(std::vector<Part>& parts, int& err, std::string& failed)
{
    std::vector<std::string> temps(parts.size());
    std::vector<fs::path> where(parts.size());
    // Records named already are removed with the rest of what the commit made (Part::Release).
    const auto fail = [&](size_t at) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (temps[i].empty())
                continue;
            ::unlinkat(parts[i].folder->fd, temps[i].c_str(), 0);
            if (parts[i].recordFd >= 0)
                ::close(parts[i].recordFd);
            parts[i].recordFd = -1;
        }
        failed = parts[at].targets.front();
        return false;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        filecommit::WaitPastChanges(part.folder->fd, part.entries);
        err = filecommit::StepFault(FileStep::Record, part.folder->path + "/" + std::string(filecommit::kCommitPrefix));
        if (!err && (part.recordFd = platform::MakeLockedFileAt(part.folder->fd, platform::kTempPrefix, temps[i])) < 0)
            err = errno;
        if (err)
            return fail(i);
        part.record = std::string(filecommit::kCommitPrefix) + temps[i].substr(platform::kTempPrefix.size());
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
        part.siblings.clear();
        for (size_t j = 0; j < parts.size(); ++j) {
            if (j != i)
                part.siblings.push_back({where[j].lexically_relative(where[i]).string(),
                                         parts[j].record.substr(filecommit::kCommitPrefix.size())});
        }
        if (std::any_of(part.siblings.begin(), part.siblings.end(), [](const filecommit::Sibling& s) { return s.folder.empty(); }))
            err = EIO; // a folder the system cannot name: nothing could find its record
        if (!err && !platform::WriteWhole(part.recordFd, filecommit::EncodeRecord(part.entries, part.siblings, writer)))
            err = errno ? errno : EIO;
        if (err)
            return fail(i);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        if ((err = platform::RenameNoReplaceAt(part.folder->fd, temps[i], part.record)) != 0)
            return fail(i); // the records named already stay: without this one, none goes forward
        temps[i].clear();
        platform::SyncFolder(part.folder->fd, part.folder->path);
    }
    return true;
}

// The members put in place, folder by folder, each only while its files are as the commit left
// them; `tried` once a step on a member was taken, whether it failed or not.
bool CFileSet::PutInPlace(std::vector<Part>& parts, int& err, std::string& failed, bool& tried)
{
    for (const Part& part : parts) {
        const Decision decision = part.Decide();
        // (One whose other folders' records are gone, removed by another program, is not as the
        // commit left it either: nothing of it is put in place.)
        if (decision.verdict != Verdict::Act || decision.putBack) {
            // Another program changed them, heedless of the lock (a folder reached by two paths).
            const std::vector<std::string> changed =
                Members(decision, part.targets, [](const filecommit::MemberVerdict& m) { return m.blocks; });
            if (m_failure.IsEmpty())
                m_failure = filecommit::ChangedWhileSavedText(changed.empty() ? part.targets : changed);
            err = EAGAIN;
            failed = part.targets.front();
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
// that hold the new text, as each stands after the last step. Where a folder's members could not
// all be put back, every folder keeps its record (a folder whose record is gone tells the others
// that their commit ended), marked ended before the commit returns: no program is to wait for a
// commit that runs no more.
void CFileSet::PutBack(std::vector<Part>& parts, int err, const std::string& failed)
{
    // Every folder's record marked first: a kill meanwhile then puts back the folders not yet
    // marked too, as their records see a sibling put back.
    for (Part& part : parts) {
        filecommit::WaitPastChanges(part.folder->fd, part.entries);
        part.record = filecommit::MarkUndo(part.folder->fd, part.folder->path, part.record);
    }
    // Decided as put back even where the mark failed, though nothing is put back there (a kill
    // would take its record forward, over the members put back): the plan marks it first and
    // moves nothing where that fails again. A member that moved is newer than the record and
    // stays, and where none moved there is nothing to put back.
    bool undone = true;
    filecommit::Asked putBack;
    putBack.putBack = true;
    for (Part& part : parts) {
        const Decision decision = part.Decide(putBack);
        const bool nothingToPut = decision.verdict == Verdict::Act &&
                           std::all_of(decision.members.begin(), decision.members.end(),
                                       [](const filecommit::MemberVerdict& m) { return m.put == filecommit::Put::None; });
        const filecommit::Ran ran = part.Run(decision);
        part.record = ran.record;
        undone = (ran.finished || nothingToPut) && undone;
    }
    std::vector<std::string> changed;
    for (Part& part : parts) {
        const std::vector<std::string> fresh =
            Members(part.Decide(), part.targets, [](const filecommit::MemberVerdict& m) { return m.held == Held::Saved; });
        changed.insert(changed.end(), fresh.begin(), fresh.end());
        part.End(true, undone);
        if (!undone)
            LeaveToRecord(part);
        part.Release(false);
    }
    Fail(err, failed);
    if (!changed.empty()) {
        m_changed = true;
        m_failure += filecommit::NotUndoneText(changed);
    }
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
        const std::vector<std::string> other = Members(part.Decide(), part.targets, [](const filecommit::MemberVerdict& m) {
            return m.held != Held::Saved && m.held != Held::Both;
        });
        changed.insert(changed.end(), other.begin(), other.end());
    }
    if (!changed.empty())
        m_warning = filecommit::ChangedOnceSavedText(changed);
}

bool CFileSet::Commit()
{
    if (!m_failure.IsEmpty() || m_held.empty()) {
        Discard();
        return m_failure.IsEmpty();
    }
    // The lock of each folder, from here to the end only: the files move, nobody is asked.
    filecommit::FolderLocks locks;
    std::vector<Part> parts;
    if (!SortIntoFolders(locks, parts))
        return false;
    int err = 0;
    std::string failed;
    bool tried = false;
    const bool placed =
        KeepOldFiles(parts, err, failed) && WriteRecords(parts, err, failed) && PutInPlace(parts, err, failed, tried);
    if (!placed && !tried) {
        // Nothing was changed: nothing of the commit stays.
        for (Part& part : parts)
            part.Release(true);
        return Fail(err, failed);
    }
    if (!placed) {
        PutBack(parts, err, failed);
        return false;
    }
    CheckInPlace(parts);
    for (Part& part : parts) {
        part.End(false, false);
        part.Release(false);
    }
    // A member written through the user's link: a record that names the link is out of date too.
    for (const HeldFile& held : m_held) {
        const std::string named = held.path.str();
        if (platform::ParentFolder(named) == platform::ParentFolder(held.target) &&
            platform::BaseName(named) == platform::BaseName(held.target))
            continue;
        bool busy = false;
        if (const Folder* folder = locks.Lock(platform::ParentFolder(named), busy); folder && !busy)
            filecommit::RetireSuperseded(folder->fd, folder->path, {Entry {platform::BaseName(named), {}, {}, false}});
    }
    for (const platform::WrittenFile& held : m_held)
        std::fclose(held.out);
    m_held.clear();
    return true;
}
