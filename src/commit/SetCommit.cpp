#include "commit/SetCommit.h"

#include "commit/SetCommitPart.h"

#include "commit/CommitLook.h"
#include "commit/CommitSteps.h"
#include "commit/CommitTexts.h"
#include "commit/SetRecovery.h"

#include "commit/CommitStepHook.h"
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

using filecommit::Entry;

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
    CFileException error;
    // The file its links lead to, whose folder's way it takes: where that cannot be told, the file
    // fails by that cause, not by what a write into the wrong folder would meet.
    if (const int err = platform::WriteTarget(path.str(), target, folder)) {
        error.m_lOsError = err;
        error.m_cause = CFileException::CauseFromErrno(err, path.str());
        NoteFailure(path, error);
        return false;
    }
    auto way = std::find_if(m_ways.begin(), m_ways.end(), [&](const Way& w) { return w.folder.SameFile(folder); });
    CStdioFile file;
    file.HoldInMemory(way != m_ways.end() && way->inPlace);
    bool written = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error);
    if (!written && way == m_ways.end() && file.Allows() == platform::FolderAllows::OnlyOverwrite) {
        way = m_ways.insert(m_ways.end(), Way {platform::FileKey::Of(folder), true});
        file.HoldInMemory(true);
        written = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error);
    } else if (written && way == m_ways.end()) {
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
    if (way != m_ways.end() && way->inPlace) {
        m_overwrites.push_back(file.TakeHeld());
        return true;
    }
    HeldFile held {file.TakeHeld(), false};
    if (const int err = Placed(held)) {
        ::unlink(held.temp.c_str());
        std::fclose(held.out);
        error.m_lOsError = err;
        error.m_cause = CFileException::CauseFromErrno(err, path.str());
        NoteFailure(path, error);
        return false;
    }
    m_held.push_back(std::move(held));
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

int CFileSet::Placed(HeldFile& file)
{
    // A new file stays the user's alone until its commit, under the folder's lock, gives it the
    // permissions of any new file there; so does one whose member is another file now, until the
    // commit gives it those of the file it finds there.
    if (!file.existed)
        return 0;
    const int member = ::open(file.target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat now {};
    int err = 0;
    if (member >= 0 && ::fstat(member, &now) == 0 && platform::SameFile(now, file.was)) {
        platform::ExactPermissions given;
        bool byRename = false;
        err = filecommit::TakeModeOf(::fileno(file.out), member, file.target, given, byRename);
        file.inPlace = !byRename;
    }
    if (member >= 0)
        ::close(member);
    return err;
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
    // The files of the set, each folder as the commit holds it, wherever it is moved meanwhile: a
    // left record of a commit that wrote another acts in none of its folders.
    filecommit::Reach reach;
    for (size_t i = 0; i < targets.size(); ++i)
        reach.push_back({filecommit::KeyOf(folders[i]->fd), platform::BaseName(targets[i]),
                         "/proc/self/fd/" + std::to_string(folders[i]->fd)});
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
    for (Part& part : parts)
        part.reach = reach;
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
