#pragma once
// Who holds a flock on a file: the system's table of locks (/proc/locks) names, for each lock, the
// process that took it, whose owner is the owner of its folder in /proc. And which program wrote
// a file, as any program of this machine can tell whether it still runs: a flock taken through
// one path to a folder does not hold another (a FUSE view of it), the bytes of a file do.

#include <string>
#include <sys/types.h>

namespace platform {

// Whether a process of a user other than this program's holds a flock on the file `fd` is open on
// (a folder: its commit lock). False where that cannot be told.
bool FlockHeldByAnotherUser(int fd);

// This program as written into a file: the machine's boot, the process and when it started
// ("<boot id> <pid> <start>"); empty where the system does not say.
std::string ThisProgram();
// Whether `program` (as ThisProgram() gave it) is another program that still runs on this machine:
// not this one, not one that ended (a process number given again names another start).
bool RunsElsewhere(const std::string& program);

// Notes, outside any folder of files, that this program ended what `what` names (a name of
// letters, digits and '-'), the file at `path` (absolute) that it speaks of, and what it has to say
// of it (`said`, one line): in the user's own runtime folder, which only she can write, so that no
// other user can make a program of hers look ended nor say anything as hers. False where there is
// none such, or the note could not be written. A note outlives its program while a file stands at
// its `path`, as what it says stands for what that file could not be made to say; the notes of
// programs that no longer run whose file is gone are dropped meanwhile.
bool NoteEnded(const std::string& what, const std::string& path, const std::string& said);
// Whether `program` (as ThisProgram() gave it) noted that it ended `what`; what it said, in `said`.
bool IsNotedEnded(const std::string& program, const std::string& what, std::string* said = nullptr);

// The login name of the user `uid`; its number where the system knows no name for it.
std::string UserName(uid_t uid);

} // namespace platform
