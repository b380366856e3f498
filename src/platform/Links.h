#pragma once
// Paths taken apart, and symbolic links followed by hand: a save replaces the file a link names,
// in that file's own folder, and leaves the link a link.

#include <string>

namespace platform {

// Which links a path is followed through. Following by hand bypasses the kernel's guard of links
// in folders others may write (a link there is followed only by its owner, or when the folder's
// owner owns it), so a write keeps that guard itself: another user's link must not turn the
// user's save into a write of the user's files elsewhere.
enum class Follow {
    AnyLink,     // a read: whatever the link names is what the user opened
    TrustedLinks // a write: links of the user's own, of root's or of the folder's owner, and any
                 // link in a folder that neither its group nor others may write
};

// The file `path` names once its links are followed, also when the last link dangles (the file
// is then made where it points): 0, or the errno (ELOOP past 40 links; EACCES at a link `follow`
// does not trust; that of a name on the way that could not be looked at, other than one where
// nothing stands). Each name looked at is an open the file step hook may fail (FileStep::Open).
int LinkTarget(const std::string& path, std::string& target, Follow follow);
// Whether writing `path` would replace something that stands at the name: false where nothing
// does or where a link ends at nothing; true also where the name cannot be looked through (a
// link loop, a link into a folder the user cannot enter), so that the write tells why.
bool WouldReplace(const std::string& path);
// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string ParentFolder(const std::string& path);
// The last part of a path.
std::string BaseName(const std::string& path);

} // namespace platform
