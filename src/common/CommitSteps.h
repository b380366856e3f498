#pragma once
// The steps that put a record's members in place or back, shared by a set's commit and by the
// recovery of a commit a kill interrupted. Which steps a record may take, and why, is decided in
// one place: common/CommitDecision.h.

#include "common/CommitDecision.h"

#include <string>
#include <vector>

namespace filecommit {

// Takes the steps of a decision to act, in the folder `dirFd` (named `folder`), none for any other:
// the members whose step failed, the errno of the first in `err`. Going forward it stops at the
// first failure; putting back it goes on, and drops the temporary file and the kept copy of each
// member put back.
std::vector<std::string> TakeSteps(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                                   const Decision& decision, bool undo, int& err);

// Drops what a finished commit no longer needs, each only while it is as recorded: the kept
// copies, the temporary files still there, then the record. The folder is synced.
void DropRecord(int dirFd, const std::string& folder, const std::vector<Entry>& entries, const std::string& record);

// Returns once the clock changes are stamped with has passed the last change of every member of
// `entries` in the folder `dirFd`: a record written or marked after it is newer than each of them.
void WaitPastChanges(int dirFd, const std::vector<Entry>& entries);

// Marks a record of a commit of several folders as put in place here: its hidden files dropped
// where they are as recorded, the record renamed as done. Its name as such (as it was, where the
// rename failed).
std::string MarkDone(int dirFd, const std::string& folder, const std::vector<Entry>& entries, const std::string& record);

// Marks a record as one to put back, so that a kill from now on finishes the putting back: its
// name as such (as it was, where the rename failed).
std::string MarkUndo(int dirFd, const std::string& folder, const std::string& record);

// Marks the record `record` of a commit that ended without putting all its members in place or
// back as no longer under way, so that no program waits for it: written anew, whole, without the
// program that wrote it (the form of a record whose writer is unknown), under its own name, where
// it is still the file `recordFd` the commit wrote. Its change time then passes its members' last,
// as the decision on it needs. Where it cannot be written so (the folder takes no change, or does
// not show the record as that file), noted ended in the user's runtime folder instead (EndedNote,
// platform::NoteEnded), so that her other programs' loads need not wait for it either.
void MarkEnded(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
               const std::vector<Sibling>& siblings, const std::string& record, int recordFd);

} // namespace filecommit
