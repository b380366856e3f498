#include "common/CommitSteps.h"

#include "common/CommitStepHook.h"
#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <initializer_list>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using filecommit::Entry;
using filecommit::Holds;
using filecommit::Move;
using FileStep = filecommit::SaveStep;

namespace {

enum class Shape {
    Replaced, // the member is replaced by a rename
    Made,     // the commit makes the member
    InPlace,  // the new text is copied over the member's own (other names, another owner)
};

Shape ShapeOf(const Entry& entry)
{
    return entry.old.empty() ? Shape::Made : entry.inPlace ? Shape::InPlace : Shape::Replaced;
}

// What each entry may hold for a record to act, and the step it then needs. Going forward, the
// new text goes in where it is not yet, and must still be there to go in; putting back, the old
// text goes back where the new one went in, and must still be kept. The temporary file and the
// kept copy may be gone (taken away by an earlier step) but never other files. A state missing
// here makes the record out of date.
struct Rule {
    bool undo;
    Shape shape;
    Holds target;
    bool needsTemp;
    bool needsOld;
    Move move;
};
constexpr Rule kRules[] = {
    {false, Shape::Replaced, Holds::Before, true, true, Move::RenameTemp},
    {false, Shape::Replaced, Holds::After, false, false, Move::None},
    {false, Shape::Made, Holds::Nothing, true, false, Move::RenameTemp},
    {false, Shape::Made, Holds::After, false, false, Move::None},
    {false, Shape::InPlace, Holds::Before, true, true, Move::CopyTemp},
    {false, Shape::InPlace, Holds::Mixed, true, true, Move::CopyTemp},
    {false, Shape::InPlace, Holds::After, false, false, Move::None},
    {true, Shape::Replaced, Holds::Before, false, false, Move::None},
    {true, Shape::Replaced, Holds::After, false, true, Move::RenameOld},
    {true, Shape::Made, Holds::Nothing, false, false, Move::None},
    {true, Shape::Made, Holds::After, false, false, Move::RemoveTarget},
    {true, Shape::InPlace, Holds::Before, false, false, Move::None},
    {true, Shape::InPlace, Holds::Mixed, false, true, Move::CopyOld},
    {true, Shape::InPlace, Holds::After, false, true, Move::CopyOld},
};

int ReadAt(int dirFd, const std::string& name, std::string& bytes)
{
    return platform::ReadWholeAt(dirFd, name, CStdioFile::kMaxReadSize, bytes);
}

// A name of an entry as it stands: absent, or a regular file read whole through the folder, or
// anything else (a link, a folder, a file too large or unreadable).
struct Found {
    enum { Absent, File, Unusable } is = Unusable;
    struct stat st {};
    std::string bytes;
};

Found Look(int dirFd, const std::string& name)
{
    Found found;
    if (name.empty()) {
        found.is = Found::Absent;
        return found;
    }
    const int err = platform::WithFileAt(dirFd, name, O_RDONLY, CStdioFile::kMaxReadSize,
                                         [&](int fd, const struct stat& st) {
                                             found.st = st;
                                             return platform::ReadWhole(fd, found.bytes);
                                         });
    found.is = err == 0 ? Found::File : err == ENOENT ? Found::Absent : Found::Unusable;
    return found;
}

// Whether a file is one the record may take for a file it names: the very file it recorded, or
// one of the user's own (a copy of the folder); never another user's that merely holds the bytes.
bool Trusted(const Found& found, std::initializer_list<const filecommit::FileId*> ids)
{
    return found.st.st_uid == ::geteuid() ||
           std::any_of(ids.begin(), ids.end(), [&](const filecommit::FileId* id) { return id->SameFile(found.st); });
}

// A temporary file or a kept copy: `as` where it still holds the bytes recorded by `id`.
Holds OwnFile(const Found& found, const filecommit::FileId& id, Holds as)
{
    if (found.is == Found::Absent)
        return Holds::Nothing;
    return found.is == Found::File && Trusted(found, {&id}) && id.HeldIn(found.bytes) ? as : Holds::Other;
}

// Whether `bytes` is what a copy of one text over the other leaves at any moment: each byte of
// either text at its place, of a length from the shorter text's to the longer's (a longer text
// written over a shorter one grows the file as it goes, and a kill can stop it anywhere).
bool IsMix(const std::string& bytes, const std::string& a, const std::string& b)
{
    const size_t n = bytes.size();
    if (n < std::min(a.size(), b.size()) || n > std::max(a.size(), b.size()))
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (!(i < a.size() && bytes[i] == a[i]) && !(i < b.size() && bytes[i] == b[i]))
            return false;
    }
    return true;
}

