#include "common/ShownFiles.h"

#include "platform/FolderFiles.h"
#include "platform/Links.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The plain file `path` names once its links are followed, down to its bytes, where `wanted` takes
// it as it stands (its inode and size): only such a file is read, so that a large file that cannot
// be one looked for costs a look at its inode, not a read and a digest of every byte. Unknown where
// it is not wanted, or none can be read there.
filecommit::FileId Identify(const CString& path, const std::function<bool(const struct stat&)>& wanted)
{
    std::string target;
    if (platform::LinkTarget(path.str(), target, platform::Follow::AnyLink) != 0)
        return {};
    const int dirFd = platform::OpenFolder(platform::ParentFolder(target));
    if (dirFd < 0)
        return {};
    const std::string name = platform::BaseName(target);
    struct stat st {};
    filecommit::FileId id;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && wanted(st))
        id = filecommit::IdentifyAt(dirFd, name);
    ::close(dirFd);
    return id;
}

// The same file by its inode alone, holding the same bytes.
bool SameHeld(const filecommit::FileId& a, const filecommit::FileId& b)
{
    return a.known && b.known && platform::FileKey {a.dev, a.ino}.SameInFolder({b.dev, b.ino}) && a.size == b.size &&
           a.digest == b.digest;
}

} // namespace

void CShownFiles::Note(const CString& path, std::string_view bytes)
{
    const filecommit::FileId id =
        Identify(path, [&](const struct stat& st) { return static_cast<size_t>(st.st_size) == bytes.size(); });
    if (!id.HeldIn(bytes))
        return;
    // What the file held before is no longer in it.
    std::erase_if(m_files, [&](const filecommit::FileId& held) {
        return platform::FileKey {held.dev, held.ino}.SameInFolder({id.dev, id.ino});
    });
    m_files.push_back(id);
}

bool CShownFiles::Holds(const CString& path) const
{
    if (m_files.empty())
        return false;
    const filecommit::FileId id = Identify(path, [this](const struct stat& st) {
        return std::any_of(m_files.begin(), m_files.end(), [&](const filecommit::FileId& held) {
            return platform::FileKey {held.dev, held.ino}.SameInFolder(platform::FileKey::Of(st)) && held.size == st.st_size;
        });
    });
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const filecommit::FileId& held) { return SameHeld(held, id); });
}
