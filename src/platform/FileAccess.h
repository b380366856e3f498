#pragma once
// Who may do what to a file or a folder, as the system judges it: by its owner, group and mode
// bits and, where it has one, its POSIX access control list (the extended attribute
// "system.posix_acl_access": the owner, named users, the owning group, named groups, the mask and
// others), read and judged here without a library. The one rule of whether a folder's files are
// written over in place (WrittenInPlace) is asked by a save, of its own user, and by a load, of
// every user who may write a file of the set: a save that writes in place leaves no record, and
// only a load that knows it may happen waits for the folder's commit lock.

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform {

// The bits of a permission: read, write, and search (a folder) or run (a file).
inline constexpr unsigned kMayRead = 4, kMayWrite = 2, kMaySearch = 1;

// A file's or folder's permissions: its mode bits, or its access list where it has one.
struct Permissions {
    uid_t owner = 0;
    gid_t group = 0;
    // False where its access list could not be read or is damaged: what it allows is not known.
    bool known = true;
    unsigned ownerBits = 0, groupBits = 0, otherBits = 0;
    // What a named user and every group may have at most (the list's mask): all, without one.
    unsigned mask = 7;
    std::vector<std::pair<uid_t, unsigned>> users;  // named users
    std::vector<std::pair<gid_t, unsigned>> groups; // named groups

    // By the mode bits alone, as a file without an access list has them.
    static Permissions OfMode(const struct stat& st);
};

// The value of "system.posix_acl_access" (version 2: a little-endian header, then an entry of tag,
// bits and id for each) taken into `into`, whose owner and group it leaves: false, `into` as it
// was, where it is damaged (a short or long entry, an unknown tag or bit, an entry the list must
// have once missing or twice, a named entry twice, named entries without a mask).
bool ParseAccessList(std::string_view value, Permissions& into);

// The permissions of what `path` names, links followed, and its stat where given: 0, or the errno
// of the stat. Where the file system keeps no access lists the mode bits say all; where its list
// cannot be read, `known` is false.
int ReadPermissions(const std::string& path, Permissions& into, struct stat* st = nullptr);

// Whether the user `uid`, of the groups `groups` (all of them), may do `want` (kMay... bits) to what
// `on` guards, as the system decides: root may do all; the owner what the owner's bits give; a named
// user his entry within the mask; a user of the owning group or a named group what one of those
// entries gives within the mask, and nothing more; anyone else what others' bits give.
bool Allows(const Permissions& on, uid_t uid, const std::vector<gid_t>& groups, unsigned want);

// Whom WrittenInPlace asks about: this program's user, whose save it is; or any user who may write
// the file, whose save a load of it may meet.
enum class Writer { ThisUser, AnyUser };

// Whether a save writes `file` (a file of `folder`) over in place: its writer may write the file
// and may not make a new one in the folder (write and search on it). Of this program's user: by
// the groups this process holds and those the system gives the user, so that a load of the file
// by anyone finds what this save does. Of any user: the file's owner, the folder's, each named
// user of either and anyone else, each of the groups the system gives him where it knows him and
// of any others besides, as a process may be. Root makes files everywhere. A list that could not be
// read makes a save refuse to write in place and a load take it that one may.
bool WrittenInPlace(const Permissions& folder, const Permissions& file, Writer who);

} // namespace platform
