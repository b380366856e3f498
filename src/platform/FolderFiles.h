#pragma once
// Files reached through their folder's descriptor, by base name: what a save needs where a path
// could be swapped for a link between a look and an act. Every call but OpenAt and OpenFolder looks
// at or acts on the very name it is given, never following a link there nor blocking on a pipe.
// Those two open with what the caller asks: OpenAt follows a link at the name unless the caller
// passes O_NOFOLLOW (the commit's look reads a member through the user's link so, to tell which
// save it holds, and never acts on it), OpenFolder any link on the folder's path. Every call gives
// 0 or the errno (or false) and never throws.
//
// The steps a save may fail at call the step hook first, so that tests fail a step or kill the
// program at it: here a new file made (MakeLockedFileAt), a truncate and a sync of a file written
// whole where it is named for the hook (WriteWhole), a folder sync (SyncFolder), and the opens by
// name through a folder (OpenAt, WithFileAt, OpenFolder); a name looked at for a link
// (platform/Links.h, LinkTarget); a written file's write and sync in CStdioFile::Close
// (platform/StdioFile.h); a member's permissions read to be carried over to the file that
// replaces it, and given to that file (platform/FileAccess.h). A step the hook fails is not taken,
// and fails as the system's failure would.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace platform {

// The steps the hook is called at, for tests that fail one or kill the program at one: a new file
// made, a write, a sync, a folder sync, a truncate, an open of a file or a folder by name (a name
// looked at for a link too), and a file's exact permissions read or given (its mode and access
// list).
enum class FileStep { Make, Write, Sync, FolderSync, Truncate, Open, Permissions };
// Called before each step with the file it is about to touch; a non-zero errno fails the step as
// the system would. None outside tests.
using FileStepHook = std::function<int(FileStep step, const std::string& path)>;
void SetFileStepHook(FileStepHook hook);
// 0 to go on with the step, or the errno the hook fails it with.
int FileStepFault(FileStep step, const std::string& path);

// The folder itself, for the calls below: its descriptor, or -1 with errno.
int OpenFolder(const std::string& folder);
// openat(2) of `name` in the folder `dirFd` with `flags` (and `mode` for a file it makes), the hook
// asked first (FileStep::Open, told the path as the system names it): the descriptor, or -1 with
// errno.
int OpenAt(int dirFd, const std::string& name, int flags, mode_t mode = 0);
// Syncs the folder `dirFd` (named `folder` for the step hook), so that the renames and removals
// made in it last through a crash of the machine: 0 (also where its file system syncs no folder),
// or the errno of the sync (or the hook's). Until it gives 0 they are done but not known to last;
// what that means is its caller's to say (commit/CommitSteps.h: a save whose members' renames were
// not confirmed is put back, never told saved).
int SyncFolder(int dirFd, const std::string& folder);

// Which file a look saw: its device and inode. Two meanings of "the same file", named apart:
struct FileKey {
    dev_t dev = 0;
    ino_t ino = 0;
    static FileKey Of(const struct stat& st) { return {st.st_dev, st.st_ino}; }
    // The very file, whatever name or path shows it: one device and inode.
    bool SameFile(const FileKey& other) const { return dev == other.dev && ino == other.ino; }
    bool SameFile(const struct stat& st) const { return SameFile(Of(st)); }
    // The same file of one folder, however the folder was reached: by the inode alone, as a second
    // path to the folder (a FUSE view) shows its one file system under a device number of its own.
    bool SameInFolder(const FileKey& other) const { return ino == other.ino; }
};
// Whether two looks are at one file (FileKey::SameFile).
bool SameFile(const struct stat& a, const struct stat& b);
// Whether `name` in the folder `dirFd` is still the file open at `fd`.
bool StillAt(int dirFd, const std::string& name, int fd);
// Closes `fd` (-1 after; nothing where it is -1 already), a file the caller made at `name` in the
// folder `dirFd`, and removes that name where it is still that file: another file put there since,
// another user's too, stays.
void DropMadeFile(int dirFd, const std::string& name, int& fd);
// Six letters or digits drawn afresh from the system's random source: a name no other user can
// learn before the file that bears it stands.
std::string RandomLetters();
// A new file named `prefix` and six letters or digits in the folder `dirFd`, the user's alone
// and locked (flock) for as long as the descriptor is open: its descriptor and `name`, or -1 with
// errno (EEXIST where every name drawn was taken).
int MakeLockedFileAt(int dirFd, std::string_view prefix, std::string& name);
// Renames `from` to `to` in the folder `dirFd` (AT_FDCWD: paths) unless `to` stands: 0, or the
// errno (EEXIST when taken).
int RenameNoReplaceAt(int dirFd, const std::string& from, const std::string& to);
// Puts the file `from` at the name `to` of the folder `dirFd` in one step, only where `to` is still
// the file `was` (device and inode): what stands there else, another user's too, stays as it is.
// 0, or the errno (ESTALE where `to` is another file now).
int ReplaceIfStillAt(int dirFd, const std::string& from, const std::string& to, const struct stat& was);
// The names in the folder `dirFd`, read through a descriptor of its own; false when the folder
// cannot be read.
bool NamesInFolder(int dirFd, std::vector<std::string>& names);
// Whether `name` in the folder `dirFd` names anything (a link too, unfollowed).
bool ExistsAt(int dirFd, const std::string& name);

// Opens the regular file `name` of the folder `dirFd` with `flags`, never through a link nor
// blocking, and lets `use` work on it: 0, or the errno (EINVAL for what is not a plain file no
// larger than `maxSize`; what `use` left in errno, or EIO, when it gives false).
int WithFileAt(int dirFd, const std::string& name, int flags, unsigned long long maxSize,
               const std::function<bool(int fd, const struct stat& st)>& use);

// The whole of the regular file `name` of the folder `dirFd`, as WithFileAt opens it: 0, or the
// errno.
int ReadWholeAt(int dirFd, const std::string& name, unsigned long long maxSize, std::string& bytes);
// The whole of an open file, from its start; false on a read error.
bool ReadWhole(int fd, std::string& out);
// Makes the open file hold `bytes` from its start, truncated there and synced; where `steps` names
// the file, its truncate and its sync are steps the hook may fail (asked before the first byte is
// written). False with errno where one fails.
bool WriteWhole(int fd, const std::string& bytes, const std::string& steps = {});
// Writes `bytes` at the descriptor's offset; false on a failed write.
bool WriteAll(int fd, const std::string& bytes);

} // namespace platform
