#pragma once
// The steps that put a record's members in place or back, shared by a set's commit and by the
// recovery of a commit a kill interrupted. Before any step, one judge looks at every file the
// record names: a step is taken only where each file is still the one the commit left (or, for a
// member already put in place or back, the file it was put there from). A record whose files
// someone changed since is out of date and acts on nothing, so that no user change made after a
// kill is lost.

#include "common/CommitRecord.h"

#include <string>
#include <vector>

namespace filecommit {

// What a name of an entry holds now.
enum class Holds {
    Nothing,
    Before, // the member as it was before the commit
    After,  // the new text: the temporary file, or the member once it was put in place
    Kept,   // the kept copy of the old text, or the member once it was put back from it
    Mixed,  // a member written in place, caught part way between the old text and the new
    Other,  // anything else: someone's change since the record was written
};

enum class Move { None, RenameTemp, CopyTemp, RenameOld, CopyOld, RemoveTarget };

struct Step {
    Holds target = Holds::Other;
    Holds temp = Holds::Other;
    Holds old = Holds::Other;
    Move move = Move::None;
};

// What each of a record's entries holds and needs to be finished (or, for `undo`, put back);
// `mayAct` false when a file is not as the commit left it, and then nothing is to be done.
struct Plan {
    bool mayAct = false;
    std::vector<Step> steps;
};
Plan Judge(int dirFd, const std::vector<Entry>& entries, bool undo);

// Takes the plan's steps in the folder `dirFd` (named `folder`), none where it may not act: the
// members whose step failed, the errno of the first in `err`. Going forward it stops at the first failure; putting back it
// goes on, and drops the temporary file and the kept copy of each member put back.
std::vector<std::string> TakeSteps(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                                   const Plan& plan, bool undo, int& err);

// Drops what a finished commit no longer needs, each only while it is as recorded: the kept
// copies, the temporary files still there, then the record. The folder is synced.
void DropRecord(int dirFd, const std::string& folder, const std::vector<Entry>& entries, const std::string& record);

// Marks a record as one to put back, so that a kill from now on finishes the putting back: its
// name as such (as it was, where the rename failed).
std::string MarkUndo(int dirFd, const std::string& folder, const std::string& record);

} // namespace filecommit
