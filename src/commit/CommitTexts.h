#pragma once
// What a set's commit and load hand their caller to tell. They hold folders' commit locks, which
// every other program's save in those folders waits for, so they show nothing themselves: the
// build refuses them the headers of boxes and dialogs (cmake/CheckLayers.cmake), and the caller
// shows what they return once every lock is let go.

#include "commit/CommitDecision.h"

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
// The warning of a save put in place whose files another program changed once it had: the files
// named, which may come from two saves.
CString ChangedOnceSavedText(const std::vector<std::string>& paths);
// Why a save could make no file in the folder `folder`: every name it drew for one was taken there.
CString NoFreeNameText(const std::string& folder);
// What a save that failed and could not be put back adds to its failure: the files that hold the
// new text; apart, those left part new and part old (`torn`), and those put back that the disk did
// not confirm (`unsure`).
CString NotUndoneText(const std::vector<std::string>& paths, const std::vector<std::string>& torn = {},
                      const std::vector<std::string>& unsure = {});

// A load's words where it gave `paths` the new text of a save that failed and could not be undone,
// as a record of the user's said it went forward: the save is finished.
CString FinishedText(const std::vector<std::string>& paths);
// A load's words where the folder `folder` stayed busy: for a test, not loaded; for a file read alone
// (`path`), read all the same.
CString NotLoadedText(const std::string& folder);
CString MayBeMixedText(const std::string& folder, const CString& path);
// What follows the companions that stand but could not be read, each with why.
CString UnreadTail();
// A load's words where it read `paths` while the lock of a folder whose files a save may write over
// in place stayed held: `held` (BusyFolderText or HeldFolderText), then the files named, which may
// come from two saves.
CString ReadWhileWrittenText(const CString& held, const std::vector<std::string>& paths);

// "A save of these files was interrupted, and they do not all hold one save:\n", a line for each
// file, once, saying which save it holds and where the other save's text is kept, and "Check them
// before you save the test again."; empty for none. Where none of the files it tells holds
// either text of the records, which does not make them of two saves, it says instead that none
// does, as they were changed since by another save or program, or left part written; where a
// folder the save wrote in was not found as it was, that nothing was finished or put back, a line
// naming that folder beside the files' lines. What records not the user's alone tell comes after,
// a box of the same words for each owner, headed by a line that names the owner.
CString InterruptedText(const std::vector<ToldMember>& members);

} // namespace filecommit
