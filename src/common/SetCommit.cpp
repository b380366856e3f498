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

// What a failed commit leaves in its members, as its failure names them: the files that hold the
// new text, those left part new and part old, and those whose put-back the disk did not confirm.
struct CFileSet::Leaving {
    std::vector<std::string> fresh, torn, unsure;
    bool Empty() const { return fresh.empty() && torn.empty() && unsure.empty(); }
};

// The members of a set that lie in one folder, with what the commit keeps of them there.
struct CFileSet::Part {
    const Folder* folder = nullptr;
    // The folder takes no new file: its members' texts are held in memory (Entry::held), and it has
    // no record, nor any hidden file.
    bool held = false;
    std::vector<Entry> entries;
    std::vector<std::string> targets; // full paths, as the writer resolved them
    std::vector<int> temps;           // the temporary files, open as written
    std::vector<int> kept;            // the kept copies, locked until the commit ends
    // Who may read its record: whoever may read every member by its mode bits (a member the commit
    // makes as it will be: of the mode of any new file, its temporary file's group). Others, where
    // every member lets all read it; else the group of the members that do not, where they have
    // one and each lets it read (`group`, which the record takes where the user may give it:
    // RecordReaders), never more. A member read by all restricts no reader of the group.
    mode_t readBits = 0044;
    gid_t group = filecommit::kNoGroup;
    bool grouped = false; // a member not read by all was seen
    void Reads(mode_t mode, gid_t gid)
    {
        readBits &= (mode & 0004) | 0040;
        if ((mode & 0004) != 0)
            return;
        readBits &= (mode & 0040) | 0004;
        group = !grouped || group == gid ? gid : filecommit::kNoGroup;
        grouped = true;
    }
    std::string record;
    int recordFd = -1;
    filecommit::RecordState state = filecommit::RecordState::Forward;
    std::string writer;
    dev_t recordDev = 0;
    ino_t recordIno = 0;
    filecommit::PreparedMark undo; // its record's text once marked to put back
    std::vector<filecommit::Sibling> siblings; // the other folders' records
    std::vector<std::string> siblingTargets;    // and a member of each of those folders, full path
    // What its steps last left in each member: the text written last (Earlier: none yet, or put
    // back), Neither where a step failed once it may have changed the bytes; whether a step reached
    // the member's bytes at all, and whether the last one failed so.
    std::vector<Held> left;
    std::vector<bool> touched, unsure;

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
        filecommit::DropPrepared(folder->fd, undo);
        kept.clear();
        recordFd = -1;
    }

    // The decision on its own record as the record and its files stand now, for what the commit
    // asks (Asked::putBack: put back whatever its text says). What it names is what the commit
    // wrote in it.
    // Where given, `cause` takes the errno of a file of the commit's that could not be looked at (its
    // record, a member, its hidden files, another folder's record and what that names), and
    // `causedBy` the member of that folder it names it by.
    Decision Decide(filecommit::Asked asked = {}, int* cause = nullptr, std::string* causedBy = nullptr) const
    {
        filecommit::FoundRecord found; // gone, or not a regular file: no one's, and nothing acts
        if (held) {
            // No record: the commit's own state, as its record would say it.
            found.seen.uid = ::geteuid();
            found.seen.mode = S_IFREG | 0600;
            found.seen.undo = state == filecommit::RecordState::Undo;
        } else {
            filecommit::ReadRecord(folder->fd, record, found);
        }
        asked.ownCommit = true;
        const filecommit::Observed seen = filecommit::Look(folder->fd, folder->path, found.seen, entries, siblings);
        if (cause) {
            *cause = filecommit::LookFailed(found.err) ? found.err : 0;
            *causedBy = targets.front();
            const auto failed = [&](int err, const std::string& by) {
                if (*cause == 0 && filecommit::LookFailed(err)) {
                    *cause = err;
                    *causedBy = by;
                }
            };
            for (size_t i = 0; i < seen.entries.size() && i < targets.size(); ++i) {
                for (const filecommit::Seen* look : {&seen.entries[i].target, &seen.entries[i].temp, &seen.entries[i].old})
                    failed(look->err, targets[i]);
            }
            for (size_t i = 0; i < seen.siblings.size() && i < siblingTargets.size(); ++i)
                failed(seen.siblings[i].err, siblingTargets[i]);
        }
        return filecommit::Decide(entries, seen, asked);
    }
    // Lets `change` act on its own record, which then follows what it did (marked, written anew).
    template <class Change> auto OnRecord(Change change)
    {
        filecommit::RecordAt at {record,    entries,   siblings,          writer,      state,
                                 recordDev, recordIno, filecommit::RecordMode(readBits), group, {},
                                 undo.temp, recordFd};
        const auto result = change(at);
        recordFd = at.fd;
        state = at.state;
        writer = at.writer;
        recordDev = at.dev;
        recordIno = at.ino;
        return result;
    }
    // Runs the plan of `decision` on its own record, noting what its steps left in the members.
    filecommit::Ran Run(const Decision& decision)
    {
        const filecommit::Ran ran =
            OnRecord([&](filecommit::RecordAt& at) { return filecommit::Run(folder->fd, folder->path, at, decision); });
        left.resize(entries.size(), Held::Earlier);
        touched.resize(entries.size(), false);
        unsure.resize(entries.size(), false);
        for (size_t i = 0; i < ran.ends.size() && i < entries.size(); ++i) {
            const filecommit::StepEnd end = ran.ends[i];
            if (end == filecommit::StepEnd::Taken || end == filecommit::StepEnd::Unsure) {
                left[i] = end == filecommit::StepEnd::Unsure ? Held::Neither : decision.putBack ? Held::Earlier : Held::Saved;
                touched[i] = true;
                unsure[i] = end == filecommit::StepEnd::Unsure;
            }
        }
        return ran;
    }
    // Marks its record to put back, once the tick of its members' last change passed: whether it is.
    bool MarkUndo()
    {
        if (held) {
            state = filecommit::RecordState::Undo;
            return true;
        }
        filecommit::WaitPastChanges(folder->fd, entries);
        return OnRecord([&](filecommit::RecordAt& at) { return filecommit::MarkUndo(folder->fd, folder->path, at, &undo); });
    }
    // What its members hold as the commit ends, as the disk has them after its last step: a member
    // that cannot be read counts by what the commit last wrote there. A file of two texts is named
    // torn only where the commit wrote in it; one that reads as before the save, after a step that
    // may have changed it failed, as one the disk did not confirm.
    void Reckon(Leaving& leaving) const
    {
        const Decision now = Decide();
        for (size_t i = 0; i < now.members.size() && i < targets.size(); ++i) {
            const filecommit::MemberVerdict& m = now.members[i];
            const Held last = i < left.size() ? left[i] : Held::Earlier;
            const bool wrote = i < touched.size() && touched[i], doubt = i < unsure.size() && unsure[i];
            const Held held = m.unread ? last : m.held;
            if (held == Held::Saved)
                leaving.fresh.push_back(targets[i]);
            else if (held == Held::Neither && wrote)
                (m.unread ? leaving.unsure : leaving.torn).push_back(targets[i]);
            else if (held == Held::Earlier && doubt)
                leaving.unsure.push_back(targets[i]);
        }
    }
    // Runs the plan of its record's end once the commit's moves are over in every folder: what it
    // asks (Asked::over, and whether every folder was put back) decides it alone, as its files were
    // checked, or told, as its moves ended.
    void End(bool putBack, bool everyFolderBack)
    {
        if (held)
            return; // no record
        filecommit::Asked asked;
        asked.putBack = putBack;
        asked.over = true;
        asked.everyFolderBack = everyFolderBack;
        asked.ownCommit = true;
        Run(filecommit::Decide(entries, {}, asked));
        // Put back everywhere, it could not be removed (its folder made read-only meanwhile): it still
        // says what it said, going forward where the mark to put back failed too, which a later look
        // would take for a kill and finish, against what the user was told. It is marked put back
        // and ended instead, as far as anything can be.
        if (putBack && everyFolderBack && recordFd >= 0 && platform::StillAt(folder->fd, record, recordFd)) {
            state = filecommit::RecordState::Undo;
            OnRecord([&](filecommit::RecordAt& at) {
                filecommit::MarkEnded(folder->fd, folder->path, at);
                return true;
            });
        }
    }
};

