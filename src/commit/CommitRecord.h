#pragma once
// The record a set's commit writes in each folder it changes, before it changes anything there:
// for each member, by base name in that folder, its temporary file (the new text), its kept copy
// (the old text; none where the commit makes the member) and what each of these files was when
// the record was written, down to a digest of its bytes. Named ".mv-commit-" and six letters drawn
// afresh, which no one can learn before the record stands, it keeps that name for its whole life:
// whether its commit goes forward, puts back or (of several folders) was put in place here, it
// says in its text, written anew whole for each change, so that no other user can take a name it
// would move to. What a record may act on, and why: commit/CommitDecision.h and docs/COMMIT.md.

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

struct stat;

namespace filecommit {

inline constexpr std::string_view kCommitPrefix = ".mv-commit-";
// The names earlier versions gave a record once it put back, or once a recovery put its members in
// place here (a commit of several folders): still read, their state told by the name.
inline constexpr std::string_view kUndoPrefix = ".mv-undo-";
inline constexpr std::string_view kDonePrefix = ".mv-done-";

// What a record's commit is doing: going forward; putting back; or, of a commit of several folders,
// put in place here by a recovery, the record kept without its hidden files until no other folder's
// record goes forward, so that they go forward too; or `Told`: its commit failed and ended where no
// later look could take every file of its set one way (some hold the new text, and a folder it wrote
// in place, which has no record, holds files it did not put in place): it tells what its files
// hold, and never acts. `Named`: a record of an earlier form, whose name says it.
enum class RecordState { Named, Forward, Undo, Done, Told };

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
    // In a folder that takes no new file, where the commit writes no record nor hidden file: its new
    // text and its old one, held by the commit alone (its temporary file and kept copy). Never in a
    // record.
    struct Texts {
        std::string saved, earlier;
    };
    std::shared_ptr<Texts> held;
};

// The record the same commit wrote in another folder it changes: that folder, relative to the
// folder of the record that names it, the six letters of its name, and which folder it is (its
// device and inode, and the device of the record's own folder then; unknown in the forms of earlier
// versions), so that it is known again wherever it was moved, and a folder that took its place is
// not taken for it. A commit goes forward only once every folder holds its record; a record whose
// sibling is gone or put back may not.
struct Sibling {
    std::string folder;
    std::string letters;
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    dev_t hereDev = 0;
};

// A record's text and back, with the program that wrote it (platform::ThisProgram(); empty where
// unknown: a commit that failed and ended without putting all its members in place or back, having
// told its user so), its state, and
// its own hidden names. The reader accepts only plain base
// names and hidden names of the program's own, each name once, and the record forms of earlier
// versions (whose files it knows nothing of, or not their bytes: such a record never acts; nor
// their siblings: none; nor their writer: unknown; nor their state: RecordState::Named).
// The hidden names a record's text gives of itself: the temporary name it was first written under
// (which a kill between the link and unlink of some file systems' rename leaves naming it too), and
// its mark to put back, written ahead of need (CommitSteps.h, PrepareUndo), which goes with it.
struct OwnNames {
    std::string first;
    std::string prepared;
};
std::string EncodeRecord(const std::vector<Entry>& entries, const std::vector<Sibling>& siblings = {},
                         const std::string& writer = {}, RecordState state = RecordState::Forward,
                         const OwnNames& own = {});
bool DecodeRecord(const std::string& text, std::vector<Entry>& entries, std::vector<Sibling>* siblings = nullptr,
                  std::string* writer = nullptr, RecordState* state = nullptr, OwnNames* own = nullptr);

// How long a commit's record may stand unchanged while its commit runs: far longer than any commit
// takes between writing, marking and dropping it.
inline constexpr std::chrono::seconds kCommitLasts {60};

// Whether `name` is a base name of a set's file (a test or a report and their companions, of the
// kinds declared in commit/SetFiles.h) that is not one of the program's own hidden files.
bool IsMemberName(std::string_view name);
// Whether `name` is a plain base name of a folder's file, not one of the program's hidden files: what
// a record may name, as a member reached through the user's link may have any name.
bool IsPlainName(std::string_view name);
// Whether `name` is a record's: one of the three prefixes (`.mv-commit-`, and the earlier forms'
// `.mv-undo-` and `.mv-done-`) and six letters or digits.
bool IsRecordName(std::string_view name);
// Six letters for a new record of the folder `dirFd`, drawn afresh (platform::RandomLetters) until
// no file stands at any name a record of them could have: false where every draw was taken.
bool FreeRecordLetters(int dirFd, std::string& letters);
// The record names in the folder `dirFd`, sorted.
std::vector<std::string> RecordNames(int dirFd);