// What the member may hold, by its bytes: where the old and the new text are the same bytes, both.
std::vector<Holds> MemberStates(const Entry& entry, const Found& member, const Found& temp, const Found& old,
                                const filecommit::Step& step)
{
    if (member.is == Found::Absent)
        return {Holds::Nothing};
    if (member.is != Found::File || !Trusted(member, {&entry.targetId, &entry.tempId, &entry.oldId}))
        return {Holds::Other};
    std::vector<Holds> states;
    if (ShapeOf(entry) != Shape::Made && entry.targetId.HeldIn(member.bytes))
        states.push_back(Holds::Before);
    if (entry.tempId.HeldIn(member.bytes))
        states.push_back(Holds::After);
    // A member written in place stays one file, which a kill can leave part way in a copy.
    if (states.empty() && ShapeOf(entry) == Shape::InPlace && entry.targetId.SameFile(member.st) &&
        step.temp == Holds::After && step.old == Holds::Kept && IsMix(member.bytes, old.bytes, temp.bytes))
        states.push_back(Holds::Mixed);
    if (states.empty())
        states.push_back(Holds::Other);
    return states;
}
// Copies the file `from` over the member's own bytes and gives the member the time `mtime`, so
// that the member tells which text it holds.
int CopyOver(int dirFd, const std::string& from, const std::string& to, const timespec& mtime)
{
    std::string bytes;
    if (const int err = ReadAt(dirFd, from, bytes))
        return err;
    return platform::WithFileAt(dirFd, to, O_WRONLY, CStdioFile::kMaxReadSize, [&](int fd, const struct stat&) {
        const timespec times[2] = {{0, UTIME_OMIT}, mtime};
        return platform::WriteWhole(fd, bytes) && ::futimens(fd, times) == 0;
    });
}

int Rename(int dirFd, const std::string& from, const std::string& to)
{
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : (errno ? errno : EIO);
}

// A member the commit made takes the mode of any new file, once it stands: only the file it put
// there (`made`, the temporary file renamed), never one made by someone else meanwhile.
// The mode of a new file: read and write for all less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void GiveNewFileMode(int dirFd, const Entry& entry, const struct stat& made)
{
    platform::WithFileAt(dirFd, entry.target, O_RDONLY, ~0ull, [&](int fd, const struct stat& st) {
        return st.st_dev == made.st_dev && st.st_ino == made.st_ino &&
               ::fchmod(fd, NewFileMode()) == 0;
    });
}

int TakeMove(int dirFd, const Entry& entry, Move move)
{
    int err = 0;
    switch (move) {
    case Move::None:
        break;
    case Move::RenameTemp: {
        struct stat made {};
        const bool known = ::fstatat(dirFd, entry.temp.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0;
        if ((err = Rename(dirFd, entry.temp, entry.target)) == 0 && entry.old.empty() && known)
            GiveNewFileMode(dirFd, entry, made);
        break;
    }
    case Move::CopyTemp:
        err = CopyOver(dirFd, entry.temp, entry.target, entry.tempId.mtime);
        break;
    case Move::RenameOld:
        err = Rename(dirFd, entry.old, entry.target);
        break;
    case Move::CopyOld:
        err = CopyOver(dirFd, entry.old, entry.target, entry.targetId.mtime);
        break;
    case Move::RemoveTarget:
        if (::unlinkat(dirFd, entry.target.c_str(), 0) != 0 && errno != ENOENT)
            err = errno;
        break;
    }
    return err;
}

// Removes the entry's temporary file and kept copy where they are still the ones recorded.
void DropOwnFiles(int dirFd, const std::string& folder, const Entry& entry)
{
    if (OwnFile(Look(dirFd, entry.old), entry.oldId, Holds::Kept) == Holds::Kept) {
        filecommit::StepFault(FileStep::Cleanup, folder + "/" + entry.old);
        ::unlinkat(dirFd, entry.old.c_str(), 0);
    }
    if (OwnFile(Look(dirFd, entry.temp), entry.tempId, Holds::After) == Holds::After)
        ::unlinkat(dirFd, entry.temp.c_str(), 0);
}

} // namespace

