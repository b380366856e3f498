#pragma once
// The steps that put a record's members in place or back, shared by a set's commit and by the
// recovery of a commit a kill interrupted. Which steps a record may take, and why, is decided in
// one place: commit/CommitDecision.h.

#include "commit/CommitDecision.h"
#include "commit/CommitRecord.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace filecommit {

// What a member's step came to: none to take; taken; failed, the member as it was; or failed once
// it may have changed the member's bytes, which the disk did not confirm (a text copied over them
// whose write, truncate or sync failed, and whose earlier text could not be written back whole).
enum class StepEnd { None, Taken, Failed, Unsure };

// Takes the steps of a decision to act, in the folder `dirFd` (named `folder`), none for any other:
// the members whose step failed, the errno of the first in `err`, and what each member's step came
// to in `ends` (one per entry) where given. Going forward it stops at the first failure, where a
// text copied over a member is written back first; putting back it goes on, and drops the
// temporary file and the kept copy of each member put back (a member that needed no step keeps them
// until its record goes). The folder is synced after the steps: where that fails, the steps that
// renamed or removed a member fail with it (the first such member named), as they may not last
// through a crash of the machine; putting back, those members' ends are Unsure.
std::vector<std::string> TakeSteps(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                                   const Decision& decision, bool undo, int& err, std::vector<StepEnd>* ends = nullptr);

// No group: the files a record names have none in common.
inline constexpr gid_t kNoGroup = static_cast<gid_t>(-1);

// A record as the steps that change it take it: its name, what it names, its other folders'
// records, its writer and state as read, the file it is (device and inode: only that file is ever
// written over), its mode and group (whose read bits and group each record written anew for it
// takes: RecordReaders), its second name where the temporary one it was written under still names
// it, and its mark to put back written ahead of need; for the commit that wrote it, the record as it
// holds it open (-1: none).
struct RecordAt {
    std::string name;
    const std::vector<Entry>& entries;
    const std::vector<Sibling>& siblings;
    std::string writer;
    RecordState state = RecordState::Forward;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0600;
    gid_t group = kNoGroup;
    std::string alias;
    std::string prepared;
    int fd = -1;

    // A record as a look found it.
    static RecordAt Of(const FoundRecord& found);
};

// Drops what a finished commit no longer needs, each only while it is as recorded: the kept
// copies, the temporary files still there, its prepared mark (a dead file of the user's), then the
// record. The folder is synced.
void DropRecord(int dirFd, const std::string& folder, const RecordAt& record);

// Removes `name` if it is a regular file of the user's whose lock is free (no save holds it), and
// only the file that was locked. Another user's is never removed, whatever its name; a link, a pipe,
// a device or a folder of that name is never opened or followed.
void RemoveIfDead(int dirFd, const std::string& name);

// Returns once the clock changes are stamped with has passed the last change of every member of
// `entries` in the folder `dirFd`: a record written or marked after it is newer than each of them.
void WaitPastChanges(int dirFd, const std::vector<Entry>& entries);

// Marks a record of a commit of several folders as put in place here: its hidden files dropped
// where they are as recorded, the record written anew as done. Whether it is marked so, the folder
// synced: a mark the disk did not confirm counts as none, though the record is the marked file now.
bool MarkDone(int dirFd, const std::string& folder, RecordAt& record);

// A record's text as it will be once marked to put back, written beside it ahead of need, so that
// the mark takes no new file when a commit must put back (a disk full as a member is written in
// place): the file open, and its hidden name; none where it could not be made.
struct PreparedMark {
    int fd = -1;
    std::string temp;
};
PreparedMark PrepareUndo(int dirFd, const RecordAt& record);
// Removes a prepared mark no longer needed.
void DropPrepared(int dirFd, PreparedMark& ready);

// Marks a record as one to put back, so that a kill from now on finishes the putting back: written
// anew as such, or, where `ready` holds it prepared, that put in its place (and `ready` taken).
// Whether it is marked so, the folder synced (as MarkDone).
bool MarkUndo(int dirFd, const std::string& folder, RecordAt& record, PreparedMark* ready = nullptr);

// Marks the record of a commit that failed and ended without putting all its members in place or
// back as no longer under way, in its state (`record.state`: going forward, put back, or told), so
// that no program waits for it and no later look takes its save another way than its user was
// told: written anew, whole, without the program that wrote it (the form of a record whose writer
// is unknown), or, where the folder takes no new file, over the record's own bytes. Its change time
// then passes its members' last, as the decision on it needs. Where it cannot be written at all
// (the file system takes no change, or the folder does not show the record as the file the commit
// wrote) or the disk did not confirm it, noted ended, with that state, in the user's runtime folder
// instead (EndedNote, platform::NoteEnded), which her programs' loads read as the record's own mark
// while it stands.
void MarkEnded(int dirFd, const std::string& folder, RecordAt& record);

// A record's text (made by `text` from the hidden name it is written under) written whole under a
// new hidden name of the folder `dirFd`, synced, with the readers `mode` and `group` give it
// (RecordReaders; it is the user's alone otherwise): the open file, its name in `temp`, or -1 with
// the errno in `err`.
int WriteRecordFile(int dirFd, const std::function<std::string(const std::string& temp)>& text, mode_t mode,
                    gid_t group, std::string& temp, int& err);

// A record's mode, from the read bits of its files in the folder (`files`: others' where all may
// read every file, the group's where the group may read every file all may not): readable by whoever
// may read them all, so that they are told what it says, never by more; written by its user alone.
constexpr mode_t RecordMode(mode_t files) { return 0600 | (files & 0044); }
// Gives the record file `fd`, made by the user, its readers: `group` (the group of the files it
// names that not all may read, which they all have) where she may give it (she is of that group, or
// root), and then RecordMode of `files`. Whoever reads the files through their group may then read
// the record whatever group the folder gives new files. Where she may not give it, or those files
// have no group in common (kNoGroup), no group may read the record, as not all who may read the
// files through the group it has may read them: only its user, unless every file lets all read it
// (then all may read the record). False where the mode cannot be set.
bool RecordReaders(int fd, mode_t files, gid_t group);

} // namespace filecommit
