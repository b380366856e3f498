#include "common/FileSet.h"

#include "common/CommitSteps.h"

#include "platform/FolderFiles.h"
#include "platform/Links.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using filecommit::Entry;
using filecommit::FoundRecord;
using filecommit::Plan;
using platform::FileStep;

namespace {

thread_local CFileSet* t_set = nullptr;
thread_local filecommit::LoadedSet* t_load = nullptr;

filecommit::LockWait g_lockWait {60, std::chrono::milliseconds(50)};

// The temporary files and kept copies the records of a folder name are the only copy of a set's
// text until the record is finished or retired: the sweep of dead temporary files spares them,
// and everything while a record cannot be read.
bool KeptByRecords(int dirFd, std::vector<std::string>& kept)
{
    std::vector<FoundRecord> records;
    const bool all = filecommit::ReadRecords(dirFd, records);
    for (const FoundRecord& record : records) {
        for (const Entry& entry : record.entries) {
            kept.push_back(entry.temp);
            kept.push_back(entry.old);
        }
    }
    return all;
}

void KeepRecordsFiles()
{
    static const bool installed = (platform::SetTempKeeper(KeptByRecords), true);
    (void)installed;
}

bool Pending(const Plan& plan)
{
    return std::any_of(plan.steps.begin(), plan.steps.end(),
                       [](const filecommit::Step& step) { return step.move != filecommit::Move::None; });
}

// Whether a record is one to finish or put back now (if only by dropping it): the user's, with
// its files as it left them. Only such a record needs the folder's commit lock before a load.
bool MustAct(int dirFd, const FoundRecord& record)
{
    return record.ours && filecommit::Judge(dirFd, record.entries, record.undo).mayAct;
}

// Finishes or puts back a record, if it may act and the caller holds the folder's commit lock
// (`locked`): whether the files it names may now come from two saves (it could not act, or not to
// its end). Another's record is only judged, and so is the user's without the lock: one that must
// act is left to the holder of the lock, as it may be a commit under way.
bool Recover(int dirFd, const std::string& folder, const FoundRecord& record, bool locked)
{
    Plan plan = filecommit::Judge(dirFd, record.entries, record.undo);
    const bool pending = Pending(plan);
    if (!record.ours)
        return plan.mayAct && pending; // another's: it speaks only while its files are as it left them
    if (!plan.mayAct)
        return true; // out of date: someone changed its files since
    if (!locked)
        return false;
    if (!record.alias.empty())
        ::unlinkat(dirFd, record.alias.c_str(), 0);
    int err = 0;
    std::string name = record.name;
    if (!record.undo) {
        if (filecommit::TakeSteps(dirFd, folder, record.entries, plan, false, err).empty()) {
            filecommit::DropRecord(dirFd, folder, record.entries, name);
            return false;
        }
        // Put back only under a record that says so: a kill meanwhile must not leave a forward
        // record over members already put back.
        if ((name = filecommit::MarkUndo(dirFd, folder, name)) == record.name ||
            !(plan = filecommit::Judge(dirFd, record.entries, true)).mayAct)
            return true;
    }
    if (!filecommit::TakeSteps(dirFd, folder, record.entries, plan, true, err).empty())
        return true;
    filecommit::DropRecord(dirFd, folder, record.entries, name);
    return false;
}

// Finishes, in the folder whose commit lock the caller holds (`locked`; else it only judges),
// the interrupted commits whose set holds `member`. The files of those that could not be
// finished nor undone and that `member` leads (the test or report file of the set).
std::vector<std::string> RecoverFor(int dirFd, const std::string& folder, const std::string& member, bool locked)
{
    std::vector<std::string> mixed;
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records); // what is not a record of ours is left alone
    for (const FoundRecord& record : records) {
        if (!record.Names(member))
            continue; // another set's: it waits for its own load or save
        if (Recover(dirFd, folder, record, locked) && record.entries.front().target == member) {
            for (const Entry& entry : record.entries) {
                if (platform::ExistsAt(dirFd, entry.target))
                    mixed.push_back(folder + "/" + entry.target);
            }
        }
    }
    return mixed;
}

// Once a commit has put its members in place, a record of the user's that was left alone and
// names one of them is out of date for good: should its files ever look as it left them again,
// it would put an older save's files over this one's. Its files are then dead temporaries, which
// the next save removes.
void RetireSuperseded(int dirFd, const std::string& folder, const std::vector<Entry>& saved)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    for (const FoundRecord& record : records) {
        if (record.ours &&
            std::any_of(saved.begin(), saved.end(), [&](const Entry& s) { return record.Names(s.target); })) {
            platform::FileStepFault(FileStep::Cleanup, folder + "/" + record.name);
            ::unlinkat(dirFd, record.name.c_str(), 0);
        }
    }
}