CFileSet::CFileSet() = default;

CFileSet::~CFileSet() { Discard(); }

bool CFileSet::Write(const CString& path, const std::function<void(CStdioFile&)>& body)
{
    if (!m_failure.IsEmpty())
        return false; // the set stops at its first failure, which its owner tells
    // The way of the file's folder, chosen at the first file written there and kept for every other:
    // in place only where the platform found the folder allows nothing else (its permissions refuse
    // every new file, the file may be written). A folder that took a file of the set and then refuses
    // the next (no space or inode left, made read-only), or refuses the first for any other cause,
    // fails the file, so that no file of the set is written in place beside others waiting.
    std::string target;
    struct stat folder {};
    const bool found = platform::WriteTarget(path.str(), target, folder) == 0;
    auto way = std::find_if(m_ways.begin(), m_ways.end(), [&](const Way& w) {
        return found && w.folder.SameFile(folder);
    });
    CStdioFile file;
    CFileException error;
    file.HoldInMemory(way != m_ways.end() && way->inPlace);
    bool written = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error);
    if (!written && found && way == m_ways.end() && file.Allows() == platform::FolderAllows::OnlyOverwrite) {
        way = m_ways.insert(m_ways.end(), Way {platform::FileKey::Of(folder), true});
        file.HoldInMemory(true);
        written = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error);
    } else if (written && found && way == m_ways.end()) {
        way = m_ways.insert(m_ways.end(), Way {platform::FileKey::Of(folder), false});
    }
    if (written) {
        body(file);
        written = file.Close();
        error.m_cause = file.GetLastCause();
    }
    if (!written) {
        NoteFailure(path, error);
        return false;
    }
    // A file of a folder where nothing new can be made has no temporary file: its bytes wait.
    if (way != m_ways.end() && way->inPlace)
        m_overwrites.push_back(file.TakeHeld());
    else
        m_held.push_back(Placed(file.TakeHeld()));
    return true;
}

