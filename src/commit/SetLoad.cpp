#include "commit/SetLoad.h"

#include "commit/CommitTexts.h"
#include "commit/FolderLocks.h"
#include "commit/SetRecovery.h"

#include "platform/FileAccess.h"
#include "platform/FolderFiles.h"
#include "platform/Links.h"
#include "platform/Path.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using filecommit::FoundRecord;

namespace {

// The file a path names, links followed: for a write, only those its writer follows.
std::string TargetOf(const CString& path, platform::Follow follow)
{
    std::string target;
    return platform::LinkTarget(path.str(), target, follow) == 0 ? target : path.str();
}

// The folder of files a load reads that may belong to a set, and what the load does there.
struct LoadFolder {
    std::string path;
    std::vector<std::string> names; // the files' base names there
    bool busy = false;              // a record there must act, and another program holds the lock
    // A record there must act, and a program of another user holds the lock: the load waits on no
    // other user, so the record is told as one that may not act.
    bool heldByOther = false;
    // A save may write its files over in place, and its commit lock stayed held past the wait: the
    // files were read without it, by a program of another user where `readHeldByOther`.
    bool readHeld = false;
    bool readHeldByOther = false;
    // The user's links there that lead to files of the set elsewhere: a record of a save made
    // before the user put the link there names it, and tells (it never acts on a link).
    std::vector<std::string> links;
    std::vector<std::string> Named() const
    {
        std::vector<std::string> all = names;
        all.insert(all.end(), links.begin(), links.end());
        return all;
    }
};

// The load's folder at `path` (one reached by another path too), added where there is none yet.
LoadFolder& FolderAt(std::vector<LoadFolder>& folders, const std::string& path)
{
    struct stat st {}, other {};
    const bool known = ::stat(path.c_str(), &st) == 0;
    for (LoadFolder& folder : folders) {
        if (folder.path == path || (known && ::stat(folder.path.c_str(), &other) == 0 && platform::SameFile(other, st)))
            return folder;
    }
    return folders.emplace_back(LoadFolder {path, {}, false, false, false, false, {}});
}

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

// The records of the folder `dirFd` that name one of its files of the set.
std::vector<FoundRecord> RecordsNaming(int dirFd, const LoadFolder& folder)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    const std::vector<std::string> named = folder.Named();
    std::erase_if(records, [&](const FoundRecord& record) {
        return std::none_of(named.begin(), named.end(), [&](const std::string& n) { return record.Names(n); });
    });
    return records;
}

// The decision on each of `records`, as the folder `dirFd` holds their files now.
std::vector<filecommit::Decision> DecideOnAll(int dirFd, const LoadFolder& folder,
                                              const std::vector<FoundRecord>& records, const filecommit::Reach& reach)
{
    std::vector<filecommit::Decision> decisions;
    for (const FoundRecord& record : records)
        decisions.push_back(filecommit::DecideOn(dirFd, folder.path, record, reach));
    return decisions;
}

