#pragma once
// The steps that put a record's members in place or back, shared by a set's commit and by the
// recovery of a commit a kill interrupted; and, here alone, what a record may act on and why.
//
// What a record may act on, and why
// - Only a record of the user's: of the user's own uid, writable by no group nor other. No one else
//   can make a file that is the user's, nor change the bytes of one that only the user may write,
//   so such a record holds what the user's own program wrote. Any other record is left alone; it
//   speaks (one box at a load) only while its files hold what it recorded.
// - Other hard links leave a record the user's: the user's own copy of the folder made with hard
//   links (cp -al) gives the record, its temporary files and kept copies a second name, which
//   changes none of their bytes. Another user cannot make such a link where the system protects
//   hard links (Linux's protected_hardlinks: only to a file one owns or may read and write, which
//   the user's record and hidden files are not to others). Where it does not, another user could at
//   most bring back, under a record name, a record and files of the user's kept by extra links;
//   the record then acts only where every file holds, byte for byte, what the user's own save
//   recorded, and so can only finish or undo that save of the user's. A second name in the
//   record's own folder (other than the temporary name it was written under) is none that the
//   program or a copy of the folder makes: such a record is left alone, and told.
// - Only on its own names, by base name in the folder that holds it, and only regular files reached
//   through the folder's descriptor, never through a link: a record cannot reach outside its folder.
// - Only while every file it names holds the bytes recorded (a SHA-256 of each member before the
//   commit, each temporary file and each kept copy), or, for a member already put in place or back,
//   the bytes it was put there from: a file whose bytes differ is someone's change since, whatever
//   its size and time say, and then the record acts on nothing, so that no user change made after a
//   kill is lost. A file is judged by its bytes, not by which file it is, so a copy of the folder
//   (cp -a: new files, same bytes) is finished or put back as the original would be; but a file
//   that holds the bytes counts only when it is the very file recorded or one of the user's own,
//   never another user's that merely holds them, as the program would then write into or replace
//   a file that is theirs.
// - Records of earlier forms (one that names the files only, one that knows their size and time but
//   not their bytes) are read, so that their hidden files are spared, and never acted on.
// - A record of the user's that cannot act is told at the load of its test and stays until a later
//   save of the test puts a member in place: it is then dropped, so that it never puts an older save
//   over a newer one should its files ever hold its bytes again.

#include "common/CommitRecord.h"

#include <string>
#include <vector>

namespace filecommit {

// What a name of an entry holds now.
enum class Holds {
    Nothing,
    Before, // the member's bytes before the commit: not yet replaced, or put back
    After,  // the new text: the temporary file, or the member once it was put in place
    Kept,   // the kept copy of the old text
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
