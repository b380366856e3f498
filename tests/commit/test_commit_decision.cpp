// The decision on a commit record, without a disk: every state a member, its temporary file and
// its kept copy can be seen in, going forward and putting back, for each way a member is written.
// Whatever the state, a record moves a file only where it is certain the file is as its own commit
// left it; every state the commit itself and a kill at any of its steps leave is finished; a record
// that may not act says nothing where the members hold one save, and tells where they do not.
#include "commit/CommitDecision.h"
#include "commit/CommitTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace test_commit_decision {

using filecommit::Decide;
using filecommit::Decision;
using filecommit::End;
using filecommit::Entry;
using filecommit::FileId;
using filecommit::Held;
using filecommit::Observed;
using filecommit::Put;
using filecommit::Seen;
using filecommit::SeenEntry;
using filecommit::Verdict;

namespace {

constexpr uid_t kUser = 1000, kOtherUser = 1001;
constexpr dev_t kDev = 7;
// The files' inodes: the member before the save, the temporary file, the kept copy, any other.
constexpr ino_t kTargetIno = 11, kTempIno = 12, kOldIno = 13, kForeignIno = 14;
// The record's change time; a file's "old" one is before it, a "new" one after.
constexpr timespec kRecordTime {1000, 500}, kOldTime {1000, 499}, kNewTime {1000, 501};

enum class Shape { Replaced, Made, InPlace };
const char* const kShapeNames[] = {"replaced", "made", "in place"};

// Bytes by what they are.
enum class Bytes { Earlier, Saved, Foreign };

struct Texts {
    std::string earlier, saved;
    std::string Of(Bytes bytes) const
    {
        return filecommit::Digest(bytes == Bytes::Earlier ? earlier : bytes == Bytes::Saved ? saved : "the user's own");
    }
};

FileId Id(ino_t ino, const std::string& digest)
{
    FileId id;
    id.known = true;
    id.dev = kDev;
    id.ino = ino;
    id.digest = digest;
    return id;
}

Entry EntryOf(Shape shape, const Texts& texts)
{
    Entry entry("t.mv5", ".mv-aaaaaa", shape == Shape::Made ? "" : ".mv-bbbbbb", shape == Shape::InPlace);
    if (shape != Shape::Made) {
        entry.targetId = Id(kTargetIno, texts.Of(Bytes::Earlier));
        entry.oldId = Id(kOldIno, texts.Of(Bytes::Earlier));
    }
    entry.tempId = Id(kTempIno, texts.Of(Bytes::Saved));
    return entry;
}

Seen FileSeen(ino_t ino, timespec ctime, const std::string& digest)
{
    Seen seen;
    seen.is = Seen::Is::File;
    seen.dev = kDev;
    seen.ino = ino;
    seen.links = 1;
    seen.uid = kUser;
    seen.mode = 0644;
    seen.ctime = ctime;
    seen.digest = digest;
    return seen;
}

Seen Named(Seen::Is is)
{
    Seen seen;
    seen.is = is;
    return seen;
}

// A member seen: absent, a link, a pipe, or a file of some inode, change time and bytes.
struct MemberState {
    Seen::Is is;
    ino_t ino;
    bool changed; // newer than the record
    Bytes bytes;
    std::string Name() const
    {
        const char* held = bytes == Bytes::Earlier ? "earlier" : bytes == Bytes::Saved ? "saved" : "foreign";
        if (is == Seen::Is::Link)
            return std::string("the user's link to a file of ") + held + " bytes";
        if (is != Seen::Is::File)
            return is == Seen::Is::Absent ? "absent" : "a pipe";
        const char* inode = ino == kTargetIno ? "the member's" : ino == kTempIno ? "the temporary's" : "another";
        return std::string(inode) + " inode, " + (changed ? "changed since" : "unchanged") + ", " + held + " bytes";
    }
};

std::vector<MemberState> AllMemberStates()
{
    std::vector<MemberState> states {{Seen::Is::Absent, 0, false, Bytes::Foreign},
                                     {Seen::Is::Other, 0, false, Bytes::Foreign}};
    for (const Bytes bytes : {Bytes::Earlier, Bytes::Saved, Bytes::Foreign})
        states.push_back({Seen::Is::Link, 0, false, bytes});
    for (const ino_t ino : {kTargetIno, kTempIno, kOldIno, kForeignIno})
        for (const bool changed : {false, true})
            for (const Bytes bytes : {Bytes::Earlier, Bytes::Saved, Bytes::Foreign})
                states.push_back({Seen::Is::File, ino, changed, bytes});
    return states;
}

// A temporary file or a kept copy seen: absent, the recorded file with its bytes or other bytes,
// another file with its bytes, a link.
enum class HiddenState { Absent, Recorded, RecordedChanged, Another, Link };
const HiddenState kHiddenStates[] = {HiddenState::Absent, HiddenState::Recorded, HiddenState::RecordedChanged,
                                     HiddenState::Another, HiddenState::Link};
const char* const kHiddenNames[] = {"absent", "as recorded", "its bytes changed", "another file", "a link"};

Seen HiddenSeen(HiddenState state, ino_t ino, const std::string& digest, const Texts& texts)
{
    switch (state) {
    case HiddenState::Absent:
        return Named(Seen::Is::Absent);
    case HiddenState::Recorded:
        return FileSeen(ino, kOldTime, digest);
    case HiddenState::RecordedChanged:
        return FileSeen(ino, kNewTime, texts.Of(Bytes::Foreign));
    case HiddenState::Another:
        return FileSeen(kForeignIno, kOldTime, digest);
    case HiddenState::Link:
        return Named(Seen::Is::Link);
    }
    return {};
}

Seen MemberSeen(const MemberState& state, const Texts& texts)
{
    if (state.is == Seen::Is::Link) {
        Seen link = Named(Seen::Is::Link);
        link.digest = texts.Of(state.bytes); // what a load reads through it
        return link;
    }
    if (state.is != Seen::Is::File)
        return Named(state.is);
    return FileSeen(state.ino, state.changed ? kNewTime : kOldTime, texts.Of(state.bytes));
}

Observed ObservedOf(bool undo, std::vector<SeenEntry> entries)
{
    Observed seen;
    seen.user = kUser;
    seen.record.undo = undo;
    seen.record.uid = kUser;
    seen.record.mode = 0600;
    seen.record.links = 1;
    seen.record.ctime = kRecordTime;
    seen.entries = std::move(entries);
    return seen;
}

// One entry's case of the whole space.
struct Case {
    bool undo;
    Shape shape;
    bool sameTexts; // the save changed nothing: the earlier and the saved bytes are the same
    MemberState member;
    HiddenState temp, old;