void CFileSet::NoteAsAsked(const std::vector<CString>& paths)
{
    m_asked.clear();
    for (const CString& path : paths) {
        struct stat st {};
        const bool stood = ::stat(path.str().c_str(), &st) == 0;
        m_asked.push_back({path, stood, platform::FileKey::Of(st), st.st_ctim});
    }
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
    m_overwrites.clear();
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
    return NoneChanged(gone);
}

bool CFileSet::NoneChanged(const std::vector<std::string>& changed)
{
    if (changed.empty())
        return true;
    if (m_failure.IsEmpty())
        m_failure = filecommit::ChangedWhileSavedText(changed);
    Discard();
    return false;
}

void CFileSet::NoteFailure(const char* path, const CFileException& error)
{
    if (!m_failure.IsEmpty())
        return;
    if (error.m_lOsError == EEXIST) {
        std::string target;
        if (platform::LinkTarget(path, target, platform::Follow::TrustedLinks) != 0)
            target = path;
        m_failure = filecommit::NoFreeNameText(platform::ParentFolder(target));
        return;
    }
    m_failure = CantOpenFileText(path, error);
    m_failureNamesAFile = true;
}

bool CFileSet::FailLeaving(int err, const std::string& failed, const Leaving& leaving)
{
    Fail(err, failed);
    if (!leaving.Empty()) {
        m_changed = true;
        m_failure += filecommit::NotUndoneText(leaving.fresh, leaving.torn, leaving.unsure);
    }
    return false;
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
    Cause(err, target);
    Discard();
    return false;
}

void CFileSet::Cause(int err, const std::string& target)
{
    const auto held = std::find_if(m_held.begin(), m_held.end(),
                                   [&](const platform::WrittenFile& h) { return h.target == target; });
    const auto over = std::find_if(m_overwrites.begin(), m_overwrites.end(),
                                   [&](const platform::WrittenFile& h) { return h.target == target; });
    const CString path = held != m_held.end() ? held->path : over != m_overwrites.end() ? over->path : CString(target);
    CFileException error;
    error.m_lOsError = err;
    error.m_cause = CFileException::CauseFromErrno(err, path.str());
    if (m_failure.IsEmpty() && err == EEXIST) {
        // Every name drawn for a file of the save stood already: someone fills the folder with them.
        m_failure = filecommit::NoFreeNameText(platform::ParentFolder(target));
    } else if (m_failure.IsEmpty() && (err == ENOENT || err == ESTALE)) {
        // A file the commit made, kept or holds under its lock is gone: another program removed it,
        // one that reached the folder through another path, where the lock does not hold.
        m_failure = filecommit::ChangedWhileSavedText({path.str()});
    } else if (m_failure.IsEmpty()) {
        m_failure = CantOpenFileText(path.GetString(), error);
        m_failureNamesAFile = true;
    }
}

