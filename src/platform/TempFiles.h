#pragma once
// The program's hidden files: a prefix and six letters or digits beside the file they serve. A
// save writes its text to ".mv-" and six letters, and holds an exclusive flock on it for as long
// as it lives; a save that was killed leaves the file with its lock free, which is how a later
// save knows it may remove it. Files that stay needed after their save has ended (a set's, until
// its commit is finished) are named to the sweep by the one who keeps them.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kTempPrefix = ".mv-";
// Whether `name` is `prefix` and six letters or digits.
bool IsOwnFileName(std::string_view name, std::string_view prefix);

// A new temporary file in `folder`, the user's alone and locked; its descriptor (its path in
// `path`), or -1 with errno.
int MakeLockedTemp(const std::string& folder, std::string& path);

// Removes from the folder `dirFd` the temporary files of saves that died: regular files of the
// temporary name whose lock is free, except those named in `kept` (still needed though no save
// holds them). A link, a pipe, a device or a folder of that name is never opened or followed.
void RemoveDeadTemps(int dirFd, const std::vector<std::string>& kept);

} // namespace platform
