#include "commit/CommitDecision.h"

#include "platform/FolderFiles.h"

#include <algorithm>
#include <filesystem>

using filecommit::Entry;
using filecommit::FileId;
using filecommit::Held;
using filecommit::Put;
using filecommit::Seen;

namespace {

enum class Shape {
    Replaced, // the member is replaced by a rename
    Made,     // the commit makes the member
    InPlace,  // the saved text is copied over the member's own bytes (other names, another owner)
    Held,     // so too, in a folder that takes no new file: both texts held by the commit alone
};

Shape ShapeOf(const Entry& entry)
{
    return entry.held ? Shape::Held : entry.old.empty() ? Shape::Made : entry.inPlace ? Shape::InPlace : Shape::Replaced;
}

// Whose a record is (WhoseIs): only one of the user's alone speaks as hers, or tells another folder
// of her commit which way it went; only her own acts.
bool UsersAlone(const filecommit::SeenRecord& record, uid_t user)
{
    return filecommit::WhoseIs(record, user) >= filecommit::Whose::HersAlone;
}

// The very file recorded, whatever it holds now: by its inode, as the record names files of its own
// folder only, all on the one file system the folder is on, which a second path to the folder (a
// FUSE view) shows under a device number of its own.
bool IsRecorded(const Seen& seen, const FileId& id)
{
    return seen.is == Seen::Is::File && id.known && platform::FileKey {seen.dev, seen.ino}.SameInFolder({id.dev, id.ino});
}

// A regular file holding the bytes recorded: a record of an earlier form knows none.
bool HoldsRecorded(const Seen& seen, const FileId& id)
{
    return seen.is == Seen::Is::File && id.known && !id.digest.empty() && seen.digest == id.digest;
}

// The user's link, leading to a file with the bytes recorded.
bool LeadsTo(const Seen& seen, const FileId& id)
{
    return seen.is == Seen::Is::Link && id.known && !id.digest.empty() && seen.digest == id.digest;
}

// A temporary file or a kept copy: gone (taken by an earlier step, or removed), the very file
// recorded with its bytes, or something else at its name.
enum class Hidden { Gone, Holds, Foreign };

Hidden HiddenState(const Seen& seen, const FileId& id)
{
    if (seen.is == Seen::Is::Absent)
        return Hidden::Gone;
    return filecommit::AsRecorded(seen, id) ? Hidden::Holds : Hidden::Foreign;
}

// Whether the record's owner could have put the member there: a file that is his by the one rule
// (asked for him), or one its own owner lets others write. Another user's record claims no file
// only the user may write as its save.
bool OwnerCouldWrite(const Seen& member, const filecommit::SeenRecord& record)
{
    using filecommit::Whose;
    return member.is == Seen::Is::File &&
           (filecommit::WhoseIs(member, record.uid) != Whose::Anothers ||
            filecommit::WhoseIs(member, member.uid) == Whose::HersShared);
}

filecommit::MemberVerdict JudgeMember(const Entry& entry, const filecommit::SeenEntry& seen,
                                      const filecommit::SeenRecord& record, uid_t user)
{
    const Shape shape = ShapeOf(entry);
    const Seen& member = seen.target;
    // Texts the commit holds are its own, and stay while it runs.
    const Hidden temp = shape == Shape::Held ? Hidden::Holds : HiddenState(seen.temp, entry.tempId);
    const Hidden kept = shape == Shape::Held   ? Hidden::Holds
                        : shape == Shape::Made ? (seen.old.is == Seen::Is::Absent ? Hidden::Gone : Hidden::Foreign)
                                               : HiddenState(seen.old, entry.oldId);
    filecommit::MemberVerdict verdict;
    verdict.savedKept = temp == Hidden::Holds;
    verdict.earlierKept = kept == Hidden::Holds;
    const bool earlier = shape == Shape::Made ? member.is == Seen::Is::Absent : HoldsRecorded(member, entry.targetId);
    const bool usersAlone = UsersAlone(record, user);
    const bool saved = HoldsRecorded(member, entry.tempId) && (usersAlone || OwnerCouldWrite(member, record));
    // Which save a load reads there: through a link too, though a link is never acted on. Taken for
    // the record's save only through a link of the record's owner, from a record only she writes
    // (to another user who looks, her record is hers): what another's link leads to is not seen.
    const bool ownersLink =
        UsersAlone(record, record.uid) && filecommit::WhoseIs(member, record.uid) != filecommit::Whose::Anothers;
    const bool readsEarlier = earlier || (shape != Shape::Made && LeadsTo(member, entry.targetId));
    const bool readsSaved = saved || ((usersAlone || ownersLink) && LeadsTo(member, entry.tempId));
    verdict.held = readsEarlier && readsSaved ? Held::Both
                   : readsEarlier             ? Held::Earlier
                   : readsSaved               ? Held::Saved
                                              : Held::Neither;

    verdict.unread = (member.is == Seen::Is::File || member.is == Seen::Is::Link) ? member.digest.empty()
                                                                                   : member.is == Seen::Is::Other;
    // Not changed since the record was written, or marked to put back: no user can set a change
    // time back. A member whose texts the commit holds has no record, and only that commit, which
    // holds the folder, writes it: the very file with the bytes expected is all it asks.
    const bool unchanged =
        member.is == Seen::Is::File && (shape == Shape::Held || filecommit::Later(record.ctime, member.ctime));
    bool certain = false;
    if (!record.undo) {
        // Going forward, a member not yet replaced must be the very file the commit read, unchanged.
        const bool asRead = shape == Shape::Made
                                ? member.is == Seen::Is::Absent
                                : IsRecorded(member, entry.targetId) && unchanged && earlier;
        const bool sources = temp == Hidden::Holds && (shape == Shape::Made || kept == Hidden::Holds);
        if (asRead && sources) {
            verdict.put = shape == Shape::InPlace || shape == Shape::Held ? Put::CopySaved : Put::RenameSaved;
            certain = true;
        } else {
            certain = saved;
        }
    } else {
        // Putting back, a member put in place must be the very file put there, unchanged since.
        const bool copied = shape == Shape::InPlace || shape == Shape::Held;
        const FileId& putThere = copied ? entry.targetId : entry.tempId;
        if (saved && IsRecorded(member, putThere) && unchanged && (shape == Shape::Made || kept == Hidden::Holds)) {
            verdict.put = shape == Shape::Made ? Put::Remove : copied ? Put::CopyKept : Put::RenameKept;
            certain = true;
        } else {
            certain = earlier; // never moved, or put back already
        }
    }
    // Someone else's file at a hidden name of the record: the record is not as its commit left it.
    // A name not of the caller's set is never acted on.
    verdict.stranger = !seen.ofSet;
    verdict.blocks = !certain || temp == Hidden::Foreign || kept == Hidden::Foreign || verdict.stranger;
    return verdict;
}

// Whether a record that may not act speaks of its set, on its own or for its folder in a commit of
// several: while a member holds its save, or, for the user's own alone, while a member holds a text
// it recorded or is a file it recorded (one it was writing in place when a kill tore it). Another
// user's says nothing of files that hold no save of its, whoever's they are: once they are changed
// it would speak for ever. One none of whose files holds its save says nothing, whatever its other
// folders hold: a later save came over it, and it is out of date.
bool Speaks(const std::vector<Entry>& entries, const filecommit::Observed& seen, const filecommit::Decision& decision)
{
    for (size_t i = 0; i < entries.size() && i < seen.entries.size() && i < decision.members.size(); ++i) {
        const Held held = decision.members[i].held;
        const Seen& member = seen.entries[i].target;
        if (held == Held::Saved || held == Held::Both)
            return true;
        if (UsersAlone(seen.record, seen.user) &&
            (held == Held::Earlier || IsRecorded(member, entries[i].targetId) || IsRecorded(member, entries[i].tempId)))
            return true;
    }
    return false;
}

// What the commit's other folders' records say to this one: whether one is put back, gone, done
// (put in place by a recovery: the commit went forward), still going forward, and whether one may
// not act on its own files (the user changed one) or wrote a file the caller's set no longer holds:
// a commit acts in all its folders or in none.
struct Siblings {
    bool undo = false, gone = false, done = false, forward = false, stuck = false;
    // A folder of the commit was not found as it was: none may act, a done one is not dropped.
    bool unseen = false;
    // A folder still going forward could not follow this one back (its members moved in after its
    // record was written, with no mark to put back that would tell them from the user's since).
    bool backStuck = false;
};

Siblings JudgeSiblings(const filecommit::Observed& seen, const filecommit::Asked& asked)
{
    Siblings told;
    told.stuck = !seen.siblings.empty() && !seen.reached;
    // A mark of the record's owner alone says which way the commit went in that folder, whatever
    // names it has: a second one (a copy of that folder, cp -al) stops it acting on its own files
    // there, not telling its way. Taken for gone, it would have this folder put back a commit that
    // went forward there, and the set hold two saves in silence. Another user's file at the name is
    // no state of the commit; to another user who looks, the owner's marks tell its way as to her.
    const auto own = [&](const filecommit::SeenMark& mark) {
        return mark.stands && UsersAlone(mark.record, seen.record.uid);
    };
    for (const filecommit::SeenSibling& sibling : seen.siblings) {
        if (!sibling.found) {
            // Whatever its record says there, and were it gone, the folders may not agree.
            told.unseen = told.stuck = true;
        } else if (own(sibling.forward)) {
            told.forward = true;
            filecommit::Observed its;
            its.user = seen.user;
            its.record = sibling.forward.record;
            its.record.writerRuns = false; // whether the commit still runs is this record's to say
            its.entries = sibling.forward.seen;
            filecommit::Asked itsOwn;
            itsOwn.ownCommit = asked.ownCommit;
            const bool mayAct = sibling.forward.read && sibling.forward.reached &&
                                filecommit::Decide(sibling.forward.entries, its, itsOwn).verdict == filecommit::Verdict::Act;
            told.stuck = told.stuck || !mayAct;
            itsOwn.putBack = true;
            told.backStuck = told.backStuck || !mayAct ||
                             filecommit::Decide(sibling.forward.entries, its, itsOwn).verdict != filecommit::Verdict::Act;
        } else if (own(sibling.undo) && sibling.undo.read) {
            told.undo = true;
        } else if (own(sibling.done)) {
            // Put in place there: only a file the set no longer holds stops this folder following.
            told.done = true;
            told.stuck = told.stuck || !sibling.done.read || !sibling.done.reached;
        } else if (own(sibling.undo)) {
            // A file of the owner's at the name that reads as no record (an empty one, another of his
            // programs laid there) says nothing of the way the commit went there; taken for put back,
            // this folder would go back while that folder's record, read, goes forward.
            told.stuck = true;
        } else {
            told.gone = true;
        }
    }
    return told;
}

} // namespace

