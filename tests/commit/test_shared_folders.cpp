// A folder that more than one program saves into: a box naming files of two saves stays small
// enough for its buttons to show, a commit that finds a member replaced by another program once it
// put it in place says so, a record that a file system without the no-replace rename left with a
// second name for a moment is still the user's own, and a folder reached by a second path (a FUSE
// mount, where the commit lock taken through one path does not hold the other) never gives a set
// of two saves in silence.
#include "commit/CommitRecord.h"
#include "commit/CommitSteps.h"
#include "commit/SetCommit.h"
#include "commit/SetLoad.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/FolderFiles.h"
#include "platform/LockOwners.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include "FolderCopies.h"
#include "FuseMount.h"
#include "KillAtStep.h"
#include "SharedFolders.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <sys/acl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_shared_folders {

using FileStep = filecommit::SaveStep;
using sharedfolders::HeldSave;
using killstep::InChild;
using sharedfolders::Records;
using sharedfolders::Sorted;
using testutil::FolderNames;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

namespace fs = std::filesystem;

const char* const kExts[] = {"mv5", "hs5", "ip5"};
// What a save run by a child gives: saved without a word, not saved (told), saved with a warning;
// not saved, told as a file that could not be opened.
constexpr int kSaved = 0, kNotSaved = 1, kSavedWarned = 2, kNotOpened = 3;

bool Told(int code) { return code == kNotSaved || code == kSavedWarned || code == kNotOpened; }


// The test t.mv5 and its companions in `folder`, each save's text its own; where `store` is given,
// t.hs5 is the user's link to a file there (a set of two folders).
struct Trio {
    fs::path folder;
    fs::path store {};

    std::string Path(int f) const { return (folder / (std::string("t.") + kExts[f])).string(); }
    std::vector<std::string> Paths() const { return {Path(0), Path(1), Path(2)}; }
    std::vector<CString> Load() const { return {Path(0).c_str(), Path(1).c_str(), Path(2).c_str()}; }
    static std::string Text(int save, int f) { return "save " + std::to_string(save) + " of t." + kExts[f] + "\n"; }
    // As the writer puts it on the disk.
    static std::string OnDisk(int save, int f) { return "save " + std::to_string(save) + " of t." + kExts[f] + "\r\n"; }
    void Lay(int save) const
    {
        for (int f = 0; f < 3; ++f) {
            if (f == 1 && !store.empty()) {
                WriteFile((store / "t.hs5").string(), OnDisk(save, f));
                if (!fs::is_symlink(Path(f)))
                    fs::create_symlink(store / "t.hs5", Path(f));
            } else {
                WriteFile(Path(f), OnDisk(save, f));
            }
        }
    }
    bool Save(CFileSet& set, int save) const
    {
        for (int f = 0; f < 3; ++f)
            WriteWholeFile(Path(f).c_str(), [&](CStdioFile& file) { file.WriteString(Text(save, f).c_str()); }, &set);
        return set.Commit();
    }
    // A child's save: kSaved, kNotSaved, kSavedWarned or kNotOpened.
    int SaveTelling(int save) const
    {
        CFileSet set;
        if (!Save(set, save))
            return std::string(set.Failure().GetString()).starts_with("Can't open file") ? kNotOpened : kNotSaved;
        const std::optional<std::string> warning = sharedfolders::WarningOf(set);
        return warning && !warning->empty() ? kSavedWarned : kSaved;
    }
    // Save 1 over a fresh save 0 (no hidden files of earlier saves), in a child `kill` kills:
    // whether it was killed.
    bool KilledSave(killstep::EveryStep& kill) const
    {
        for (const std::string& name : FolderNames(folder)) {
            if (name.starts_with(".mv-"))
                fs::remove(folder / name);
        }
        Lay(0);
        return kill.Save([&] { return SaveTelling(1); }) == killstep::kKilled;
    }
    // A load in a child, killed at the rename of the cameras in their folder once it put the test's
    // folder in place: the done record it leaves there; empty where it was not killed so.
    std::string LoadKilledOnceTheTestsFolderIsDone() const
    {
        const int code = killstep::KilledWhere(
            [](FileStep step, const std::string& path) {
                return step == FileStep::Rename && path.ends_with("/t.hs5") ? killstep::kKill : 0;
            },
            [&] {
                filecommit::LoadedSet load;
                load.Read(Load());
                return 0;
            });
        const std::vector<std::string> done = Records(folder);
        return code == killstep::kKilled && done.size() == 1 &&
                       sharedfolders::StateOf(folder / done[0]) == filecommit::RecordState::Done
                   ? done[0]
                   : "";
    }
    // The save whose text all three files hold; -1 where no one save is there whole.
    int Holds() const
    {
        int held = -1;
        for (int f = 0; f < 3; ++f) {
            int found = -1;
            if (fs::exists(Path(f))) {
                const std::string bytes = ReadFile(Path(f));
                for (int save = 0; save < 3 && found < 0; ++save)
                    found = bytes == OnDisk(save, f) ? save : -1;
            }
            if (found < 0 || (f > 0 && found != held))
                return -1;
            held = found;
        }
        return held;
    }
};

} // namespace

// A set of two folders (the cameras behind a link in another), its save killed before any move and
// the load that followed killed once the test's folder was put in place: that folder is then copied
// (cp -al), so that its done record has a second name. The mark still says that the commit went
// forward there: the next load takes the cameras' folder forward too, without a word, rather than
// put it back beside a test folder that holds the new save in silence.
TEST(SharedFolderTest, AFolderCopiedOnceItsPartOfASaveWasPutInPlaceStillLetsTheOtherFollow)
{
    testutil::TempDir dir;
    const fs::path folder = dir.path() / "tests", store = dir.path() / "cameras";
    fs::create_directory(folder);
    fs::create_directory(store);
    const Trio split {folder, store};
    split.Lay(0);
    ASSERT_EQ(killstep::KilledWhere([](FileStep step, const std::string&) { return step == FileStep::Rename ? killstep::kKill : 0; },
                                    [&] { return split.SaveTelling(1); }),
              killstep::kKilled);
    ASSERT_NE(split.LoadKilledOnceTheTestsFolderIsDone(), "");
    foldercopies::CopyFolder(folder, dir.path() / "tests.copy", true);

    platform::MessageRecorder messages;
    filecommit::LoadedSet load;
    EXPECT_TRUE(TellLoaded(load.Read(split.Load())));
    EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
    EXPECT_EQ(split.Holds(), 1);
    EXPECT_EQ(Records(store), std::vector<std::string> {});
    // The done record, which no folder follows any more, goes with the next save there.
    CFileSet set;
    EXPECT_TRUE(split.Save(set, 2));
    EXPECT_EQ(split.Holds(), 2);
    EXPECT_EQ(Records(folder), std::vector<std::string> {});
}

// A record naming the test and 60 companions, whose files hold two saves: the load's one box lists
// twenty of them, each once, and counts the rest, so that its buttons stay on the screen. Whoever's
// the record is; another user's is told as his.
TEST(SharedFolderTest, ABoxOfManyFilesNamesTwentyAndCountsTheRest)
{
    struct Row {
        const char* what;
        bool anotherUser;
    };
    const Row rows[] = {{"the user's own record, out of date", false}, {"another user's record, as left", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.anotherUser && ::geteuid() != 0) {
            std::cout << "[   NOTE   ] \"" << row.what << "\" skipped: a file of another user needs root\n";
            continue;
        }
        testutil::TempDir dir;
        std::vector<std::string> members {"t.mv5"}, paths;
        for (int i = 1; i <= 60; ++i)
            members.push_back((i < 10 ? "x0" : "x") + std::to_string(i) + ".hs5");
        for (const std::string& member : members) {
            paths.push_back(dir.file(member));
            WriteFile(paths.back(), "old " + member + "\r\n");
        }
        const uid_t owner = row.anotherUser ? sharedfolders::kOtherUser : ::geteuid();
        const auto entries = sharedfolders::CommitUnderWay(
            dir.path(), members, [](const std::string& member) { return "new " + member + "\r\n"; }, owner);
        sharedfolders::LayRecord(dir.path(), ".mv-commit-many01", entries, owner);
        if (!row.anotherUser) {
            WriteFile(dir.file("x30.hs5"), "changed by the user\r\n");
        } else {
            // Killed half way through its renames: the files hold two saves, those renamed his.
            for (int i = 1; i <= 30; ++i) {
                WriteFile(paths[static_cast<size_t>(i)], "new " + members[static_cast<size_t>(i)] + "\r\n");
                ASSERT_EQ(::lchown(paths[static_cast<size_t>(i)].c_str(), owner, static_cast<gid_t>(-1)), 0);
            }
        }

        platform::MessageRecorder messages;
        EXPECT_TRUE(ReadWholeFile(dir.file("t.mv5").c_str(), false, [](CStdioFile&) {}));
        ASSERT_EQ(messages.count(), 1) << testing::PrintToString(messages.texts());
        // Another user's record never speaks as the user's: its box says whose it is.
        const std::string head =
            (row.anotherUser ? sharedfolders::kOtherUsersHead : "") + sharedfolders::kInterruptedHead;
        std::vector<std::string> lines = sharedfolders::NamedPaths(messages.last(), head);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 21u);
        EXPECT_EQ(lines.back(), "... and 41 more");
        lines.pop_back();
        for (const std::string& line : lines)
            EXPECT_NE(std::find(paths.begin(), paths.end(), line), paths.end()) << line << ": no file of the record";
        lines = Sorted(lines);
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << "a file named twice";
    }
}

