#pragma once
// A test's set read for a load, as one save left it. A load reads without the commit lock where
// every save leaves a record, and waits there for no save. It takes the lock where a record of the
// user's names a file it reads and must act, to finish or put back what that record left
// (commit/SetRecovery.h), or still runs in another program of hers: it waits for another program of
// hers as a save does (a test whose file lies in a folder that stays held so is not loaded, a
// companion there is not read, and says why; a file read alone is read all the same, with a
// warning), and for no other user's (the record is then told, as
// one that may not act). And it takes the lock shared while it reads a folder whose files a save may
// write over in place, which leaves no record: there it waits for any user's save as a save does,
// and where the lock stays held past the wait it reads all the same and says the files may come from
// two saves.

#include "commit/CommitTexts.h"

#include "platform/CString.h"

#include <cerrno>
#include <string>
#include <vector>

namespace filecommit {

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

// What a load read and has to tell, in the order to tell it.
struct LoadOutcome {
    bool loaded = true; // false: the test was not loaded
    std::vector<Notice> told;
    // The files the load gave the new text of a save its user was told had failed, the files that
    // may come from two saves, and the companions that stand but could not be read, with why: one
    // warning after `told` (Warning()), to be told with a test read from them.
    CString finished;
    CString mixed;
    CString unread;
    explicit operator bool() const { return loaded; }
    // The warning's text; empty where it has none.
    CString Warning() const;
};

// A test's set read into memory for a load; ReadWholeFile handed it reads the bytes it holds.
class LoadedSet {
public:
    LoadedSet() = default;
    LoadedSet(const LoadedSet&) = delete;
    LoadedSet& operator=(const LoadedSet&) = delete;

    // Reads `paths` (the test file first, then its companions) as one save left them. Where no
    // record of the set stands the files are read without the commit lock, and read again, a few
    // times, while a commit ran meanwhile (a record of the set before or after, or a file not the
    // same one after as before). In a folder whose files a save may write over in place they are
    // read under its lock, shared, taken as a save takes it; where it stays held past the wait,
    // read all the same, with a warning that names them as files that may come from two saves.
    // Where a record of the user's names one of them, that folder's lock is taken and what the
    // record left finished or put back first. It shows nothing: what it
    // returns to tell is shown by the caller, every lock let go by then. For a test (`test`), an
    // error that says the test was not loaded where its folder stays busy or its files kept
    // changing (not loaded then), and a warning that names the files that may come from two saves
    // and the companions that stand but could not be read, with why (LoadOutcome::Warning). A
    // file that is not a test's
    // (`test` false) is read on where its folder stays busy, with a warning that it may come from
    // two saves.
    LoadOutcome Read(const std::vector<CString>& paths, bool test = true);
    const std::vector<LoadedFile>& Files() const { return m_files; }
    // The file read for `path`, if this load read it.
    const LoadedFile* Find(const CString& path) const;

private:
    std::vector<LoadedFile> m_files;
};

} // namespace filecommit
