#include "commit/FolderLocks.h"

#include "commit/SetRecovery.h"

#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

filecommit::LockWait g_lockWait {60, std::chrono::milliseconds(50)};

// Takes the folder's commit lock (a reader's beside other readers, `shared`): false while another
// commit holds it after `tries` looks, or at once where a program of another user holds it and
// `waitForOthers` is not set. A file system without locks lets every commit go. A commit's lock
// is not held while the user's own record says that her commit runs in another program; a
// reader's asks no record: it reads them itself.
bool TakeLock(int dirFd, int tries, bool waitForOthers, bool shared)
{
    for (int look = 0;; ++look) {
        if (::flock(dirFd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
            if (shared || !filecommit::CommitRunsIn(dirFd))
                return true;
            ::flock(dirFd, LOCK_UN);
        } else if (!waitForOthers && platform::FlockHeldByAnotherUser(dirFd)) {
            return false;
        }
        if (look + 1 >= tries)
            return false;
        if (g_lockWait.held)
            g_lockWait.held();
        std::this_thread::sleep_for(g_lockWait.pause);
    }
}

} // namespace

filecommit::LockWait filecommit::SetLockWait(LockWait wait)
{
    const LockWait previous = g_lockWait;
    g_lockWait = {std::max(wait.tries, 1), wait.pause, std::move(wait.held)};
    return previous;
}

filecommit::LockWait filecommit::CurrentLockWait() { return g_lockWait; }

filecommit::FolderLocks::FolderLocks(Hold hold, bool once) : m_hold(hold), m_once(once) {}

filecommit::FolderLocks::~FolderLocks()
{
    for (const Folder& folder : m_folders)
        ::close(folder.fd); // the lock with it
}

const filecommit::FolderLocks::Folder* filecommit::FolderLocks::Lock(const std::string& path, bool& busy,
                                                                     bool waitForOthers)
{
    busy = false;
    const int fd = platform::OpenFolder(path);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        errno = err;
        return nullptr;
    }
    for (const Folder& folder : m_folders) {
        if (folder.id.SameFile(st)) {
            ::close(fd);
            return &folder;
        }
    }
    const bool shared = m_hold == Hold::Read;
    if (!TakeLock(fd, m_once ? 1 : g_lockWait.tries, waitForOthers || shared, shared)) {
        m_heldByAnotherUser = platform::FlockHeldByAnotherUser(fd);
        ::close(fd);
        busy = true;
        return nullptr;
    }
    m_folders.push_back({path, fd, platform::FileKey::Of(st)});
    return &m_folders.back();
}