// Takes the folder's commit lock: false while another commit holds it after `tries` looks. A
// file system without locks lets every commit go.
bool TakeLock(int dirFd, int tries)
{
    for (int look = 0;; ++look) {
        if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return true;
        if (look + 1 >= tries)
            return false;
        std::this_thread::sleep_for(g_lockWait.pause);
    }
}

// The file a path names, links followed: for a write, only those its writer follows.
std::string TargetOf(const CString& path, platform::Follow follow)
{
    std::string target;
    return platform::LinkTarget(path.str(), target, follow) == 0 ? target : path.str();
}

// More names than a box shows with its buttons on the screen.
constexpr size_t kMaxNamesShown = 20;

// One line a file, each file once, the first ones only past what a box can show.
CString NamesText(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        if (std::find(names.begin(), names.end(), path) == names.end())
            names.push_back(path);
    }
    CString text;
    for (size_t i = 0; i < names.size() && i < kMaxNamesShown; ++i)
        text += PathForMessage(names[i]) + "\n";
    if (names.size() > kMaxNamesShown)
        text += "... and " + std::to_string(names.size() - kMaxNamesShown) + " more\n";
    return text;
}

CString MixedText(const std::vector<std::string>& mixed)
{
    if (mixed.empty())
        return {};
    return "A save of these files was interrupted and can be neither finished nor undone, so they come from two "
           "saves:\n" +
           NamesText(mixed) + "Check them before you save the test again.";
}

// A load reads again at most this often while another program's commit changes its files.
constexpr int kLoadTries = 10;

// The folder of files a load reads that may belong to a set, and what the load does there.
struct LoadFolder {
    std::string path;
    std::vector<std::string> names; // the files' base names there
    bool busy = false;              // a record there must act, and another program holds the lock
};

// A file as a load found it, links followed: which file it is and when it last changed, or why
// nothing could be looked at.
std::string StateOf(const CString& path)
{
    struct stat st {};
    if (::stat(path.str().c_str(), &st) != 0)
        return std::to_string(-errno);
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

// The records of the folder `dirFd` that name one of `names`, added to `found`: whether one of
// them must act now.
bool RecordsNaming(int dirFd, const LoadFolder& folder, std::vector<std::pair<std::string, std::string>>& found)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    bool mustAct = false;
    for (const FoundRecord& record : records) {
        if (std::none_of(folder.names.begin(), folder.names.end(), [&](const std::string& n) { return record.Names(n); }))
            continue;
        found.emplace_back(folder.path, record.name);
        mustAct = MustAct(dirFd, record) || mustAct;
    }
    return mustAct;
}

// What shows that a commit ran while a load read, each item with its folder: every file's state
// and the records that name a file of the set.
std::vector<std::pair<std::string, std::string>> Look(const std::vector<CString>& paths,
                                                      const std::vector<LoadFolder>& folders)
{
    std::vector<std::pair<std::string, std::string>> look;
    for (const CString& path : paths)
        look.emplace_back(platform::ParentFolder(TargetOf(path, platform::Follow::AnyLink)), StateOf(path));
    for (const LoadFolder& folder : folders) {
        const int fd = platform::OpenFolder(folder.path);
        if (fd >= 0) {
            RecordsNaming(fd, folder, look);
            ::close(fd);
        }
    }
    return look;
}

// Why a companion that stands could not be read, as a reader tells it.
CString UnreadText(const filecommit::LoadedFile& file)
{
    CFileException error;
    error.m_lOsError = file.err;
    error.m_cause = CFileException::CauseFromErrno(file.err, file.path.str());
    if (file.err != EWOULDBLOCK)
        return CantOpenFileText(file.path, error);
    error.m_cause = CFileException::sharingViolation;
    return filecommit::BusyFolderText(platform::ParentFolder(TargetOf(file.path, platform::Follow::AnyLink))) +
           CantOpenFileText(file.path, error);
}

} // namespace

CString filecommit::BusyFolderText(const std::string& folder)
{
    return "Another program is saving files in the folder " + PathForMessage(folder) + ".\n";
}

filecommit::LockWait filecommit::SetLockWait(LockWait wait)
{
    const LockWait previous = g_lockWait;
    g_lockWait = {std::max(wait.tries, 1), wait.pause};
    return previous;
}

filecommit::FolderLocks::FolderLocks() { KeepRecordsFiles(); }

