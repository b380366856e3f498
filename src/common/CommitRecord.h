#pragma once
// The record a set's commit writes in each folder it changes, before it changes anything there:
// for each member, by base name in that folder, its temporary file (the new text), its kept copy
// (the old text; none where the commit makes the member) and what each of these files was when
// the record was written, so that a recovery can tell them from any file put under their names
// since. ".mv-commit-" and six letters while the commit goes forward, ".mv-undo-" and the same
// letters once it puts back.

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

// A file as the commit saw it: which file (device and inode) and its state then (size and time of
// its last change). Unknown where there was no file (or the record did not say).
struct FileId {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime {};

    static FileId Of(const struct stat& st);
    // The same file, whatever it holds now.
    bool SameFile(const struct stat& st) const;
    // The same file, unchanged.
    bool Same(const struct stat& st) const;
};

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

// A record's text and back. The reader accepts only base names of a set's own forms, each name
// once, and the record form of earlier versions (whose files it knows nothing of).
std::string EncodeRecord(const std::vector<Entry>& entries);
bool DecodeRecord(const std::string& text, std::vector<Entry>& entries);

// Whether `name` is a base name of a set's file (a test or a report and their companions) that is
// not one of the program's own hidden files.
bool IsMemberName(std::string_view name);
// Whether `name` is a record's: either prefix and six letters or digits.
bool IsRecordName(std::string_view name);
// The record names in the folder `dirFd`, sorted.
std::vector<std::string> RecordNames(int dirFd);

// A record of the folder as found there, read without following a link or blocking on a pipe.
struct FoundRecord {
    std::string name;
    bool undo = false;
    bool ours = false; // the user's alone, of its own names: one the user's own program wrote
    // The temporary name it was written under, where that still names it too (a kill between the
    // link and the unlink that stand for a rename on some file systems): to go once the record is
    // acted on. A record with two names for a moment is still the user's.
    std::string alias;
    std::vector<Entry> entries;
    // Whether it names `member`.
    bool Names(const std::string& member) const;
};
// False for what is not a record of this program's (unreadable, damaged, too large).
bool ReadRecord(int dirFd, const std::string& name, FoundRecord& record);
// Every record of the folder `dirFd` that reads as one, by name; false when a record name held
// something else.
bool ReadRecords(int dirFd, std::vector<FoundRecord>& records);

} // namespace filecommit
