#pragma once
// The program's hidden files: a prefix and six letters or digits beside the file they serve. A
// save writes its text to ".mv-" and six letters, and holds an exclusive flock on it for as long
// as it lives; a save that was killed leaves the file with its lock free.

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kTempPrefix = ".mv-";
// Whether `name` is `prefix` and six letters or digits.
bool IsOwnFileName(std::string_view name, std::string_view prefix);

// A new temporary file in `folder`, the user's alone and locked; its descriptor (its path in
// `path`), or -1 with errno.
int MakeLockedTemp(const std::string& folder, std::string& path);

} // namespace platform