// The members by folder, each folder's commit lock held, each new text as it was written; what
// an interrupted commit of the set left there finished first, and the temporary files of saves
// that died swept. Nothing is acted on where a file of the set changed since the user said yes.
bool CFileSet::SortIntoFolders(filecommit::FolderLocks& locks, std::vector<Part>& parts)
{
    std::vector<std::string> targets;
    for (const HeldFile& held : m_held)
        targets.push_back(held.target);
    for (const platform::WrittenFile& over : m_overwrites)
        targets.push_back(over.target);
    // The files of the set: a left record of a commit that wrote another acts in none of its folders.
    filecommit::Reach reach;
    for (const std::string& target : targets) {
        const int fd = platform::OpenFolder(platform::ParentFolder(target));
        if (fd >= 0) {
            reach.push_back({filecommit::KeyOf(fd), platform::BaseName(target)});
            ::close(fd);
        }
    }
    // Every folder locked before anything is looked at: the files stand as asked, under the locks.
    // Each is found once, by its path: the rest of the commit works in the folder it locked, wherever
    // another program moves it meanwhile.
    std::vector<const Folder*> folders;
    for (const std::string& target : targets) {
        errno = 0;
        const Folder* folder = LockFolder(locks, platform::ParentFolder(target));
        if (!folder) {
            if (!m_failure.IsEmpty()) {
                Discard();
                return false;
            }
            return Fail(errno ? errno : EACCES, target);
        }
        folders.push_back(folder);
    }
    if (!StandAsAsked(targets))
        return false;
    for (size_t i = 0; i < targets.size(); ++i)
        filecommit::RecoverFor(folders[i]->fd, folders[i]->path, platform::BaseName(targets[i]), reach);
    for (size_t i = 0; i < targets.size(); ++i) {
        const bool inMemory = i >= m_held.size();
        const Folder* folder = folders[i];
        auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.folder == folder; });
        if (part == parts.end()) {
            std::vector<std::string> kept;
            if (!inMemory && filecommit::KeptByRecords(folder->fd, kept))
                filecommit::RemoveDeadTemps(folder->fd, kept);
            part = parts.insert(parts.end(), Part {});
            part->folder = folder;
            part->held = inMemory;
        }
        Entry entry;
        if (inMemory) {
            // Its texts held by the commit: the file it was written for is the one it writes over.
            platform::WrittenFile& over = m_overwrites[i - m_held.size()];
            entry = Entry {platform::BaseName(over.target), {}, {}, true};
            entry.held = std::make_shared<Entry::Texts>(Entry::Texts {std::move(over.bytes), {}});
            entry.targetId = filecommit::FileId::Of(over.was);
        } else {
            const HeldFile& held = m_held[i];
            entry = Entry {platform::BaseName(held.target), platform::BaseName(held.temp), {}, held.inPlace};
            entry.tempId = filecommit::IdentifyFile(::fileno(held.out));
        }
        part->entries.push_back(std::move(entry));
        part->targets.push_back(targets[i]);
        part->temps.push_back(inMemory ? -1 : ::fileno(m_held[i].out));
    }
    return TempsStand();
}

// Whether every file of the set (`targets`) that the user was asked about is the file that stood
// then, unchanged since (its change time), or still absent; else the set fails, naming the others.
bool CFileSet::StandAsAsked(const std::vector<std::string>& targets)
{
    std::vector<std::string> changed;
    const auto pathOf = [&](size_t i) {
        return i < m_held.size() ? m_held[i].path : m_overwrites[i - m_held.size()].path;
    };
    for (size_t i = 0; i < targets.size(); ++i) {
        const CString path = pathOf(i);
        const auto asked = std::find_if(m_asked.begin(), m_asked.end(), [&](const Asked& a) { return a.path == path; });
        if (asked == m_asked.end())
            continue;
        struct stat now {};
        const bool stands = ::stat(path.str().c_str(), &now) == 0;
        if (stands != asked->stood ||
            (stands && (!asked->file.SameFile(now) ||
                        now.st_ctim.tv_sec != asked->ctime.tv_sec || now.st_ctim.tv_nsec != asked->ctime.tv_nsec)))
            changed.push_back(targets[i]);
    }
    return NoneChanged(changed);
}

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
                entry.inPlace = false; // made by the commit, with the mode of any new file
                struct stat made {};
                part.Reads(filecommit::NewFileMode(), ::fstat(part.temps[i], &made) == 0 ? made.st_gid : filecommit::kNoGroup);
                continue;
            }
            part.Reads(st.st_mode, st.st_gid);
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
                part.siblings.push_back({where[j].lexically_relative(where[i]).string(),
                                         parts[j].record.substr(filecommit::kCommitPrefix.size())});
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
                Members(decision, part.targets, [](const filecommit::MemberVerdict& m) { return m.blocks; });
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
        const std::vector<std::string> other = Members(part.Decide(), part.targets, [](const filecommit::MemberVerdict& m) {
            return m.held != Held::Saved && m.held != Held::Both && !m.unread;
        });
        changed.insert(changed.end(), other.begin(), other.end());
    }
    if (!changed.empty())
        m_warning = filecommit::ChangedOnceSavedText(changed);
}

bool CFileSet::Commit()
{
    if (!m_failure.IsEmpty() || (m_held.empty() && m_overwrites.empty())) {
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
        // Nothing of the commit was changed: nothing of it stays.
        for (Part& part : parts)
            part.Release(true);
        return FailLeaving(err, failed, {});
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
    m_overwrites.clear();
    return true;
}
