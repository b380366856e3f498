#pragma once
// Who holds a flock on a file: the system's table of locks (/proc/locks) names, for each lock, the
// process that took it, whose owner is the owner of its folder in /proc.

#include <sys/types.h>

namespace platform {

// Whether a process of a user other than this program's holds a flock on the file `fd` is open on
// (a folder: its commit lock). False where that cannot be told.
bool FlockHeldByAnotherUser(int fd);

} // namespace platform