    std::string Name() const
    {
        return std::string(undo ? "putting back" : "going forward") + ", " + kShapeNames[static_cast<int>(shape)] +
               (sameTexts ? ", a save that changed nothing" : "") + "; member: " + member.Name() +
               "; temporary: " + kHiddenNames[static_cast<int>(temp)] +
               "; kept copy: " + kHiddenNames[static_cast<int>(old)];
    }
    Texts TextsOf() const { return {"earlier text\r\n", sameTexts ? "earlier text\r\n" : "saved text\r\n"}; }
    SeenEntry Observe() const
    {
        const Texts texts = TextsOf();
        SeenEntry seen;
        seen.target = MemberSeen(member, texts);
        seen.temp = HiddenSeen(temp, kTempIno, texts.Of(Bytes::Saved), texts);
        seen.old = HiddenSeen(old, kOldIno, texts.Of(Bytes::Earlier), texts);
        return seen;
    }
};

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const bool undo : {false, true})
        for (const Shape shape : {Shape::Replaced, Shape::Made, Shape::InPlace})
            for (const bool sameTexts : {false, true})
                for (const MemberState& member : AllMemberStates())
                    for (const HiddenState temp : kHiddenStates)
                        for (const HiddenState old : kHiddenStates)
                            if (shape != Shape::Made || old == HiddenState::Absent) // no copy kept, no name for one
                                cases.push_back({undo, shape, sameTexts, member, temp, old});
    return cases;
}

// A member still waiting for its rename, and one renamed in: a kill after the first of two renames.
const Case kWaiting {false, Shape::Replaced, false, {Seen::Is::File, kTargetIno, false, Bytes::Earlier},
                     HiddenState::Recorded, HiddenState::Recorded};
const Case kRenamed {false, Shape::Replaced, false, {Seen::Is::File, kTempIno, true, Bytes::Saved}, HiddenState::Absent,
                     HiddenState::Recorded};

// The entries of a record of t.mv5 and t.hs5, each replaced by a rename.
std::vector<Entry> TwoReplaced()
{
    Entry first = EntryOf(Shape::Replaced, kRenamed.TextsOf()), second = first;
    second.target = "t.hs5";
    second.temp = ".mv-cccccc";
    second.old = ".mv-dddddd";
    return {first, second};
}

// Which save the member's bytes are of, as a reader of the files would say (through a link too).
bool Readable(const Case& c) { return c.member.is == Seen::Is::File || c.member.is == Seen::Is::Link; }
bool HoldsEarlier(const Case& c)
{
    if (c.shape == Shape::Made)
        return c.member.is == Seen::Is::Absent;
    return Readable(c) && (c.member.bytes == Bytes::Earlier || (c.sameTexts && c.member.bytes == Bytes::Saved));
}
bool HoldsSaved(const Case& c)
{
    return Readable(c) && (c.member.bytes == Bytes::Saved || (c.sameTexts && c.member.bytes == Bytes::Earlier));
}

// Whether the member is a file the record knows, whatever it holds: the member it read, or the
// temporary file it put in place.
bool RecordedFile(const Case& c)
{
    return c.member.is == Seen::Is::File &&
           (c.member.ino == kTempIno || (c.shape != Shape::Made && c.member.ino == kTargetIno));
}

// Whether a record of the user's that may not act speaks of the member: one that holds neither
// save and is no file it knows came after it (a later save), and is none of its business.
bool Speaks(const Case& c) { return HoldsEarlier(c) || HoldsSaved(c) || RecordedFile(c); }

// The hidden file a step takes its text from: the very file recorded, with its bytes.
bool Intact(HiddenState state) { return state == HiddenState::Recorded; }

// The one rule, as the trust model states it, for a step the decision takes on a member.
::testing::AssertionResult StepIsCertain(const Case& c, Put put)
{
    const bool unchanged = c.member.is == Seen::Is::File && !c.member.changed;
    auto fail = [&](const char* why) { return ::testing::AssertionFailure() << why; };
    switch (put) {
    case Put::None:
        return ::testing::AssertionSuccess();
    case Put::RenameSaved:
    case Put::CopySaved:
        if (c.undo)
            return fail("the saved text put in while putting back");
        if (!Intact(c.temp))
            return fail("the saved text taken from a temporary file not as recorded");
        if ((put == Put::CopySaved) != (c.shape == Shape::InPlace))
            return fail("a rename for a member written in place, or a copy for one replaced");
        if (c.shape == Shape::Made)
            return c.member.is == Seen::Is::Absent ? ::testing::AssertionSuccess()
                                                   : fail("a file the save would make stands already");
        if (!Intact(c.old))
            return fail("the earlier text not kept");
        if (c.member.ino != kTargetIno || !unchanged || !HoldsEarlier(c))
            return fail("a member replaced that is not the very file recorded, unchanged, with its bytes");
        return ::testing::AssertionSuccess();
    case Put::RenameKept:
    case Put::CopyKept:
    case Put::Remove: {
        if (!c.undo)
            return fail("the earlier text put back while going forward");
        const Put expected =
            c.shape == Shape::Made ? Put::Remove : c.shape == Shape::InPlace ? Put::CopyKept : Put::RenameKept;
        if (put != expected)
            return fail("a step of another way of writing the member");
        if (c.shape != Shape::Made && !Intact(c.old))
            return fail("the earlier text put back from a kept copy not as recorded");
        const ino_t putThere = c.shape == Shape::InPlace ? kTargetIno : kTempIno;
        if (c.member.ino != putThere || !unchanged || !HoldsSaved(c))
            return fail("a member put back that is not the very file put there, unchanged, with the saved bytes");
        return ::testing::AssertionSuccess();
    }
    }
    return fail("no such step");
}

// What the member holds once the record has acted: the text of its way.
bool DoneHolds(const Case& c, Put put)
{
    if (!c.undo)
        return put != Put::None || HoldsSaved(c);
    return put != Put::None || HoldsEarlier(c);
}

} // namespace