bool filecommit::AsRecorded(const Seen& seen, const FileId& id) { return IsRecorded(seen, id) && HoldsRecorded(seen, id); }

bool filecommit::Later(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

filecommit::Whose filecommit::WhoseIs(const Seen& seen, uid_t user)
{
    return WhoseIs(seen.uid, seen.mode, seen.links, false, user);
}

filecommit::Whose filecommit::WhoseIs(const SeenRecord& record, uid_t user)
{
    return WhoseIs(record.uid, record.mode, record.links, record.alias, user);
}

bool filecommit::Sweeps(const Seen& seen, uid_t user)
{
    return seen.is == Seen::Is::File && WhoseIs(seen, user) != Whose::Anothers;
}

bool filecommit::UsersOwn(const SeenRecord& record, uid_t user) { return WhoseIs(record, user) == Whose::HersOwn; }

bool filecommit::StillRuns(const SeenRecord& record, uid_t user)
{
    // A commit changes its record within moments of the last; past that it is over, whether its
    // program still runs or not (one that could not undo a failed commit leaves its record).
    return UsersOwn(record, user) && record.writerRuns && record.now.tv_sec - record.ctime.tv_sec < kCommitLasts.count();
}

namespace {

// The lines a record of `entries`, decided as `decision` (one that does not act), tells of its set.
std::vector<filecommit::ToldMember> LinesOf(const std::vector<Entry>& entries, const filecommit::Decision& decision,
                                            const filecommit::Observed& seen)
{
    using filecommit::Verdict;
    std::vector<filecommit::ToldMember> lines;
    if (decision.running)
        return lines; // a commit still under way: it waits for its own end
    // Which save its members all hold: 1 the earlier, 2 its own, 3 both texts the same; 0 none, or
    // the commit went forward in another folder and here it cannot.
    const int sides = decision.incomplete ? 0 : (decision.wholeEarlier ? 1 : 0) | (decision.wholeSaved ? 2 : 0);
    const bool alone = decision.verdict == Verdict::Leave && decision.speaks && (sides != 0 || !seen.siblings.empty());
    if (decision.verdict != Verdict::Tell && !alone)
        return lines;
    const std::string& folder = seen.folder;
    for (size_t i = 0; i < entries.size() && i < decision.members.size(); ++i) {
        const Entry& entry = entries[i];
        const filecommit::MemberVerdict& m = decision.members[i];
        lines.push_back({folder + "/" + entry.target, m.held, m.savedKept ? folder + "/" + entry.temp : "",
                         m.earlierKept ? folder + "/" + entry.old : "", entry.old.empty(), alone, sides, m.stranger,
                         decision.hers, seen.record.uid,
                         filecommit::WhoseIs(seen.record, seen.user) != filecommit::Whose::Anothers});
    }
    // The folders of its commit it could not find as they were, by the place it names them at: the
    // user may know where they went, and a load that finds them all can settle the set.
    for (const filecommit::SeenSibling& sibling : seen.siblings) {
        if (sibling.found || lines.empty())
            continue;
        filecommit::ToldMember lost = lines.back();
        lost.path = (std::filesystem::path(folder) / sibling.folder).lexically_normal().string();
        while (lost.path.size() > 1 && lost.path.back() == '/')
            lost.path.pop_back();
        lost.held = filecommit::Held::Neither;
        lost.savedIn = lost.earlierIn = {};
        lost.made = lost.alone = lost.stranger = false;
        lost.lost = true;
        lines.push_back(lost);
    }
    return lines;
}

// What the record may do with its files, and what they hold.
filecommit::Decision DecideMoves(const std::vector<Entry>& entries, const filecommit::Observed& seen,
                                 const filecommit::Asked& asked)
{
    using namespace filecommit;
    Decision decision;
    const auto judge = [&](const SeenRecord& record) {
        decision.members.clear();
        for (size_t i = 0; i < entries.size(); ++i)
            decision.members.push_back(
                JudgeMember(entries[i], i < seen.entries.size() ? seen.entries[i] : SeenEntry {}, record, seen.user));
    };
    judge(seen.record);
    // The commit that wrote it knows its names: they are the ones it made.
    decision.usersOwn = asked.ownCommit ? UsersAlone(seen.record, seen.user) : UsersOwn(seen.record, seen.user);
    decision.hers = UsersAlone(seen.record, seen.user);
    decision.running = StillRuns(seen.record, seen.user);
    if (decision.running) {
        // Its program's to finish: this one waits, and tells nothing of it.
        for (MemberVerdict& member : decision.members)
            member.put = Put::None;
        return decision;
    }
    const auto all = [&](auto pred) { return std::all_of(decision.members.begin(), decision.members.end(), pred); };
    decision.wholeEarlier = all([](const MemberVerdict& m) { return m.held == Held::Earlier || m.held == Held::Both; });
    decision.wholeSaved = all([](const MemberVerdict& m) { return m.held == Held::Saved || m.held == Held::Both; });
    decision.speaks = Speaks(entries, seen, decision);
    // Another folder of the commit never held its record, or is put back: this one goes back too,
    // unless it has nothing left to do.
    const Siblings siblings = JudgeSiblings(seen, asked);
    decision.incomplete = siblings.stuck;
    SeenRecord record = seen.record;
    if (record.told) {
        // Its commit failed and ended where no look could take every file of its set one way (a
        // folder it wrote in place has no record): it acts on none, and tells its set, which it does
        // not hold whole, while it speaks.
        for (MemberVerdict& member : decision.members)
            member.put = Put::None;
        decision.incomplete = true;
        decision.verdict = UsersAlone(record, seen.user) && asked.superseded ? Verdict::Drop
                           : decision.speaks                                  ? Verdict::Tell
                                                                              : Verdict::Leave;
        return decision;
    }
    if (record.done) {
        // Its members were put in place and its hidden files dropped: it only speaks to its siblings.
        for (MemberVerdict& member : decision.members)
            member = MemberVerdict {member.held, Put::None, false, false, false};
        decision.verdict =
            UsersAlone(record, seen.user) && (asked.superseded || (!siblings.forward && !siblings.unseen)) ? Verdict::Drop
                                                                                                           : Verdict::Leave;
        return decision;
    }
    // A commit that failed and ended marked every folder's record one way, and told its user so:
    // another folder's record put back or gone, where this one goes forward, is not as it left them,
    // and neither way is taken.
    const bool endedApart = record.ended && !record.undo && (siblings.undo || siblings.gone);
    decision.incomplete = decision.incomplete || endedApart;
    if (!record.undo && !endedApart &&
        (asked.putBack || siblings.undo || (siblings.gone && !siblings.done && !decision.wholeSaved))) {
        record.undo = true;
        judge(record);
    }
    decision.putBack = record.undo;
    const bool usersAlone = UsersAlone(record, seen.user);
    const bool strangers = std::any_of(decision.members.begin(), decision.members.end(),
                                       [](const MemberVerdict& m) { return m.stranger; });
    // Its own commit puts back what it can, and marks every record the way its failure was told.
    const bool strandsOthers = decision.putBack && siblings.backStuck && !decision.wholeEarlier && !asked.ownCommit;
    const bool certain =
        !entries.empty() && seen.entries.size() == entries.size() && (!siblings.stuck || decision.wholeSaved) &&
        !siblings.unseen && !strandsOthers && !endedApart &&
        std::none_of(decision.members.begin(), decision.members.end(), [](const MemberVerdict& m) { return m.blocks; });
    // Put back where another folder of its commit still goes forward: it stays, marked so, until
    // that folder follows. Gone, it would tell that folder its commit ended here, and one whose
    // members are all in place would then finish there alone.
    decision.waits = decision.putBack && siblings.forward && !asked.ownCommit;
    const bool nothingLeft = std::all_of(decision.members.begin(), decision.members.end(),
                                         [](const MemberVerdict& m) { return m.put == Put::None; });
    if (usersAlone && asked.superseded)
        decision.verdict = Verdict::Drop;
    else if (decision.usersOwn && certain && decision.waits && nothingLeft && seen.record.undo)
        decision.verdict = Verdict::Leave;
    else if (decision.usersOwn && certain)
        decision.verdict = Verdict::Act;
    else if (usersAlone && strangers)
        decision.verdict = Verdict::Tell; // the user's own record names what is not the set's: said
    else
        decision.verdict = !decision.wholeEarlier && !decision.wholeSaved && decision.speaks ? Verdict::Tell
                                                                                             : Verdict::Leave;
    if (decision.verdict != Verdict::Act) {
        for (MemberVerdict& member : decision.members)
            member.put = Put::None;
        // The commit went forward in another folder, and here it cannot.
        decision.incomplete = decision.incomplete || (siblings.done && !decision.wholeSaved);
    }
    return decision;
}

// A record that could not act to its end (a decision to act whose steps failed, or taken without
// the folder's lock) is one that may not: what it tells.
filecommit::Decision Unfinished(filecommit::Decision decision)
{
    using filecommit::Verdict;
    if (decision.verdict == Verdict::Act)
        decision.verdict = decision.wholeEarlier || decision.wholeSaved ? Verdict::Leave : Verdict::Tell;
    return decision;
}

} // namespace

filecommit::Decision filecommit::Decide(const std::vector<Entry>& entries, const Observed& seen, const Asked& asked)
{
    if (asked.ownCommit && asked.over) {
        // What is left of its record is its end, whatever was seen: put in place, it is finished as
        // any; put back in every folder, dropped; else it stays, so that a load tells what its
        // folders hold. (What its members hold now its commit has checked and told.)
        Decision decision;
        decision.members.resize(entries.size());
        decision.verdict = Verdict::Over;
        decision.end = !asked.putBack ? End::Finish : asked.everyFolderBack ? End::Drop : End::MarkEnded;
        return decision;
    }
    Decision decision = DecideMoves(entries, seen, asked);
    decision.ended = seen.record.ended;
    decision.lines = LinesOf(entries, Unfinished(decision), seen);
    if (decision.verdict == Verdict::Drop) {
        decision.end = End::Drop;
    } else if (decision.verdict == Verdict::Act) {
        decision.dropAlias = seen.record.alias && !asked.ownCommit;
        decision.markUndo = decision.putBack && !seen.record.undo;
        // Put back, it is dropped, or kept so while another folder's goes forward; gone forward, it
        // is finished, or, where its commit spans other folders, kept as done until none of theirs
        // goes forward. Its own commit ends it itself.
        decision.end = asked.ownCommit       ? End::Keep
                       : decision.waits      ? End::Keep
                       : decision.putBack    ? End::Drop
                       : seen.siblings.empty() ? End::Finish
                                               : End::MarkDone;
    }
    return decision;
}

std::vector<filecommit::ToldMember> filecommit::ToTell(std::vector<ToldMember> members)
{
    int common = 3;
    std::vector<std::string> folders;
    for (const ToldMember& member : members) {
        if (!member.alone)
            continue;
        common &= member.wholeSides;
        const std::string folder = member.path.substr(0, member.path.rfind('/'));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // A folder of a commit that spans others holding no one save is a set of two saves, whatever the
    // others hold; folders that each hold one save are told only where they differ.
    const bool unwhole = std::any_of(members.begin(), members.end(),
                                     [](const ToldMember& member) { return member.alone && member.wholeSides == 0; });
    if (!unwhole && (common != 0 || folders.size() < 2))
        std::erase_if(members, [](const ToldMember& member) { return member.alone; });
    return members;
}