filecommit::FolderLocks::~FolderLocks()
{
    for (const Folder& folder : m_folders)
        ::close(folder.fd); // the lock with it
}

const filecommit::FolderLocks::Folder* filecommit::FolderLocks::Lock(const std::string& path, bool& busy)
{
    busy = false;
    const int fd = platform::OpenFolder(path);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    for (const Folder& folder : m_folders) {
        if (folder.dev == st.st_dev && folder.ino == st.st_ino) {
            ::close(fd);
            return &folder;
        }
    }
    if (!TakeLock(fd, g_lockWait.tries)) {
        ::close(fd);
        busy = true;
        return nullptr;
    }
    if (!m_held)
        m_held.emplace();
    m_folders.push_back({path, fd, st.st_dev, st.st_ino});
    return &m_folders.back();
}

filecommit::LoadedSet::LoadedSet() : m_outer(t_load) { t_load = this; }

filecommit::LoadedSet::~LoadedSet() { t_load = m_outer; }

const filecommit::LoadedFile* filecommit::LoadedSet::Find(const CString& path)
{
    for (const LoadedSet* load = t_load; load; load = load->m_outer) {
        for (const LoadedFile& file : load->m_files) {
            if (file.path == path)
                return &file;
        }
    }
    return nullptr;
}

bool filecommit::LoadedSet::Read(const std::vector<CString>& paths, bool test)
{
    m_files.assign(paths.size(), LoadedFile {});
    std::vector<LoadFolder> folders;
    std::vector<int> folderOf(paths.size(), -1);
    for (size_t i = 0; i < paths.size(); ++i) {
        m_files[i].path = paths[i];
        const std::string target = TargetOf(paths[i], platform::Follow::AnyLink);
        const std::string name = platform::BaseName(target);
        if (!IsMemberName(name))
            continue; // no set holds it
        const std::string folder = platform::ParentFolder(target);
        auto it = std::find_if(folders.begin(), folders.end(), [&](const LoadFolder& f) { return f.path == folder; });
        if (it == folders.end())
            it = folders.insert(folders.end(), LoadFolder {folder, {}, false});
        it->names.push_back(name);
        folderOf[i] = static_cast<int>(it - folders.begin());
    }
    std::vector<std::string> mixed;
    std::string changedIn; // the folder of the first thing a commit changed during the last read
    bool readBusy = false;
    const int tries = std::min(g_lockWait.tries, kLoadTries);
    for (int attempt = 0; attempt == 0 || (!changedIn.empty() && attempt < tries); ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(g_lockWait.pause);
        mixed.clear();
        FolderLocks locks; // only where a record must act first; let go before any box
        for (LoadFolder& folder : folders) {
            folder.busy = false;
            const int fd = platform::OpenFolder(folder.path);
            if (fd < 0)
                continue; // the read of each file there tells why
            std::vector<std::pair<std::string, std::string>> records;
            const FolderLocks::Folder* locked = nullptr;
            if (RecordsNaming(fd, folder, records))
                locked = locks.Lock(folder.path, folder.busy);
            for (const std::string& name : folder.names) {
                if (!folder.busy && !records.empty()) {
                    const std::vector<std::string> left =
                        RecoverFor(locked ? locked->fd : fd, folder.path, name, locked != nullptr);
                    mixed.insert(mixed.end(), left.begin(), left.end());
                }
            }
            ::close(fd);
        }
        const auto before = Look(paths, folders);
        for (size_t i = 0; i < paths.size(); ++i) {
            LoadedFile& file = m_files[i];
            struct stat st {};
            file.stands = ::lstat(file.path.str().c_str(), &st) == 0;
            const bool busy = folderOf[i] >= 0 && folders[static_cast<size_t>(folderOf[i])].busy;
            if (busy && test) {
                file.err = EWOULDBLOCK;
                file.bytes.clear();
                continue;
            }
            readBusy = readBusy || busy;
            file.err = platform::ReadFileBytes(file.path.str(), file.bytes);
        }
        const auto after = Look(paths, folders);
        changedIn.clear();
        for (size_t i = 0; i < std::max(before.size(), after.size()) && changedIn.empty(); ++i) {
            if (i >= before.size() || i >= after.size() || before[i] != after[i])
                changedIn = i < before.size() ? before[i].first : after[i].first;
        }
    }
    const std::string testFolder = platform::ParentFolder(TargetOf(paths.front(), platform::Follow::AnyLink));
    if (test && (m_files.front().err == EWOULDBLOCK || !changedIn.empty())) {
        MessageBoxA(nullptr, BusyFolderText(changedIn.empty() ? testFolder : changedIn) + "The test was not loaded.",
                    "Error", MB_OK);
        return false;
    }
    if (!test && (readBusy || !changedIn.empty()))
        MessageBoxA(nullptr,
                    BusyFolderText(changedIn.empty() ? testFolder : changedIn) + "The file " +
                        PathForMessage(paths.front()) + " may come from two saves.",
                    "Warning", MB_OK | MB_ICONWARNING);
    // A companion that stands but could not be read is never taken for none in silence: the next
    // save would write it anew from a test without its data.
    CString unread;
    for (size_t i = 1; i < m_files.size(); ++i) {
        if (m_files[i].stands && m_files[i].err)
            unread += UnreadText(m_files[i]);
    }
    CString text = MixedText(mixed);
    if (!unread.IsEmpty())
        text += (text.IsEmpty() ? "" : "\n\n") + unread +
                "These files could not be read: a Save Test writes them again from what the pages show.";
    if (!text.IsEmpty())
        MessageBoxA(nullptr, text, "Warning", MB_OK | MB_ICONWARNING);
    return true;
}