// Every state of one member, its temporary file and its kept copy, under a record of the user's.
TEST(CommitDecisionTest, ARecordMovesAFileOnlyWhereItIsCertainAndOtherwiseTellsOrSaysNothing)
{
    int acted = 0, told = 0, left = 0;
    for (const Case& c : AllCases()) {
        SCOPED_TRACE(c.Name());
        const Entry entry = EntryOf(c.shape, c.TextsOf());
        const Decision d = Decide({entry}, ObservedOf(c.undo, {c.Observe()}));
        ASSERT_EQ(d.members.size(), 1u);
        const filecommit::MemberVerdict& m = d.members[0];
        // What the member holds, by its bytes.
        EXPECT_EQ(m.held == Held::Earlier || m.held == Held::Both, HoldsEarlier(c));
        EXPECT_EQ(m.held == Held::Saved || m.held == Held::Both, HoldsSaved(c));
        EXPECT_EQ(m.savedKept, Intact(c.temp));
        EXPECT_EQ(m.earlierKept, c.shape != Shape::Made && Intact(c.old));
        switch (d.verdict) {
        case Verdict::Act:
            ++acted;
            EXPECT_TRUE(StepIsCertain(c, m.put));
            EXPECT_TRUE(DoneHolds(c, m.put)) << "acted, yet the member would not hold one save whole";
            EXPECT_FALSE(m.blocks);
            for (const HiddenState hidden : {c.temp, c.old})
                EXPECT_TRUE(hidden == HiddenState::Absent || Intact(hidden)) << "acted beside a hidden file not its own";
            break;
        case Verdict::Tell:
            ++told;
            EXPECT_TRUE(m.blocks);
            EXPECT_EQ(m.put, Put::None);
            EXPECT_FALSE(HoldsEarlier(c) || HoldsSaved(c)) << "told, though the set holds one save";
            EXPECT_TRUE(RecordedFile(c)) << "told of a file the record does not know";
            break;
        case Verdict::Leave:
            ++left;
            EXPECT_TRUE(m.blocks);
            EXPECT_EQ(m.put, Put::None);
            EXPECT_TRUE(HoldsEarlier(c) || HoldsSaved(c) || !RecordedFile(c))
                << "nothing said of a member the record knows that holds neither save";
            break;
        case Verdict::Drop:
        case Verdict::Over:
            ADD_FAILURE() << "dropped or ended, though no save superseded it and no commit of its own asked";
            break;
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(acted, 0);
    EXPECT_GT(told, 0);
    EXPECT_GT(left, 0);
}

// What the commit itself leaves at each of its steps, and a kill at any of them: the record acts,
// and its one step leaves the member holding its way's text.
TEST(CommitDecisionTest, EveryStateACommitAndAKillLeaveIsFinishedOrPutBack)
{
    const MemberState asRecorded {Seen::Is::File, kTargetIno, false, Bytes::Earlier};
    struct Row {
        const char* what;
        bool undo;
        Shape shape;
        MemberState member;
        HiddenState temp, old;
        Put put;
    };
    const Row rows[] = {
        {"record written", false, Shape::Replaced, asRecorded, HiddenState::Recorded, HiddenState::Recorded,
         Put::RenameSaved},
        {"renamed in", false, Shape::Replaced, {Seen::Is::File, kTempIno, true, Bytes::Saved}, HiddenState::Absent,
         HiddenState::Recorded, Put::None},
        {"renamed in, kept copy dropped", false, Shape::Replaced, {Seen::Is::File, kTempIno, true, Bytes::Saved},
         HiddenState::Absent, HiddenState::Absent, Put::None},
        {"record written", false, Shape::Made, {Seen::Is::Absent, 0, false, Bytes::Foreign}, HiddenState::Recorded,
         HiddenState::Absent, Put::RenameSaved},
        {"renamed in", false, Shape::Made, {Seen::Is::File, kTempIno, true, Bytes::Saved}, HiddenState::Absent,
         HiddenState::Absent, Put::None},
        {"record written", false, Shape::InPlace, asRecorded, HiddenState::Recorded, HiddenState::Recorded,
         Put::CopySaved},
        {"copied over", false, Shape::InPlace, {Seen::Is::File, kTargetIno, true, Bytes::Saved},
         HiddenState::Recorded, HiddenState::Recorded, Put::None},
        {"copied over, temporary dropped", false, Shape::InPlace, {Seen::Is::File, kTargetIno, true, Bytes::Saved},
         HiddenState::Absent, HiddenState::Recorded, Put::None},
        // Marked to put back after its renames: what they put in place is older than the mark.
        {"marked, not yet moved", true, Shape::Replaced, asRecorded, HiddenState::Recorded, HiddenState::Recorded,
         Put::None},
        {"marked after the rename", true, Shape::Replaced, {Seen::Is::File, kTempIno, false, Bytes::Saved},
         HiddenState::Absent, HiddenState::Recorded, Put::RenameKept},
        {"put back", true, Shape::Replaced, {Seen::Is::File, kOldIno, true, Bytes::Earlier}, HiddenState::Absent,
         HiddenState::Absent, Put::None},
        {"marked, not yet made", true, Shape::Made, {Seen::Is::Absent, 0, false, Bytes::Foreign},
         HiddenState::Recorded, HiddenState::Absent, Put::None},
        {"marked after the rename", true, Shape::Made, {Seen::Is::File, kTempIno, false, Bytes::Saved},
         HiddenState::Absent, HiddenState::Absent, Put::Remove},
        {"marked, not yet copied", true, Shape::InPlace, asRecorded, HiddenState::Recorded, HiddenState::Recorded,
         Put::None},
        {"marked after the copy", true, Shape::InPlace, {Seen::Is::File, kTargetIno, false, Bytes::Saved},
         HiddenState::Recorded, HiddenState::Recorded, Put::CopyKept},
        {"copied back", true, Shape::InPlace, {Seen::Is::File, kTargetIno, true, Bytes::Earlier},
         HiddenState::Recorded, HiddenState::Recorded, Put::None},
    };
    for (const Row& row : rows) {
        for (const bool sameTexts : {false, true}) {
            const Case c {row.undo, row.shape, sameTexts, row.member, row.temp, row.old};
            SCOPED_TRACE(std::string(row.what) + ": " + c.Name());
            const Decision d = Decide({EntryOf(row.shape, c.TextsOf())}, ObservedOf(row.undo, {c.Observe()}));
            EXPECT_EQ(d.verdict, Verdict::Act);
            // A save that changed nothing leaves its member as it is where its way allows.
            if (!sameTexts || row.put == Put::RenameSaved || row.put == Put::CopySaved) {
                EXPECT_EQ(d.members[0].put, row.put);
            }
        }
    }
}

// The user's changes after a kill, each of which no bytes can tell from the program's own.
TEST(CommitDecisionTest, AUsersChangeIsNeverTakenForTheProgramsOwn)
{
    struct Row {
        const char* what;
        bool undo;
        Shape shape;
        MemberState member;
        Verdict verdict;
    };
    const Row rows[] = {
        {"edited twice, back to the bytes it held before the save", false, Shape::Replaced,
         {Seen::Is::File, kTargetIno, true, Bytes::Earlier}, Verdict::Leave},
        {"written in place by a copy a kill tore", false, Shape::InPlace,
         {Seen::Is::File, kTargetIno, true, Bytes::Foreign}, Verdict::Tell},
        {"an edit of a second-linked member at its size", false, Shape::InPlace,
         {Seen::Is::File, kTargetIno, true, Bytes::Foreign}, Verdict::Tell},
        {"a copy of the folder (cp -a): new files, the same bytes", false, Shape::Replaced,
         {Seen::Is::File, kForeignIno, false, Bytes::Earlier}, Verdict::Leave},
        {"put in place, then edited back to the saved bytes", true, Shape::Replaced,
         {Seen::Is::File, kTempIno, true, Bytes::Saved}, Verdict::Leave},
        {"made, then remade by the user with the saved bytes", true, Shape::Made,
         {Seen::Is::File, kForeignIno, false, Bytes::Saved}, Verdict::Leave},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Case c {row.undo, row.shape, false, row.member, HiddenState::Recorded,
                      row.shape == Shape::Made ? HiddenState::Absent : HiddenState::Recorded};
        const Decision d = Decide({EntryOf(row.shape, c.TextsOf())}, ObservedOf(row.undo, {c.Observe()}));
        EXPECT_EQ(d.verdict, row.verdict);
        EXPECT_EQ(d.members[0].put, Put::None);
    }
}

// A record acts on all its members or none; a set whose members all hold one save says nothing,
// any other is told while a member is the record's. Every pair of two members' states, each in a
// state of its own class.
TEST(CommitDecisionTest, ARecordActsOnAllItsMembersOrNoneAndTellsOnlyASetOfTwoSaves)
{
    for (const bool undo : {false, true}) {
        std::vector<Case> kinds;
        for (const Case& c : AllCases()) {
            if (c.undo != undo || c.sameTexts)
                continue;
            const Decision d = Decide({EntryOf(c.shape, c.TextsOf())}, ObservedOf(undo, {c.Observe()}));
            const auto same = [&](const Case& k) {
                const Decision e = Decide({EntryOf(k.shape, k.TextsOf())}, ObservedOf(undo, {k.Observe()}));
                return k.shape == c.shape && e.members[0].held == d.members[0].held &&
                       e.members[0].blocks == d.members[0].blocks && e.members[0].put == d.members[0].put &&
                       Speaks(k) == Speaks(c);
            };
            if (std::none_of(kinds.begin(), kinds.end(), same))
                kinds.push_back(c);
        }
        ASSERT_GT(kinds.size(), 10u);
        for (const Case& a : kinds) {
            for (const Case& b : kinds) {
                SCOPED_TRACE(a.Name() + " | " + b.Name());
                Entry first = EntryOf(a.shape, a.TextsOf()), second = EntryOf(b.shape, b.TextsOf());
                second.target = "t.hs5";
                second.temp = ".mv-cccccc";
                second.old = b.shape == Shape::Made ? "" : ".mv-dddddd";
                const Decision one = Decide({first}, ObservedOf(undo, {a.Observe()}));
                const Decision two = Decide({second}, ObservedOf(undo, {b.Observe()}));
                const Decision both = Decide({first, second}, ObservedOf(undo, {a.Observe(), b.Observe()}));
                const bool acts = one.verdict == Verdict::Act && two.verdict == Verdict::Act;
                EXPECT_EQ(both.verdict == Verdict::Act, acts);
                if (acts) {
                    EXPECT_EQ(both.members[0].put, one.members[0].put);
                    EXPECT_EQ(both.members[1].put, two.members[0].put);
                    continue;
                }
                EXPECT_EQ(both.members[0].put, Put::None);
                EXPECT_EQ(both.members[1].put, Put::None);
                const auto earlier = [](const Decision& d) { return d.wholeEarlier; };
                const auto saved = [](const Decision& d) { return d.wholeSaved; };
                const bool whole = (earlier(one) && earlier(two)) || (saved(one) && saved(two));
                EXPECT_EQ(both.verdict, !whole && (Speaks(a) || Speaks(b)) ? Verdict::Tell : Verdict::Leave);
            }
            if (HasFailure())
                return;
        }
    }
}

// Who the record is, and its names: only the user's own, writable by no one else, with no name but
// its own and the one it was written under, acts; a record of the user's that a later save made
// out of date is dropped, whatever its files hold; another's never is.
TEST(CommitDecisionTest, OnlyTheUsersOwnRecordActsAndALaterSaveDropsIt)
{
    struct Row {
        const char* what;
        uid_t uid;
        mode_t mode;
        nlink_t links;
        bool alias;
        bool superseded;
        Verdict verdict;
    };
    const Row rows[] = {
        {"the user's", kUser, 0600, 1, false, false, Verdict::Act},
        {"the user's, also under its temporary name", kUser, 0600, 2, true, false, Verdict::Act},
        {"another user's", kOtherUser, 0600, 1, false, false, Verdict::Tell},
        {"the user's, the group may write it", kUser, 0620, 1, false, false, Verdict::Tell},
        {"the user's, others may write it", kUser, 0602, 1, false, false, Verdict::Tell},
        {"the user's with a second name (cp -al)", kUser, 0600, 2, false, false, Verdict::Tell},
        {"the user's with a third name beside its temporary one", kUser, 0600, 3, true, false, Verdict::Tell},
        {"the user's, a later save put a member in place", kUser, 0600, 1, false, true, Verdict::Drop},
        {"the user's with a second name, a later save", kUser, 0600, 2, false, true, Verdict::Drop},
        {"another user's, a later save", kOtherUser, 0600, 1, false, true, Verdict::Tell},
    };
    // Killed after the first of two renames: the members hold two saves, and the record may finish.
    const Case renamed {false, Shape::Replaced, false, {Seen::Is::File, kTempIno, true, Bytes::Saved},
                        HiddenState::Absent, HiddenState::Recorded};
    const Case waiting {false, Shape::Replaced, false, {Seen::Is::File, kTargetIno, false, Bytes::Earlier},
                        HiddenState::Recorded, HiddenState::Recorded};
    Entry first = EntryOf(Shape::Replaced, renamed.TextsOf()), second = first;
    second.target = "t.hs5";
    second.temp = ".mv-cccccc";
    second.old = ".mv-dddddd";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Observed seen = ObservedOf(false, {renamed.Observe(), waiting.Observe()});
        seen.record.uid = row.uid;
        seen.record.mode = row.mode;
        seen.record.links = row.links;
        seen.record.alias = row.alias;
        filecommit::Asked asked;
        asked.superseded = row.superseded;
        // His commit renamed his temporary file over the member: the member is his now.
        if (row.uid != kUser)
            seen.entries[0].target.uid = row.uid;
        const Decision d = Decide({first, second}, seen, asked);
        EXPECT_EQ(d.verdict, row.verdict);
        EXPECT_EQ(d.members[1].put, row.verdict == Verdict::Act ? Put::RenameSaved : Put::None);
        EXPECT_EQ(d.dropAlias, row.verdict == Verdict::Act && row.alias) << "its second name goes with it";
        EXPECT_EQ(d.end, row.verdict == Verdict::Act ? End::Finish : row.verdict == Verdict::Drop ? End::Drop : End::Keep);
        // The one rule for any file of the folder: only the user's is swept as a dead save's, whoever
        // may write it.
        Seen file = FileSeen(kForeignIno, kOldTime, "");
        file.uid = row.uid;
        file.mode = S_IFREG | row.mode;
        file.links = row.links;
        EXPECT_EQ(filecommit::Sweeps(file, kUser), row.uid == kUser);
    }
    // The commit that wrote the record knows its names (a FUSE folder may show a second one while
    // it is held open): it acts, and ends the record itself; asked to put it back where nothing
    // moved yet, it marks it so first and takes no step.
    Observed held = ObservedOf(false, {renamed.Observe(), waiting.Observe()});
    held.record.links = 2;
    filecommit::Asked own;
    own.ownCommit = true;
    Decision d = Decide({first, second}, held, own);
    EXPECT_EQ(d.verdict, Verdict::Act);
    EXPECT_EQ(d.end, End::Keep);
    EXPECT_FALSE(d.markUndo);
    own.putBack = true;
    held.entries = {waiting.Observe(), waiting.Observe()};
    d = Decide({first, second}, held, own);
    EXPECT_EQ(d.verdict, Verdict::Act);
    EXPECT_TRUE(d.putBack && d.markUndo);
    EXPECT_EQ(d.members[0].put, Put::None);
    EXPECT_EQ(d.end, End::Keep);
    // Its moves over in every folder, the commit takes no step more, whatever its members hold
    // now: put in place, it is finished; put back everywhere, dropped; else kept, marked ended.
    struct Ending {
        bool putBack, everyFolderBack;
        End end;
    };
    for (const Ending& ending : {Ending {false, false, End::Finish}, Ending {true, true, End::Drop},
                                 Ending {true, false, End::MarkEnded}}) {
        for (const Case& member : {renamed, waiting}) {
            own.putBack = ending.putBack;
            own.over = true;
            own.everyFolderBack = ending.everyFolderBack;
            held.entries = {member.Observe(), member.Observe()};
            d = Decide({first, second}, held, own);
            EXPECT_EQ(d.verdict, Verdict::Over);
            EXPECT_EQ(d.end, ending.end);
            EXPECT_FALSE(d.markUndo);
            EXPECT_TRUE(d.lines.empty());
            for (const filecommit::MemberVerdict& m : d.members)
                EXPECT_EQ(m.put, Put::None);
        }
    }
    // A link, a pipe or a folder at a hidden name is never opened, let alone swept.
    for (const Seen::Is is : {Seen::Is::Link, Seen::Is::Other}) {
        Seen other = Named(is);
        other.uid = kUser;
        EXPECT_FALSE(filecommit::Sweeps(other, kUser));
    }
    // Another's record whose save no file holds (out of date, or never put in place) says nothing.
    Observed theirs = ObservedOf(false, {waiting.Observe(), waiting.Observe()});
    theirs.record.uid = kOtherUser;
    theirs.entries[1].target.digest = filecommit::Digest("the user's own");
    EXPECT_EQ(Decide({first, second}, theirs).verdict, Verdict::Leave);
    theirs.record.uid = kUser;
    EXPECT_EQ(Decide({first, second}, theirs).verdict, Verdict::Tell) << "the user's own is told";
    // A record of an earlier form knows no bytes: it never acts.
    Entry unknown = first;
    unknown.targetId.digest.clear();
    unknown.tempId.digest.clear();
    unknown.oldId.digest.clear();
    EXPECT_NE(Decide({unknown}, ObservedOf(false, {waiting.Observe()})).verdict, Verdict::Act);
    // An empty record, or one seen with fewer entries than it has, decides nothing to do.
    EXPECT_NE(Decide({}, ObservedOf(false, {})).verdict, Verdict::Act);
    EXPECT_NE(Decide({first, second}, ObservedOf(false, {renamed.Observe()})).verdict, Verdict::Act);
}

// Which state another folder's record of the same commit says it is in: none stands (never written,
// or dropped as the commit ended), going forward, put back, done.
enum class Mark { None, Forward, Undo, Done };

// The record of the same commit in another folder, as this one sees it: the user's own at `hers`
// (going forward waiting for its rename, or with its member changed by the user, so that it may not
// act), and another user's file at `his`, `hisRecord` a record as hers would be, else any bytes.
filecommit::SeenSibling SiblingOf(Mark hers, bool changed, Mark his = Mark::None, bool hisRecord = false,
                                  nlink_t hersLinks = 1, Mark unread = Mark::None)
{
    const Case waiting {false, Shape::Replaced, false, {Seen::Is::File, kTargetIno, changed, Bytes::Earlier},
                        HiddenState::Recorded, HiddenState::Recorded};
    filecommit::SeenSibling sibling;
    const auto lay = [&](Mark at, uid_t owner, bool record, nlink_t links) {
        filecommit::SeenMark& mark = at == Mark::Forward ? sibling.forward : at == Mark::Undo ? sibling.undo : sibling.done;
        mark.stands = true;
        mark.record = ObservedOf(at == Mark::Undo, {}).record;
        mark.record.done = at == Mark::Done;
        mark.record.uid = owner;
        mark.record.links = links;
        mark.read = record;
        if (record && at == Mark::Forward) {
            mark.entries = {EntryOf(Shape::Replaced, waiting.TextsOf())};
            mark.seen = {waiting.Observe()};
        }
    };
    if (his != Mark::None)
        lay(his, kOtherUser, hisRecord, 1);
    if (unread != Mark::None)
        lay(unread, kUser, false, 1);
    if (hers != Mark::None)
        lay(hers, kUser, true, hersLinks);
    return sibling;
}

// A commit of several folders: a record goes forward only while every other folder's record does
// (or was put in place there); one gone before the moves, or put back, puts this folder back; a
// folder whose members all hold the save has nothing to undo; a done record waits for the others.
// Another user's file at any name of the other folder's record, whatever it holds, counts for
// nothing.
TEST(CommitDecisionTest, AFolderGoesForwardOnlyWithTheOtherFoldersOfItsCommit)
{
    const Case waiting {false, Shape::Replaced, false, {Seen::Is::File, kTargetIno, false, Bytes::Earlier},
                        HiddenState::Recorded, HiddenState::Recorded};
    const Case renamed {false, Shape::Replaced, false, {Seen::Is::File, kTempIno, true, Bytes::Saved},
                        HiddenState::Absent, HiddenState::Recorded};
    struct Row {
        const char* what;
        bool moved; // this folder's member already renamed in
        Mark other; // where the user's own record of the other folder stands
        bool stuck; // its member changed by the user: it may not act
        Verdict verdict;
        Put put;
        bool putBack;
        Mark his = Mark::None; // another user's file at a name of the other folder's record
        bool hisRecord = false; // one that reads as a record, as the user's would
        nlink_t hersLinks = 1;  // the names of the user's record there: two where that folder was copied
        Mark unread = Mark::None; // a file of the user's there that reads as no record (an empty one)
    };
    const Row rows[] = {
        {"all records written", false, Mark::Forward, false, Verdict::Act, Put::RenameSaved, false},
        {"killed before the other record was written", false, Mark::None, false, Verdict::Act, Put::None, true},
        {"the other folder put back", false, Mark::Undo, false, Verdict::Act, Put::None, true},
        {"the other folder put in place by a recovery", false, Mark::Done, false, Verdict::Act, Put::RenameSaved, false},
        {"moved, the other record dropped as the commit ended", true, Mark::None, false, Verdict::Act, Put::None, false},
        {"moved, the other record still going forward", true, Mark::Forward, false, Verdict::Act, Put::None, false},
        // The user changed a file of the other folder: none goes forward, and this one holds one save.
        {"the other folder's record may not act", false, Mark::Forward, true, Verdict::Leave, Put::None, false},
        {"moved, the other folder's record may not act", true, Mark::Forward, true, Verdict::Act, Put::None, false},
        // Moved before the mark it never got: the rename is newer than the record, so not certain;
        // its folder holds one save, and the load tells the set across its folders.
        {"moved, the other folder put back", true, Mark::Undo, false, Verdict::Leave, Put::None, true},
        // Another user's file at a name of the other folder's record is no state of the user's commit:
        // beside hers it is as if it were not there, and where hers is gone the commit is gone there.
        {"another user's undo mark beside the other folder's record going forward", false, Mark::Forward, false,
         Verdict::Act, Put::RenameSaved, false, Mark::Undo},
        {"another user's undo mark beside the other folder's done record", false, Mark::Done, false, Verdict::Act,
         Put::RenameSaved, false, Mark::Undo},
        {"another user's record going forward beside the other folder's done one", false, Mark::Done, false,
         Verdict::Act, Put::RenameSaved, false, Mark::Forward, true},
        {"another user's done mark beside the other folder's record put back", false, Mark::Undo, false, Verdict::Act,
         Put::None, true, Mark::Done},
        {"another user's done mark, the other folder's record never written", false, Mark::None, false, Verdict::Act,
         Put::None, true, Mark::Done},
        {"another user's record going forward, the other folder's never written", false, Mark::None, false,
         Verdict::Act, Put::None, true, Mark::Forward, true},
        {"another user's undo mark, moved, the other record dropped as the commit ended", true, Mark::None, false,
         Verdict::Act, Put::None, false, Mark::Undo},
        // The other folder copied (cp -al) after its record was marked: the mark still says which way
        // the commit went there; the copied record going forward may not act on its own files.
        {"the other folder put in place, then copied", false, Mark::Done, false, Verdict::Act, Put::RenameSaved, false,
         Mark::None, false, 2},
        {"the other folder put back, then copied", false, Mark::Undo, false, Verdict::Act, Put::None, true, Mark::None,
         false, 2},
        {"the other folder copied while its record goes forward", false, Mark::Forward, false, Verdict::Leave, Put::None,
         false, Mark::None, false, 2},
        // A file of the user's own at a name of the other folder's record that reads as no record
        // says nothing of its way: beside her record there, hers tells it; alone, neither way is sure.
        {"an empty file of the user's at the undo name beside the other folder's done record", false, Mark::Done, false,
         Verdict::Act, Put::RenameSaved, false, Mark::None, false, 1, Mark::Undo},
        {"an empty file of the user's at the undo name beside the other folder's record going forward", false,
         Mark::Forward, false, Verdict::Act, Put::RenameSaved, false, Mark::None, false, 1, Mark::Undo},
        {"an empty file of the user's at the undo name, the other folder's record gone", false, Mark::None, false,
         Verdict::Leave, Put::None, false, Mark::None, false, 1, Mark::Undo},
    };
    const Entry entry = EntryOf(Shape::Replaced, waiting.TextsOf());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Observed seen = ObservedOf(false, {(row.moved ? renamed : waiting).Observe()});
        seen.siblings.push_back(SiblingOf(row.other, row.stuck, row.his, row.hisRecord, row.hersLinks, row.unread));
        const Decision d = Decide({entry}, seen);
        EXPECT_EQ(d.verdict, row.verdict);
        EXPECT_EQ(d.members[0].put, row.put);
        EXPECT_EQ(d.incomplete, row.stuck || (row.other == Mark::Forward && row.hersLinks > 1) ||
                                    (row.other == Mark::None && row.unread != Mark::None))
            << "the set of a commit stuck elsewhere is told";
        if (row.verdict == Verdict::Act) {
            EXPECT_EQ(d.putBack, row.putBack);
            // Put back, it is named so first and then dropped; gone forward, it is kept as done
            // for the other folder to follow.
            EXPECT_EQ(d.markUndo, row.putBack);
            EXPECT_EQ(d.end, row.putBack ? End::Drop : End::MarkDone);
        }
    }
    // A done record only waits for the folders still going forward; a later save drops it at once.
    for (const bool forward : {true, false}) {
        for (const bool superseded : {false, true}) {
            Observed seen = ObservedOf(false, {renamed.Observe()});
            seen.record.done = true;
            seen.siblings.push_back(SiblingOf(forward ? Mark::Forward : Mark::None, false));
            filecommit::Asked asked;
            asked.superseded = superseded;
            EXPECT_EQ(Decide({entry}, seen, asked).verdict, forward && !superseded ? Verdict::Leave : Verdict::Drop)
                << "forward " << forward << ", superseded " << superseded;
        }
    }
}

