#pragma once
// Paths taken apart, and symbolic links followed by hand: a save replaces the file a link names,
// in that file's own folder, and leaves the link a link.

#include <string>

namespace platform {

// The file `path` names once its links are followed, also when the last link dangles (the file
// is then made where it points): 0, or the errno (ELOOP past 40 links).
int LinkTarget(const std::string& path, std::string& target);
// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string ParentFolder(const std::string& path);
// The last part of a path.
std::string BaseName(const std::string& path);

} // namespace platform
