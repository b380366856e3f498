#pragma once
// The recovery of a commit a kill interrupted: a record of the set left in a folder is finished
// or put back, by the commit of a later save of the set and by a load of it, under the folder's
// commit lock, where the one decision on records (common/CommitDecision.h) lets it act.

#include "common/CommitLook.h"
#include "common/CommitRecord.h"
#include "common/CommitTexts.h"

#include <string>
#include <vector>

namespace filecommit {

// The temporary files and kept copies the records of the folder `dirFd` name, which the sweep of
// dead temporary files (RemoveDeadTemps) must spare: they are the only copy of a set's text
// until the record is finished or retired. False while a record cannot be read: nothing may be
// swept then.
bool KeptByRecords(int dirFd, std::vector<std::string>& kept);

// Removes from the folder `dirFd` the temporary files of saves that died (platform/TempFiles.h):
// regular files of the temporary name whose lock is free, except those named in `kept` (still
// needed though no save holds them). A link, a pipe, a device or a folder of that name is never
// opened or followed. Only a commit sweeps, under the folder's commit lock: a sweep outside it
// could take the files of another program's commit for dead ones between its record and its
// renames.
void RemoveDeadTemps(int dirFd, const std::vector<std::string>& kept);

// The decision on a record of the folder `dirFd` as its files stand now, for the caller's set
// (`reach`). A load takes the folder's commit lock only where the record may act (if only by
// dropping itself), and waits only where the lock is another program's of the user's or her
// commit still runs in another program.
// `folder`: the folder as the caller names it, for the lines it tells.
Decision DecideOn(int dirFd, const std::string& folder, const FoundRecord& record, const Reach& reach);

// Finishes or puts back, in the folder whose commit lock the caller holds, the interrupted commits
// whose set holds `member`; those that may not act are left as they are (their decision's lines
// tell them). A record whose commit spans a folder out of `reach` (the folders of the caller's
// files) acts in none; one whose commit still runs in another program does not act.
void RecoverFor(int dirFd, const std::string& folder, const std::string& member, const Reach& reach);

// Once a commit has put its members in place, a record of the user's that names one of them is
// out of date for good: should its files ever look as it left them again, it would put an older
// save's files over this one's. It is dropped, and its hidden files with it where they are as it
// recorded them. A done record of the folder goes too where no other folder's record goes forward.
void RetireSuperseded(int dirFd, const std::string& folder, const std::vector<Entry>& saved);

} // namespace filecommit