// Another folder of the commit not found as it was (moved out of the caller's reach, replaced by a
// copy, or not to be looked into): whatever its record's name there shows, and were none there, no
// folder acts, nor drops a done record the lost one may still follow; its record tells its files and
// names the folder where it was, in a box that says nothing was settled. A later save still drops it.
TEST(CommitDecisionTest, AFolderOfTheCommitNotFoundAsItWasStopsEveryFolder)
{
    const Case waiting {false, Shape::Replaced, false, {Seen::Is::File, kTargetIno, false, Bytes::Earlier},
                        HiddenState::Recorded, HiddenState::Recorded};
    const Case renamed {false, Shape::Replaced, false, {Seen::Is::File, kTempIno, true, Bytes::Saved},
                        HiddenState::Absent, HiddenState::Recorded};
    const Entry entry = EntryOf(Shape::Replaced, waiting.TextsOf());
    for (const bool moved : {false, true}) {
        for (const bool done : {false, true}) {
            for (const Mark mark : {Mark::None, Mark::Forward, Mark::Undo, Mark::Done}) {
                for (const bool superseded : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "moved " << moved << ", done " << done << ", the lost folder's mark "
                                                    << static_cast<int>(mark) << ", superseded " << superseded);
                    if (done && !moved)
                        continue; // a done record's members were put in place
                    Observed seen = ObservedOf(false, {(moved ? renamed : waiting).Observe()});
                    seen.record.done = done;
                    seen.folder = "/x/t2";
                    seen.siblings.push_back(SiblingOf(Mark::Forward, false));
                    seen.siblings.push_back(SiblingOf(mark, false));
                    seen.siblings.back().folder = "../t/";
                    seen.siblings.back().found = false;
                    filecommit::Asked asked;
                    asked.superseded = superseded;
                    const Decision d = Decide({entry}, seen, asked);
                    EXPECT_EQ(d.verdict, superseded ? Verdict::Drop : Verdict::Leave);
                    EXPECT_EQ(d.members[0].put, Put::None);
                    if (superseded || done)
                        continue;
                    EXPECT_TRUE(d.incomplete);
                    ASSERT_EQ(d.lines.size(), 2u);
                    EXPECT_EQ(d.lines[0].path, "/x/t2/t.mv5");
                    EXPECT_EQ(d.lines[0].held, moved ? Held::Saved : Held::Earlier);
                    EXPECT_EQ(d.lines[1].path, "/x/t");
                    EXPECT_TRUE(d.lines[1].lost);
                    const std::string text = filecommit::InterruptedText(filecommit::ToTell(d.lines)).GetString();
                    EXPECT_EQ(text, std::string("A save of these files was interrupted, and a folder it wrote in was not "
                                                "found as it was, so nothing was finished or put back:\n/x/t2/t.mv5: ") +
                                        (moved ? "the interrupted save (the earlier save's text is kept in "
                                                 "/x/t2/.mv-bbbbbb)"
                                               : "the save before it (the interrupted save's text is kept in "
                                                 "/x/t2/.mv-aaaaaa)") +
                                        "\n/x/t: a folder the save wrote in, not found as it was\n"
                                        "Check them before you save the test again.");
                }
            }
        }
    }
}

