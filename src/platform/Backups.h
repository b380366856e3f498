#pragma once
// Backups of files written in place: before such a file is written, what it held is saved
// complete beside it under "<name>.mv-backup" (or "<name>.mv-backup-2", ... while older ones are
// kept), locked while its save lives and removed when the save has ended. One found with its lock
// free is the only whole copy of the file from a save that was interrupted: it is named to the
// user and kept.

#include <string>

struct stat;

namespace platform {

// Writes `old` complete and synced to a backup beside `target` (a file of mode and group `st`),
// locked by the descriptor returned: -1 with errno on failure, when nothing is left but a
// temporary file that the next save removes. `backup` names the backup made.
int WriteBackup(const std::string& target, const std::string& old, const struct stat& st, std::string& backup);

// One "Warning" box naming the backups that interrupted saves left of `target` (the file `path`
// names, links followed), newest first, if there are any: plain files of the user's own or of
// the file's owner; any other is neither named nor touched.
void ShowLeftBackups(const std::string& path, const std::string& target);

} // namespace platform
