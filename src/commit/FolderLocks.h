#pragma once
// The commit lock of a folder: a flock on the folder itself. One commit at a time in a folder:
// a commit takes the lock of each folder it changes, waiting a few seconds at most for another
// program's commit, and holds it only while files move. Writing the temporary files needs no
// lock, and no box or dialog may run while one is held: the commit's files hand back what they
// have to tell (commit/CommitTexts.h). A load takes a folder's lock only where a record there
// must act first (commit/SetLoad.h), and waits on no other user's; and, shared, while it reads a
// folder whose files a save may write over in place, where it waits as a save does, for any user.
// A folder where another program of the user's still runs a commit (her own record says so,
// commit/CommitDecision.h) is held as well: that program may have reached it through another
// path, where the lock does not hold.

#include "platform/FolderFiles.h"

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <sys/types.h>

namespace filecommit {

// The commit locks a commit or a load takes, held until the holder ends; a folder reached twice
// is locked once. No box or dialog may run while one is held.
class FolderLocks {
public:
    struct Folder {
        std::string path;
        int fd;
        platform::FileKey id; // the folder itself, however its path was spelled
    };
    // How the locks are held: a commit's, alone; or a reader's, beside other readers (a load that
    // reads a folder a save may write over in place), which waits for any user's commit and asks
    // no record, and looks once only where `once`.
    enum class Hold { Commit, Read };
    explicit FolderLocks(Hold hold = Hold::Commit, bool once = false);
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // The folder, locked now (waiting as a save does) or already by this holder. Null where it
    // cannot be opened (errno says why) or where another program's commit holds it past the wait
    // (`busy`); without
    // `waitForOthers`, at once where a program of another user holds it (a load, which waits on no
    // other user).
    const Folder* Lock(const std::string& folder, bool& busy, bool waitForOthers = true);
    // Whether the folder last found busy is held by a program of another user (not a save of this
    // user's, which would end).
    bool HeldByAnotherUser() const { return m_heldByAnotherUser; }

private:
    std::deque<Folder> m_folders; // a deque: pointers stay
    bool m_heldByAnotherUser = false;
    Hold m_hold;
    bool m_once;
};

// How long a commit waits for another program's commit in its folder: `tries` looks, `pause`
// apart (60 looks, 50 ms apart, unless a test shortens it); a load reads again as often, `pause`
// apart, at most kLoadTries times in all, while its files keep changing. Gives the wait it
// replaces. `held`, where a test gives it, is told at each look that finds the lock held, before
// the pause.
struct LockWait {
    int tries;
    std::chrono::milliseconds pause;
    std::function<void()> held = nullptr;
};
LockWait SetLockWait(LockWait wait);
// The most times a load reads its files while a commit changes them: a save that keeps coming back
// is told as a busy folder, not waited out.
inline constexpr int kLoadTries = 10;
// The wait in force.
LockWait CurrentLockWait();

} // namespace filecommit
