#pragma once
// The companion files whose records a sheet showed or wrote, known by the files themselves, not by
// how their paths were spelled: a folder reached through a link, or through a second path (a FUSE
// view, which shows its files under a device of their own but with their inodes), names the same
// file; a file another program put in its place since, or changed, is not one of them.

#include "commit/CommitRecord.h"
#include "platform/CString.h"

#include <string_view>
#include <vector>

class CShownFiles {
public:
    // `path` was just read or written as `bytes`: the file that stands there now is remembered,
    // where it still holds them (one another program put there meanwhile is not the one shown).
    void Note(const CString& path, std::string_view bytes);
    // Whether the file `path` names (its links followed) is one remembered, holding the very
    // bytes it held then. False where nothing, or nothing readable, stands there. Only a file of
    // the inode and size of one remembered is read to tell.
    bool Holds(const CString& path) const;
    void Forget() { m_files.clear(); }

private:
    std::vector<filecommit::FileId> m_files;
};
