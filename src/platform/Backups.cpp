#include "platform/Backups.h"

#include "platform/FolderFiles.h"
#include "platform/Links.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr char kBackupSuffix[] = ".mv-backup";
constexpr size_t kNameMax = 255;
constexpr int kMaxBackups = 99;

// The backup name of a file named `name`: the name itself where it fits, else its start and a
// hash of the whole, so that a file whose name is near the limit still gets a backup.
std::string BackupStem(const std::string& name)
{
    const size_t room = kNameMax - (sizeof kBackupSuffix - 1) - 3; // "-NN"
    if (name.size() <= room)
        return name + kBackupSuffix;
    unsigned long long hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", hash);
    return name.substr(0, room - 17) + "-" + hex + kBackupSuffix;
}

std::string BackupName(const std::string& stem, int number)
{
    return number == 1 ? stem : stem + "-" + std::to_string(number);
}

bool IsBackupName(std::string_view name, const std::string& stem)
{
    if (name.substr(0, stem.size()) != stem)
        return false;
    const std::string_view rest = name.substr(stem.size());
    return rest.empty() || (rest.size() > 1 && rest.front() == '-' &&
                            std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The backups of interrupted saves of `target` (links followed), newest first.
std::vector<std::string> LeftBackups(const std::string& target)
{
    const std::string folder = platform::ParentFolder(target);
    const std::string stem = BackupStem(platform::BaseName(target));
    const int dirFd = platform::OpenFolder(folder);
    std::vector<std::string> names;
    if (dirFd < 0 || !platform::NamesInFolder(dirFd, names)) {
        if (dirFd >= 0)
            ::close(dirFd);
        return {};
    }
    // Only a save of the user's or of the file's owner made a backup of it: another user's file
    // of that name, whatever it holds, is no copy of the test.
    struct stat file {};
    const uid_t owner = ::stat(target.c_str(), &file) == 0 ? file.st_uid : ::geteuid();
    std::vector<std::pair<timespec, std::string>> found;
    for (const std::string& name : names) {
        if (!IsBackupName(name, stem))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            (st.st_uid != ::geteuid() && st.st_uid != owner))
            continue;
        // A backup whose save still runs (in another window or program) is not a left one.
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        const bool live = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        if (!live)
            found.emplace_back(st.st_mtim, folder + "/" + name);
    }
    ::close(dirFd);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec > b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec > b.first.tv_nsec;
        return a.second < b.second;
    });
    std::vector<std::string> paths;
    for (auto& item : found)
        paths.push_back(std::move(item.second));
    return paths;
}

} // namespace

int platform::WriteBackup(const std::string& target, const std::string& old, const struct stat& st,
                          std::string& backup)
{
    const std::string folder = ParentFolder(target);
    std::string temp;
    const int fd = MakeLockedTemp(folder, temp);
    if (fd < 0)
        return -1;
    // Readable by whom the file was, no more.
    ::fchmod(fd, st.st_mode & 0666);
    (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    int err = 0;
    if (!WriteAll(fd, old) || ::fsync(fd) != 0) {
        err = errno ? errno : EIO;
    } else {
        // Named as a backup only once complete, so that no backup is ever a part of the file.
        const std::string stem = folder + "/" + BackupStem(BaseName(target));
        err = EEXIST;
        for (int number = 1; number <= kMaxBackups && err == EEXIST; ++number) {
            backup = BackupName(stem, number);
            err = RenameNoReplaceAt(AT_FDCWD, temp, backup);
        }
    }
    if (err) {
        ::unlink(temp.c_str());
        ::close(fd);
        backup.clear();
        errno = err;
        return -1;
    }
    SyncFolderOf(backup);
    return fd;
}

void platform::ShowLeftBackups(const std::string& path, const std::string& target)
{
    const std::vector<std::string> backups = LeftBackups(target);
    if (backups.empty())
        return;
    // Paths are the file system's bytes; the box shows them as every other box does.
    const CString file = PathForMessage(path);
    CString text;
    if (backups.size() == 1) {
        text = PathForMessage(backups.front()) + " holds " + file + " as it was before a save that was interrupted. If " +
               file + " is incomplete, recover it from this copy. The copy is kept until you delete it.";
    } else {
        text = "These files hold " + file + " as it was before saves that were interrupted, the newest first:\n";
        for (const std::string& backup : backups)
            text += PathForMessage(backup) + "\n";
        text += "If " + file + " is incomplete, recover it from the newest copy. The copies are kept until you delete them.";
    }
    MessageBoxA(nullptr, text, "Warning", MB_OK | MB_ICONWARNING);
}
