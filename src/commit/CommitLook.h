#pragma once
// What a record's files are now, looked at through the folder that holds them, for the decision
// on the record (commit/CommitDecision.h): each name stat'ed without following a link, each
// regular file read whole for the digest of its bytes, through the descriptor it was stat'ed by.

#include "commit/CommitDecision.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace filecommit {

// Whether a look that gave `err` failed for another cause than what stood at the name (nothing,
// another file since, not a plain file): an I/O error, no descriptor left, a folder it may not
// enter. What it saw is then not what stands there.
bool LookFailed(int err);
// A name as its stat (without following a link) shows it, its bytes not read.
Seen SeenOf(const struct stat& st);
// The name `name` of the folder `dirFd`: absent where it is empty.
Seen LookAt(int dirFd, const std::string& name);

// A folder by its device and inode, whatever path reached it.
struct FolderKey {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FolderKey&) const = default;
};
// A file of a caller's set, by its folder and base name, links followed, and a path that opens
// that folder now (absolute; for a folder the caller holds open, its descriptor's).
struct Reached {
    FolderKey folder;
    std::string name;
    std::string where;
};
// The files of a caller's set: a record whose commit wrote a file outside it, here or in another
// folder, is one of a set the user has since changed the shape of (a link pointed elsewhere, or
// replaced by a file), and acts in none of its folders. Their folders are where a record's other
// folder is looked for once it is no longer at the place the record names (moved, or renamed). Empty:
// any file, and no folder but at the place named.
using Reach = std::vector<Reached>;
// The folder open as `fd`; a key no folder has where it cannot be looked at.
FolderKey KeyOf(int fd);

// Every file the record names, the record itself and the records the same commit wrote in its other
// folders (`siblings`, looked at only, never acted on), as the user `geteuid()` sees them, in the
// folder `dirFd` the looker names `folder`.
Observed Look(int dirFd, const std::string& folder, const SeenRecord& record, const std::vector<Entry>& entries,
              const std::vector<Sibling>& siblings, const Reach& reach = {});

} // namespace filecommit
