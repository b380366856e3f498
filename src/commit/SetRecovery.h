#pragma once
// The recovery of a commit a kill interrupted: a record of the set left in a folder is finished
// or put back, by the commit of a later save of the set and by a load of it, under the folder's
// commit lock, where the one decision on records (commit/CommitDecision.h) lets it act. Here too
// the one executor of that decision's plan, which a commit runs on its own record as well, and
// what the lock, the load and the sweep ask of the records of a folder.

#include "commit/CommitLook.h"
#include "commit/CommitRecord.h"
#include "commit/CommitSteps.h"
#include "commit/CommitTexts.h"

#include <string>
#include <vector>

namespace filecommit {

// The temporary files and kept copies the user's records in the folder `dirFd` name, which the
// sweep of dead temporary files (RemoveDeadTemps) must spare: they are the only copy of a set's
// text until the record is finished or retired. False while a record of hers cannot be read:
// nothing may be swept then. Another user's, read or not, keeps nothing back (CommitRecord.h,
// WhoseIs: Whose::Anothers).
bool KeptByRecords(int dirFd, std::vector<std::string>& kept);

// Removes from the folder `dirFd` the user's temporary files of saves that died
// (platform/TempFiles.h): regular files of hers of the temporary name whose lock is free, except
// those named in `kept` (still needed though no save holds them). Another user's file is never
// removed, whatever its name; a link, a pipe, a device or a folder of that name is never opened or
// followed. Only a commit sweeps, under the folder's commit lock: a sweep outside it could take
// the files of another program's commit for dead ones between its record and its renames.
void RemoveDeadTemps(int dirFd, const std::vector<std::string>& kept);

// Whether a commit of the user's may still run in the folder `dirFd`, in another program of hers
// that reached it through another path, where its commit lock does not hold: the one question a
// folder's lock asks of its records. Another user's commit holds the folder through the lock alone.
bool CommitRunsIn(int dirFd);

// Whether a load must take the folder's lock before it reads: one of `records` (of the folder
// `dirFd`, named `folder`) must act first, or its commit still runs elsewhere (the load then waits
// while the lock is another program's of the user's, never another user's). Only the user's own are
// decided on: no other acts or runs. A record that would only drop itself (a done one that no other
// folder follows any more) takes no lock: the next commit in the folder, or a recovery there,
// drops it.
bool MustActFirst(int dirFd, const std::string& folder, const std::vector<FoundRecord>& records, const Reach& reach);

// The decision on a record of the folder `dirFd` as its files stand now, for the caller's set
// (`reach`) and what the caller asks (`asked`); `folder`: the folder as the caller names it, for
// the lines it tells.
Decision DecideOn(int dirFd, const std::string& folder, const FoundRecord& record, const Reach& reach,
                  const Asked& asked = {});

// What running a decision's plan came to: whether it was taken to its end, the members whose
// step failed, with the errno of the first, and what each member's step came to (none where no
// step was taken).
struct Ran {
    bool finished = false;
    std::vector<std::string> failed;
    int err = 0;
    std::vector<StepEnd> ends;
};

// The one executor of a decision's plan (Decision::markUndo, the members' steps, Decision::end) on
// `record`, in the folder `dirFd` (named `folder`), the caller holding the folder's commit lock:
// nothing for a record that neither acts nor drops. `record` follows what it did to the record
// (marked, written anew). A record it marks done is decided on again, for the caller's set
// (`reach`), and that plan run. A commit in a folder that takes no new file has no record (no
// name): there its mark and end are the commit's own state alone.
Ran Run(int dirFd, const std::string& folder, RecordAt& record, const Decision& decision, const Reach& reach = {});

// Whether a decision on a record of the folder must be carried out before a load reads there: the
// record acts, or its commit still runs elsewhere (the load then waits for it).
bool MustAct(const Decision& decision);

// Finishes or puts back, in the folder whose commit lock the caller holds, the interrupted commits
// whose set holds `member`; those that may not act are left as they are (their decision's lines
// tell them). A record whose commit spans a folder out of `reach` (the folders of the caller's
// files) acts in none; one whose commit still runs in another program does not act. The members
// (`folder`/name) it gave the new text of a save its user was told had failed (Decision::ended),
// which the caller tells.
std::vector<std::string> RecoverFor(int dirFd, const std::string& folder, const std::string& member, const Reach& reach);

// Once a commit has put its members in place, a record of the user's that names one of them is
// out of date for good: should its files ever look as it left them again, it would put an older
// save's files over this one's. It is dropped, and its hidden files with it where they are as it
// recorded them. A done record of the folder goes too where no other folder's record goes forward.
void RetireSuperseded(int dirFd, const std::string& folder, const std::vector<Entry>& saved);

} // namespace filecommit