// A record its commit marked ended as it failed, the user told so, goes only the way it was marked,
// and only with every other folder of its commit: forward, it finishes its save, saying so (ended);
// marked told (some files written in place, which no record can finish), it acts on nothing and
// tells its set, which it does not hold whole, until a later save drops it; forward beside another
// folder's record put back or gone (not as the commit left them), it takes neither way.
TEST(CommitDecisionTest, ARecordOfASaveToldFailedGoesOnlyTheWayItWasMarked)
{
    const Case& waiting = kWaiting;
    const Case& renamed = kRenamed;
    struct Row {
        const char* what;
        bool told;
        std::vector<Case> members;
        Mark other; // the other folder's record, where the commit spans one
        bool superseded;
        Verdict verdict;
        Put put; // the second member's
        size_t lines;
    };
    const Row rows[] = {
        {"forward, one file new", false, {renamed, waiting}, Mark::None, false, Verdict::Act, Put::RenameSaved, 2},
        {"forward, the other folder's forward too", false, {renamed, waiting}, Mark::Forward, false, Verdict::Act,
         Put::RenameSaved, 2},
        {"forward, the other folder's put back", false, {renamed, waiting}, Mark::Undo, false, Verdict::Tell, Put::None, 2},
        {"forward, the other folder's gone", false, {renamed, waiting}, Mark::None, false, Verdict::Tell, Put::None, 2},
        {"told, one file new", true, {renamed, waiting}, Mark::None, false, Verdict::Tell, Put::None, 2},
        {"told, its files all as before it", true, {waiting, waiting}, Mark::None, false, Verdict::Tell, Put::None, 2},
        {"told, a later save put a member in place", true, {renamed, waiting}, Mark::None, true, Verdict::Drop, Put::None, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Observed seen = ObservedOf(false, {row.members[0].Observe(), row.members[1].Observe()});
        seen.record.ended = true;
        seen.record.told = row.told;
        // "Gone" where the commit spans another folder whose record no longer stands.
        const bool spans = row.other != Mark::None || std::string(row.what).ends_with("gone");
        if (spans)
            seen.siblings.push_back(SiblingOf(row.other, false));
        filecommit::Asked asked;
        asked.superseded = row.superseded;
        const Decision d = Decide(TwoReplaced(), seen, asked);
        EXPECT_EQ(d.verdict, row.verdict);
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.members[0].put, Put::None);
        EXPECT_EQ(d.members[1].put, row.put);
        EXPECT_FALSE(d.putBack) << "a save the user was told failed with files of its text put back";
        EXPECT_EQ(d.lines.size(), row.lines);
        if (row.verdict == Verdict::Tell) {
            EXPECT_TRUE(d.incomplete) << "its set does not hold one save";
            EXPECT_FALSE(filecommit::ToTell(d.lines).empty());
        }
    }
}

