#include "common/SetRecovery.h"

#include "common/CommitLook.h"
#include "common/CommitSteps.h"

#include "common/CommitStepHook.h"
#include "platform/FolderFiles.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Decision;
using filecommit::Entry;
using filecommit::FoundRecord;
using filecommit::Verdict;

namespace {

// Removes `name` if it is a regular file whose lock is free, and only the file that was locked.
void RemoveIfDead(int dirFd, const std::string& name)
{
    struct stat named {};
    if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
        return; // not even opened: a device may act on an open
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {}, still {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == still.st_dev &&
        opened.st_ino == still.st_ino)
        ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
}

} // namespace

bool filecommit::KeptByRecords(int dirFd, std::vector<std::string>& kept)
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

namespace {

// The record `name` as it stands now (marked to put back), decided on again.
Decision DecideAgain(int dirFd, const std::string& folder, const std::string& name, const filecommit::Reach& reach)
{
    FoundRecord now;
    if (!filecommit::ReadRecord(dirFd, name, now))
        return {};
    return filecommit::DecideOn(dirFd, folder, now, reach);
}

// Finishes or puts back a record where it may act, the caller holding the folder's commit lock;
// one that may not, or whose steps fail, stays as it is, to be told.
void Recover(int dirFd, const std::string& folder, const FoundRecord& record, const filecommit::Reach& reach)
{
    const Decision decision = filecommit::DecideOn(dirFd, folder, record, reach);
    if (decision.running)
        return; // its program's to finish
    if (decision.verdict == Verdict::Drop && record.seen.done) {
        filecommit::DropRecord(dirFd, folder, {}, record.name);
        return;
    }
    if (decision.verdict != Verdict::Act)
        return;
    if (!record.alias.empty())
        ::unlinkat(dirFd, record.alias.c_str(), 0);
    int err = 0;
    std::string name = record.name;
    if (!record.undo && !decision.putBack) {
        // A step that fails leaves it going forward, for a later try, and told meanwhile. It is not
        // put back: marked now, it could not tell a member the user changed since the kill from
        // one its commit put there, as their change times both come before the mark.
        if (!filecommit::TakeSteps(dirFd, folder, record.entries, decision, false, err).empty())
            return;
        if (record.siblings.empty()) {
            filecommit::DropRecord(dirFd, folder, record.entries, name);
            // As its commit would have at its end: older records of its members are out of date.
            filecommit::RetireSuperseded(dirFd, folder, record.entries);
            return;
        }
        // The other folders' records must still see that this commit went forward.
        name = filecommit::MarkDone(dirFd, folder, record.entries, name);
        if (DecideAgain(dirFd, folder, name, reach).verdict == Verdict::Drop)
            filecommit::DropRecord(dirFd, folder, {}, name);
        return;
    }
    if (!record.undo) {
        // Another folder of the commit has no record going forward: put back, as decided by the
        // record as it was written, under a name that says so.
        filecommit::WaitPastChanges(dirFd, record.entries);
        if ((name = filecommit::MarkUndo(dirFd, folder, name)) == record.name)
            return;
    }
    if (filecommit::TakeSteps(dirFd, folder, record.entries, decision, true, err).empty())
        filecommit::DropRecord(dirFd, folder, record.entries, name);
}

} // namespace

filecommit::Decision filecommit::DecideOn(int dirFd, const std::string& folder, const FoundRecord& record,
                                          const Reach& reach)
{
    return filecommit::Decide(record.entries,
                              filecommit::Look(dirFd, folder, record.seen, record.entries, record.siblings, reach));
}

void filecommit::RecoverFor(int dirFd, const std::string& folder, const std::string& member, const Reach& reach)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records); // what is not a record of ours is left alone
    for (const FoundRecord& record : records) {
        if (!record.Names(member))
            continue; // another set's
        struct stat still {};
        if (::fstatat(dirFd, record.name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // retired as out of date by one finished before it
        Recover(dirFd, folder, record, reach);
    }
}

void filecommit::RetireSuperseded(int dirFd, const std::string& folder, const std::vector<Entry>& saved)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    for (const FoundRecord& record : records) {
        Observed seen = filecommit::Look(dirFd, folder, record.seen, record.entries, record.siblings);
        // A done record is the other folders' to read only while one of them goes forward; any
        // other goes once a member it names is put in place.
        seen.superseded = std::any_of(saved.begin(), saved.end(), [&](const Entry& s) { return record.Names(s.target); });
        if ((seen.superseded || record.seen.done) && filecommit::Decide(record.entries, seen).verdict == Verdict::Drop)
            filecommit::DropRecord(dirFd, folder, record.entries, record.name);
    }
}

void filecommit::RemoveDeadTemps(int dirFd, const std::vector<std::string>& kept)
{
    std::vector<std::string> names;
    if (!platform::NamesInFolder(dirFd, names))
        return;
    for (const std::string& name : names) {
        if (platform::IsOwnFileName(name, platform::kTempPrefix) && std::find(kept.begin(), kept.end(), name) == kept.end())
            RemoveIfDead(dirFd, name);
    }
}
