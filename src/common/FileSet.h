#pragma once
// Files that belong together (a test and its companion files), replaced together or not at all.
//
// While a set lives, every file this thread writes waits, synced and locked, under its temporary
// name (platform::FileCollector), and Commit() puts all of them in place once all are written. A
// file with other names (hard links) or of another owner, which a replacement would change, is
// held the same way and its new bytes are copied over its own during the commit. A file of the
// set that cannot be written is not told at once: the set keeps the first such failure, its
// caller tells it once, and Commit() then changes nothing. A set that ends without Commit()
// removes what it holds. Sets nest: the innermost one collects.
//
// One commit at a time in a folder: before a file of the set is opened, the set takes the
// folder's commit lock (a flock on the folder itself), waiting a few seconds at most for another
// program's commit; then it finishes there what an interrupted commit left.
//
// Commit() is one step, also when the program is killed or a rename fails: each old file is
// first kept as a copy under a temporary name (".mv-" and six letters); a commit record
// (common/CommitRecord.h, the user's alone) naming, by base name in its own folder, each member,
// its temporary file and its kept copy, and what each of them is, is written and synced; then the
// members are put in place, the folder is synced, and the copies and the record go. A step that
// fails puts back what was changed (the record is first renamed ".mv-undo-...", so that a kill
// then finishes the putting back). A commit that a kill interrupted is finished, forward or back,
// by the next load or save of a file of its set, and only while every file it would touch is
// still the one its commit left (common/CommitSteps.h): a record whose files were changed since is
// out of date and acts on nothing. A record acts only on regular files of the set's own names in
// its folder, never through a link, and only when the record is the user's: any other is left
// alone. A record of the user's left alone is dropped once a later commit has put one of its
// members in place, so that it never puts an older save over a newer one.

#include "common/CommitRecord.h"

#include "platform/CString.h"
#include "platform/StdioFile.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace filecommit {

// The commit locks (a flock on the folder itself) of the folders a holder works in, a set being
// saved or a test being loaded, kept until the holder ends. Holders nest on a thread: a folder
// locked by any of them is not locked twice, as a second lock of the same folder would wait for
// the first.
class FolderLocks {
public:
    struct Folder {
        std::string path;
        int fd;
        dev_t dev;
        ino_t ino;
    };
    // `load`: the holder of a Load Test, whose reads stop where a folder is busy.
    explicit FolderLocks(bool load = false);
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // The folder, locked by this holder or one it lies in, else now, waiting as a save does. Null
    // where it cannot be opened (the open of its file tells why) or where another program's
    // commit holds it past the wait (`busy`).
    const Folder* Lock(const std::string& folder, bool& busy);
    bool ForLoad() const { return m_load; }
    // The innermost holder of this thread, or, where none lives, `own` made now.
    static FolderLocks& Current(std::optional<FolderLocks>& own);

private:
    std::deque<Folder> m_folders; // a deque: pointers stay
    bool m_load;
    FolderLocks* m_outer;
};

// A Load Test's hold on the folder of the test it reads and of every companion read with it, so
// that they come from one save: false, with one "Error" box saying that another program is saving
// there and that the test was not loaded, when another program's commit holds the test's folder
// past the wait.
bool HoldForLoad(FolderLocks& load, const CString& testPath);

} // namespace filecommit

class CFileSet {
public:
    CFileSet();
    ~CFileSet();
    CFileSet(const CFileSet&) = delete;
    CFileSet& operator=(const CFileSet&) = delete;

    // Before a file of the set is opened: takes the commit lock of its folder and finishes what
    // an interrupted commit of a set that holds the file left there. False when another program's commit holds the folder
    // past the wait: the set keeps that as its failure.
    bool Enter(const CString& path);

    // Puts every file written into its place, all or none. False when a file of the set could
    // not be written or put in place; Failure() says which.
    bool Commit();

    // The first failure, as "Can't open file %s, error = %u\n" tells it (or that another program
    // is saving in the folder); where a failed commit could not undo itself, followed by the
    // files that now hold the new text. Empty while none failed.
    const CString& Failure() const { return m_failure; }
    // Whether a failed commit left files of the set changed (named in Failure()).
    bool Changed() const { return m_changed; }
    // After a commit: where another program changed its files once they were put in place (a
    // folder reached by two paths, where the lock does not hold), the text that names them, which
    // may come from two saves. Empty while all is well.
    const CString& Warning() const { return m_warning; }

    // A file that could not be written, kept by the set the thread writes into as its failure
    // (the first one only); false when no set lives, and the caller tells the failure itself.
    static bool NoteFailure(const char* path, const CFileException& error);
    // The set this thread writes into, if any.
    static CFileSet* Current();

private:
    using Folder = filecommit::FolderLocks::Folder;
    struct Part;
    void Hold(platform::WrittenFile file);
    const Folder* LockFolder(const std::string& folder);
    void Discard();
    bool Fail(int err, const std::string& target);
    // The steps of Commit(): false, with the errno and the file it failed on, where one fails.
    bool SortIntoFolders(std::vector<Part>& parts);
    bool KeepOldFiles(std::vector<Part>& parts, int& err, std::string& failed);
    bool WriteRecords(std::vector<Part>& parts, int& err, std::string& failed);
    bool PutInPlace(std::vector<Part>& parts, int& err, std::string& failed);
    void PutBack(std::vector<Part>& parts, int err, const std::string& failed);
    void CheckInPlace(const std::vector<Part>& parts);

    std::vector<platform::WrittenFile> m_held;
    filecommit::FolderLocks m_locks;
    CString m_failure;
    CString m_warning;
    bool m_changed = false;
    CFileSet* m_outer;
    platform::FileCollector m_outerCollector;
};

namespace filecommit {

// Before a member of a set is read, and for as long as it is read: its folder's commit lock, taken
// with the save's wait (within a Load Test, the load's, till the load ends), and what a kill left
// there of a set that holds the file finished. For a load, one "Warning" box names, each once,
// the files of the test when an interrupted commit of it can be neither finished nor undone (a
// read-only folder, another user's record, files changed since): they may come from two saves.
// Where another program's commit holds the folder past the wait, a Load Test reads nothing more
// (its hold said so); any other read goes on and one "Warning" box says the file may come from two
// saves. Files of other names are read as they are.
class FileRead {
public:
    FileRead(const CString& path, bool load);
    // False where the file is not to be read: the Load Test it serves was refused.
    bool Go() const { return m_go; }

private:
    std::optional<FolderLocks> m_own;
    bool m_go = true;
};

// What a FileRead does before a read, with no read after: finishing what a kill left.
void FinishInterrupted(const CString& path, bool load);

// A file written outside a set (a companion saved alone): `write` runs while this program holds
// the folder's commit lock, taken with the same bounded wait as a set's, after what a kill left
// of a set that holds the file is finished; so no commit of another program puts its files over this one or takes it
// back. False, without `write`, and one "Error" box saying so, when another program's commit holds
// the folder past the wait; else what `write` gives.
bool WriteOutsideSet(const CString& path, const std::function<bool()>& write);

// How long a save waits for another program's commit in its folder: `tries` looks, `pause`
// apart (60 looks, 50 ms apart, unless a test shortens it). Gives the wait it replaces.
struct LockWait {
    int tries;
    std::chrono::milliseconds pause;
};
LockWait SetLockWait(LockWait wait);

} // namespace filecommit
