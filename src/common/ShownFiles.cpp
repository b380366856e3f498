#include "common/ShownFiles.h"

#include "platform/FolderFiles.h"
#include "platform/Links.h"

#include <algorithm>
#include <unistd.h>

namespace {

// The plain file `path` names once its links are followed, down to its bytes; unknown where none
// can be read there.
filecommit::FileId Identify(const CString& path)
{
    std::string target;
    if (platform::LinkTarget(path.str(), target, platform::Follow::AnyLink) != 0)
        return {};
    const int dirFd = platform::OpenFolder(platform::ParentFolder(target));
    if (dirFd < 0)
        return {};
    filecommit::FileId id = filecommit::IdentifyAt(dirFd, platform::BaseName(target));
    ::close(dirFd);
    return id;
}

// The same file by its inode alone, holding the same bytes.
bool SameHeld(const filecommit::FileId& a, const filecommit::FileId& b)
{
    return a.known && b.known && a.ino == b.ino && a.size == b.size && a.digest == b.digest;
}

} // namespace

void CShownFiles::Note(const CString& path, std::string_view bytes)
{
    const filecommit::FileId id = Identify(path);
    if (!id.HeldIn(bytes))
        return;
    // What the file held before is no longer in it.
    std::erase_if(m_files, [&](const filecommit::FileId& held) { return held.ino == id.ino; });
    m_files.push_back(id);
}

bool CShownFiles::Holds(const CString& path) const
{
    const filecommit::FileId id = Identify(path);
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const filecommit::FileId& held) { return SameHeld(held, id); });
}