// The members of a set that lie in one folder, with what the commit keeps of them there.
struct CFileSet::Part {
    const Folder* folder;
    std::vector<Entry> entries;
    std::vector<std::string> targets; // full paths, as the writer resolved them
    std::vector<int> kept;            // the kept copies, locked until the commit ends
    std::string record;
    int recordFd = -1;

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
};

CFileSet::CFileSet()
    : m_outer(t_set),
      m_outerCollector(platform::SetFileCollector([this](platform::WrittenFile file) { Hold(std::move(file)); }))
{
    KeepRecordsFiles();
    t_set = this;
}

CFileSet::~CFileSet()
{
    Discard();
    platform::SetFileCollector(m_outerCollector);
    t_set = m_outer;
}

CFileSet* CFileSet::Current() { return t_set; }

void CFileSet::Hold(platform::WrittenFile file) { m_held.push_back(std::move(file)); }

void CFileSet::Discard()
{
    for (const platform::WrittenFile& held : m_held) {
        ::unlink(held.temp.c_str());
        std::fclose(held.out);
    }
    m_held.clear();
}

bool CFileSet::NoteFailure(const char* path, const CFileException& error)
{
    if (!t_set)
        return false;
    if (t_set->m_failure.IsEmpty()) {
        t_set->m_failure = CantOpenFileText(path, error);
        t_set->m_failureNamesAFile = true;
    }
    return true;
}

const CFileSet::Folder* CFileSet::LockFolder(filecommit::FolderLocks& locks, const std::string& path)
{
    bool busy = false;
    const Folder* folder = locks.Lock(path, busy);
    if (busy && m_failure.IsEmpty())
        m_failure = filecommit::BusyFolderText(path);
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
    if (m_failure.IsEmpty()) {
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
    for (const platform::WrittenFile& held : m_held) {
        const Folder* folder = LockFolder(locks, platform::ParentFolder(held.target));
        struct stat temp {};
        if (!folder || ::fstat(::fileno(held.out), &temp) != 0) {
            if (!m_failure.IsEmpty()) {
                Discard();
                return false;
            }
            return Fail(EACCES, held.target);
        }
        auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.folder == folder; });
        if (part == parts.end()) {
            platform::RemoveDeadTemps(folder->path);
            part = parts.insert(parts.end(), Part {folder, {}, {}, {}, {}, -1});
        }
        RecoverFor(folder->fd, folder->path, platform::BaseName(held.target), true);
        Entry entry {platform::BaseName(held.target), platform::BaseName(held.temp), {}, held.inPlace};
        entry.tempId = filecommit::IdentifyFile(::fileno(held.out));
        part->entries.push_back(std::move(entry));
        part->targets.push_back(held.target);
    }
    return true;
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
            // One read gives both the copy's bytes and what the member was.
            std::string bytes;
            err = platform::FileStepFault(FileStep::KeepOld, part.targets[i]);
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

// The records, complete and synced under a temporary name before they are named as one.
bool CFileSet::WriteRecords(std::vector<Part>& parts, int& err, std::string& failed)
{
    for (Part& part : parts) {
        const int dirFd = part.folder->fd;
        const std::string text = filecommit::EncodeRecord(part.entries);
        std::string temp;
        err = platform::FileStepFault(FileStep::Record, part.folder->path + "/" + std::string(filecommit::kCommitPrefix));
        if (!err && (part.recordFd = platform::MakeLockedFileAt(dirFd, platform::kTempPrefix, temp)) < 0)
            err = errno;
        if (!err && !platform::WriteWhole(part.recordFd, text))
            err = errno ? errno : EIO;
        if (!err) {
            part.record = std::string(filecommit::kCommitPrefix) + temp.substr(platform::kTempPrefix.size());
            err = platform::RenameNoReplaceAt(dirFd, temp, part.record);
        }
        if (err) {
            if (!temp.empty())
                ::unlinkat(dirFd, temp.c_str(), 0);
            if (part.recordFd >= 0)
                ::close(part.recordFd);
            part.recordFd = -1;
            failed = part.targets.front();
            return false;
        }
        platform::SyncFolder(dirFd, part.folder->path);
    }
    return true;
}

