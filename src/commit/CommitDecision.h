#pragma once
// What a commit record may do with the files it names, decided in one place, from what was seen
// of them: the commit that wrote the record, the recovery of a commit a kill interrupted and every
// load ask this alone. It reads no disk; the caller looks (commit/CommitLook.h), then runs the
// plan it returns (commit/SetRecovery.h, Run) or tells it.
//
// In short: a record acts only where every file it would move is certainly as its own commit left
// it (the very inode, the recorded bytes, a change time strictly older than the record's), only
// if it is the user's own, and on all its members or none; otherwise it changes nothing and tells.
// The whole rule, and why the change time cannot be fooled: docs/COMMIT.md.

#include "commit/CommitRecord.h"

#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

namespace filecommit {

// What stood at a name when it was looked at, through its folder, without following a link.
struct Seen {
    enum class Is { Absent, File, Link, Other }; // Other: a folder, pipe or device, or unreadable
    Is is = Is::Absent;
    dev_t dev = 0;
    ino_t ino = 0;
    nlink_t links = 0;
    uid_t uid = 0;
    mode_t mode = 0;
    timespec ctime {};
    // Of the file's bytes, read whole; of a link's, the bytes of the file it leads to (which save's
    // text a load reads there: told, never acted on). Empty where they could not be read.
    std::string digest;
    // Why it could not be looked at or read, where it stands (an I/O error, no descriptor left).
    int err = 0;
};

// A record's entry as seen: its member, its temporary file (the saved text), its kept copy; and
// whether the member's name is one of the caller's set (the test's base name with an extension
// its kind declares, or a file the set reaches through the user's link).
struct SeenEntry {
    Seen target, temp, old;
    bool ofSet = true;
};

// What stands at one of the names a record of another folder of the same commit may have (going
// forward, put back, done), looked at from this one, never acted on: whoever's it is (as any
// record: its owner, mode and names) and, where it reads as a record, whether it names only files
// of the caller's set and, going forward, its files. A file of another user's at the name is no
// state of the user's commit: only hers alone counts (her uid, writable by no one else), with a
// second name too, which stops a record acting on its own files, not its telling the way its
// commit went.
struct SeenMark {
    bool stands = false; // a regular file stands at the name
    SeenRecord record;
    bool read = false;
    bool reached = true;
    std::vector<Entry> entries;
    std::vector<SeenEntry> seen; // going forward: one per entry
};

// Another folder's record of the same commit, as seen from this one: what stands at its name (and at
// the names earlier versions moved a record to), each by the state it says. Where the user's own
// says none of them, it is gone (never written, or dropped as its commit ended).
struct SeenSibling {
    SeenMark forward, undo, done;
    // Its folder, relative to the record's (as the record names it), and whether it was found, by
    // what it is: at that place, or, moved since, among the caller's folders. Where it was not (moved
    // out of the caller's reach, replaced by another folder or a copy, or it could not be looked
    // into), nothing says which way its commit went there, nor that its record is gone: the set is
    // not all seen, and no folder of it acts.
    std::string folder;
    bool found = true;
    // The errno of the first look into that folder that failed for another cause than what stood at
    // a name (an I/O error, no descriptor left): what was seen there is not what is there; and the
    // member of its record that look was at (it, its new text or its kept copy), empty for the
    // folder or the record itself.
    int err = 0;
    std::string errAt;
};

// What the caller asks of the decision, beside what was seen: its own doing, not the disk's.
struct Asked {
    // A commit of the looker's has just put in place a member the record names: a record of the
    // user's is out of date for good.
    bool superseded = false;
    // The commit that wrote the record asks, holding it and its other folders' records open: their
    // names are the ones it made (a FUSE folder may show a second one while a file is held open),
    // and the record is the commit's to end once every folder is in place.
    bool ownCommit = false;
    // That commit puts it back, whatever its name says (marking it may have failed).
    bool putBack = false;
    // That commit's moves are over in every folder: put in place and checked, or, with `putBack`,
    // put back as far as they could be (`everyFolderBack`: in every folder). Its record takes no
    // more steps, only its end.
    bool over = false;
    bool everyFolderBack = false;
};

struct Observed {
    uid_t user = 0;     // who looks: the program's effective uid
    std::string folder; // the record's folder, as the looker names it: the lines tell its files so
    SeenRecord record;
    std::vector<SeenEntry> entries; // one per entry of the record, in its order
    // Whether every member is a file of the caller's set: a record of several folders that wrote a
    // file the set no longer holds (a link pointed elsewhere) acts in none of them.
    bool reached = true;
    // The records the same commit wrote in its other folders.
    std::vector<SeenSibling> siblings;
};

// Which save a member's bytes are of: the one before the record's save, the record's save, both
// (a save that changed nothing), or neither (someone's change, a torn write, nothing where a file
// was). A member the save makes holds the earlier save while it is absent.
enum class Held { Earlier, Saved, Both, Neither };

// A step on a member: the saved text put in by a rename or copied over its bytes, the kept text
// put back by a rename or copied over, the member the save made removed.
enum class Put { None, RenameSaved, CopySaved, RenameKept, CopyKept, Remove };

struct MemberVerdict {
    Held held = Held::Neither;
    Put put = Put::None;     // for Verdict::Act
    bool blocks = false;     // this member, its temporary file or its kept copy keeps the record from acting
    bool savedKept = false;  // the temporary file still holds the saved text
    bool earlierKept = false; // the kept copy still holds the earlier text
    bool stranger = false;   // a name not of the caller's set: never acted on, told
    bool unread = false;     // it stands but could not be read: which save it holds is not known
};

// How a record that acts or drops ends, once its steps are taken.
enum class End {
    Keep,     // it stays as it is: told or left, its commit still runs, or its commit ends it
    Drop,     // its hidden files dropped where they are as recorded, then the record
    Finish,   // dropped so, then the user's older records of its members retired, as its commit would
    MarkDone, // its hidden files dropped and the record named done, for its other folders to
              // follow; then decided on again
    MarkEnded, // kept, with its hidden files, and written anew as a commit no longer under way: its
               // own commit could not put back every folder, and no program is to wait for it
};

enum class Verdict {
    Act,   // take the steps (maybe none), then end the record as Decision::end says
    Tell,  // change nothing; the members hold files of more than one save, or changed: say so
    Leave, // change nothing, say nothing: every member holds one save's bytes
    Drop,  // a record of the user's that a later save made out of date, or put in place here while no
           // other folder's record goes forward: remove the record alone
    Over,  // its own commit's moves are over (Asked::over): no step, only the end Decision::end says
};

// A member of a set that a record could not finish nor undo, as the one box tells it.
struct ToldMember {
    std::string path;
    Held held;
    std::string savedIn;   // the hidden file that still holds the interrupted save's text, if any
    std::string earlierIn; // the one that still holds the text before it, if any
    bool made = false;     // the interrupted save makes it: absent, it is as before the save
    // Of a record that says nothing on its own (its members hold one save, or, for a commit that
    // spans other folders, none of its): which save its members all hold (1 the earlier, 2 its own,
    // 3 both texts the same; 0 none), told where that is none or the folders do not agree on one.
    bool alone = false;
    int wholeSides = 0;
    bool stranger = false; // a name not of the test's files, which the record may not act on
    // Of a record that is not the user's alone: its owner, told by name, so that it never speaks as
    // hers (told as hers that others may write where it is of her uid, `usersUid`).
    bool hers = true;
    uid_t owner = 0;
    bool usersUid = true;
    // Not a file but a folder its save wrote in (`path`, where the record names it), not found as it
    // was: moved or replaced since, or it could not be looked into. Nothing of the set was acted on.
    bool lost = false;
    bool operator==(const ToldMember&) const = default;
};

struct Decision {
    Verdict verdict = Verdict::Leave;
    // The record may act for the user: her own (Whose::HersOwn); asked by the commit that wrote it,
    // hers alone (Whose::HersAlone), as the names that commit holds open are the ones it made. Only
    // such a record acts.
    bool usersOwn = false;
    // It is of the user's uid and only she may write it: what it tells is told as hers; any other
    // record's lines are told as of its owner.
    bool hers = false;
    // Its commit may still run, in another program of the user's on this machine that reached the
    // folder through another path, where its lock does not hold: it neither acts nor is told, and
    // a load or a save waits for it.
    bool running = false;
    // Its commit failed and ended, and told its user so (SeenRecord::ended): a look that takes its
    // save forward tells whoever looks.
    bool ended = false;
    std::vector<MemberVerdict> members; // one per entry
    // Whether the members all hold one save: the earlier one, or the saved one.
    bool wholeEarlier = false;
    bool wholeSaved = false;
    // The steps put the members back (a record so named, or one whose other folders' records are
    // gone or put back): the record is then dropped, not kept as done; but while another folder's
    // record still goes forward (`waits`), it stays, marked to put back, for that folder to follow.
    bool putBack = false;
    bool waits = false;
    // The plan of a record that acts or drops, in order: its second name, the temporary one it was
    // written under, removed (`dropAlias`); the record named to put back (`markUndo`: where that
    // fails, no step is taken); each member's step (MemberVerdict::put); then `end`.
    bool dropAlias = false;
    bool markUndo = false;
    End end = End::Keep;
    // Another folder of its commit still goes forward and may not act, or went forward where this
    // one cannot: whatever this folder holds, the set does not hold one save.
    bool incomplete = false;
    // A file of its set still holds its save, or a text or file it may claim: a record that may not
    // act tells only then (one a later save came over says nothing).
    bool speaks = false;
    // What it tells of its set where it does not act to its end: none where it says nothing, or
    // its commit still runs. One that says nothing on its own speaks for its folder where its
    // commit spans others, or its members hold one save: the folders together may not (ToTell).
    std::vector<ToldMember> lines;
};


// What is to be told of a set's records, of the lines of every record a load looked at: those that
// may not act and do not hold one save, and those that each hold one save where the set's records
// in its several folders do not agree on it (a save killed between the folders of a member reached
// through a link).
std::vector<ToldMember> ToTell(std::vector<ToldMember> lines);

// Whether `a` is strictly later than `b`. A file system stamps changes with a clock that moves in
// ticks: a change within the record's own tick could be anyone's, so a member counts as unchanged
// only where the record is strictly later, and a commit lets the tick of its last change pass
// before it writes or marks a record (WaitPastChanges).
bool Later(const timespec& a, const timespec& b);

// The one rule of whose a file is (CommitRecord.h, WhoseIs), asked of a file as a look saw it, and
// of a record. What each answer may do, there.
Whose WhoseIs(const Seen& seen, uid_t user);
Whose WhoseIs(const SeenRecord& record, uid_t user);
// Her own (Whose::HersOwn): the one record that acts (but in the commit that wrote it, where hers
// alone does), runs or holds a folder; one of hers alone is enough to speak as hers or to count as
// the state of another folder of her commit. From the record alone, so that a load need not decide
// on another to know whether one must act.
bool UsersOwn(const SeenRecord& record, uid_t user);
// Whether a dead save's hidden file, seen as `seen`, may be swept: a plain file of hers, whoever
// else may write it (a killed save's hidden file takes a group-writable member's mode).
bool Sweeps(const Seen& seen, uid_t user);

// Whether the record's commit may still run (Decision::running), from the record alone: the one
// question a folder's lock asks of every record there, without looking at the files it names.
bool StillRuns(const SeenRecord& record, uid_t user);

// Whether `seen` is the very file `id` recorded, holding the bytes recorded: a temporary file or a
// kept copy the record may still take a text from, or remove once it is done.
bool AsRecorded(const Seen& seen, const FileId& id);

// The decision on a record of `entries`, as `seen`, and what is to be done with it.
Decision Decide(const std::vector<Entry>& entries, const Observed& seen, const Asked& asked = {});

} // namespace filecommit
