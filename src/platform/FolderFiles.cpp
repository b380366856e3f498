#include "platform/FolderFiles.h"

#include "platform/Links.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSuffixLength = 6;

platform::FileStepHook& StepHook()
{
    static platform::FileStepHook hook;
    return hook;
}

} // namespace

bool platform::SameFile(const struct stat& a, const struct stat& b) { return FileKey::Of(a).SameFile(b); }

bool platform::StillAt(int dirFd, const std::string& name, int fd)
{
    struct stat mine {}, named {};
    return ::fstat(fd, &mine) == 0 && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(mine, named);
}

void platform::DropMadeFile(int dirFd, const std::string& name, int& fd)
{
    if (fd < 0)
        return;
    if (StillAt(dirFd, name, fd))
        ::unlinkat(dirFd, name.c_str(), 0);
    ::close(fd);
    fd = -1;
}

void platform::SetFileStepHook(FileStepHook hook) { StepHook() = std::move(hook); }

int platform::FileStepFault(FileStep step, const std::string& path)
{
    const FileStepHook& hook = StepHook();
    return hook ? hook(step, path) : 0;
}

namespace {

// The folder `dirFd` as the system names it, for the hook; empty where it cannot.
std::string FolderPath(int dirFd)
{
    char folder[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(dirFd)).c_str(), folder, sizeof folder - 1);
    return n > 0 ? std::string(folder, static_cast<size_t>(n)) : std::string();
}

// The hook's answer for an open, -1 with its errno where it fails the open.
int OpenFault(const std::string& path)
{
    const int err = platform::FileStepFault(platform::FileStep::Open, path);
    errno = err;
    return err ? -1 : 0;
}

} // namespace

int platform::OpenFolder(const std::string& folder)
{
    const std::string path = folder.empty() ? "/" : folder;
    if (StepHook() && OpenFault(path) != 0)
        return -1;
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int platform::OpenAt(int dirFd, const std::string& name, int flags, mode_t mode)
{
    if (StepHook() && OpenFault(FolderPath(dirFd) + "/" + name) != 0)
        return -1;
    return ::openat(dirFd, name.c_str(), flags, mode);
}

int platform::SyncFolder(int dirFd, const std::string& folder)
{
    if (const int fault = FileStepFault(FileStep::FolderSync, folder))
        return fault;
    if (::fsync(dirFd) == 0)
        return 0;
    // A file system that syncs no folder (some network shares say so) has nothing to confirm: its
    // renames last as far as it keeps them at all, and a save there must still be possible.
    return errno == EINVAL || errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
}

std::string platform::RandomLetters()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // 248 is the largest multiple of 62 a byte holds: a byte past it is drawn again, so that every
    // letter is as likely as the next.
    std::string letters;
    while (letters.size() < kSuffixLength) {
        unsigned char bytes[16];
        ssize_t n = ::getrandom(bytes, sizeof bytes, 0);
        if (n <= 0) {
            // No random source (a kernel too old, or none at all): the clock and the process, which
            // still tell saves apart, if not from a watcher who guesses well.
            static unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 6364136223846793005ull;
            timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            seed = seed * 6364136223846793005ull + 1442695040888963407ull + static_cast<unsigned long long>(now.tv_nsec);
            for (size_t i = 0; i < sizeof bytes; ++i)
                bytes[i] = static_cast<unsigned char>(seed >> (8 * (i % 8)));
            n = sizeof bytes;
        }
        for (ssize_t i = 0; i < n && letters.size() < kSuffixLength; ++i) {
            if (bytes[i] < 248)
                letters += kLetters[bytes[i] % 62];
        }
    }
    return letters;
}