filecommit::Plan filecommit::Judge(int dirFd, const std::vector<Entry>& entries, bool undo)
{
    Plan plan;
    plan.mayAct = !entries.empty();
    for (const Entry& entry : entries) {
        Step step;
        const Found temp = Look(dirFd, entry.temp), old = Look(dirFd, entry.old);
        step.temp = OwnFile(temp, entry.tempId, Holds::After);
        step.old = OwnFile(old, entry.oldId, Holds::Kept);
        std::vector<Holds> states = MemberStates(entry, Look(dirFd, entry.target), temp, old, step);
        // Where the bytes allow both texts (a save that changed nothing), the member is taken as
        // not yet moved where its step can still be taken: the commit puts its own file in place,
        // and puts back the file it kept.
        if (undo)
            std::reverse(states.begin(), states.end());
        const Rule* chosen = nullptr;
        for (const Holds state : states) {
            for (const Rule& r : kRules) {
                if (!chosen && r.undo == undo && r.shape == ShapeOf(entry) && r.target == state &&
                    (!r.needsTemp || step.temp == Holds::After) && (!r.needsOld || step.old == Holds::Kept))
                    chosen = &r;
            }
        }
        step.target = chosen ? chosen->target : states.front();
        if (!chosen || step.temp == Holds::Other || step.old == Holds::Other)
            plan.mayAct = false;
        else
            step.move = chosen->move;
        plan.steps.push_back(step);
    }
    return plan;
}

std::vector<std::string> filecommit::TakeSteps(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                                               const Plan& plan, bool undo, int& err)
{
    std::vector<std::string> failed;
    err = 0;
    for (size_t i = 0; plan.mayAct && i < entries.size() && i < plan.steps.size(); ++i) {
        const Entry& entry = entries[i];
        const std::string target = folder + "/" + entry.target;
        int stepErr = 0;
        if (plan.steps[i].move != Move::None) {
            stepErr = filecommit::StepFault(undo ? FileStep::PutBack : FileStep::Rename, target);
            if (!stepErr)
                stepErr = TakeMove(dirFd, entry, plan.steps[i].move);
        }
        if (stepErr) {
            failed.push_back(target);
            err = err ? err : stepErr;
            if (!undo)
                break;
        } else if (undo) {
            DropOwnFiles(dirFd, folder, entry);
        }
    }
    platform::SyncFolder(dirFd, folder);
    return failed;
}

void filecommit::DropRecord(int dirFd, const std::string& folder, const std::vector<Entry>& entries,
                            const std::string& record)
{
    for (const Entry& entry : entries)
        DropOwnFiles(dirFd, folder, entry);
    filecommit::StepFault(FileStep::Cleanup, folder + "/" + record);
    ::unlinkat(dirFd, record.c_str(), 0);
    platform::SyncFolder(dirFd, folder);
}

std::string filecommit::MarkUndo(int dirFd, const std::string& folder, const std::string& record)
{
    if (record.starts_with(kUndoPrefix) || filecommit::StepFault(FileStep::PutBack, folder + "/" + record) != 0)
        return record;
    const std::string undo = std::string(kUndoPrefix) + record.substr(kCommitPrefix.size());
    if (::renameat(dirFd, record.c_str(), dirFd, undo.c_str()) != 0)
        return record;
    platform::SyncFolder(dirFd, folder);
    return undo;
}
