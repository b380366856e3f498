#pragma once
// What a commit record may do with the files it names, decided in one place, from what was seen
// of them: the commit that wrote the record, the recovery of a commit a kill interrupted and every
// load ask this alone. It reads no disk; the caller looks, then acts on the answer or tells it.
//
// What a record may act on, and why
// - A record moves or removes a file only where it is certain that the file is as its own commit
//   left it. A member still to be replaced is the very file recorded (its inode), not
//   changed since the record was written (its change time is not newer than the record's) and
//   holding the recorded bytes. A member the commit put in place holds the bytes it was put there
//   from, and where it is to be put back, it is the very file put there and not changed since the
//   record was marked to put back. The temporary file and the kept copy a step takes its text from
//   are the very files recorded, holding their recorded bytes.
// - "Not changed since" is strict: a change stamped with the record's own time could be anyone's,
//   as the clock a file system stamps changes with moves in ticks; the commit lets the tick of
//   its last change of a member pass before it writes or marks a record.
// - Why that cannot take a user's change for the program's own: every change of a file (a write,
//   a truncation, a rename over it, a chmod, a new link) sets its change time to the clock's now,
//   and no user can set it back, so a member changed after the record was written is newer than
//   the record, whatever its bytes, size and time of last modification say (an edit that brings
//   back the bytes it held before the save, a copy restored with cp -p, touch -r). A file made
//   anew is another inode. Bytes alone are never enough: they cannot tell the program's own text
//   from the user's same text.
// - A record acts on all its members or on none. Where it may not act (a member torn by a kill in
//   the middle of a write in place, a member the user changed, even back to the bytes it held
//   before the save, a copy of the folder, attributes seen stale through a second path to the
//   folder), it changes nothing: the files show what they hold, and one box says which files hold
//   which save and where the other save's text is kept, in hidden files left where the user can
//   find them. No heuristic takes a file for a copy caught part way. A set whose members all hold
//   one save's bytes loads without a box, whatever its record. A record speaks only while a file
//   holds its save, or, for the user's own, holds a text it recorded or is a file it recorded (a
//   member torn as it was written in place): one a later save came over says nothing.
// - Only a record of the user's acts: of the user's own uid, writable by no group nor other, with
//   no name but its own (and the temporary name it was written under, which a kill between the
//   link and the unlink that stand for a rename on some file systems leaves). No one else can make
//   a file that is the user's, nor change one that only the user may write. A second name makes
//   it a copy's (cp -al), whose members' times the copy changed: it acts in neither folder. Only
//   such a record counts as a commit still under way (StillRuns) that a load or a save waits for:
//   another user's commit holds a folder through its commit lock alone. Another user's record
//   never acts nor holds anyone back; it claims no file only the user may write as its save, and
//   what it tells is told under its owner's name, never as the user's.
// - Only on its own names, by base name in the folder that holds it, and only on regular files
//   reached through the folder's descriptor, never through a link: it cannot reach outside. And
//   only on the caller's set: the test's base name with the extensions its kind declares
//   (common/SetFiles.h), or a file the set reaches through the user's link. A record of the user's
//   naming anything else changes nothing and is told.
// - A commit of files in several folders writes a record in each, each naming the others, before it
//   moves anything. A record goes forward only while every other folder's record stands going
//   forward: one that is gone or put back means the commit died before its moves or is being put
//   back, so this folder's members are put back, under the same rules as a record marked so (a
//   member it already moved is then not certain: it is told). A record whose members all hold the
//   saved text has nothing left to do whatever its siblings: the commit ended and was dropping them.
//   Nor does it go forward while another folder's record may not act on its own files (the user
//   changed one), or while a file the commit wrote is no longer one of the caller's set (the user
//   pointed a link elsewhere, or replaced it by a file): a commit acts in all its folders or in none.
//   A recovery that puts one folder's members in place keeps its record there, renamed as done and
//   without its hidden files, while another folder's record still goes forward: a done sibling
//   tells that one to go forward, which a gone one could not.
// - Records of earlier forms, which know no bytes, never act; their hidden files are spared.
// - A record of the user's that cannot act stays, and its hidden files with it, until a save puts
//   one of its members in place: it is then dropped, so that it never puts an older save over a
//   newer one should its files ever hold its bytes again.

