#pragma once
// What a set's commit and load hand their caller to tell. They hold folders' commit locks, which
// every other program's save in those folders waits for, so they show nothing themselves: the
// build refuses them the headers of boxes and dialogs (cmake/CheckLayers.cmake), and the caller
// shows what they return once every lock is let go.

#include "common/CommitDecision.h"

#include "platform/CString.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace filecommit {

// A box to show: an "Error" with OK, or a "Warning" with OK and the warning icon.
struct Notice {
    enum class Box { Error, Warning };
    Box box;
    CString text;
};

// "Another program is saving files in the folder %s.\n".
CString BusyFolderText(const std::string& folder);
// "Another user holds the folder %s.\n": its commit lock, held by a program of another user.
CString HeldFolderText(const std::string& folder);

// One line a file, each file once, the first ones only past what a box can show.
CString NamesText(const std::vector<std::string>& paths);
// Why a save was not put in place where another program changed its files, or took its temporary
// files for a dead save's and removed them, while it ran: the files named.
CString ChangedWhileSavedText(const std::vector<std::string>& paths);

// A member of a set that a record could not finish nor undo, as the one box tells it.
struct ToldMember {
    std::string path;
    Held held;
    std::string savedIn;   // the hidden file that still holds the interrupted save's text, if any
    std::string earlierIn; // the one that still holds the text before it, if any
    bool made = false;     // the interrupted save makes it: absent, it is as before the save
    // Of a record that says nothing on its own (its members hold one save, or, for a commit that
    // spans other folders, none of its): which save its members all hold (1 the earlier, 2 its own,
    // 3 both texts the same; 0 none), told where that is none or the folders do not agree on one.
    bool alone = false;
    int wholeSides = 0;
    bool stranger = false; // a name not of the test's files, which the record may not act on
    // Of a record that is not the user's alone: its owner, told by name, so that it never speaks as
    // hers.
    bool hers = true;
    uid_t owner = 0;
};

// "A save of these files was interrupted, and they do not all hold one save:\n", a line for each
// file, once, saying which save it holds and where the other save's text is kept, and "Check them
// before you save the test again."; empty for none. What records not the user's alone tell comes
// after, a box of the same words for each owner, headed by a line that names the owner.
CString InterruptedText(const std::vector<ToldMember>& members);

// What is to be told of a set's records: those that may not act and do not hold one save, and
// those that each hold one save where the set's records in its several folders do not agree on it
// (a save killed between the folders of a member reached through a link).
std::vector<ToldMember> ToBeTold(std::vector<ToldMember> members);

} // namespace filecommit