// A record of a commit of several folders that may not act speaks only while a file holds its save,
// as one of a single folder does: one a later save came over (its member another file of foreign
// bytes) says nothing, whoever's it is, whatever its other folders hold; one whose member still
// holds its save tells that its folder went forward where another did not.
TEST(CommitDecisionTest, ARecordOfSeveralFoldersSpeaksOnlyWhileAFileHoldsItsSave)
{
    const Case later {false, Shape::Replaced, false, {Seen::Is::File, kForeignIno, true, Bytes::Foreign},
                      HiddenState::Absent, HiddenState::Absent};
    const Case renamed {false, Shape::Replaced, false, {Seen::Is::File, kTempIno, true, Bytes::Saved},
                        HiddenState::Absent, HiddenState::Recorded};
    const struct {
        const char* what;
        const Case& member;
        uid_t owner;
        uid_t viewer;
        Mark other;
        bool stuck;
        bool speaks;
    } rows[] = {
        {"another user's copy, a later save over its files, the other record gone", later, kOtherUser, kUser, Mark::None,
         false, false},
        {"another user's copy, a later save over its files, the other going forward", later, kOtherUser, kUser,
         Mark::Forward, true, false},
        {"the user's own, a later save over its files, the other record gone", later, kUser, kUser, Mark::None, false,
         false},
        // Its file holds its save: seen by another user of the group, who may not act on it.
        {"the user's, its file holding her save, seen by another user", renamed, kUser, kOtherUser, Mark::Forward, true,
         true},
        {"another user's, its file of his holding his save, the other stuck", renamed, kOtherUser, kUser, Mark::Forward,
         true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Entry entry = EntryOf(Shape::Replaced, row.member.TextsOf());
        Observed seen = ObservedOf(false, {row.member.Observe()});
        seen.user = row.viewer;
        seen.record.uid = row.owner;
        seen.entries[0].target.uid = row.owner;
        // The other folder's record is the owner's: his own commit's, for another user's record.
        seen.siblings.push_back(row.owner == kUser ? SiblingOf(row.other, row.stuck)
                                                   : SiblingOf(Mark::None, false, row.other, true));
        const Decision d = Decide({entry}, seen);
        EXPECT_NE(d.verdict, Verdict::Act);
        EXPECT_EQ(d.speaks, row.speaks);
        EXPECT_EQ(!filecommit::ToTell(d.lines).empty(), row.speaks) << testing::PrintToString(d.lines.size());
    }
}

// A member the user made a link to a file elsewhere that holds the record's save: a load reads the
// save there, for the record's owner and for another user who looks at her record alike; another
// user's record never takes the user's link for its save to her (it could have recorded any bytes).
TEST(CommitDecisionTest, AReadThroughALinkOfTheRecordsOwnerIsOfItsSaveForWhoeverLooks)
{
    const Case linked {false, Shape::Replaced, false, {Seen::Is::Link, 0, false, Bytes::Saved}, HiddenState::Absent,
                       HiddenState::Recorded};
    const struct {
        const char* what;
        uid_t record, link, viewer;
        Held held;
    } rows[] = {
        {"her record and link, she looks", kUser, kUser, kUser, Held::Saved},
        {"her record and link, another user looks", kUser, kUser, kOtherUser, Held::Saved},
        {"his record, her link, she looks", kOtherUser, kUser, kUser, Held::Neither},
        {"his record, her link, he looks: what he reads there is his save", kOtherUser, kUser, kOtherUser, Held::Saved},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Observed seen = ObservedOf(false, {linked.Observe()});
        seen.user = row.viewer;
        seen.record.uid = row.record;
        seen.entries[0].target.uid = row.link;
        const Decision d = Decide({EntryOf(Shape::Replaced, linked.TextsOf())}, seen);
        EXPECT_EQ(d.members[0].held, row.held);
        EXPECT_EQ(d.members[0].put, Put::None) << "a link is never acted on";
    }
}

// Whose record it is, whether its commit still runs, and what it names. Only the user's own record
// may count as a commit under way (her own program, changed within a minute); another user's never
// acts nor holds anyone back, may claim no file only the user may write as his save, and what it
// tells is told as his (Decision::hers). A record naming a file that is not the set's acts on none;
// the user's own is told. A put-back that failed part way, its commit ended, is put back by the next
// look at it.
TEST(CommitDecisionTest, WhoseRecordItIsWhetherItRunsAndWhatItNames)
{
    const Case waiting {false, Shape::Replaced, false, {Seen::Is::File, kTargetIno, false, Bytes::Earlier},
                        HiddenState::Recorded, HiddenState::Recorded};
    const Case renamed {false, Shape::Replaced, false, {Seen::Is::File, kTempIno, true, Bytes::Saved},
                        HiddenState::Absent, HiddenState::Recorded};
    // Put back after the mark: the member holds the earlier text again, its hidden files dropped.
    const Case putBack {true, Shape::Replaced, false, {Seen::Is::File, kOldIno, true, Bytes::Earlier},
                        HiddenState::Absent, HiddenState::Absent};
    // Renamed in before the mark, its put-back step failed: still the file put there.
    const Case notPutBack {true, Shape::Replaced, false, {Seen::Is::File, kTempIno, false, Bytes::Saved},
                           HiddenState::Absent, HiddenState::Recorded};
    Entry first = EntryOf(Shape::Replaced, renamed.TextsOf()), second = first;
    second.target = "t.hs5";
    second.temp = ".mv-cccccc";
    second.old = ".mv-dddddd";
    constexpr timespec kJustNow {1010, 0}, kPastAMinute {1061, 0};
    enum class Own { Users, Others, OthersOwnFiles };
    struct Row {
        const char* what;
        Own own;
        bool undo;
        std::vector<Case> members;
        bool writerRuns;
        timespec now;
        bool stranger; // the second member's name is not the set's
        Verdict verdict;
        bool running;
        std::vector<Put> puts;
        size_t lines; // told where it does not act to its end
    };
    const Row rows[] = {
        {"the user's, its program runs, changed just now", Own::Users, false, {renamed, waiting}, true, kJustNow,
         false, Verdict::Leave, true, {Put::None, Put::None}, 0},
        {"the user's, its program runs, unchanged for a minute", Own::Users, false, {renamed, waiting}, true,
         kPastAMinute, false, Verdict::Act, false, {Put::None, Put::RenameSaved}, 2},
        {"the user's, of a commit that ended", Own::Users, false, {renamed, waiting}, false, kJustNow, false,
         Verdict::Act, false, {Put::None, Put::RenameSaved}, 2},
        {"another user's, his program runs, changed just now", Own::OthersOwnFiles, false, {renamed, waiting}, true,
         kJustNow, false, Verdict::Tell, false, {Put::None, Put::None}, 2},
        {"another user's claim on the user's files as they are", Own::Others, false, {renamed, waiting}, true,
         kJustNow, false, Verdict::Leave, false, {Put::None, Put::None}, 0},
        {"the user's, naming a stranger", Own::Users, false, {renamed, waiting}, false, kJustNow, true, Verdict::Tell,
         false, {Put::None, Put::None}, 2},
        {"the user's, naming a stranger, its set whole", Own::Users, false, {waiting, waiting}, false, kJustNow, true,
         Verdict::Tell, false, {Put::None, Put::None}, 2},
        // No file holds his save: it says nothing, not even for its folder.
        {"another user's, naming a stranger, its set whole", Own::OthersOwnFiles, false, {waiting, waiting}, false,
         kJustNow, true, Verdict::Leave, false, {Put::None, Put::None}, 0},
        {"the user's put-back that failed on its second member, its commit ended", Own::Users, true,
         {putBack, notPutBack}, false, kJustNow, false, Verdict::Act, false, {Put::None, Put::RenameKept}, 2},
        {"the user's put-back that failed, its program still runs", Own::Users, true, {putBack, notPutBack}, true,
         kJustNow, false, Verdict::Leave, true, {Put::None, Put::None}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Observed seen = ObservedOf(row.undo, {row.members[0].Observe(), row.members[1].Observe()});
        seen.record.writerRuns = row.writerRuns;
        seen.record.now = row.now;
        if (row.own != Own::Users)
            seen.record.uid = kOtherUser;
        if (row.own == Own::OthersOwnFiles)
            for (SeenEntry& entry : seen.entries)
                entry.target.uid = kOtherUser;
        seen.entries[1].ofSet = !row.stranger;
        seen.folder = "/tests";
        const Decision d = Decide({first, second}, seen);
        EXPECT_EQ(d.verdict, row.verdict);
        ASSERT_EQ(d.lines.size(), row.lines);
        for (size_t i = 0; i < d.lines.size(); ++i) {
            EXPECT_EQ(d.lines[i].path, "/tests/" + (i == 0 ? first : second).target);
            EXPECT_EQ(d.lines[i].hers, row.own == Own::Users) << "its lines speak as the user's only if it is hers";
            EXPECT_EQ(d.lines[i].owner, seen.record.uid);
            EXPECT_EQ(d.lines[i].stranger, i == 1 && row.stranger);
        }
        EXPECT_EQ(d.running, row.running);
        EXPECT_EQ(d.hers, row.own == Own::Users);
        EXPECT_EQ(d.members[1].stranger, row.stranger);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(d.members[i].put, row.puts[i]) << "member " << i;
        if (row.own == Own::Others) {
            EXPECT_NE(d.members[0].held, Held::Saved) << "another user claims the user's file as his save";
        }
    }
}

// The head of a record's box says what the files it names hold: two saves where one of them holds a
// text of the record; where none does (another save may have come over them whole), that they were
// changed since. A file it names that is no longer the test's counts by what it holds, read through
// a link where it is one.
TEST(CommitDecisionTest, ARecordsBoxSaysTwoSavesOnlyWhereAFileHoldsOneOfItsTexts)
{
    using filecommit::Held;
    const std::string twoSaves = "A save of these files was interrupted, and they do not all hold one save:\n";
    const std::string changedSince = "A save of these files was interrupted, and none of them holds its text or the one "
                                     "before it: they were changed since by another save or program, or left part "
                                     "written:\n";
    const auto member = [](const char* path, Held held, bool stranger = false) {
        filecommit::ToldMember told {path, held, {}, {}};
        told.stranger = stranger;
        return told;
    };
    const struct {
        const char* what;
        std::vector<filecommit::ToldMember> members;
        const std::string& head;
    } rows[] = {
        {"one holds the save, one the earlier", {member("/t/a.mv5", Held::Saved), member("/t/a.hs5", Held::Earlier)}, twoSaves},
        {"one holds the save, one neither", {member("/t/a.mv5", Held::Saved), member("/t/a.hs5", Held::Neither)}, twoSaves},
        {"none holds either", {member("/t/a.mv5", Held::Neither), member("/t/a.hs5", Held::Neither)}, changedSince},
        {"one file, written over", {member("/t/a.mv5", Held::Neither)}, changedSince},
        {"neither, beside a file no longer the test's that holds the earlier text",
         {member("/t/a.mv5", Held::Neither), member("/s/cams.dat", Held::Earlier, true)},
         twoSaves},
        {"every file it names no longer the test's, one holding a text",
         {member("/t/a.mv5", Held::Earlier, true), member("/t/a.hs5", Held::Neither, true)},
         twoSaves},
        {"every file it names no longer the test's, none holding either text",
         {member("/t/a.mv5", Held::Neither, true), member("/t/a.hs5", Held::Neither, true)},
         changedSince},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string text = filecommit::InterruptedText(row.members).str();
        EXPECT_TRUE(text.starts_with(row.head)) << text;
        EXPECT_TRUE(text.ends_with("Check them before you save the test again.")) << text;
    }
}

} // namespace test_commit_decision