// Once a commit has put its members in place, another program renames a file of its own over one
// of them (a folder reached by two paths, where the lock does not hold): the commit still stands,
// and its owner gets a warning naming that member, never a silent "saved".
TEST(SharedFolderTest, ACommitWhoseMemberAnotherProgramReplacedMeanwhileSaysSo)
{
    for (int replaced = 0; replaced < 3; ++replaced) {
        SCOPED_TRACE(std::string("t.") + kExts[replaced] + " replaced");
        testutil::TempDir dir;
        const Trio trio {dir.path()};
        trio.Lay(0);
        const std::string theirs = "another program's " + std::string(kExts[replaced]) + "\r\n";
        bool replacedIt = false;
        filecommit::SetStepHook(sharedfolders::ReplaceOnceInPlace(trio.Path(replaced), theirs, replacedIt));
        platform::MessageRecorder messages;
        CFileSet set;
        EXPECT_TRUE(trio.Save(set, 1));
        filecommit::SetStepHook(nullptr);
        ASSERT_TRUE(replacedIt) << "the commit never synced its folder after its renames";
        const std::optional<std::string> warning = sharedfolders::WarningOf(set);
        if (!warning)
            ADD_FAILURE() << "the set has no warning to give (CFileSet::Warning())";
        else
            EXPECT_EQ(*warning, sharedfolders::kChangedHead + trio.Path(replaced) + "\n" + sharedfolders::kCheckTail);
        EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(ReadFile(trio.Path(f)), f == replaced ? theirs : Trio::OnDisk(1, f)) << trio.Path(f);
    }
}

// Where the no-replace rename falls back to a link and an unlink (a FUSE folder), a kill between
// the two leaves the record under its own temporary name too: that record is still the user's, so
// the load finishes its commit without a box and the second name goes. A second name of any other
// letters makes it no record of the user's own: it is left alone, and told where the files hold two
// saves.
TEST(SharedFolderTest, ARecordWhoseSecondNameIsItsOwnTemporaryIsTheUsersOwn)
{
    struct Row {
        int renames; // taken before the kill
        bool ownTemporary;
    };
    const Row rows[] = {{0, true}, {1, true}, {2, true}, {3, true}, {0, false}, {1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("killed after " + std::to_string(row.renames) + " renames, the second name " +
                     (row.ownTemporary ? "its temporary's" : "of other letters"));
        testutil::TempDir dir;
        const Trio trio {dir.path()};
        trio.Lay(0);
        HeldSave save(row.renames, [&] { return trio.SaveTelling(1); });
        ASSERT_TRUE(save.Reached());
        save.Kill();
        const std::vector<std::string> records = Records(dir.path());
        ASSERT_EQ(records.size(), 1u);
        // The record says the temporary name it was written under.
        std::vector<filecommit::Entry> entries;
        std::string writer;
        filecommit::OwnNames own;
        ASSERT_TRUE(filecommit::DecodeRecord(ReadFile(dir.file(records[0])), entries, nullptr, &writer, nullptr, &own));
        const std::string temporary = own.first;
        ASSERT_FALSE(temporary.empty());
        const std::string second = row.ownTemporary ? temporary : temporary == ".mv-zzzzzz" ? ".mv-yyyyyy" : ".mv-zzzzzz";
        ASSERT_EQ(::link(dir.file(records[0]).c_str(), dir.file(second).c_str()), 0);

        platform::MessageRecorder messages;
        EXPECT_TRUE(ReadWholeFile(trio.Path(0).c_str(), false, [](CStdioFile&) {}));
        if (row.ownTemporary) {
            EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
            EXPECT_EQ(trio.Holds(), 1) << "the commit finished";
            EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string> {"t.hs5", "t.ip5", "t.mv5"}));
        } else {
            EXPECT_EQ(trio.Holds(), row.renames == 0 ? 0 : -1) << "left alone";
            ASSERT_EQ(messages.count(), row.renames == 0 ? 0 : 1) << testing::PrintToString(messages.texts());
            if (row.renames > 0) {
                EXPECT_EQ(Sorted(sharedfolders::NamedPaths(messages.last(), sharedfolders::kInterruptedHead)),
                          Sorted(trio.Paths()));
            }
            EXPECT_TRUE(fs::exists(dir.file(records[0])) && fs::exists(dir.file(second)));
        }
    }
}

// A save through the FUSE path killed at each of its steps: the next load through that path finds
// one whole set, or tells the files of two saves.
TEST(SharedFolderTest, ASaveThroughAFuseFolderKilledAtAnyStepLeavesAWholeSetOrSaysSo)
{
    const fusemount::FuseMount paths;
    if (!paths.Why().empty())
        GTEST_SKIP() << paths.Why();
    const Trio onDisk {paths.Disk()}, via {paths.Via()};
    for (killstep::EveryStep kill; kill.Next();) {
        onDisk.Lay(0);
        for (const std::string& name : FolderNames(onDisk.folder))
            if (name.starts_with(".mv-"))
                fs::remove(onDisk.folder / name);
        const int code = kill.Save([&] { return via.SaveTelling(1); });
        platform::MessageRecorder messages;
        EXPECT_TRUE(ReadWholeFile(via.Path(0).c_str(), false, [](CStdioFile&) {}));
        if (messages.count() == 0)
            EXPECT_NE(onDisk.Holds(), -1) << "files of two saves, in silence";
        else
            EXPECT_EQ(messages.count(), 1) << testing::PrintToString(messages.texts());
        for (const platform::MessageRequest& box : messages.messages())
            EXPECT_FALSE(sharedfolders::NamedPaths(box, sharedfolders::kInterruptedHead).empty());
        if (code != killstep::kKilled) {
            EXPECT_EQ(code, kSaved);
            EXPECT_EQ(onDisk.Holds(), 1);
        }
    }
}

// Two saves at once, one through each path, where the lock of one path does not hold the other:
// the first one held after each of its renames in turn while the second one runs. Each save either
// leaves its own set whole or tells (not saved, or saved with the warning of a commit changed
// meanwhile); where neither told, a load finds a whole set or tells.
TEST(SharedFolderTest, TwoSavesThroughTwoPathsOfOneFolderEachEndWholeOrTold)
{
    const fusemount::FuseMount paths;
    if (!paths.Why().empty())
        GTEST_SKIP() << paths.Why();
    const Trio onDisk {paths.Disk()}, via {paths.Via()};
    // The second save waits for the first one's commit as for a lock, and is let go at once.
    const filecommit::LockWait wait = filecommit::SetLockWait({1, std::chrono::milliseconds(0)});
    const std::pair<const Trio*, const Trio*> rows[] = {{&onDisk, &via}, {&via, &onDisk}};
    for (const auto& [held, other] : rows) {
        for (int renames = 0;; ++renames) {
            ASSERT_LT(renames, 10);
            SCOPED_TRACE(std::string(held == &via ? "the FUSE path's" : "the disk path's") + " save held after " +
                         std::to_string(renames) + " renames");
            onDisk.Lay(0);
            HeldSave first(renames, [held] { return held->SaveTelling(1); });
            if (!first.Reached()) {
                EXPECT_EQ(first.Finish(), kSaved);
                break;
            }
            const int second = killstep::InChild([other] { return other->SaveTelling(2); });
            EXPECT_TRUE(Told(second) || (second == kSaved && onDisk.Holds() == 2))
                << "the second save: " << second << ", the files hold " << onDisk.Holds();
            const int firstCode = first.Finish();
            // What the other program did to them is no file that could not be opened.
            EXPECT_NE(second, kNotOpened);
            EXPECT_NE(firstCode, kNotOpened);
            EXPECT_TRUE(Told(firstCode) || (firstCode == kSaved && onDisk.Holds() == 1))
                << "the first save: " << firstCode << ", the files hold " << onDisk.Holds();
            // Where neither save told, the load must.
            const bool told = Told(second) || Told(firstCode);
            platform::MessageRecorder messages;
            EXPECT_TRUE(ReadWholeFile(onDisk.Path(0).c_str(), false, [](CStdioFile&) {}));
            EXPECT_TRUE(told || messages.count() == 1 || onDisk.Holds() != -1) << "files of two saves, in silence";
        }
    }
    filecommit::SetLockWait(wait);
}

