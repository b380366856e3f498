#pragma once
// Who may do what to a file or a folder, as the system judges it: by its owner, group and mode
// bits and, where it has one, its POSIX access control list (the owner, named users, the owning
// group, named groups, the mask and others), read through the system's library (libacl) and judged
// here. The one rule of whether a folder's files are written over in place (WrittenInPlace) is
// asked by a save, of its own user, and by a load, of every user who may write a file of the set: a
// save that writes in place leaves no record, and only a load that knows it may happen waits for
// the folder's commit lock.
//
// A file a save puts in the place of another takes that file's permissions exactly (ExactPermissions:
// its mode and its own access list), and a file a save makes where none stood those the kernel gives
// a new file there (NewFilePermissions, by the folder's default list), so that nobody gains or loses
// access through a save.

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

// The access list `text`, in the form setfacl takes and libacl writes ("u::rw-,u:1001:r--,g::r--,
// m::rw-,o::---", numeric ids or names), taken into `into`, whose owner and group it leaves: false,
// `into` as it was, where it is no list the system would keep (a word it does not know, an entry
// the list must have once missing or twice, a named entry twice, named entries without a mask). A
// list read from a file is taken by the same rule.
bool ParseAccessList(std::string_view text, Permissions& into);

// The permissions of what `path` names, links followed, and its stat where given: 0, or the errno
// of the stat. Where the file system keeps no access lists the mode bits say all; where its list
// cannot be read, `known` is false.
int ReadPermissions(const std::string& path, Permissions& into, struct stat* st = nullptr);

// A file's permissions exactly, as a file that stands in for it is to have them: its mode (the
// permission bits with the set-user, set-group and sticky bits) and, where it has one beyond those
// bits, its own access list (named users and groups, and the mask), in the short text form with
// numeric ids ("u::rw-,u:1001:rw-,g::---,m::rw-,o::---"). Equal permissions let the same users do
// the same.
struct ExactPermissions {
    mode_t mode = 0;
    std::string list; // empty: the mode bits say all
    bool operator==(const ExactPermissions&) const = default;
};
// The permissions of the open file `fd` (opened O_PATH too), named `path` for the step hook
// (FileStep::Permissions): 0, or the errno of a list that cannot be read. Where the file system
// keeps no access lists, the mode alone.
int ReadExactPermissions(int fd, const std::string& path, ExactPermissions& into);
// Gives the open file `fd` (not O_PATH) `perms`, named `path` for the step hook: its mode, then its
// list, or, where `perms` has none, no list (one it took from its folder's default list dropped):
// 0, or the errno (ENOTSUP where a list is to be given and its file system keeps none). Its owner
// and group are the caller's to give first: a change of owner clears the set-user and set-group
// bits.
int GiveExactPermissions(int fd, const std::string& path, const ExactPermissions& perms);
// The permissions a file made in the folder `dirFd` for reading and writing by all (0666), as a
// program makes its files, gets from the kernel: those of the folder's default access list where it
// has one (the owner's, the mask's and others' bits within those asked, the umask not asked), else
// the bits asked less the umask. 0, or the errno of a default list that cannot be read.
int NewFilePermissions(int dirFd, ExactPermissions& into);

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
