#pragma once
// A set's commit, as its steps see it: the members of one folder (CFileSet::Part), with the record
// the commit keeps there and the decisions it takes on it, and what a failed commit leaves
// (CFileSet::Leaving). Only the commit's own sources include it.

#include "commit/SetCommit.h"

#include "commit/CommitDecision.h"
#include "commit/CommitLook.h"
#include "commit/CommitSteps.h"
#include "commit/SetRecovery.h"

#include "platform/FileAccess.h"
#include "platform/FolderFiles.h"
#include "platform/Links.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filecommit {

// A member replaced by a rename keeps who may read and write it: the temporary file takes its
// owner, group, mode and access list exactly (a member that appeared while the save was written
// too), which `given` then holds. `byRename` false where its owner or group cannot be given, or
// where the member has other names, which a replacement would part from it: its bytes are then
// copied over the member's own, and the temporary file stays the user's alone meanwhile. 0, or the
// errno where the member's access list cannot be read or given (`path` names it, for the step
// hook too): the save then refuses, rather than let anyone gain or lose access through it.
int TakeModeOf(int temp, int member, const std::string& path, platform::ExactPermissions& given, bool& byRename);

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

} // namespace filecommit

// What a failed commit leaves in its members, as its failure names them: the files that hold the
// new text, those left part new and part old, and those whose put-back the disk did not confirm.
struct CFileSet::Leaving {
    std::vector<std::string> fresh, torn, unsure;
    bool Empty() const { return fresh.empty() && torn.empty() && unsure.empty(); }
};

// The members of a set that lie in one folder, with what the commit keeps of them there.
struct CFileSet::Part {
    using Entry = filecommit::Entry;
    using Held = filecommit::Held;
    using Decision = filecommit::Decision;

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
    // The files of the whole set, each folder by the descriptor the commit holds: where another
    // program moves a folder meanwhile, its record is still found.
    filecommit::Reach reach;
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
        const filecommit::Observed seen = filecommit::Look(folder->fd, folder->path, found.seen, entries, siblings, reach);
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
            // Of another folder, the member it names where the look was at one, else any of that folder.
            for (size_t i = 0; i < seen.siblings.size() && i < siblingTargets.size(); ++i)
                failed(seen.siblings[i].err, seen.siblings[i].errAt.empty()
                                                 ? siblingTargets[i]
                                                 : platform::ParentFolder(siblingTargets[i]) + "/" + seen.siblings[i].errAt);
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
    filecommit::Ran Run(const filecommit::Decision& decision)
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