namespace {

// A lock another user (or, where the tests do not run as root, another process) holds on a folder
// until the object goes: a child that opens the folder as that user, takes `how` and waits on a
// pipe.
class LockOfAnotherUser {
public:
    LockOfAnotherUser(const fs::path& folder, int how)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(m_release), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            if (::geteuid() == 0 && (::setgid(sharedfolders::kOtherUser) != 0 || ::setuid(sharedfolders::kOtherUser) != 0))
                ::_exit(1);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            char c = fd >= 0 && ::flock(fd, how) == 0 ? 'l' : 'x';
            if (::write(ready[1], &c, 1) != 1 || ::read(m_release[0], &c, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        char c = 0;
        m_locked = ::read(ready[0], &c, 1) == 1 && c == 'l';
        ::close(ready[0]);
    }
    ~LockOfAnotherUser()
    {
        ::close(m_release[1]);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool Locked() const { return m_locked; }

private:
    int m_release[2] {-1, -1};
    pid_t m_pid = -1;
    bool m_locked = false;
};

} // namespace

// Another user who may only read the folder (a shared folder of mode 1777, or the owner's own of
// mode 755) holds a shared or an exclusive flock on it, on the test's folder or on the folder a
// companion's link leads into: the owner's load reads the set whole without a word, as the lock
// stops no load; the owner's save waits and names the folder that is held, and writes nothing.
TEST(SharedFolderTest, AnotherUsersLockOnAFolderStopsNoLoadAndASaveNamesTheFolder)
{
    const filecommit::LockWait wait = filecommit::SetLockWait({2, std::chrono::milliseconds(0)});
    struct Row {
        const char* what;
        fs::perms mode;
        int how;
        bool companionsFolder; // the lock is on the folder the cameras' link leads into
    };
    const Row rows[] = {
        {"a shared lock on a shared folder", fs::perms(01777), LOCK_SH, false},
        {"an exclusive lock on a shared folder", fs::perms(01777), LOCK_EX, false},
        {"a shared lock on the owner's folder", fs::perms(0755), LOCK_SH, false},
        {"an exclusive lock on the owner's folder", fs::perms(0755), LOCK_EX, false},
        {"an exclusive lock on the folder of the cameras' link", fs::perms(0755), LOCK_EX, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir dir;
        const Trio trio {fs::path(dir.path()) / "tests"};
        const fs::path cameras = fs::path(dir.path()) / "cameras";
        fs::create_directory(trio.folder);
        fs::create_directory(cameras);
        fs::permissions(dir.path(), fs::perms(0755));
        fs::permissions(row.companionsFolder ? cameras : trio.folder, row.mode);
        trio.Lay(0);
        fs::rename(trio.Path(1), cameras / "t.hs5");
        fs::create_symlink(cameras / "t.hs5", trio.Path(1));
        const fs::path held = row.companionsFolder ? cameras : trio.folder;
        const LockOfAnotherUser lock(held, row.how);
        ASSERT_TRUE(lock.Locked());

        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        ASSERT_TRUE(TellLoaded(load.Read({trio.Path(0).c_str(), trio.Path(1).c_str(), trio.Path(2).c_str()})));
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(load.Files()[f].err, 0) << trio.Path(f);
            EXPECT_EQ(load.Files()[f].bytes, Trio::OnDisk(0, f)) << trio.Path(f);
        }
        EXPECT_EQ(messages.count(), 0);

        // Where the tests run as root the lock is another user's, and named so; else another
        // program's of the same user, which may be saving.
        CFileSet set;
        EXPECT_FALSE(trio.Save(set, 1));
        EXPECT_EQ(set.Failure(), CString(::geteuid() == 0 ? "Another user holds the folder " + held.string() + ".\n"
                                                          : sharedfolders::BusyText(held.string(), "")));
        EXPECT_EQ(trio.Holds(), 0);
        EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
    }
    filecommit::SetLockWait(wait);
}

// A save of the user's killed at each of its steps leaves her record in the folder, and then another
// user holds the folder's commit lock: her load waits on no other user. It reads the files and
// loads the test, telling its files as of two saves where they hold two, never that the folder is
// busy; once the lock is let go, the next load finishes what the record left.
TEST(SharedFolderTest, ALoadWaitsOnNoOtherUsersLockWhereTheUsersOwnRecordMustAct)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's lock needs the tests to run as root";
    const filecommit::LockWait wait = filecommit::SetLockWait({60, std::chrono::milliseconds(50)});
    testutil::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const Trio trio {fs::path(dir.path())};
    for (killstep::EveryStep kill; kill.Next();) {
        if (!trio.KilledSave(kill))
            continue;
        {
            const LockOfAnotherUser lock(trio.folder, LOCK_EX);
            ASSERT_TRUE(lock.Locked());
            platform::MessageRecorder messages;
            filecommit::LoadedSet load;
            EXPECT_TRUE(TellLoaded(load.Read({trio.Path(0).c_str(), trio.Path(1).c_str(), trio.Path(2).c_str()})));
            for (const platform::MessageRequest& box : messages.messages())
                EXPECT_TRUE(box.text.starts_with(sharedfolders::kInterruptedHead)) << box.text;
            EXPECT_LE(messages.count(), 1);
            if (messages.count() == 0) {
                EXPECT_NE(trio.Holds(), -1) << "files of two saves, in silence";
            }
        }
        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        EXPECT_TRUE(TellLoaded(load.Read({trio.Path(0).c_str(), trio.Path(1).c_str(), trio.Path(2).c_str()})));
        EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
        EXPECT_NE(trio.Holds(), -1);
    }
    filecommit::SetLockWait(wait);
}

// A companion whose name stands but whose bytes cannot be read is named in the load's one box with
// why, never taken for none in silence (the next save would write it anew without its data); one
// that is not there is no fault. Read as another user, for whom a file of mode 000 is closed.
TEST(SharedFolderTest, ACompanionThatStandsButCannotBeReadIsNamedWithWhy)
{
    struct Row {
        const char* what;
        std::function<void(const std::string& path)> lay; // makes the cameras' file so
        std::string why;                                  // the reason's line, %s the file
    };
    const Row rows[] = {
        {"not there", [](const std::string& path) { fs::remove(path); }, ""},
        {"of mode 000", [](const std::string& path) { fs::permissions(path, fs::perms::none); },
         "Can't open file %s, error = 5\n"},
        {"a link that leads nowhere",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_symlink(path + ".gone", path);
         },
         "Can't open file %s, error = 2\n"},
        {"larger than any test file", [](const std::string& path) { fs::resize_file(path, 300ull << 20); },
         "Can't open file %s: it is larger than 256 MB, more than any test file holds.\n"},
        {"a folder",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "Can't open file %s: it is a folder, pipe or device, not a plain file.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir dir;
        fs::permissions(dir.path(), fs::perms(0777));
        const Trio trio {dir.path()};
        trio.Lay(0);
        for (int f = 0; f < 3; ++f)
            fs::permissions(trio.Path(f), fs::perms(0644));
        row.lay(trio.Path(1));
        std::string expected;
        if (!row.why.empty()) {
            expected = row.why;
            expected.replace(expected.find("%s"), 2, trio.Path(1));
            expected += "These files could not be read: the test was loaded without what they hold.";
        }
        const int code = killstep::InChild([&] {
            if (::geteuid() == 0 && (::setgid(sharedfolders::kOtherUser) != 0 || ::setuid(sharedfolders::kOtherUser) != 0))
                return 10;
            platform::MessageRecorder messages;
            filecommit::LoadedSet load;
            if (!TellLoaded(load.Read({trio.Path(0).c_str(), trio.Path(1).c_str(), trio.Path(2).c_str()})))
                return 11;
            if (load.Files()[0].bytes != Trio::OnDisk(0, 0) || load.Files()[2].bytes != Trio::OnDisk(0, 2))
                return 12;
            const std::vector<std::string> boxes = expected.empty() ? std::vector<std::string> {}
                                                                    : std::vector<std::string> {expected};
            if (messages.texts() != boxes || (!boxes.empty() && messages.last().caption != "Warning")) {
                for (const std::string& text : messages.texts())
                    std::cerr << "box: " << text << "\n";
                return 13;
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
    }
}


// Another program that reached the folder through another path, where this save's lock does not
// hold, takes the save's temporary files for a dead save's and removes them, at each step of the
// commit in turn: the save is not put in place and says that another program changed its files,
// not that a file could not be opened; where it could not undo itself, it says which files hold
// the new text.
TEST(SharedFolderTest, ASaveWhoseTemporaryFilesAnotherProgramRemovedSaysSo)
{
    const std::string head = "These files were changed by another program while they were saved:\n";
    for (int removeAt = 0;; ++removeAt) {
        ASSERT_LT(removeAt, 100);
        SCOPED_TRACE("removed at step " + std::to_string(removeAt));
        testutil::TempDir dir;
        const Trio trio {dir.path()};
        trio.Lay(0);
        int steps = 0;
        auto sweep = [&] {
            for (const std::string& name : FolderNames(dir.path()))
                if (name.starts_with(".mv-") && !filecommit::IsRecordName(name))
                    fs::remove(dir.file(name));
        };
        filecommit::SetStepHook([&](FileStep step, const std::string&) {
            if (step != FileStep::Write && ++steps == removeAt)
                sweep();
            return 0;
        });
        platform::MessageRecorder messages;
        CFileSet set;
        for (int f = 0; f < 3; ++f)
            WriteWholeFile(trio.Path(f).c_str(), [&](CStdioFile& file) { file.WriteString(Trio::Text(1, f).c_str()); }, &set);
        if (removeAt == 0)
            sweep(); // before the commit began
        const bool saved = set.Commit();
        filecommit::SetStepHook(nullptr);
        EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
        if (saved) {
            EXPECT_EQ(trio.Holds(), 1);
            if (steps < removeAt)
                break; // the commit ended before the step
            continue;  // only its kept copies were left to remove
        }
        const std::string failure = set.Failure().GetString();
        EXPECT_TRUE(failure.starts_with(head)) << failure;
        EXPECT_FALSE(set.FailureNamesAFile());
        // Named as holding the new text: exactly the files that do.
        std::vector<std::string> fresh;
        for (int f = 0; f < 3; ++f)
            if (fs::exists(trio.Path(f)) && ReadFile(trio.Path(f)) == Trio::OnDisk(1, f))
                fresh.push_back(fs::weakly_canonical(trio.Path(f)).string());
        EXPECT_EQ(sharedfolders::NamedAsNew(set.Failure()), fresh) << failure;
        EXPECT_EQ(set.Changed(), !fresh.empty());
        if (!set.Changed()) {
            EXPECT_EQ(trio.Holds(), 0) << failure;
        }
    }
}

namespace {

// Another program of this machine, running until End() or the object goes.
class RunningProgram {
public:
    RunningProgram()
    {
        int mark[2];
        if (::pipe(mark) != 0 || ::pipe(m_release) != 0)
            return;
        std::cout.flush();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(mark[0]);
            ::close(m_release[1]);
            const std::string program = platform::ThisProgram();
            char c = 0;
            if (::write(mark[1], program.data(), program.size()) < 0 || ::close(mark[1]) != 0 ||
                ::read(m_release[0], &c, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(mark[1]);
        ::close(m_release[0]);
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(mark[0], buffer, sizeof buffer)) > 0)
            m_mark.append(buffer, static_cast<size_t>(got));
        ::close(mark[0]);
    }
    ~RunningProgram() { End(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // As platform::ThisProgram() gives it there.
    const std::string& Mark() const { return m_mark; }
    void End()
    {
        if (m_pid <= 0)
            return;
        ::close(m_release[1]);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    int m_release[2] {-1, -1};
    pid_t m_pid = -1;
    std::string m_mark;
};

} // namespace

// A record whose commit still runs in another program (one that reached the folder through
// another path, where its lock does not hold) is that program's: a load waits for it and, as it
// does not end, says the folder is busy and loads nothing, a save says so and writes nothing, and
// neither acts on the record nor calls it interrupted. Once that program has ended, the load
// finishes the commit without a box.
TEST(SharedFolderTest, ACommitStillUnderWayInAnotherProgramIsWaitedForAndNeverCalledInterrupted)
{
    const filecommit::LockWait wait = filecommit::SetLockWait({2, std::chrono::milliseconds(0)});
    testutil::TempDir dir;
    const Trio trio {dir.path()};
    trio.Lay(0);
    RunningProgram other;
    const std::string program = other.Mark();
    ASSERT_FALSE(program.empty());
    // Its commit as it stands once its record is written and t.mv5 is put in place.
    std::vector<std::string> members;
    for (int f = 0; f < 3; ++f)
        members.push_back(fs::path(trio.Path(f)).filename().string());
    const auto entries = sharedfolders::CommitUnderWay(
        dir.path(), members, [](const std::string& member) { return Trio::OnDisk(1, member == "t.mv5" ? 0 : member == "t.hs5" ? 1 : 2); },
        ::geteuid());
    const int dirFd = platform::OpenFolder(dir.path().string());
    filecommit::WaitPastChanges(dirFd, entries);
    ::close(dirFd);
    const std::string record = ".mv-commit-runs01";
    WriteFile(dir.file(record), filecommit::EncodeRecord(entries, {}, program));
    ASSERT_EQ(::rename(dir.file(entries[0].temp).c_str(), trio.Path(0).c_str()), 0);
    const std::vector<std::string> asLeft = FolderNames(dir.path());

    filecommit::LoadedSet load;
    const filecommit::LoadOutcome outcome = load.Read({trio.Path(0), trio.Path(1), trio.Path(2)}, true);
    EXPECT_FALSE(outcome.loaded);
    ASSERT_EQ(outcome.told.size(), 1u);
    EXPECT_EQ(std::string(outcome.told[0].text.GetString()), sharedfolders::BusyText(dir.path().string(), "The test was not loaded."));
    EXPECT_TRUE(outcome.mixed.IsEmpty()) << outcome.mixed.GetString();
    {
        CFileSet set;
        EXPECT_FALSE(trio.Save(set, 2));
        EXPECT_EQ(std::string(set.Failure().GetString()), sharedfolders::BusyText(dir.path().string(), ""));
    }
    EXPECT_EQ(FolderNames(dir.path()), asLeft) << "a file of the running commit was touched";

    other.End();
    platform::MessageRecorder messages;
    EXPECT_TRUE(ReadWholeFile(trio.Path(0).c_str(), false, [](CStdioFile&) {}));
    EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
    EXPECT_EQ(trio.Holds(), 1) << "the commit of the program that ended is finished";
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string> {"t.hs5", "t.ip5", "t.mv5"}));
    filecommit::SetLockWait(wait);
}

// A folder open to all (mode 1777) that another user writes into too, holding the user's trio, with
// a short wait for a folder's lock. Files of another user need the tests to run as root.
class FolderOpenToAllTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a file of another user needs root";
        fs::permissions(dir.path(), fs::perms(01777));
    }
    void TearDown() override { filecommit::SetLockWait(m_wait); }
    testutil::TempDir dir;
    const Trio trio {dir.path()};

private:
    const filecommit::LockWait m_wait = filecommit::SetLockWait({2, std::chrono::milliseconds(0)});
};

// Another user's records in a folder open to all (mode 1777): one of a commit of his under way,
// whose writer names a program that runs and which he changed a moment ago, and one that claims the
// user's files as they are as its save and the save before it. Neither holds the folder nor
// speaks: the user's load reads her set whole without a word, her save goes through without a
// wait, and the next load says nothing either.
TEST_F(FolderOpenToAllTest, AnotherUsersRecordNeverHoldsTheFolderNorSpeaksAsTheUsers)
{
    trio.Lay(0);
    RunningProgram his;
    ASSERT_FALSE(his.Mark().empty());
    const auto lay = [&](const std::string& name, const std::string& text) {
        WriteFile(dir.file(name), text);
        fs::permissions(dir.file(name), fs::perms(0644));
        ASSERT_EQ(::lchown(dir.file(name).c_str(), sharedfolders::kOtherUser, static_cast<gid_t>(-1)), 0);
    };
    const auto entries = sharedfolders::CommitUnderWay(
        dir.path(), {"t.mv5", "t.hs5", "t.ip5"}, [](const std::string& member) { return "his " + member + "\r\n"; },
        sharedfolders::kOtherUser);
    lay(".mv-commit-his001", filecommit::EncodeRecord(entries, {}, his.Mark()));
    const int dirFd = platform::OpenFolder(dir.path().string());
    filecommit::Entry claimsSaved("t.mv5", ".mv-c00001", ".mv-c00002", false);
    claimsSaved.targetId = filecommit::IdentifyAt(dirFd, "t.hs5");
    claimsSaved.tempId = filecommit::IdentifyAt(dirFd, "t.mv5");
    claimsSaved.oldId = claimsSaved.targetId;
    filecommit::Entry claimsEarlier("t.hs5", ".mv-c00003", ".mv-c00004", false);
    claimsEarlier.targetId = filecommit::IdentifyAt(dirFd, "t.hs5");
    claimsEarlier.tempId = filecommit::IdentifyAt(dirFd, "t.ip5");
    claimsEarlier.oldId = claimsEarlier.targetId;
    ::close(dirFd);
    lay(".mv-commit-his002", filecommit::EncodeRecord({claimsSaved, claimsEarlier}, {}, his.Mark()));
    const std::vector<std::string> his0 = Records(dir.path());
    ASSERT_EQ(his0.size(), 2u);

    for (const int save : {0, 1}) {
        SCOPED_TRACE("loaded after save " + std::to_string(save));
        filecommit::LoadedSet load;
        const filecommit::LoadOutcome outcome = load.Read({trio.Path(0), trio.Path(1), trio.Path(2)}, true);
        EXPECT_TRUE(outcome.loaded);
        EXPECT_TRUE(outcome.told.empty()) << (outcome.told.empty() ? "" : outcome.told[0].text.GetString());
        EXPECT_TRUE(outcome.Warning().IsEmpty()) << outcome.Warning().GetString();
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(load.Files()[static_cast<size_t>(f)].bytes, Trio::OnDisk(save, f)) << trio.Path(f);
        if (save == 0) {
            CFileSet set;
            EXPECT_TRUE(trio.Save(set, 1)) << set.Failure().GetString();
            EXPECT_EQ(trio.Holds(), 1);
        }
    }
    EXPECT_EQ(Records(dir.path()), his0) << "another user's records are his to end";
}

// A save of the user's killed at each of its steps, its files then made writable by all; another
// user lays a record that says, word for word, what hers says, under a name read before hers. Where
// the files hold two saves, the load's box tells it as hers, with his lines after hers under his
// name: his never stands in for hers.
TEST_F(FolderOpenToAllTest, AnotherUsersRecordThatSaysWhatTheUsersSaysNeverStandsInForHers)
{
    int mixes = 0;
    for (killstep::EveryStep kill; kill.Next();) {
        if (!trio.KilledSave(kill))
            continue;
        const std::vector<std::string> hers = Records(dir.path());
        if (hers.size() != 1)
            continue; // killed before its record, or once it was gone
        const fs::path his = dir.path() / ".mv-commit-000000";
        fs::copy_file(dir.path() / hers[0], his);
        ASSERT_EQ(::chown(his.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        fs::permissions(his, fs::perms(0644));
        for (int f = 0; f < 3; ++f) {
            if (fs::exists(trio.Path(f)))
                fs::permissions(trio.Path(f), fs::perms(0666));
        }
        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        EXPECT_TRUE(TellLoaded(load.Read({trio.Path(0).c_str(), trio.Path(1).c_str(), trio.Path(2).c_str()})));
        if (trio.Holds() != -1)
            continue;
        ++mixes;
        ASSERT_EQ(messages.count(), 1) << "files of two saves, in silence";
        const std::string& text = messages.last().text;
        EXPECT_TRUE(text.starts_with(sharedfolders::kInterruptedHead)) << text;
        EXPECT_NE(text.find("\n\n" + sharedfolders::kOtherUsersHead), std::string::npos) << text;
    }
    EXPECT_GT(mixes, 0);
}

namespace {

// A file of another user's at `path` holding `bytes`, mode 0644.
void LayHis(const fs::path& path, const std::string& bytes)
{
    WriteFile(path.string(), bytes);
    fs::permissions(path, fs::perms(0644));
    EXPECT_EQ(::lchown(path.c_str(), sharedfolders::kOtherUser, static_cast<gid_t>(-1)), 0) << path;
}

} // namespace

// A save of a test of two folders (the cameras the user's link into the other), one open to all and
// one the user's own, killed before it moved a member. Then either a load is killed once it finished
// the test's folder (its record there marked done) but not the other, or the save was killed between
// naming its two records. Another user lays a file of his at another name of her record's letters:
// it is no state of her commit. Her next load finishes the save, or puts it back, without a word, and
// his file stays.
TEST_F(FolderOpenToAllTest, AnotherUsersMarkUnderTheLettersOfTheUsersRecordIsNoStateOfHerCommit)
{
    struct Row {
        const char* what;
        bool testShared;       // the test's folder is the one open to all, the cameras' the user's own
        bool loadKilled;       // else the save killed between naming its records
        std::string_view his;  // his file's prefix
        int holds;             // the save the set holds after her load
    };
    const Row rows[] = {
        {"his mark to put back beside her done record", true, true, filecommit::kUndoPrefix, 1},
        {"his done mark beside her done record", true, true, filecommit::kDonePrefix, 1},
        {"his done mark where her record was never named", false, false, filecommit::kDonePrefix, 0},
        {"his commit record where her record was never named", false, false, filecommit::kCommitPrefix, 0},
        {"his mark to put back where her record was never named", false, false, filecommit::kUndoPrefix, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir mine;
        const fs::path shared = dir.path() / row.what;
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
        const Trio split = row.testShared ? Trio {shared, mine.path()} : Trio {mine.path(), shared};
        split.Lay(0);
        int records = 0;
        const int code = killstep::KilledWhere(
            [&](FileStep step, const std::string&) {
                records += step == FileStep::Record;
                return (row.loadKilled ? step == FileStep::Rename : records == 2 && step == FileStep::FolderSync)
                           ? killstep::kKill
                           : 0;
            },
            [&] { return split.SaveTelling(1); });
        ASSERT_EQ(code, killstep::kKilled);
        std::vector<std::string> letters;
        if (row.loadKilled) {
            // Killed at the rename of the cameras, in the other folder, once the test's is done.
            const std::string done = split.LoadKilledOnceTheTestsFolderIsDone();
            ASSERT_NE(done, "");
            letters.push_back(done.substr(done.size() - 6));
        } else {
            ASSERT_EQ(Records(mine.path()).size(), 1u);
            ASSERT_EQ(Records(shared), std::vector<std::string> {});
            for (const std::string& name : FolderNames(shared))
                if (platform::IsOwnFileName(name, platform::kTempPrefix))
                    letters.push_back(name.substr(platform::kTempPrefix.size()));
        }
        std::vector<fs::path> his;
        for (const std::string& l : letters) {
            his.push_back(shared / (std::string(row.his) + l));
            LayHis(his.back(), "any bytes of his\n");
        }

        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        EXPECT_TRUE(TellLoaded(load.Read(split.Load())));
        EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
        EXPECT_EQ(split.Holds(), row.holds);
        for (const fs::path& path : his)
            EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path << ": his file was removed";
    }
}

// Files of another user's named like the program's hidden files, in a folder he may write (a group
// folder, or one open to all): a hidden file of his is never swept by the user's save; and one at a
// record's name that cannot be read as one (a pipe, a folder, a link, one too large, not a record),
// or a record of his that names her hidden files, keeps none of hers back. The save sweeps her dead
// hidden files, also one that took a member's mode her group may write, and leaves his as they are.
TEST_F(FolderOpenToAllTest, AnotherUsersFilesNamedLikeTheProgramsAreNeverSweptAndKeepNothingBack)
{
    const auto own = [](const fs::path& path) {
        EXPECT_EQ(::lchown(path.c_str(), sharedfolders::kOtherUser, static_cast<gid_t>(-1)), 0) << path;
    };
    filecommit::Entry namesHers("t.mv5", ".mv-dead01", ".mv-dead02", false);
    struct Row {
        const char* what;
        fs::perms mode;
        std::string name;
        std::function<void(const fs::path&)> lay;
    };
    const Row rows[] = {
        {"a hidden file of his in a group folder", fs::perms(02775), ".mv-bob123",
         [](const fs::path& path) { LayHis(path, "his own text\n"); }},
        {"a hidden file of his in a folder open to all", fs::perms(01777), ".mv-bob123",
         [](const fs::path& path) { LayHis(path, "his own text\n"); }},
        {"a pipe of his at a record's name", fs::perms(01777), ".mv-commit-his001",
         [&](const fs::path& path) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
             own(path);
         }},
        {"a folder of his at a record's name", fs::perms(01777), ".mv-commit-his001",
         [&](const fs::path& path) {
             fs::create_directory(path);
             own(path);
         }},
        {"a link of his at a record's name", fs::perms(01777), ".mv-undo-his001",
         [&](const fs::path& path) {
             fs::create_symlink("t.mv5", path);
             own(path);
         }},
        {"a file of his too large for a record", fs::perms(01777), ".mv-commit-his001",
         [](const fs::path& path) { LayHis(path, std::string(65 << 10, 'x')); }},
        {"a file of his that is not a record", fs::perms(02775), ".mv-done-his001",
         [](const fs::path& path) { LayHis(path, "not a record\n"); }},
        {"a record of his that names her hidden files", fs::perms(01777), ".mv-commit-his001",
         [&](const fs::path& path) { LayHis(path, filecommit::EncodeRecord({namesHers})); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path folder = dir.path() / row.what;
        fs::create_directory(folder);
        fs::permissions(folder, row.mode);
        const Trio trio {folder};
        trio.Lay(0);
        // Her dead saves' hidden files, their locks free.
        WriteFile((folder / namesHers.temp).string(), "a dead save's text\n");
        fs::permissions(folder / namesHers.temp, fs::perms(0600));
        WriteFile((folder / namesHers.old).string(), "a dead save's copy, of a member her group may write\n");
        fs::permissions(folder / namesHers.old, fs::perms(0664));
        row.lay(folder / row.name);

        CFileSet set;
        EXPECT_TRUE(trio.Save(set, 1)) << set.Failure().GetString();
        EXPECT_EQ(trio.Holds(), 1);
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / row.name))) << "his file was removed";
        EXPECT_FALSE(fs::exists(folder / namesHers.temp)) << "her dead hidden file was kept back";
        EXPECT_FALSE(fs::exists(folder / namesHers.old)) << "her dead hidden file was kept back";
    }
}

// A group folder two users of the group share (2775, their files 0664 or 0660 of the group; or 0775,
// whose new files take their maker's group, the files given the group by hand): her save is killed
// once its first file went in. His load of the test reads what her record says, under her name,
// which file holds which save, and acts on nothing; her own next load finishes the save in silence.
// Where her files are hers alone to read, so is her record: his load cannot read either.
// Where he then saves the test whole, over her files in place, her record says what it knows at each
// load of hers until she saves: none of its files holds either of its texts now, as they were
// changed since by another save, and where its save's text is kept; never that they do not all hold
// one save.
TEST(SharedFolderTest, AnotherUserOfTheGroupIsToldOfTheUsersHalfDoneSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user of the group needs root";
    constexpr gid_t kGroup = 4242;
    const struct {
        const char* what;
        mode_t files;
        bool told; // he can read her files, so her record speaks to him
        bool split; // the cameras her link into a second group folder, the test's folder saved whole
        mode_t folders = 02775;
        bool hisSave = false; // he then saves the test whole
    } rows[] = {{"readable by the group", 0664, true, false},
                {"readable by the group alone", 0660, true, false},
                {"hers alone", 0600, false, false},
                {"of two folders, the test's folder saved whole", 0664, true, true},
                {"readable by the group alone, in a folder without the set-group bit", 0660, true, false, 0775},
                {"of two folders without the set-group bit", 0660, true, true, 0775},
                {"his whole save over her half-done one", 0664, true, false, 02775, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir top;
        fs::permissions(top.path(), fs::perms(0755));
        const fs::path folder = top.path() / "tests", store = top.path() / "cameras";
        for (const fs::path& made : {folder, store}) {
            fs::create_directory(made);
            ASSERT_EQ(::chown(made.c_str(), 0, kGroup), 0);
            fs::permissions(made, fs::perms(row.folders));
        }
        const testutil::TempDir& dir = top;
        const Trio trio = row.split ? Trio {folder, store} : Trio {folder};
        trio.Lay(0);
        for (const fs::path& file : {fs::path(trio.Path(0)), store / "t.hs5", fs::path(trio.Path(1)), fs::path(trio.Path(2))}) {
            if (fs::is_symlink(file) || !fs::exists(file))
                continue;
            ASSERT_EQ(::chown(file.c_str(), 0, kGroup), 0);
            ASSERT_EQ(::chmod(file.c_str(), row.files), 0);
        }
        // Killed once its first file went in; of two folders, once the test's folder was put in place.
        HeldSave save(row.split ? 2 : 1, [&] { return trio.SaveTelling(1); });
        ASSERT_TRUE(save.Reached());
        save.Kill();
        ASSERT_EQ(ReadFile(trio.Path(0)), Trio::OnDisk(1, 0));
        ASSERT_EQ(ReadFile(trio.Path(1)), Trio::OnDisk(0, 1));
        // Every file of both folders, with its bytes.
        const auto contents = [&] {
            std::map<std::string, std::string> files;
            for (const fs::path& in : {folder, store})
                for (const std::string& name : FolderNames(in))
                    files[(in / name).string()] = fs::is_symlink(in / name) ? fs::read_symlink(in / name).string()
                                                                           : ReadFile((in / name).string());
            return files;
        };
        const std::map<std::string, std::string> before = contents();

        const int code = sharedfolders::AsAnotherUser(
            [&] {
                platform::MessageRecorder messages;
                filecommit::LoadedSet load;
                TellLoaded(load.Read(trio.Load()));
                const std::string head = "A record of the user root says:\n" + sharedfolders::kInterruptedHead;
                if (!row.told) // her files unread, he is told that alone
                    return messages.count() == 1 && messages.last().text.find(head) == std::string::npos ? 0 : 1;
                // Of two folders, the test's folder tells that it holds the interrupted save where
                // the cameras' folder does not; the cameras' record, none of whose files holds her
                // save, says nothing to him.
                const std::vector<std::string> named =
                    row.split ? std::vector<std::string> {trio.Path(0), trio.Path(2)} : trio.Paths();
                if (messages.count() != 1 || Sorted(sharedfolders::NamedPaths(messages.last(), head)) != Sorted(named)) {
                    std::cerr << "told: " << (messages.count() ? messages.last().text : "nothing") << "\n";
                    return 2;
                }
                const std::string& text = messages.last().text;
                return text.find(trio.Path(0) + ": the interrupted save") != std::string::npos &&
                               (row.split || text.find(trio.Path(1) + ": the save before it") != std::string::npos)
                           ? 0
                           : 3;
            },
            {kGroup});
        EXPECT_EQ(code, 0);
        EXPECT_EQ(contents(), before) << "his load acted on her record";
        (void)dir;
        if (row.hisSave) {
            EXPECT_EQ(sharedfolders::AsAnotherUser([&] { return trio.SaveTelling(2); }, {kGroup}), kSaved);
            ASSERT_EQ(trio.Holds(), 2);
            const std::string& head = sharedfolders::kChangedSinceHead;
            for (int load = 0; load < 2; ++load) {
                platform::MessageRecorder messages;
                filecommit::LoadedSet read;
                EXPECT_TRUE(TellLoaded(read.Read(trio.Load())));
                ASSERT_EQ(messages.count(), 1);
                EXPECT_EQ(Sorted(sharedfolders::NamedPaths(messages.last(), head)), Sorted(trio.Paths()));
                for (int f = 0; f < 3; ++f)
                    EXPECT_NE(messages.last().text.find(trio.Path(f) + ": neither save (the "),
                              std::string::npos)
                        << messages.last().text;
                EXPECT_EQ(trio.Holds(), 2);
            }
            // Her save retires it.
            CFileSet set;
            EXPECT_TRUE(trio.Save(set, 1));
            EXPECT_EQ(Records(folder), std::vector<std::string> {});
            continue;
        }

        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        EXPECT_TRUE(TellLoaded(load.Read(trio.Load())));
        EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
        EXPECT_EQ(trio.Holds(), 1);
    }
}

// A folder that takes no new file of the users of its group (its owner's, 2755; or the group's,
// 2775, whose access list refuses the group, or the saver, what the mode shows), holding files the
// group may write (0664): a save of one of them writes them over in place, leaving no record, and is
// held once it wrote the test's file, before the cameras. A load meanwhile, by a third user of the
// group or by the folder's owner, whose wait for the folder's lock ends while the save holds it,
// reads the files as they are and says, in one box, that they may come from two saves; one that
// waits until the save goes on reads its files whole, without a word.
TEST(SharedFolderTest, ALoadWhileASaveWritesInPlaceWaitsForItOrSaysTheFilesMayComeFromTwoSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "users of a group need root";
    constexpr gid_t kGroup = 4242;
    constexpr uid_t kThirdUser = 4243;
    const struct {
        const char* what;
        bool third; // loaded by a third user of the group, else by the folder's owner
        mode_t mode;
        const char* list; // the folder's access list, beside its mode's
    } rows[] = {{"loaded by another user of the group", true, 02755, ""},
                {"loaded by the folder's owner", false, 02755, ""},
                {"its list gives its group no write, loaded by another user of the group", true, 02775, "g::r-x,m::rwx"},
                {"its list refuses the saver, loaded by another user of the group", true, 02775, "u:65534:r-x,m::rwx"},
                {"its list refuses the saver, loaded by the folder's owner", false, 02775, "u:65534:r-x,m::rwx"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir top;
        fs::permissions(top.path(), fs::perms(0755));
        const Trio trio {top.path() / "tests"};
        fs::create_directory(trio.folder);
        ASSERT_EQ(::chown(trio.folder.c_str(), 0, kGroup), 0);
        fs::permissions(trio.folder, fs::perms(row.mode));
        if (*row.list)
            SET_ACCESS_LIST(trio.folder.string(), row.list);
        trio.Lay(0);
        for (const std::string& file : trio.Paths()) {
            ASSERT_EQ(::chown(file.c_str(), 0, kGroup), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
        }
        HeldSave save(
            [](FileStep step, const std::string& path) { return step == FileStep::Write && path.ends_with("/t.hs5"); },
            [&] {
                if (::setgroups(1, &kGroup) != 0 || ::setgid(sharedfolders::kOtherUser) != 0 ||
                    ::setuid(sharedfolders::kOtherUser) != 0)
                    return 100;
                return trio.SaveTelling(1);
            });
        ASSERT_TRUE(save.Reached()) << "the save did not write in place";
        ASSERT_EQ(ReadFile(trio.Path(0)), Trio::OnDisk(1, 0));
        ASSERT_EQ(ReadFile(trio.Path(1)), Trio::OnDisk(0, 1));

        // The load by the row's user: 0 where it showed `save`'s files (-1: the mix on the disk) and
        // told `told` alone (none: nothing).
        const auto load = [&](int shows, const std::string& told) {
            const auto body = [&] {
                platform::MessageRecorder messages;
                filecommit::LoadedSet loaded;
                if (!TellLoaded(loaded.Read(trio.Load())))
                    return 1;
                for (int f = 0; f < 3; ++f) {
                    const std::string expected = Trio::OnDisk(shows >= 0 ? shows : f == 0 ? 1 : 0, f);
                    if (loaded.Files()[static_cast<size_t>(f)].bytes != expected) {
                        std::cerr << trio.Path(f) << " read as " << loaded.Files()[static_cast<size_t>(f)].bytes;
                        return 2;
                    }
                }
                if (told.empty() ? messages.count() != 0 : messages.count() != 1 || messages.last().text != told) {
                    std::cerr << "told: " << testing::PrintToString(messages.texts()) << "\n";
                    return 3;
                }
                return 0;
            };
            if (!row.third)
                return body();
            return InChild([&] {
                if (::setgroups(1, &kGroup) != 0 || ::setgid(kThirdUser) != 0 || ::setuid(kThirdUser) != 0)
                    return 100;
                return body();
            });
        };
        {
            const filecommit::LockWait wait = filecommit::SetLockWait({2, std::chrono::milliseconds(0)});
            std::string told = "Another user holds the folder " + trio.folder.string() +
                               ".\nThese files were read while a save may have been writing over them, so they may "
                               "come from two saves:\n";
            for (const std::string& file : trio.Paths())
                told += file + "\n";
            EXPECT_EQ(load(-1, told + sharedfolders::kCheckTail), 0);
            filecommit::SetLockWait(wait);
        }
        // The save goes on once the load found the lock held: the load, still waiting, then takes it.
        const filecommit::LockWait wait = filecommit::SetLockWait({100000, std::chrono::milliseconds(1), [&save, gone = false]() mutable {
                                                                       if (!gone)
                                                                           save.Go();
                                                                       gone = true;
                                                                   }});
        EXPECT_EQ(load(1, ""), 0);
        filecommit::SetLockWait(wait);
        save.LetGoElsewhere();
        EXPECT_EQ(save.Finish(), kSaved);
        EXPECT_EQ(trio.Holds(), 1);
        EXPECT_EQ(FolderNames(trio.folder), (std::vector<std::string> {"t.hs5", "t.ip5", "t.mv5"}));
    }
}

// Her test in a folder open to all, its cameras her link into a folder of her own: a save killed once
// both its records were written, finished by her next load, then saved again whole. Another user lays
// a copy of the old record of the test's folder under letters of his own: it is his, and no file
// holds its save any more: her loads and saves say nothing of it, and his file stays.
TEST_F(FolderOpenToAllTest, AnotherUsersCopyOfAStaleRecordOfTwoFoldersSaysNothing)
{
    testutil::TempDir mine;
    const Trio split {dir.path(), mine.path()};
    split.Lay(0);
    int renames = 0;
    ASSERT_EQ(killstep::KilledWhere(
                  [&](FileStep step, const std::string&) {
                      return step == FileStep::Rename && renames++ == 0 ? killstep::kKill : 0;
                  },
                  [&] { return split.SaveTelling(1); }),
              killstep::kKilled);
    const std::vector<std::string> records = Records(dir.path());
    ASSERT_EQ(records.size(), 1u);
    const std::string old = ReadFile(dir.file(records[0]));
    // A load that says nothing, showing the save `holds`, then a save of `next`.
    const auto loadThenSave = [&](int holds, int next) {
        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        EXPECT_TRUE(TellLoaded(load.Read(split.Load())));
        EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
        EXPECT_EQ(split.Holds(), holds);
        CFileSet set;
        EXPECT_TRUE(split.Save(set, next));
    };
    loadThenSave(1, 2);
    const std::string copy = dir.file(".mv-commit-copy01");
    LayHis(copy, old);
    loadThenSave(2, 2);
    loadThenSave(2, 2);
    EXPECT_EQ(ReadFile(copy), old) << "his file was changed";
}

namespace {

// Her test in the group's folder `trio.folder` (of root, group kListsGroup): her files, the group's;
// the test file 0664, its cameras 0600 with a list of their own that lets two other users in (one
// to read and write, one to read: 4243 and 4244, as she shares them), its intrusion points 0640
// with a list that lets another group read them within a mask; or, `made`, none: her save makes
// them. A file system that keeps no lists fails the test. Laid afresh, each file a new one, whatever a save or a kill left; what each file lets whom
// do, as laid, by path.
constexpr gid_t kListsGroup = 4242;
std::map<std::string, std::string> LayListed(const Trio& trio, bool made)
{
    for (const std::string& name : FolderNames(trio.folder))
        fs::remove_all(trio.folder / name);
    trio.Lay(0);
    if (made)
        fs::remove(trio.Path(2));
    // Whole, as setfacl --set gives them (the file system's own calls: laid at every kill).
    const char* const lists[] = {"", "u::rw-,u:4243:rw-,u:4244:r--,g::---,m::rw-,o::---", "u::rw-,g::r--,g:4343:r--,m::r--,o::---"};
    std::map<std::string, std::string> laid;
    for (int f = 0; f < 3; ++f) {
        if (!fs::exists(trio.Path(f)))
            continue;
        EXPECT_EQ(::chown(trio.Path(f).c_str(), sharedfolders::kOtherUser, kListsGroup), 0);
        EXPECT_EQ(::chmod(trio.Path(f).c_str(), 0664), 0);
        if (*lists[f]) {
            const acl_t list = acl_from_text(lists[f]);
            EXPECT_EQ(acl_set_file(trio.Path(f).c_str(), ACL_TYPE_ACCESS, list), 0) << trio.Path(f);
            acl_free(list);
        }
        laid[trio.Path(f)] = testutil::AccessOf(trio.Path(f));
    }
    return laid;
}

// Her save of `save` over `trio`, as a user of the group (in a forked child, as killstep's saves
// are): kSaved, or the failure's text in `told`, where given.
int HerListedSave(const Trio& trio, int save, const fs::path& told = {})
{
    if (::setgroups(1, &kListsGroup) != 0 || ::setgid(sharedfolders::kOtherUser) != 0 ||
        ::setuid(sharedfolders::kOtherUser) != 0)
        return 100;
    CFileSet set;
    const bool saved = trio.Save(set, save);
    if (!told.empty())
        WriteFile(told.string(), set.Failure().GetString());
    return saved ? kSaved : kNotSaved;
}

} // namespace

// A save keeps who may read and write each file of the test as it was (its owner, group and mode,
// and its own access list: named users and groups, the mask), whichever way the folder takes it:
// new files renamed over the old (in a group folder, 2775), or the old files' bytes written over in
// place (in a folder of the group where she may make no file, 2755); whole, failing at its last
// file and put back, and, where the folder has a default list, killed at each of its steps, with the
// next load of hers finishing or putting back what it left. A file it makes where none stood gets
// what a file of hers made there gets, by the folder's default list, while the others keep their
// own, the list they took from it too.
TEST(SharedFolderTest, ASaveKeepsWhoMayReadAndWriteEachFileItsOwnAccessListToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "users of a group need root";
    const struct {
        const char* what;
        mode_t mode;          // the folder's
        const char* defaults; // its default list, as setfacl -m takes it
        bool made;            // the intrusion points made by the save
    } rows[] = {
        {"a group folder that takes new files", 02775, "", false},
        {"a folder of the group written in place", 02755, "", false},
        {"a group folder with a default list, the intrusion points made", 02775, "d:u:4243:rw,d:g:4343:r", true},
    };
    for (const bool failing : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (failing ? ", its last file failing" : ""));
            testutil::TempDir top;
            fs::permissions(top.path(), fs::perms(0755));
            const Trio trio {top.path() / "tests"};
            fs::create_directory(trio.folder);
            ASSERT_EQ(::chown(trio.folder.c_str(), 0, kListsGroup), 0);
            ASSERT_EQ(::chmod(trio.folder.c_str(), row.mode), 0);
            if (*row.defaults)
                SET_ACCESS_LIST(trio.folder.string(), row.defaults);
            // What a file of hers made there gets, the way any program of hers makes one.
            const std::string plain = (trio.folder / "plain").string();
            if (row.made) {
                ASSERT_EQ(sharedfolders::AsAnotherUser(
                              [&] {
                                  const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                                  return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
                              },
                              {kListsGroup}),
                          0);
            }
            const std::string fresh = testutil::AccessOf(plain);
            // Its last file's step in the commit: a rename, or, in place, a write.
            const filecommit::StepHook fault = [&](FileStep step, const std::string& path) {
                return failing && step == (row.mode == 02755 ? FileStep::Write : FileStep::Rename) && path.ends_with("/t.ip5")
                           ? EIO
                           : 0;
            };
            // Her save, run by `run`, and her load after it: what each file then lets whom do.
            const auto round = [&](const std::function<int(const std::function<int()>&)>& run) {
                const std::map<std::string, std::string> laid = LayListed(trio, row.made);
                const int code = run([&] { return HerListedSave(trio, 1); });
                EXPECT_EQ(sharedfolders::AsAnotherUser(
                              [&] {
                                  filecommit::LoadedSet load;
                                  TellLoaded(load.Read(trio.Load()));
                                  return 0;
                              },
                              {kListsGroup}),
                          0);
                for (int f = 0; f < 3; ++f) {
                    const std::string path = trio.Path(f), now = testutil::AccessOf(path);
                    if (laid.contains(path)) {
                        EXPECT_EQ(now, laid.at(path)) << path;
                    } else if (now != "none") {
                        EXPECT_EQ(now, fresh) << path << ", made by the save";
                    }
                }
                if (code != killstep::kKilled) {
                    EXPECT_EQ(code, failing ? kNotSaved : kSaved);
                    for (int f = 0; f < 3; ++f)
                        EXPECT_EQ(fs::exists(trio.Path(f)) ? ReadFile(trio.Path(f)) : "",
                                  row.made && f == 2 && failing ? "" : Trio::OnDisk(failing ? 0 : 1, f));
                }
            };
            // Killed at each of its steps in the folder with a default list, where each way a file
            // stands in for another meets a kill (the file it makes too); elsewhere saved once.
            if (*row.defaults && !failing) {
                for (killstep::EveryStep kill(fault); kill.Next();)
                    round([&](const std::function<int()>& save) { return kill.Save(save); });
            } else {
                round([&](const std::function<int()>& save) { return killstep::KilledAtStep(1 << 20, save, fault); });
            }
        }
    }
}

// Where a file's access list cannot be kept (it cannot be read, nor given to the file that is to
// replace it, nor to the copy of the old file a put-back would rename back; a view of the folder that
// shows lists and refuses to set them), the save refuses, naming the file and the cause as a file
// that cannot be opened is told, and changes nothing: every file as it was, who may read and write
// it too, and no file of the save left. So too where the file it would make cannot be given what a
// new file gets there.
TEST(SharedFolderTest, ASaveThatCannotKeepAFilesAccessListRefusesAndChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "users of a group need root";
    const struct {
        const char* what;
        int fails; // the file whose permissions' step fails
        int at;    // that step of it (0: none, a view that refuses lists)
        int err;
        const char* cause;
    } rows[] = {
        {"the cameras' list unread as they are written", 1, 1, EIO, "10"},
        {"the cameras' list not given to their new file as it is written", 1, 2, ENOTSUP, "1"},
        {"the cameras' list unread under the lock", 1, 3, EIO, "10"},
        {"the cameras' list not given to their new file under the lock", 1, 4, ENOSPC, "13"},
        {"the cameras' list not given to the copy of their old file", 1, 5, EDQUOT, "13"},
        {"the intrusion points made, not given what a new file gets", 2, 1, ENOTSUP, "1"},
        {"a view of the folder that shows lists and refuses to set them", 0, 0, 0, "5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::optional<fusemount::FuseMount> view;
        testutil::TempDir top;
        fs::permissions(top.path(), fs::perms(0755));
        if (row.at == 0 && !view.emplace(std::vector<std::string> {"--xattr-ro"}).Why().empty()) {
            std::cout << "no view of a folder: " << view->Why() << "\n";
            continue;
        }
        const Trio onDisk {view ? view->Disk() : top.path() / "tests"};
        fs::create_directories(onDisk.folder);
        ASSERT_EQ(::chown(onDisk.folder.c_str(), 0, kListsGroup), 0);
        ASSERT_EQ(::chmod(onDisk.folder.c_str(), 02775), 0);
        SET_ACCESS_LIST(onDisk.folder.string(), "d:u:4243:rw,d:g:4343:r");
        const std::map<std::string, std::string> laid = LayListed(onDisk, true);
        const Trio trio {view ? view->Via() : onDisk.folder};
        const fs::path told = top.path() / "told";
        WriteFile(told.string(), "");
        ASSERT_EQ(::chown(told.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        const int code = killstep::InChild([&] {
            int n = 0;
            filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                return row.at > 0 && step == FileStep::Permissions && path == trio.Path(row.fails) && ++n == row.at ? row.err
                                                                                                                  : 0;
            });
            // Through the view, root's save: only its owner reaches it.
            return view ? [&] {
                CFileSet set;
                const bool saved = trio.Save(set, 1);
                WriteFile(told.string(), set.Failure().GetString());
                return saved ? kSaved : kNotSaved;
            }()
                        : HerListedSave(trio, 1, told);
        });
        EXPECT_EQ(code, kNotSaved);
        const int named = row.at == 0 ? 0 : row.fails;
        EXPECT_EQ(ReadFile(told.string()), "Can't open file " + trio.Path(named) + ", error = " + row.cause + "\n");
        EXPECT_EQ(onDisk.Holds(), -1) << "the intrusion points were made";
        for (int f = 0; f < 2; ++f)
            EXPECT_EQ(ReadFile(onDisk.Path(f)), Trio::OnDisk(0, f));
        for (const auto& [path, access] : laid)
            EXPECT_EQ(testutil::AccessOf(path), access) << path;
        EXPECT_EQ(FolderNames(onDisk.folder), (std::vector<std::string> {"t.hs5", "t.mv5"}));
    }
}

} // namespace test_shared_folders