#include "common/CommitRecord.h"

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
};

// A record's entry as seen: its member, its temporary file (the saved text), its kept copy; and
// whether the member's name is one of the caller's set (the test's base name with an extension
// its kind declares, or a file the set reaches through the user's link).
struct SeenEntry {
    Seen target, temp, old;
    bool ofSet = true;
};

struct Observed;

// Another folder's record of the same commit, as seen from this one (looked at, never acted on):
// which of its names stands there and, for one going forward or done, whether it reads as a record
// and names only files of the caller's set, and, going forward, its files.
struct SeenSibling {
    enum class Stands { Forward, Undo, Done, Gone }; // Gone: never written, or dropped as it ended
    Stands stands = Stands::Gone;
    bool read = false;
    bool reached = true;
    std::vector<Entry> entries;
    SeenRecord record;
    std::vector<SeenEntry> seen; // one per entry
};

struct Observed {
    uid_t user = 0; // who looks: the program's effective uid
    SeenRecord record;
    std::vector<SeenEntry> entries; // one per entry of the record, in its order
    // Whether a commit of the looker's has just put in place a member the record names.
    bool superseded = false;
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
};

enum class Verdict {
    Act,   // take the steps (maybe none), then drop the record and its hidden files
    Tell,  // change nothing; the members hold files of more than one save, or changed: say so
    Leave, // change nothing, say nothing: every member holds one save's bytes
    Drop,  // a record of the user's that a later save made out of date, or put in place here while no
           // other folder's record goes forward: remove the record alone
};

struct Decision {
    Verdict verdict = Verdict::Leave;
    // The record is the user's own (her uid, writable by no group nor other, no second name): only
    // such a record acts, holds a folder or speaks as hers.
    bool usersOwn = false;
    // It is of the user's uid and only she may write it: what it tells is told as hers; any other
    // record's lines are told as of its owner.
    bool hers = false;
    // Its commit may still run, in another program of the user's on this machine that reached the
    // folder through another path, where its lock does not hold: it neither acts nor is told, and
    // a load or a save waits for it.
    bool running = false;
    std::vector<MemberVerdict> members; // one per entry
    // Whether the members all hold one save: the earlier one, or the saved one.
    bool wholeEarlier = false;
    bool wholeSaved = false;
    // The steps put the members back (a record so named, or one whose other folders' records are
    // gone or put back): the record is then dropped, not kept as done.
    bool putBack = false;
    // Another folder of its commit still goes forward and may not act, or went forward where this
    // one cannot: whatever this folder holds, the set does not hold one save.
    bool incomplete = false;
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
    // hers.
    bool hers = true;
    uid_t owner = 0;
};

// What is left to tell once a record could not act to its end: a decision to act whose steps
// failed is told as one that may not.
Decision Unfinished(Decision decision);

// The lines a record of `entries` in `folder`, decided as `decision`, tells of its set: none where
// it acts or says nothing; with `locked`, the caller acts, and one that says nothing on its own is
// not asked to speak for its folder. `spansFolders`: its commit wrote records in other folders too.
std::vector<ToldMember> LinesOf(const std::vector<Entry>& entries, const Decision& decision, const std::string& folder,
                                bool locked, bool spansFolders, uid_t owner);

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

// Whether the record's commit may still run (Decision::running), from the record alone: the one
// question a folder's lock asks of every record there, without looking at the files it names.
bool StillRuns(const SeenRecord& record, uid_t user);

// Whether `seen` is the very file `id` recorded, holding the bytes recorded: a temporary file or a
// kept copy the record may still take a text from, or remove once it is done.
bool AsRecorded(const Seen& seen, const FileId& id);

// The decision on a record of `entries`, as `seen`.
Decision Decide(const std::vector<Entry>& entries, const Observed& seen);

} // namespace filecommit
