#include "common/CommitSteps.h"

#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using filecommit::Entry;
using filecommit::Holds;
using filecommit::Move;
using platform::FileStep;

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
    {true, Shape::Replaced, Holds::Kept, false, false, Move::None},
    {true, Shape::Made, Holds::Nothing, false, false, Move::None},
    {true, Shape::Made, Holds::After, false, false, Move::RemoveTarget},
    {true, Shape::InPlace, Holds::Before, false, false, Move::None},
    {true, Shape::InPlace, Holds::Mixed, false, true, Move::CopyOld},
    {true, Shape::InPlace, Holds::After, false, true, Move::CopyOld},
};

bool StatAt(int dirFd, const std::string& name, struct stat& st)
{
    return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int ReadAt(int dirFd, const std::string& name, std::string& bytes)
{
    return platform::ReadWholeAt(dirFd, name, CStdioFile::kMaxReadSize, bytes);
}

// A temporary file or a kept copy: `as` where it is still the file recorded by `id`, of one name.
Holds OwnFile(int dirFd, const std::string& name, const filecommit::FileId& id, Holds as)
{
    struct stat st {};
    if (name.empty() || (!StatAt(dirFd, name, st) && errno == ENOENT))
        return Holds::Nothing;
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && id.Same(st) ? as : Holds::Other;
}

// Whether `bytes` is what a copy of one text over the other leaves at any moment: each byte of
// either text at its place, of the length of one of them or of the longer.
bool IsMix(const std::string& bytes, const std::string& a, const std::string& b)
{
    const size_t n = bytes.size();
    if (n != a.size() && n != b.size() && n != std::max(a.size(), b.size()))
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (!(i < a.size() && bytes[i] == a[i]) && !(i < b.size() && bytes[i] == b[i]))
            return false;
    }
    return true;
}

// A member written in place stays one file: what it holds tells the texts apart, when both are at
// hand; else its size and time, which each copy sets.
Holds InPlaceMember(int dirFd, const Entry& entry, const struct stat& st, const filecommit::Step& step)
{
    if (!entry.targetId.SameFile(st))
        return Holds::Other;
    if (step.temp == Holds::After && step.old == Holds::Kept) {
        std::string bytes, newText, oldText;
        if (ReadAt(dirFd, entry.target, bytes) != 0 || ReadAt(dirFd, entry.temp, newText) != 0 ||
            ReadAt(dirFd, entry.old, oldText) != 0)
            return Holds::Other;
        if (bytes == newText)
            return Holds::After;
        if (entry.targetId.Same(st))
            return Holds::Before;
        return IsMix(bytes, oldText, newText) ? Holds::Mixed : Holds::Other;
    }
    if (entry.targetId.Same(st))
        return Holds::Before;
    const bool asNew = st.st_size == entry.tempId.size && st.st_mtim.tv_sec == entry.tempId.mtime.tv_sec &&
                       st.st_mtim.tv_nsec == entry.tempId.mtime.tv_nsec;
    return asNew ? Holds::After : Holds::Other;
}

Holds Member(int dirFd, const Entry& entry, const filecommit::Step& step)
{
    struct stat st {};
    if (!StatAt(dirFd, entry.target, st))
        return errno == ENOENT ? Holds::Nothing : Holds::Other;
    if (!S_ISREG(st.st_mode))
        return Holds::Other;
    if (ShapeOf(entry) == Shape::InPlace)
        return InPlaceMember(dirFd, entry, st, step);
    if (ShapeOf(entry) == Shape::Replaced && entry.targetId.Same(st))
        return Holds::Before;
    if (entry.tempId.Same(st))
        return Holds::After;
    return ShapeOf(entry) == Shape::Replaced && entry.oldId.Same(st) ? Holds::Kept : Holds::Other;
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
// there, never one made by someone else meanwhile.
void GiveNewFileMode(int dirFd, const Entry& entry)
{
    platform::WithFileAt(dirFd, entry.target, O_RDONLY, ~0ull, [&](int fd, const struct stat& st) {
        return entry.tempId.SameFile(st) && ::fchmod(fd, static_cast<mode_t>(platform::NewFileMode())) == 0;
    });
}

int TakeMove(int dirFd, const Entry& entry, Move move)
{
    int err = 0;
    switch (move) {
    case Move::None:
        break;
    case Move::RenameTemp:
        if ((err = Rename(dirFd, entry.temp, entry.target)) == 0 && entry.old.empty())
            GiveNewFileMode(dirFd, entry);
        break;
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
    if (OwnFile(dirFd, entry.old, entry.oldId, Holds::Kept) == Holds::Kept) {
        platform::FileStepFault(FileStep::Cleanup, folder + "/" + entry.old);
        ::unlinkat(dirFd, entry.old.c_str(), 0);
    }
    if (OwnFile(dirFd, entry.temp, entry.tempId, Holds::After) == Holds::After)
        ::unlinkat(dirFd, entry.temp.c_str(), 0);
}

} // namespace

filecommit::Plan filecommit::Judge(int dirFd, const std::vector<Entry>& entries, bool undo)
{
    Plan plan;
    plan.mayAct = !entries.empty();
    for (const Entry& entry : entries) {
        Step step;
        step.temp = OwnFile(dirFd, entry.temp, entry.tempId, Holds::After);
        step.old = OwnFile(dirFd, entry.old, entry.oldId, Holds::Kept);
        step.target = Member(dirFd, entry, step);
        const Rule* rule = std::find_if(std::begin(kRules), std::end(kRules), [&](const Rule& r) {
            return r.undo == undo && r.shape == ShapeOf(entry) && r.target == step.target;
        });
        if (rule == std::end(kRules) || step.temp == Holds::Other || step.old == Holds::Other ||
            (rule->needsTemp && step.temp != Holds::After) || (rule->needsOld && step.old != Holds::Kept))
            plan.mayAct = false;
        else
            step.move = rule->move;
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
            stepErr = platform::FileStepFault(undo ? FileStep::PutBack : FileStep::Rename, target);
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
    platform::FileStepFault(FileStep::Cleanup, folder + "/" + record);
    ::unlinkat(dirFd, record.c_str(), 0);
    platform::SyncFolder(dirFd, folder);
}

std::string filecommit::MarkUndo(int dirFd, const std::string& folder, const std::string& record)
{
    if (record.starts_with(kUndoPrefix) || platform::FileStepFault(FileStep::PutBack, folder + "/" + record) != 0)
        return record;
    const std::string undo = std::string(kUndoPrefix) + record.substr(kCommitPrefix.size());
    if (::renameat(dirFd, record.c_str(), dirFd, undo.c_str()) != 0)
        return record;
    platform::SyncFolder(dirFd, folder);
    return undo;
}
