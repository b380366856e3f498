#pragma once
// Texts a set's commit and load hand their caller to tell, built here so that the commit needs
// nothing that shows them.

#include "platform/CString.h"

#include <string>
#include <vector>

namespace filecommit {

// "Another program is saving files in the folder %s.\n".
CString BusyFolderText(const std::string& folder);

// One line a file, each file once, the first ones only past what a box can show.
CString NamesText(const std::vector<std::string>& paths);

} // namespace filecommit