// Whose a file the program finds in a folder is, for the user `user` (the program's effective uid):
// the one rule every look at a record, a mark of another folder's commit, a hidden copy or a
// temporary file of a save asks, from what its stat shows (owner, mode, number of names) and
// whether its second name is the temporary one it was written under (`alias`). No one else can make
// a file that is the user's, nor change one only she may write; a second name makes it a copy's
// (cp -al), whose files' times the copy changed.
enum class Whose {
    Anothers,   // of another uid: never removed, keeps nothing of hers back, never acts or runs, and
                // speaks only under its owner's name
    HersShared, // her uid, others may write it: hers to sweep, and her records keep files back from
                // the sweep; what it tells is told as hers that others may write
    HersAlone,  // her uid, writable by her alone, with a second name: speaks as hers, and tells
                // another folder of her commit which way it went there, but acts only in the
                // commit that wrote it
    HersOwn,    // hers alone, with no name but its own and the one it was written under: acts, runs,
                // holds a folder
};
Whose WhoseIs(uid_t owner, mode_t mode, nlink_t links, bool alias, uid_t user);

// What was seen of a record itself when it was read: which file it is, whose, who may write it, its
// names, and when it last changed (written, or marked to put back).
struct SeenRecord {
    bool undo = false; // it says, or its name says, its commit puts back
    bool done = false; // it says, or its name says, its members were put in place here
    bool told = false; // it says its commit ended where no look may take its files either way (Told)
    // Its commit failed and ended, and told its user so: the record names no writer, or the program
    // it names noted it ended (platform::NoteEnded), and the state that note gives stands for the
    // record's own.
    bool ended = false;
    dev_t dev = 0;
    ino_t ino = 0;
    uid_t uid = 0;
    mode_t mode = 0;
    nlink_t links = 1;
    timespec ctime {};
    bool alias = false; // the temporary name it was written under names it too
    // The program the record names as its writer runs on this machine, and is not this one; and
    // when the record was looked at. Whether its commit may still run is the decision's to say.
    bool writerRuns = false;
    timespec now {};
    gid_t gid = 0; // its group, which a record written anew for it keeps where that may read it
};

// A record of the folder as found there, read without following a link or blocking on a pipe.
struct FoundRecord {
    std::string name;
    // Something stands at its name, read as a record or not; `seen` says whose it is and what it is
    // (its mode) either way.
    bool stands = false;
    SeenRecord seen;
    // The temporary name it was written under, where that still names it too (a kill between the
    // link and the unlink that stand for a rename on some file systems): to go once the record is
    // acted on.
    std::string alias;
    // Its mark to put back written ahead of need, where its text names one: to go with it.
    std::string prepared;
    std::vector<Entry> entries;
    std::vector<Sibling> siblings;
    std::string writer; // the program that wrote it, where the record says
    int err = 0;        // why it could not be read, where something stands at its name
    // Whether it names `member`; whether `member` leads its set (its first member: the test, or a
    // companion saved alone).
    bool Names(const std::string& member) const;
    bool Leads(const std::string& member) const;
};
// The name of the note a commit leaves outside its folder where the record took not even the mark
// that it ended (platform::NoteEnded): the folder's inode and the record's letters, which the
// record keeps for its life. Not its device: a second path to the folder (a FUSE view)
// shows it under a device of its own. Empty where the folder cannot be told.
std::string EndedNote(int dirFd, std::string_view record);
// What that note says of the record: the state it was to be marked in ("C", "U" or "T", as the
// record's text would say it).
std::string EndedNoteText(RecordState state);
// False for what is not a record of this program's (unreadable, damaged, too large, not a regular
// file); `record.seen` still says whose the name is. What may act on it: commit/CommitDecision.h.
// Where the record could run (Whose::HersOwn), the note that its commit ended is looked for: noted,
// its writer counts as not running, and the state noted stands for the one its text says; else
// whether its writer runs is looked for.
bool ReadRecord(int dirFd, const std::string& name, FoundRecord& record);
// Every record of the folder `dirFd` that reads as one, by name; false when a record name held
// something else. What stands at such a name but does not read as a record goes to `unread`, where
// given, for whose it is.
bool ReadRecords(int dirFd, std::vector<FoundRecord>& records, std::vector<FoundRecord>* unread = nullptr);

} // namespace filecommit
