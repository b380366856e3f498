#include "platform/FolderFiles.h"

#include "platform/Links.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSuffixLength = 6;

platform::FileStepHook& StepHook()
{
    static platform::FileStepHook hook;
    return hook;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

void platform::SetFileStepHook(FileStepHook hook) { StepHook() = std::move(hook); }

int platform::FileStepFault(FileStep step, const std::string& path)
{
    const FileStepHook& hook = StepHook();
    return hook ? hook(step, path) : 0;
}

int platform::OpenFolder(const std::string& folder)
{
    return ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void platform::SyncFolder(int dirFd, const std::string& folder)
{
    FileStepFault(FileStep::FolderSync, folder);
    ::fsync(dirFd);
}

int platform::MakeLockedFileAt(int dirFd, std::string_view prefix, std::string& name)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local unsigned long long seed =
        static_cast<unsigned long long>(::getpid()) * 6364136223846793005ull ^ reinterpret_cast<uintptr_t>(&name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        seed = seed * 6364136223846793005ull + 1442695040888963407ull + static_cast<unsigned long long>(now.tv_nsec);
        std::string candidate(prefix);
        unsigned long long bits = seed >> 16;
        for (size_t i = 0; i < kSuffixLength; ++i, bits /= 62)
            candidate += kLetters[bits % 62];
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
        struct stat mine {}, named {};
        if (::fstat(fd, &mine) == 0 && ::fstatat(dirFd, candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(mine, named)) {
            name = candidate;
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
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
    const int fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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

bool platform::WriteWhole(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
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