// The members put in place, folder by folder, each only while its files are as the commit left
// them.
bool CFileSet::PutInPlace(std::vector<Part>& parts, int& err, std::string& failed)
{
    for (const Part& part : parts) {
        const Plan plan = filecommit::Judge(part.folder->fd, part.entries, false);
        if (!plan.mayAct) {
            // Another program changed them, heedless of the lock (a folder reached by two paths).
            std::vector<std::string> changed;
            for (size_t i = 0; i < plan.steps.size() && i < part.targets.size(); ++i) {
                const filecommit::Step& step = plan.steps[i];
                if (step.target == filecommit::Holds::Other || step.temp == filecommit::Holds::Other ||
                    step.old == filecommit::Holds::Other)
                    changed.push_back(part.targets[i]);
            }
            if (m_failure.IsEmpty())
                m_failure = "These files were changed by another program while they were saved:\n" +
                            NamesText(changed.empty() ? part.targets : changed);
            err = EAGAIN;
            failed = part.targets.front();
            return false;
        }
        const std::vector<std::string> left =
            filecommit::TakeSteps(part.folder->fd, part.folder->path, part.entries, plan, false, err);
        if (!left.empty()) {
            failed = left.front();
            return false;
        }
    }
    return true;
}

// Every folder's members put back after a step failed; the set's failure names the files that
// could not be and now hold the new text.
void CFileSet::PutBack(std::vector<Part>& parts, int err, const std::string& failed)
{
    std::vector<std::string> changed;
    for (Part& part : parts) {
        const int dirFd = part.folder->fd;
        part.record = filecommit::MarkUndo(dirFd, part.folder->path, part.record);
        const Plan plan = filecommit::Judge(dirFd, part.entries, true);
        int undoErr = 0;
        std::vector<std::string> left = filecommit::TakeSteps(dirFd, part.folder->path, part.entries, plan, true, undoErr);
        for (size_t i = 0; !plan.mayAct && i < plan.steps.size(); ++i) {
            // Someone else changed the set's files meanwhile: those that hold the new text.
            if (plan.steps[i].target == filecommit::Holds::After || plan.steps[i].target == filecommit::Holds::Mixed)
                left.push_back(part.targets[i]);
        }
        if (left.empty())
            filecommit::DropRecord(dirFd, part.folder->path, part.entries, part.record);
        changed.insert(changed.end(), left.begin(), left.end());
        part.Release(false);
    }
    Fail(err, failed);
    if (!changed.empty()) {
        m_changed = true;
        m_failure += "The save could not be undone: these files hold the new text, the others the old one:\n" +
                     NamesText(changed);
    }
}

// Where the lock does not keep other programs out (a folder reached by two paths, a network
// folder), another save may have come between: each member must still be the file this one put
// there, or the user is told.
void CFileSet::CheckInPlace(const std::vector<Part>& parts)
{
    std::vector<std::string> changed;
    for (const Part& part : parts) {
        const Plan plan = filecommit::Judge(part.folder->fd, part.entries, false);
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            if (plan.steps[i].target != filecommit::Holds::After)
                changed.push_back(part.targets[i]);
        }
    }
    if (!changed.empty())
        m_warning = "These files were changed by another program while they were saved, so they may come from two "
                    "saves:\n" +
                    NamesText(changed) + "Check them before you save the test again.";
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
    if (!KeepOldFiles(parts, err, failed) || !WriteRecords(parts, err, failed)) {
        for (Part& part : parts)
            part.Release(true);
        return Fail(err, failed);
    }
    if (!PutInPlace(parts, err, failed)) {
        PutBack(parts, err, failed);
        return false;
    }
    CheckInPlace(parts);
    for (Part& part : parts) {
        filecommit::DropRecord(part.folder->fd, part.folder->path, part.entries, part.record);
        RetireSuperseded(part.folder->fd, part.folder->path, part.entries);
        part.Release(false);
    }
    for (const platform::WrittenFile& held : m_held)
        std::fclose(held.out);
    m_held.clear();
    return true;
}
