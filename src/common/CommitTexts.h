#pragma once
// What a set's commit and load hand their caller to tell. They hold folders' commit locks, which
// every other program's save in those folders waits for, so they show nothing themselves: the
// build refuses them the headers of boxes and dialogs (cmake/CheckLayers.cmake), and the caller
// shows what they return once every lock is let go.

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

// One line a file, each file once, the first ones only past what a box can show.
CString NamesText(const std::vector<std::string>& paths);

} // namespace filecommit
