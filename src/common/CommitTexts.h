#pragma once
// What a set's commit and load hand their caller to tell. They hold folders' commit locks, which
// every other program's save in those folders waits for, so they show nothing themselves: the
// build refuses them the headers of boxes and dialogs (cmake/CheckLayers.cmake), and the caller
// shows what they return once every lock is let go.

#include "common/CommitDecision.h"

#include "platform/CString.h"

#include <string>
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

// "A save of these files was interrupted, and they do not all hold one save:\n", a line for each
// file, once, saying which save it holds and where the other save's text is kept, and "Check them
// before you save the test again."; empty for none. What records not the user's alone tell comes
// after, a box of the same words for each owner, headed by a line that names the owner.
CString InterruptedText(const std::vector<ToldMember>& members);

} // namespace filecommit