int platform::MakeLockedFileAt(int dirFd, std::string_view prefix, std::string& name)
{
    if (StepHook()) {
        // The hook is told the folder, as the system names it, and the prefix of the name to be.
        if (const int err = FileStepFault(FileStep::Make, FolderPath(dirFd) + "/" + std::string(prefix))) {
            errno = err;
            return -1;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = std::string(prefix) + RandomLetters();
        const int fd = ::openat(dirFd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                // A file system without locks: no later save can take the file for a dead one.
                name = candidate;
                return fd;
            }
            ::close(fd); // another save is removing it as a dead save's
            continue;
        }
        // Between its making and the lock another save may have taken the unlocked file for a
        // dead save's and removed it: the file must still stand under its name.
        if (StillAt(dirFd, candidate, fd)) {
            name = candidate;
            return fd;
        }
        ::close(fd);
    }
    // Every name drawn stands already: someone fills the folder with them.
    errno = EEXIST;
    return -1;
}

int platform::ReplaceIfStillAt(int dirFd, const std::string& from, const std::string& to, const struct stat& was)
{
    // Swapped in one step, then what came out looked at: where it is not the file expected (another
    // program's, put there since the look), it goes back.
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_EXCHANGE) == 0) {
        struct stat out {};
        if (::fstatat(dirFd, from.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(out, was)) {
            ::unlinkat(dirFd, from.c_str(), 0);
            return 0;
        }
        ::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_EXCHANGE);
        return ESTALE;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without the exchange (a FUSE view, a network folder): a look, then the rename.
    struct stat now {};
    if (::fstatat(dirFd, to.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, was))
        return ESTALE;
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : errno;
}

int platform::RenameNoReplaceAt(int dirFd, const std::string& from, const std::string& to)
{
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without the no-replace rename: a second name, then the first dropped.
    if (::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0) == 0) {
        ::unlinkat(dirFd, from.c_str(), 0);
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // Nor hard links (FAT): a look first; only another save of the same file could race it.
    if (ExistsAt(dirFd, to))
        return EEXIST;
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : errno;
}

bool platform::NamesInFolder(int dirFd, std::vector<std::string>& names)
{
    names.clear();
    const int dup = ::dup(dirFd);
    DIR* dir = dup >= 0 ? ::fdopendir(dup) : nullptr;
    if (!dir) {
        if (dup >= 0)
            ::close(dup);
        return false;
    }
    ::rewinddir(dir); // the copy shares the folder's offset with its original
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return true;
}

bool platform::ExistsAt(int dirFd, const std::string& name)
{
    struct stat st {};
    return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int platform::WithFileAt(int dirFd, const std::string& name, int flags, unsigned long long maxSize,
                         const std::function<bool(int fd, const struct stat& st)>& use)
{
    const int fd = OpenAt(dirFd, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int err = 0;
    errno = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxSize)
        err = EINVAL;
    else if (!use(fd, st))
        err = errno ? errno : EIO;
    ::close(fd);
    return err;
}

int platform::ReadWholeAt(int dirFd, const std::string& name, unsigned long long maxSize, std::string& bytes)
{
    return WithFileAt(dirFd, name, O_RDONLY, maxSize, [&bytes](int fd, const struct stat&) { return ReadWhole(fd, bytes); });
}

bool platform::ReadWhole(int fd, std::string& out)
{
    out.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(out.size()));
        if (n > 0)
            out.append(chunk, static_cast<size_t>(n));
        else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

bool platform::WriteWhole(int fd, const std::string& bytes, const std::string& steps)
{
    // The hook is asked of the truncate and the sync before the first byte is written, so that a kill
    // at either leaves the file as it was; a failure it gives takes effect where its step is.
    const int truncateFault = steps.empty() ? 0 : FileStepFault(FileStep::Truncate, steps);
    const int syncFault = steps.empty() || truncateFault ? 0 : FileStepFault(FileStep::Sync, steps);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    const auto failed = [](int fault) {
        errno = fault;
        return fault != 0;
    };
    return !failed(truncateFault) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && !failed(syncFault) &&
           ::fsync(fd) == 0;
}

bool platform::WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
