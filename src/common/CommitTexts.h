#pragma once
// Texts a set's commit and load hand their caller to tell, built here so that the commit needs
// nothing that shows them.

#include "common/CommitDecision.h"

#include "platform/CString.h"

#include <string>
#include <vector>

namespace filecommit {

// "Another program is saving files in the folder %s.\n".
CString BusyFolderText(const std::string& folder);

// One line a file, each file once, the first ones only past what a box can show.
CString NamesText(const std::vector<std::string>& paths);

// A member of a set that a record could not finish nor undo, as the one box tells it.
struct ToldMember {
    std::string path;
    Held held;
    std::string savedIn;   // the hidden file that still holds the interrupted save's text, if any
    std::string earlierIn; // the one that still holds the text before it, if any
    bool made = false;     // the interrupted save makes it: absent, it is as before the save
};

// "A save of these files was interrupted, and they do not all hold one save:\n", a line for each
// file, once, saying which save it holds and where the other save's text is kept, and "Check them
// before you save the test again."; empty for none.
CString InterruptedText(const std::vector<ToldMember>& members);

} // namespace filecommit
