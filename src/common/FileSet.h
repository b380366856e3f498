#pragma once
// Files that belong together (a test and its companion files), replaced together or not at all,
// and read together for a load.
//
// While a set lives, every file this thread writes waits, synced and locked, under its temporary
// name (platform::FileCollector), and Commit() puts all of them in place once all are written. A
// file with other names (hard links) or of another owner, which a replacement would change, is
// held the same way and its new bytes are copied over its own during the commit. A file of the
// set that cannot be written is not told at once: the set keeps the first such failure, its
// caller tells it once, and Commit() then changes nothing. A set that ends without Commit()
// removes what it holds. Sets nest: the innermost one collects. A file written with no set
// alive is a set of one, committed at once (WriteWholeFile).
//
// One commit at a time in a folder: Commit() takes the folder's commit lock (a flock on the
// folder itself), waiting a few seconds at most for another program's commit, and holds it only
// while files move: it finishes there what an interrupted commit of the set left, keeps the old
// files, writes its record and puts the members in place (or back). Writing the temporary files
// needs no lock, and no box or dialog may run while one is held (platform::CommitLockHeld). The
// record, its judge and what a record may act on, and why: common/CommitSteps.h.
//
// A load reads without the lock (LoadedSet): readers never wait for a writer's user, and a lock
// that another program or user holds stops no load. It takes the lock only where a record of the
// user's names a file it reads, to finish or put back what that record left.

#include "common/CommitRecord.h"

#include "platform/CString.h"
#include "platform/Messages.h"
#include "platform/StdioFile.h"

#include <cerrno>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace filecommit {

// The commit locks (a flock on the folder itself) a commit or a load takes, held until the holder
// ends; a folder reached twice is locked once. No box or dialog may run while one is held.
class FolderLocks {
public:
    struct Folder {
        std::string path;
        int fd;
        dev_t dev;
        ino_t ino;
    };
    FolderLocks();
    ~FolderLocks();
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    // The folder, locked now (waiting as a save does) or already by this holder. Null where it
    // cannot be opened or where another program's commit holds it past the wait (`busy`).
    const Folder* Lock(const std::string& folder, bool& busy);

private:
    std::deque<Folder> m_folders; // a deque: pointers stay
    std::optional<platform::CommitLockHeld> m_held;
};

// One file of a set read for a load.
struct LoadedFile {
    CString path;       // as asked
    bool stands = false; // something stands at the name (a link too, dangling or not)
    // 0: read whole into `bytes`; else why not (ENOENT where nothing stands, EFBIG larger than the
    // program reads, ENODEV not a plain file, EWOULDBLOCK its folder held by another program's
    // commit past the wait, or the errno of the open or the read).
    int err = ENOENT;
    std::string bytes;
};

// A test's set read into memory for a load. While it lives, ReadWholeFile of one of its paths
// reads the bytes it holds.
class LoadedSet {
public:
    LoadedSet();
    ~LoadedSet();
    LoadedSet(const LoadedSet&) = delete;
    LoadedSet& operator=(const LoadedSet&) = delete;

    // Reads `paths` (the test file first, then its companions) as one save left them. Where no
    // record of the set stands the files are read without the commit lock, and read again, a few
    // times, while a commit ran meanwhile (a record of the set before or after, or a file not the
    // same one after as before). Where a record of the user's names one of them, that folder's lock
    // is taken and what the record left finished or put back first. Every box comes after every
    // lock is let go: for a test (`test`), one that says the test was not loaded where its folder
    // stays busy or its files kept changing, and one that names the files that may come from two
    // saves and the companions that stand but could not be read, with why. False where the test
    // was not loaded. A file that is not a test's (`test` false) is read on where its folder stays
    // busy, with a box that says it may come from two saves.
    bool Read(const std::vector<CString>& paths, bool test = true);
    const std::vector<LoadedFile>& Files() const { return m_files; }
    // The file read for `path` by a load of this thread that lives, if any.
    static const LoadedFile* Find(const CString& path);

private:
    std::vector<LoadedFile> m_files;
    LoadedSet* m_outer;
};

// How long a commit waits for another program's commit in its folder: `tries` looks, `pause`
// apart (60 looks, 50 ms apart, unless a test shortens it); a load reads again as often while its
// files keep changing. Gives the wait it replaces.
struct LockWait {
    int tries;
    std::chrono::milliseconds pause;
};
LockWait SetLockWait(LockWait wait);

// "Another program is saving files in the folder %s.\n".
CString BusyFolderText(const std::string& folder);

} // namespace filecommit

class CFileSet {
public:
    CFileSet();
    ~CFileSet();
    CFileSet(const CFileSet&) = delete;
    CFileSet& operator=(const CFileSet&) = delete;

    // Puts every file written into its place, all or none, holding the commit lock of their
    // folders meanwhile only. False when a file of the set could not be written or put in place,
    // when another program's commit held a folder past the wait, or when another program changed
    // the files as they were put in place; Failure() says which.
    bool Commit();

    // The first failure, as "Can't open file %s, error = %u\n" tells it (or that another program
    // is saving in the folder, or changed its files meanwhile); where a failed commit could not
    // undo itself, followed by the files that now hold the new text. Empty while none failed.
    const CString& Failure() const { return m_failure; }
    // Whether Failure() is the can't-open text of a file, which names it; else (a busy folder,
    // files another program changed) it names no file saved.
    bool FailureNamesAFile() const { return m_failureNamesAFile; }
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
    const Folder* LockFolder(filecommit::FolderLocks& locks, const std::string& folder);
    void Discard();
    bool Fail(int err, const std::string& target);
    // The steps of Commit(): false, with the errno and the file it failed on, where one fails.
    bool SortIntoFolders(filecommit::FolderLocks& locks, std::vector<Part>& parts);
    bool KeepOldFiles(std::vector<Part>& parts, int& err, std::string& failed);
    bool WriteRecords(std::vector<Part>& parts, int& err, std::string& failed);
    bool PutInPlace(std::vector<Part>& parts, int& err, std::string& failed);
    void PutBack(std::vector<Part>& parts, int err, const std::string& failed);
    void CheckInPlace(const std::vector<Part>& parts);

    std::vector<platform::WrittenFile> m_held;
    CString m_failure;
    bool m_failureNamesAFile = false;
    CString m_warning;
    bool m_changed = false;
    CFileSet* m_outer;
    platform::FileCollector m_outerCollector;
};

