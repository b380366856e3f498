#pragma once
// The record a set's commit writes in each folder it changes, before it changes anything there:
// for each member, by base name in that folder, its temporary file (the new text), its kept copy
// (the old text; none where the commit makes the member) and what each of these files was when
// the record was written, down to a digest of its bytes. ".mv-commit-" and six letters while the
// commit goes forward, ".mv-undo-" and the same letters once it puts back. What a record may act
// on, and why: common/CommitDecision.h and docs/COMMIT.md.

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

struct stat;

namespace filecommit {

inline constexpr std::string_view kCommitPrefix = ".mv-commit-";
inline constexpr std::string_view kUndoPrefix = ".mv-undo-";
// A record of a commit of several folders whose members a recovery put in place here: it stays,
// without its hidden files, until no other folder's record goes forward, so that they go forward
// too.
inline constexpr std::string_view kDonePrefix = ".mv-done-";

// A file as the commit saw it: which file (device and inode), its size and time then, and the
// SHA-256 of its bytes (hex). Unknown where there was no file (or the record did not say); without
// a digest in the record forms of earlier versions.
struct FileId {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime {};
    std::string digest;

    static FileId Of(const struct stat& st);
    // The file `st` read whole as `bytes`; unknown where they are not all of it.
    static FileId Of(const struct stat& st, std::string_view bytes);
    // The same file, whatever it holds now.
    bool SameFile(const struct stat& st) const;
    // Whether `bytes` are the bytes recorded.
    bool HeldIn(std::string_view bytes) const;
};

// The SHA-256 of `bytes`, in hex.
std::string Digest(std::string_view bytes);
// The regular file open as `fd`, or named `name` in the folder `dirFd` (never through a link),
// identified down to its bytes, read whole within the size any file of a set may have; unknown
// where it cannot be read.
FileId IdentifyFile(int fd);
FileId IdentifyAt(int dirFd, const std::string& name);

struct Entry {
    Entry() = default;
    Entry(std::string target, std::string temp, std::string old, bool inPlace)
        : target(std::move(target)), temp(std::move(temp)), old(std::move(old)), inPlace(inPlace)
    {
    }

    std::string target; // the member
    std::string temp;   // its new text
    std::string old;    // its old text, kept; empty where the commit makes the member
    bool inPlace = false;
    FileId targetId; // the member before the commit
    FileId tempId;
    FileId oldId;
};

// The record the same commit wrote in another folder it changes: that folder, relative to the
// folder of the record that names it, and the six letters of its name. A commit goes forward only
// once every folder holds its record; a record whose sibling is gone or put back may not.
struct Sibling {
    std::string folder;
    std::string letters;
};

// A record's text and back, with the program that wrote it (platform::ThisProgram(); empty where
// unknown). The reader accepts only plain base names and hidden names of the program's own, each
// name once, and the record forms of earlier versions (whose files it knows nothing of, or not
// their bytes: such a record never acts; nor their siblings: none; nor their writer: unknown).
std::string EncodeRecord(const std::vector<Entry>& entries, const std::vector<Sibling>& siblings = {},
                         const std::string& writer = {});
bool DecodeRecord(const std::string& text, std::vector<Entry>& entries, std::vector<Sibling>* siblings = nullptr,
                  std::string* writer = nullptr);

// How long a commit's record may stand unchanged while its commit runs: far longer than any commit
// takes between writing, marking and dropping it.
inline constexpr std::chrono::seconds kCommitLasts {60};

// Whether `name` is a base name of a set's file (a test or a report and their companions, of the
// kinds declared in common/SetFiles.h) that is not one of the program's own hidden files.
bool IsMemberName(std::string_view name);
// Whether `name` is a plain base name of a folder's file, not one of the program's hidden files: what
// a record may name, as a member reached through the user's link may have any name.
bool IsPlainName(std::string_view name);
// Whether `name` is a record's: either prefix and six letters or digits.
bool IsRecordName(std::string_view name);
// The record names in the folder `dirFd`, sorted.
std::vector<std::string> RecordNames(int dirFd);

// What was seen of a record itself when it was read: whose it is, who may write it, its names, and
// when it last changed (written, or marked to put back).
struct SeenRecord {
    bool undo = false; // named to put back
    bool done = false; // named as put in place here
    uid_t uid = 0;
    mode_t mode = 0;
    nlink_t links = 1;
    timespec ctime {};
    bool alias = false; // the temporary name it was written under names it too
    // The program the record names as its writer runs on this machine, and is not this one (asked
    // of a record of the user's uid alone); and when the record was looked at. Whether its commit
    // may still run is the decision's to say.
    bool writerRuns = false;
    timespec now {};
};

// The temporary name the record `record` was written under (".mv-" and its letters).
std::string AliasOf(std::string_view record);

// A record of the folder as found there, read without following a link or blocking on a pipe.
struct FoundRecord {
    std::string name;
    bool undo = false;
    // Something stands at its name, read as a record or not; `seen` says whose it is and what it is
    // (its mode) either way.
    bool stands = false;
    SeenRecord seen;
    // The temporary name it was written under, where that still names it too (a kill between the
    // link and the unlink that stand for a rename on some file systems): to go once the record is
    // acted on.
    std::string alias;
    std::vector<Entry> entries;
    std::vector<Sibling> siblings;
    std::string writer; // the program that wrote it, where the record says
    // Whether it names `member`; whether `member` leads its set (its first member: the test, or a
    // companion saved alone).
    bool Names(const std::string& member) const;
    bool Leads(const std::string& member) const;
};
// The name of the note a commit leaves outside its folder where the folder took not even the mark
// that it ended (platform::NoteEnded): the folder's inode and the record's letters, which stay
// through the renames of the record. Not its device: a second path to the folder (a FUSE view)
// shows it under a device of its own. Empty where the folder cannot be told.
std::string EndedNote(int dirFd, std::string_view record);
// False for what is not a record of this program's (unreadable, damaged, too large, not a regular
// file); `record.seen` still says whose the name is. What may act on it: common/CommitDecision.h.
// Its writer counts as not running where it noted that commit ended.
bool ReadRecord(int dirFd, const std::string& name, FoundRecord& record);
// Every record of the folder `dirFd` that reads as one, by name; false when a record name held
// something else. What stands at such a name but does not read as a record goes to `unread`, where
// given, for whose it is.
bool ReadRecords(int dirFd, std::vector<FoundRecord>& records, std::vector<FoundRecord>* unread = nullptr);

} // namespace filecommit
