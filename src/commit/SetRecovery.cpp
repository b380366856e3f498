#include "commit/SetRecovery.h"

#include "commit/CommitLook.h"
#include "commit/CommitSteps.h"

#include "commit/CommitStepHook.h"
#include "platform/FolderFiles.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Asked;
using filecommit::Decision;
using filecommit::End;
using filecommit::Entry;
using filecommit::FoundRecord;
using filecommit::Verdict;

bool filecommit::KeptByRecords(int dirFd, std::vector<std::string>& kept)
{
    std::vector<FoundRecord> records, unread;
    filecommit::ReadRecords(dirFd, records, &unread);
    const uid_t user = ::geteuid();
    // Only the user's records keep her hidden files back; one of hers that cannot be read keeps back
    // all of them. Another user's, read or not, keeps nothing of hers back.
    const auto hers = [user](const FoundRecord& record) {
        return filecommit::WhoseIs(record.seen, user) != filecommit::Whose::Anothers;
    };
    if (std::any_of(unread.begin(), unread.end(), hers))
        return false;
    for (const FoundRecord& record : records) {
        for (size_t i = 0; hers(record) && i < record.entries.size(); ++i) {
            kept.push_back(record.entries[i].temp);
            kept.push_back(record.entries[i].old);
        }
    }
    return true;
}

filecommit::Ran filecommit::Run(int dirFd, const std::string& folder, RecordAt& record, const Decision& decision,
                                const Reach& reach)
{
    Ran ran;
    const std::vector<Entry>& entries = record.entries;
    if (decision.verdict != Verdict::Act && decision.verdict != Verdict::Drop && decision.verdict != Verdict::Over)
        return ran; // told or left as it is, or its commit's to finish
    if (decision.dropAlias && !record.alias.empty()) {
        ::unlinkat(dirFd, record.alias.c_str(), 0);
        record.alias.clear();
    }
    const bool recorded = !record.name.empty();
    if (decision.markUndo && !recorded) {
        record.state = RecordState::Undo;
    } else if (decision.markUndo) {
        // Put back as decided by the record as it was written, under a text that says so, so that a
        // kill from now on finishes the putting back.
        filecommit::WaitPastChanges(dirFd, entries);
        if (!filecommit::MarkUndo(dirFd, folder, record))
            return ran;
    }
    // Going forward, a step that fails leaves the record going forward, for a later try, and told
    // meanwhile. It is not put back: marked now, it could not tell a member the user changed since
    // the kill from one its commit put there, as their change times both come before the mark.
    if (decision.verdict == Verdict::Act &&
        !(ran.failed = filecommit::TakeSteps(dirFd, folder, entries, decision, decision.putBack, ran.err, &ran.ends))
             .empty())
        return ran;
    ran.finished = true;
    if (!recorded)
        return ran;
    switch (decision.end) {
    case End::Keep:
        break;
    case End::Drop:
        filecommit::DropRecord(dirFd, folder, record);
        break;
    case End::Finish:
        filecommit::DropRecord(dirFd, folder, record);
        // As its commit would have at its end: older records of its members are out of date.
        filecommit::RetireSuperseded(dirFd, folder, entries);
        break;
    case End::MarkDone: {
        // The other folders' records must still see that this commit went forward; it then goes
        // where none of theirs goes forward any more.
        FoundRecord now;
        if (filecommit::MarkDone(dirFd, folder, record) && filecommit::ReadRecord(dirFd, record.name, now)) {
            RecordAt done = RecordAt::Of(now);
            Run(dirFd, folder, done, filecommit::DecideOn(dirFd, folder, now, reach), reach);
        }
        break;
    }
    case End::MarkEnded:
        filecommit::MarkEnded(dirFd, folder, record);
        break;
    }
    return ran;
}

bool filecommit::MustAct(const Decision& decision) { return decision.verdict == Verdict::Act || decision.running; }

filecommit::Decision filecommit::DecideOn(int dirFd, const std::string& folder, const FoundRecord& record,
                                          const Reach& reach, const Asked& asked)
{
    return filecommit::Decide(record.entries,
                              filecommit::Look(dirFd, folder, record.seen, record.entries, record.siblings, reach), asked);
}

bool filecommit::CommitRunsIn(int dirFd)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    const uid_t user = ::geteuid();
    return std::any_of(records.begin(), records.end(),
                       [&](const FoundRecord& record) { return filecommit::StillRuns(record.seen, user); });
}

bool filecommit::MustActFirst(int dirFd, const std::string& folder, const std::vector<FoundRecord>& records,
                              const Reach& reach)
{
    const uid_t user = ::geteuid();
    return std::any_of(records.begin(), records.end(), [&](const FoundRecord& record) {
        return filecommit::UsersOwn(record.seen, user) && filecommit::MustAct(filecommit::DecideOn(dirFd, folder, record, reach));
    });
}

std::vector<std::string> filecommit::RecoverFor(int dirFd, const std::string& folder, const std::string& member,
                                                const Reach& reach)
{
    std::vector<std::string> finished;
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records); // what is not a record of ours is left alone
    for (const FoundRecord& record : records) {
        if (!record.Names(member))
            continue; // another set's
        struct stat still {};
        if (::fstatat(dirFd, record.name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // retired as out of date by one finished before it
        RecordAt at = RecordAt::Of(record);
        const Decision decision = filecommit::DecideOn(dirFd, folder, record, reach);
        const Ran ran = filecommit::Run(dirFd, folder, at, decision, reach);
        for (size_t i = 0; decision.ended && !decision.putBack && i < ran.ends.size() && i < record.entries.size(); ++i) {
            if (ran.ends[i] == StepEnd::Taken)
                finished.push_back(folder + "/" + record.entries[i].target);
        }
    }
    return finished;
}

void filecommit::RetireSuperseded(int dirFd, const std::string& folder, const std::vector<Entry>& saved)
{
    std::vector<FoundRecord> records;
    filecommit::ReadRecords(dirFd, records);
    for (const FoundRecord& record : records) {
        // A done record is the other folders' to read only while one of them goes forward; any
        // other goes once a member it names is put in place.
        Asked asked;
        asked.superseded = std::any_of(saved.begin(), saved.end(), [&](const Entry& s) { return record.Names(s.target); });
        const Decision decision = filecommit::DecideOn(dirFd, folder, record, {}, asked);
        if (decision.verdict == Verdict::Drop) {
            RecordAt at = RecordAt::Of(record);
            filecommit::Run(dirFd, folder, at, decision);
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
            filecommit::RemoveIfDead(dirFd, name);
    }
}
