/*
 * Builds texts for a set's commit and load to hand their caller: a busy-folder line, and a list of
 * file names without repeats, capped at what a box can show.
 */
#include "common/CommitTexts.h"

#include "platform/Path.h"

#include <algorithm>

namespace {

// More names than a box shows with its buttons on the screen.
constexpr size_t kMaxNamesShown = 20;

} // namespace

CString filecommit::BusyFolderText(const std::string& folder)
{
    return "Another program is saving files in the folder " + PathForMessage(folder) + ".\n";
}

CString filecommit::NamesText(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        // Keeps the first occurrence of each path, so duplicates never count toward the cap.
        if (std::find(names.begin(), names.end(), path) == names.end())
            names.push_back(path);
    }
    CString text;
    for (size_t i = 0; i < names.size() && i < kMaxNamesShown; ++i)
        text += PathForMessage(names[i]) + "\n";
    // With 25 distinct names, 20 lines are shown, then "... and 5 more".
    if (names.size() > kMaxNamesShown)
        text += "... and " + std::to_string(names.size() - kMaxNamesShown) + " more\n";
    return text;
}
