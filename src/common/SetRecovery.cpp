#include "common/SetRecovery.h"

#include "common/CommitSteps.h"

#include "common/CommitStepHook.h"
#include "platform/FolderFiles.h"
#include "platform/Links.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Entry;
using filecommit::FoundRecord;
using filecommit::Plan;
using FileStep = filecommit::SaveStep;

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

bool Pending(const Plan& plan)
{
    return std::any_of(plan.steps.begin(), plan.steps.end(),
                       [](const filecommit::Step& step) { return step.move != filecommit::Move::None; });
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

} // namespace

bool filecommit::MustAct(int dirFd, const FoundRecord& record)
{
    return record.ours && filecommit::Judge(dirFd, record.entries, record.undo).mayAct;
}

std::vector<std::string> filecommit::RecoverFor(int dirFd, const std::string& folder, const std::string& member,
                                                bool locked)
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

void filecommit::RetireSuperseded(int dirFd, const std::string& folder, const std::vector<Entry>& saved)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    for (const FoundRecord& record : records) {
        if (record.ours &&
            std::any_of(saved.begin(), saved.end(), [&](const Entry& s) { return record.Names(s.target); })) {
            filecommit::StepFault(FileStep::Cleanup, folder + "/" + record.name);
            ::unlinkat(dirFd, record.name.c_str(), 0);
        }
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
