#pragma once
// Files that belong together (a test and its companion files), replaced together or not at all.
//
// Each file written into a set (Write, which the writers of the test and of each companion are
// handed the set for) waits, synced and locked, under its temporary name, and Commit() puts all
// of them in place once all are written. A file with other names (hard links) or of another
// owner, which a replacement would change, is held the same way and its new bytes are copied over
// its own during the commit. In a folder whose permissions let the user make no new file there,
// the new text of each file waits in memory and is written over the file's own bytes by the commit,
// its old text, read into memory, put back as any member's should another file of the set fail
// (the set chooses so, once for the folder, where the platform says the folder allows nothing
// else). A file of the set that cannot be written is not told at once: the set keeps the
// first such failure, its owner tells it once, and Commit() then changes nothing. A set that ends
// without Commit() removes what it holds. A file written alone is a set of one, committed at once
// (WriteWholeFile).
//
// A save is one act from the moment the user says yes to it (NoteAsAsked): a file of the set that
// another program changed since, while a box of the save was up or while it wrote, is not replaced,
// and the save fails saying so.
//
// Commit() holds the commit lock of each folder it changes (commit/FolderLocks.h) only while
// files move: it finishes there what an interrupted commit of the set left
// (commit/SetRecovery.h), keeps the old files, writes its record and puts the members in place
// (or back). What a record may act on, and why: commit/CommitDecision.h and docs/COMMIT.md.

#include "commit/CommitRecord.h"
#include "commit/FolderLocks.h"

#include "platform/CString.h"
#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"

#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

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
    // is saving in the folder, or changed its files meanwhile, or removed its temporary files);
    // where a failed commit could not undo itself, followed by the files that now hold the new
    // text, and apart those left torn or whose put-back the disk did not confirm. Empty while none
    // failed.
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

    // Creates `path` and lets `body` write it, to wait for Commit(). A failed open, write or close
    // is kept as the set's failure (the first one only); once the set failed, nothing more is
    // written. Whether the file was written.
    bool Write(const CString& path, const std::function<void(CStdioFile&)>& body);

    // The files the save may write, as they stand when the user says yes to it: Commit() then puts
    // nothing in place where one of them that it writes is another file now, or changed since.
    void NoteAsAsked(const std::vector<CString>& paths);

private:
    using Folder = filecommit::FolderLocks::Folder;
    struct Part;
    struct Leaving;
    void NoteFailure(const char* path, const CFileException& error);
    const Folder* LockFolder(filecommit::FolderLocks& locks, const std::string& folder);
    void Discard();
    bool TempsStand();
    // True where `changed` is empty; else the set fails, naming them as changed by another program.
    bool NoneChanged(const std::vector<std::string>& changed);
    bool Fail(int err, const std::string& target);
    // The set's failure, where it has none yet: `err` on `target`.
    void Cause(int err, const std::string& target);
    // Fails with `err` on `failed`, naming what the commit left in the files (`leaving`).
    bool FailLeaving(int err, const std::string& failed, const Leaving& leaving);
    // The steps of Commit(): false, with the errno and the file it failed on, where one fails.
    bool SortIntoFolders(filecommit::FolderLocks& locks, std::vector<Part>& parts);
    bool StandAsAsked(const std::vector<std::string>& targets);
    bool KeepOldFiles(std::vector<Part>& parts, int& err, std::string& failed);
    static int KeepInMemory(int dirFd, const std::string& target, filecommit::Entry& entry);
    bool WriteRecords(std::vector<Part>& parts, int& err, std::string& failed);
    bool NameRecords(std::vector<Part>& parts, int& err, std::string& failed, bool& taken);
    bool PutInPlace(std::vector<Part>& parts, int& err, std::string& failed, bool& tried);
    void PutBack(std::vector<Part>& parts, int err, const std::string& failed);
    void LeaveToRecord(const Part& part);
    void CheckInPlace(const std::vector<Part>& parts);

    // A written file with where its bytes go: over the target's own (other names or another
    // owner), or in its place.
    struct HeldFile : platform::WrittenFile {
        bool inPlace;
    };
    // Gives a file written for a member that stood the member's owner and permissions, or chooses
    // to write it over the member's own bytes: 0, or the errno of an access list that could not be
    // carried over, which fails the file.
    static int Placed(HeldFile& file);

    // A file as the user saw it when he said yes: which file, and its last change; or none there.
    struct Asked {
        CString path;
        bool stood;
        platform::FileKey file;
        timespec ctime;
    };

    std::vector<HeldFile> m_held;
    std::vector<platform::WrittenFile> m_overwrites; // in a folder that takes no new file
    // How each folder of the set takes its files, by its device and inode: by new files beside the
    // old, or in place (Write).
    struct Way {
        platform::FileKey folder;
        bool inPlace;
    };
    std::vector<Way> m_ways;
    std::vector<Asked> m_asked;
    CString m_failure;
    bool m_failureNamesAFile = false;
    CString m_warning;
    bool m_changed = false;
};