// What shows that a commit ran while a load read, each item with its folder: every file's state
// and the records that name a file of the set.
std::vector<std::pair<std::string, std::string>> SetState(const std::vector<CString>& paths,
                                                          const std::vector<LoadFolder>& folders)
{
    std::vector<std::pair<std::string, std::string>> look;
    for (const CString& path : paths)
        look.emplace_back(platform::ParentFolder(TargetOf(path, platform::Follow::AnyLink)), StateOf(path));
    for (const LoadFolder& folder : folders) {
        const int fd = platform::OpenFolder(folder.path);
        if (fd >= 0) {
            for (const FoundRecord& record : RecordsNaming(fd, folder))
                look.emplace_back(folder.path, record.name);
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

const filecommit::LoadedFile* filecommit::LoadedSet::Find(const CString& path) const
{
    for (const LoadedFile& file : m_files) {
        if (file.path == path)
            return &file;
    }
    return nullptr;
}

namespace {

// The folders a load reads in, each file's folder among them, and the files of the set.
struct LoadPlan {
    std::vector<LoadFolder> folders;
    std::vector<int> folderOf; // by path: its folder, or -1 where no set holds it
    filecommit::Reach reach;
    // The files this load gave the new text of a save its user was told had failed.
    std::vector<std::string> finished;
};

// The folders of `paths` (links followed), the user's links among them, and the files of the set
// as this load finds them: a record of a commit that wrote another acts in none of its folders
// (the user has since pointed a link elsewhere).
LoadPlan PlanFolders(const std::vector<CString>& paths)
{
    LoadPlan plan;
    plan.folderOf.assign(paths.size(), -1);
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string target = TargetOf(paths[i], platform::Follow::AnyLink);
        const std::string name = platform::BaseName(target);
        if (!filecommit::IsPlainName(name))
            continue; // no set holds it
        LoadFolder& folder = FolderAt(plan.folders, platform::ParentFolder(target));
        folder.names.push_back(name);
        plan.folderOf[i] = static_cast<int>(&folder - plan.folders.data());
    }
    for (const CString& path : paths) {
        struct stat st {};
        const std::string link = platform::BaseName(path.str());
        if (::lstat(path.str().c_str(), &st) == 0 && S_ISLNK(st.st_mode) && filecommit::IsPlainName(link))
            FolderAt(plan.folders, platform::ParentFolder(path.str())).links.push_back(link);
    }
    for (const LoadFolder& folder : plan.folders) {
        const int fd = platform::OpenFolder(folder.path);
        std::error_code ec;
        const std::string where = std::filesystem::absolute(folder.path, ec).string();
        if (fd >= 0) {
            for (const std::string& name : folder.names)
                plan.reach.push_back({filecommit::KeyOf(fd), name, where});
            ::close(fd);
        }
    }
    return plan;
}

// Finishes or puts back, under each folder's commit lock, what a record of the user's that names a
// file of the set left there; a folder whose lock another program of the user's holds past the
// wait is marked busy, one whose lock another user holds is not waited for. The locks are let go
// on return: the files are read without them, between two looks.
void RecoverFirst(LoadPlan& plan)
{
    filecommit::FolderLocks locks;
    for (LoadFolder& folder : plan.folders) {
        folder.busy = folder.heldByOther = false;
        const int fd = platform::OpenFolder(folder.path);
        if (fd < 0)
            continue; // the read of each file there tells why
        if (filecommit::MustActFirst(fd, folder.path, RecordsNaming(fd, folder), plan.reach)) {
            const filecommit::FolderLocks::Folder* locked = locks.Lock(folder.path, folder.busy, false);
            folder.heldByOther = folder.busy && locks.HeldByAnotherUser();
            folder.busy = folder.busy && !folder.heldByOther;
            for (const std::string& name : folder.Named()) {
                if (!locked)
                    continue;
                for (const std::string& path : filecommit::RecoverFor(locked->fd, folder.path, name, plan.reach)) {
                    if (std::find(plan.finished.begin(), plan.finished.end(), path) == plan.finished.end())
                        plan.finished.push_back(path);
                }
            }
        }
        ::close(fd);
    }
}

// Whether a save may write the files of `folder` over in place, by the rule the save asks too
// (platform::WrittenInPlace, of any user who may write one): it leaves no record, and its commit
// lock is all that shows it under way.
bool MayBeWrittenInPlace(const LoadFolder& folder)
{
    platform::Permissions dir;
    if (platform::ReadPermissions(folder.path, dir) != 0)
        return false;
    return std::any_of(folder.names.begin(), folder.names.end(), [&](const std::string& name) {
        platform::Permissions file;
        struct stat st {};
        return platform::ReadPermissions(folder.path + "/" + name, file, &st) == 0 && S_ISREG(st.st_mode) &&
               platform::WrittenInPlace(dir, file, platform::Writer::AnyUser);
    });
}

// Takes, into `reading`, the lock of each folder of the set whose files a save may write over in
// place, beside other readers, waiting for a commit there as a save does, whichever user's: while
// it is held, no such save is part way through them. A folder whose lock stayed held past the wait
// is marked so, and read all the same. The caller holds no other lock of these folders meanwhile:
// a commit of its own that held one would keep it waiting for itself.
void LockWrittenInPlace(LoadPlan& plan, filecommit::FolderLocks& reading)
{
    for (LoadFolder& folder : plan.folders) {
        if (!MayBeWrittenInPlace(folder)) {
            folder.readHeld = folder.readHeldByOther = false;
            continue;
        }
        bool held = false;
        reading.Lock(folder.path, held);
        folder.readHeld = held;
        folder.readHeldByOther = held && reading.HeldByAnotherUser();
    }
}

// Reads every file of the set into `files`, but a test's file in a busy folder: whether a file
// was read from a busy folder.
bool ReadFiles(std::vector<filecommit::LoadedFile>& files, const LoadPlan& plan, bool test)
{
    bool readBusy = false;
    for (size_t i = 0; i < files.size(); ++i) {
        filecommit::LoadedFile& file = files[i];
        struct stat st {};
        file.stands = ::lstat(file.path.str().c_str(), &st) == 0;
        const bool busy = plan.folderOf[i] >= 0 && plan.folders[static_cast<size_t>(plan.folderOf[i])].busy;
        if (busy && test) {
            file.err = EWOULDBLOCK;
            file.bytes.clear();
            continue;
        }
        readBusy = readBusy || busy;
        file.err = platform::ReadFileBytes(file.path.str(), file.bytes);
    }
    return readBusy;
}

// What the records of the set say of the files as read, into `told`, each line once, whichever
// of its members this load reads; a companion read alone (not `test`) tells only of the sets it
// leads. A record that may still act (a commit came between the recovery and the read) is the
// folder to read again in, the return; after the last try (`lastTry`) it is told as one that may
// not. A commit under way in another program is such a folder whatever the try: after the tries it
// is told as a busy folder, not as an interrupted save.
std::string TellRecords(const LoadPlan& plan, bool lastTry, bool test, std::vector<filecommit::ToldMember>& told)
{
    told.clear();
    std::string mustActIn;
    for (const LoadFolder& folder : plan.folders) {
        if (folder.busy)
            continue;
        const int fd = platform::OpenFolder(folder.path);
        if (fd < 0)
            continue;
        const std::vector<FoundRecord> records = RecordsNaming(fd, folder);
        const std::vector<filecommit::Decision> decisions = DecideOnAll(fd, folder, records, plan.reach);
        ::close(fd);
        const bool running = std::any_of(decisions.begin(), decisions.end(),
                                         [](const filecommit::Decision& decision) { return decision.running; });
        const bool mustAct = std::any_of(decisions.begin(), decisions.end(),
                                         [](const filecommit::Decision& decision) { return filecommit::MustAct(decision); });
        if ((mustAct && !lastTry && !folder.heldByOther) || running) {
            mustActIn = folder.path;
            continue;
        }
        for (const std::string& name : folder.Named()) {
            for (size_t i = 0; i < records.size(); ++i) {
                if (!(test ? records[i].Names(name) : records[i].Leads(name)))
                    continue;
                // Each line once, whichever member led to its record; another user's line that says
                // what the user's own says is still his, told under his name.
                for (const filecommit::ToldMember& member : decisions[i].lines) {
                    if (std::find(told.begin(), told.end(), member) == told.end())
                        told.push_back(member);
                }
            }
        }
    }
    return mustActIn;
}

// The folder of the first thing that differs between two states of the set; empty where none does.
std::string FirstChange(const std::vector<std::pair<std::string, std::string>>& before,
                        const std::vector<std::pair<std::string, std::string>>& after)
{
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            return i < before.size() ? before[i].first : after[i].first;
    }
    return {};
}

// What the load tells, once read: not loaded where the test's folder stayed busy or its files kept
// changing (`changedIn`); else the files of two saves and the companions that stand but could not
// be read.
filecommit::LoadOutcome Outcome(const std::vector<filecommit::LoadedFile>& files, const std::vector<CString>& paths,
                                bool test, bool readBusy, const std::string& changedIn,
                                const std::vector<filecommit::ToldMember>& told, const LoadPlan& plan)
{
    using filecommit::Notice;
    filecommit::LoadOutcome outcome;
    const std::string testFolder = platform::ParentFolder(TargetOf(paths.front(), platform::Follow::AnyLink));
    const std::string busyIn = changedIn.empty() ? testFolder : changedIn;
    if (test && (files.front().err == EWOULDBLOCK || !changedIn.empty())) {
        outcome.loaded = false;
        outcome.told.push_back({Notice::Box::Error, filecommit::NotLoadedText(busyIn)});
        return outcome;
    }
    if (!test && (readBusy || !changedIn.empty()))
        outcome.told.push_back({Notice::Box::Warning, filecommit::MayBeMixedText(busyIn, paths.front())});
    // A companion that stands but could not be read is never taken for none in silence: the next
    // save would write it anew from a test without its data.
    for (size_t i = 1; i < files.size(); ++i) {
        if (files[i].stands && files[i].err)
            outcome.unread += UnreadText(files[i]);
    }
    if (!plan.finished.empty())
        outcome.finished = filecommit::FinishedText(plan.finished);
    outcome.mixed = filecommit::InterruptedText(filecommit::ToTell(told));
    // Read while a save may have been writing over them in place: every file read, as such a save
    // writes one folder's files before it puts another's in place.
    const auto held = std::find_if(plan.folders.begin(), plan.folders.end(),
                                   [](const LoadFolder& folder) { return folder.readHeld; });
    if (held != plan.folders.end()) {
        std::vector<std::string> read;
        for (const filecommit::LoadedFile& file : files) {
            if (file.err == 0)
                read.push_back(file.path.str());
        }
        const CString whose =
            held->readHeldByOther ? filecommit::HeldFolderText(held->path) : filecommit::BusyFolderText(held->path);
        const CString text = filecommit::ReadWhileWrittenText(whose, read);
        outcome.mixed = outcome.mixed.IsEmpty() ? text : text + "\n\n" + outcome.mixed;
    }
    return outcome;
}

} // namespace

filecommit::LoadOutcome filecommit::LoadedSet::Read(const std::vector<CString>& paths, bool test)
{
    m_files.assign(paths.size(), LoadedFile {});
    for (size_t i = 0; i < paths.size(); ++i)
        m_files[i].path = paths[i];
    LoadPlan plan = PlanFolders(paths);
    std::vector<ToldMember> told;
    std::string changedIn; // the folder of the first thing a commit changed during the last read
    bool readBusy = false;
    const int tries = std::min(CurrentLockWait().tries, kLoadTries);
    for (int attempt = 0; attempt == 0 || (!changedIn.empty() && attempt < tries); ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(CurrentLockWait().pause);
        RecoverFirst(plan);
        // Held from the first look to the second: a save in place changes nothing meanwhile. Taken
        // once the recovery let its locks go; a folder held past the wait before is looked at once
        // more, not waited for again.
        const bool waitedBefore = std::any_of(plan.folders.begin(), plan.folders.end(),
                                              [](const LoadFolder& folder) { return folder.readHeld; });
        FolderLocks reading(FolderLocks::Hold::Read, waitedBefore);
        LockWrittenInPlace(plan, reading);
        // What the records say is looked at before the second look, so that a change meanwhile
        // means reading again.
        const auto before = SetState(paths, plan.folders);
        readBusy = ReadFiles(m_files, plan, test) || readBusy;
        const std::string mustActIn = TellRecords(plan, attempt + 1 >= tries, test, told);
        changedIn = FirstChange(before, SetState(paths, plan.folders));
        if (changedIn.empty())
            changedIn = mustActIn;
    }
    return Outcome(m_files, paths, test, readBusy, changedIn, told, plan);
}

CString filecommit::LoadOutcome::Warning() const
{
    CString text = finished;
    if (!mixed.IsEmpty())
        text += (text.IsEmpty() ? "" : "\n\n") + mixed;
    if (!unread.IsEmpty())
        text += (text.IsEmpty() ? "" : "\n\n") + unread + UnreadTail();
    return text;
}
