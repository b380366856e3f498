// A test and its companions put in place whole or not at all, on a folder of a real disk: the
// saving process killed at every step of its save, a step of the set that fails, a test with a
// second name, a second save while the first one runs, and a load that cannot finish what a kill
// left.
#include "commit/CommitSteps.h"
#include "commit/SetCommit.h"
#include "commit/SetLoad.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/LockOwners.h"
#include "platform/StdioFile.h"
#include "platform/TempFiles.h"

#include "FuseMount.h"
#include "KillAtStep.h"
#include "SharedFolders.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <tuple>
#include <linux/magic.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_file_set_commits {

using FileStep = filecommit::SaveStep;
using sharedfolders::kNotUndone;
using sharedfolders::NamedAsNew;
using testutil::ReadFile;
using testutil::WriteFile;
using testutil::WithCrLf;

namespace {

// A scratch folder on a disk, not in memory: there a folder sync is real and renames are
// ordered as on a user's disk. The system's temporary folder where it is a disk, else the
// folder the tests run in (the build tree); one another user can reach where a test plays one
// (testutil::ScratchBase).
struct DiskDir {
    std::filesystem::path path;
    DiskDir()
    {
        struct statfs fs {};
        const std::filesystem::path base = ::statfs(std::filesystem::temp_directory_path().c_str(), &fs) == 0 &&
                                                   fs.f_type != TMPFS_MAGIC
                                               ? std::filesystem::temp_directory_path()
                                               : std::filesystem::current_path();
        std::string tmpl = (testutil::ScratchBase(base) / "morvel-set-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~DiskDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const char* const kExts[] = {"mv5", "hs5", "ip5"};
constexpr int kAbsent = -1;

// Whether this build runs under AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A set of three files in `folder`; the old set may lack its last file (the save makes it), its
// test may have a second name in a folder beside it (a hard link), and its last file may be the
// user's link to a file of another folder (`split`: the save spans two folders), its second too, to
// a file of a third (`third`). Its texts are of a few lines where it is `brief`, for a test that
// saves it hundreds of times.
struct Set {
    std::filesystem::path folder;
    bool oldHasLast = true;
    bool linked = false;
    bool split = false;
    bool third = false;
    bool brief = false;

    std::string Alias() const { return (folder / "other" / "alias.mv5").string(); }
    std::filesystem::path Store() const { return folder / "store"; }
    std::filesystem::path Cameras() const { return folder / "cameras"; }
    // The folders the save changes.
    std::vector<std::filesystem::path> Folders() const
    {
        std::vector<std::filesystem::path> folders {folder};
        if (split)
            folders.push_back(Store());
        if (third)
            folders.push_back(Cameras());
        return folders;
    }

    std::string Path(int f) const { return (folder / (std::string("t.") + kExts[f])).string(); }
    static std::string Text(int set, int f)
    {
        // Large enough that a write takes several system calls.
        std::string text = (set ? "new " : "old ") + std::string(kExts[f]) + "\n";
        return text + std::string(100000 + 1000 * f, static_cast<char>('a' + 3 * set + f)) + "\n";
    }
    static std::string OnDisk(int set, int f) { return WithCrLf(Text(set, f)); }
    std::string Written(int set, int f) const
    {
        return brief ? std::string(set ? "new " : "old ") + kExts[f] + "\n" : Text(set, f);
    }
    std::string Stored(int set, int f) const { return brief ? WithCrLf(Written(set, f)) : OnDisk(set, f); }

    void WriteOld() const
    {
        for (int f = 0; f < 3; ++f) {
            std::filesystem::remove(Path(f));
            if ((f == 2 && split) || (f == 1 && third)) {
                const std::filesystem::path store = f == 2 ? Store() : Cameras();
                const std::string name = std::string("t.") + kExts[f];
                std::filesystem::create_directories(store);
                WriteFile((store / name).string(), Stored(0, f));
                std::filesystem::create_symlink(store / name, Path(f));
            } else if (f < 2 || oldHasLast) {
                WriteFile(Path(f), Stored(0, f));
            }
        }
        if (linked) {
            std::filesystem::create_directories(folder / "other");
            std::filesystem::remove(Alias());
            std::filesystem::create_hard_link(Path(0), Alias());
        }
    }
    // Saves the new set (or another, `which`) as the sheets do: whether it was put in place.
    bool SaveNew(CFileSet& set, int which = 1) const
    {
        for (int f = 0; f < 3; ++f)
            WriteWholeFile(
                Path(f).c_str(), [&](CStdioFile& file) { file.WriteString(Written(which, f).c_str()); }, &set);
        return set.Commit();
    }
    // What the next Load Test finds once its first open has finished what a kill left: 0 the old
    // set, 1 the new one, -1 files of both. Every file must be whole.
    int Held() const
    {
        filecommit::LoadedSet load;
        TellLoaded(load.Read({Path(0).c_str(), Path(1).c_str(), Path(2).c_str()}));
        int sets[3];
        for (int f = 0; f < 3; ++f) {
            if (!std::filesystem::exists(Path(f))) {
                sets[f] = f == 2 && !oldHasLast ? 0 : kAbsent;
            } else {
                const std::string now = ReadFile(Path(f));
                sets[f] = now == Stored(0, f) && (f < 2 || oldHasLast) ? 0 : now == Stored(1, f) ? 1 : kAbsent;
            }
            EXPECT_NE(sets[f], kAbsent) << Path(f) << " is missing or not whole";
        }
        if (linked) {
            // The second name keeps the file: it holds what the test holds.
            EXPECT_EQ(ReadFile(Alias()), ReadFile(Path(0)));
            EXPECT_EQ(std::filesystem::hard_link_count(Path(0)), 2u);
        }
        return sets[0] == sets[1] && sets[1] == sets[2] ? sets[0] : -1;
    }
    // What a commit leaves only while it runs: its records and the old files' second names.
    std::vector<std::string> CommitLeftovers() const
    {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            for (const char* prefix : {".mv-commit", ".mv-undo"})
                if (name.rfind(prefix, 0) == 0)
                    left.push_back(name);
        }
        return left;
    }
};

struct Sweep {
    int kills = 0;
    int old = 0;
    int fresh = 0;
};

// The new set saved by a child that is killed at its `n`-th step, for n = 1, 2, ... until a child
// saves without reaching it; `fault` may fail steps too. After each kill, the next load sees one
// whole set and nothing of the commit is left.
Sweep KillAtEveryStep(const Set& files, const filecommit::StepHook& fault, bool expectSaved)
{
    Sweep sweep;
    for (killstep::EveryStep kill(fault); kill.Next();) {
        files.WriteOld();
        const int code = kill.Save([&] {
            CFileSet set;
            return files.SaveNew(set) ? 0 : 1;
        });
        const int held = files.Held();
        EXPECT_NE(held, -1) << "a set of old and new files";
        EXPECT_EQ(files.CommitLeftovers(), std::vector<std::string>{});
        if (code != killstep::kKilled) {
            EXPECT_EQ(code, expectSaved ? 0 : 1);
            EXPECT_EQ(held, expectSaved ? 1 : 0) << "a save that ran to its end";
        } else {
            (held == 1 ? sweep.fresh : sweep.old) += 1;
        }
        sweep.kills = kill.Kills();
    }
    return sweep;
}

// The new set saved by a child killed at the `n`-th rename of its commit: whether it was.
bool KilledAtRename(const Set& files, int n)
{
    int renames = 0;
    return killstep::KilledWhere(
               [&](FileStep step, const std::string&) {
                   return step == FileStep::Rename && ++renames == n ? killstep::kKill : 0;
               },
               [&] {
                   CFileSet set;
                   files.SaveNew(set);
                   return 0;
               }) == killstep::kKilled;
}

// The members that hold the new text on the disk, in the set's order, links followed.
std::vector<std::string> HoldingNew(const Set& files)
{
    std::vector<std::string> fresh;
    for (int f = 0; f < 3; ++f) {
        if (std::filesystem::exists(files.Path(f)) && ReadFile(files.Path(f)) == files.Stored(1, f))
            fresh.push_back(std::filesystem::canonical(files.Path(f)).string());
    }
    return fresh;
}

// The program's hidden files in the set's folder: records, kept copies, temporary files.
std::vector<std::string> HiddenFiles(const Set& files)
{
    std::vector<std::string> hidden;
    for (const std::filesystem::path& folder : files.Folders()) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind(".mv-", 0) == 0)
                hidden.push_back(entry.path().string());
        }
    }
    std::sort(hidden.begin(), hidden.end());
    return hidden;
}

// What a load's boxes told: nothing, or the one box that names the files it gave the new text of a
// save that failed and could not be undone (links resolved); a failure for any other.
std::vector<std::string> NamedFinished(const platform::MessageRecorder& messages)
{
    if (messages.count() == 0)
        return {};
    EXPECT_EQ(messages.count(), 1) << testing::PrintToString(messages.texts());
    EXPECT_TRUE(messages.last().text.starts_with(sharedfolders::kFinishedHead)) << messages.last().text;
    return sharedfolders::NamedAfter(messages.last().text.c_str(), sharedfolders::kFinishedHead);
}

// The members that do not hold the new text (the old, or none), in the set's order, links
// followed: those a load that finishes the save gives the new text.
std::vector<std::string> NotHoldingNew(const Set& files)
{
    std::vector<std::string> old;
    for (int f = 0; f < 3; ++f) {
        if (!std::filesystem::exists(files.Path(f)) || ReadFile(files.Path(f)) != files.Stored(1, f))
            old.push_back(std::filesystem::weakly_canonical(files.Path(f)).string());
    }
    return old;
}

// A set of the user's (kOtherUser's) in a folder of hers, whose companions may be her links into
// folders of another user's group that take no new file of hers (2755), holding files the group may
// write (0660), written in place by her saves; and her loads of it.
struct GroupFolders {
    static constexpr gid_t kGroup = 4242;
    explicit GroupFolders(const std::filesystem::path& base = testutil::ScratchBase()) : top(base) {}
    testutil::TempDir top;
    std::optional<Set> files;

    const Set& Lay(bool split, bool third, bool brief = false)
    {
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        const std::filesystem::path folder = top.path() / "tests";
        std::filesystem::create_directory(folder);
        files.emplace(Set {folder, true, false, split, third, brief});
        files->WriteOld();
        EXPECT_EQ(::chown(folder.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        for (int f = 0; f < 3; ++f) {
            if (!std::filesystem::is_symlink(files->Path(f))) {
                EXPECT_EQ(::chown(files->Path(f).c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
            }
        }
        for (const std::filesystem::path& other : {files->Store(), files->Cameras()}) {
            if (!std::filesystem::exists(other))
                continue;
            EXPECT_EQ(::chown(other.c_str(), 0, kGroup), 0);
            EXPECT_EQ(::chmod(other.c_str(), 02755), 0);
            for (const auto& file : std::filesystem::directory_iterator(other)) {
                EXPECT_EQ(::chown(file.path().c_str(), 0, kGroup), 0);
                EXPECT_EQ(::chmod(file.path().c_str(), 0660), 0);
            }
        }
        return *files;
    }
    // Her Load Test of the set: what its one box told, empty for none ("not loaded" where it was not).
    std::string LoadTold() const
    {
        const std::string told = (top.path() / "told").string();
        WriteFile(told, "");
        EXPECT_EQ(::chown(told.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        const int code = sharedfolders::AsAnotherUser(
            [&] {
                platform::MessageRecorder messages;
                filecommit::LoadedSet load;
                const bool loaded = TellLoaded(load.Read({files->Path(0).c_str(), files->Path(1).c_str(), files->Path(2).c_str()}));
                const int fd = ::open(told.c_str(), O_WRONLY | O_TRUNC);
                const std::string text = !loaded ? "not loaded" : messages.count() == 0 ? "" : messages.last().text;
                const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                if (fd >= 0)
                    ::close(fd);
                return written && messages.count() <= 1 ? 0 : 1;
            },
            {kGroup});
        EXPECT_EQ(code, 0) << "not read, or more than one box";
        const std::string text = ReadFile(told);
        std::filesystem::remove(told);
        return text;
    }
    // The files a load of hers named as given the new text of a save told failed; a failure where it
    // told anything else.
    std::vector<std::string> LoadTelling() const
    {
        const std::string text = LoadTold();
        if (text.empty())
            return {};
        EXPECT_TRUE(text.starts_with(sharedfolders::kFinishedHead)) << text;
        return sharedfolders::NamedAfter(text.c_str(), sharedfolders::kFinishedHead);
    }
};

// Whether every record in the set's folders is marked as no commit's under way: it names no
// program that wrote it.
bool RecordsEnded(const Set& files)
{
    for (const std::string& path : HiddenFiles(files)) {
        std::vector<filecommit::Entry> entries;
        std::string writer;
        if (filecommit::IsRecordName(std::filesystem::path(path).filename().string()) &&
            (!filecommit::DecodeRecord(ReadFile(path), entries, nullptr, &writer) || !writer.empty()))
            return false;
    }
    return true;
}

} // namespace

TEST(FileSetCommitTest, AKillAtAnyStepOfASavedSetLeavesTheOldSetOrTheNewOne)
{
    for (const auto& [oldHasLast, linked] : {std::pair {true, false}, {false, false}, {true, true}}) {
        SCOPED_TRACE(std::string(oldHasLast ? "over a whole old set" : "making the last file") +
                     (linked ? ", the test with a second name" : ""));
        DiskDir dir;
        const Set files {dir.path, oldHasLast, linked};
        // A file the set makes gets the mode of any new file, also where the umask lets the
        // group write it.
        const mode_t mask = ::umask(oldHasLast ? 022 : 002);
        const Sweep sweep = KillAtEveryStep(files, nullptr, true);
        ::umask(mask);
        if (!oldHasLast) {
            EXPECT_EQ(std::filesystem::status(files.Path(2)).permissions(),
                      static_cast<std::filesystem::perms>(0664));
        }
        // Kills while the files are written leave the old set; kills once the record is written,
        // the new one.
        EXPECT_GT(sweep.old, 3);
        EXPECT_GT(sweep.fresh, 3);
    }
}

TEST(FileSetCommitTest, ARenameThatFailsPutsBackWhatTheSetReplacedAlsoWhenKilledMeanwhile)
{
    for (int failing = 0; failing < 3; ++failing) {
        for (const bool oldHasLast : {true, false}) {
            SCOPED_TRACE(std::string("the rename of t.") + kExts[failing] + " fails" +
                         (oldHasLast ? "" : ", the last file is new"));
            DiskDir dir;
            const Set files {dir.path, oldHasLast};
            const std::string failed = files.Path(failing);
            auto fault = [failed](FileStep step, const std::string& path) {
                return step == FileStep::Rename && path == failed ? EIO : 0;
            };
            {
                files.WriteOld();
                platform::MessageRecorder messages;
                filecommit::SetStepHook(fault);
                CFileSet set;
                EXPECT_FALSE(files.SaveNew(set));
                filecommit::SetStepHook(nullptr);
                EXPECT_EQ(set.Failure(), CString("Can't open file " + failed + ", error = 10\n"));
                EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
                EXPECT_EQ(files.Held(), 0);
                EXPECT_EQ(files.CommitLeftovers(), std::vector<std::string>{});
                std::vector<std::string> temps;
                for (const auto& entry : std::filesystem::directory_iterator(dir.path))
                    if (entry.path().filename().string().rfind(".mv-", 0) == 0)
                        temps.push_back(entry.path().filename().string());
                EXPECT_EQ(temps, std::vector<std::string>{});
            }
            // A kill in the putting back: the next open finishes the commit its own way, with
            // no rename failing now, or puts back the rest. The last rename failing puts back the
            // most.
            if (failing == 2)
                KillAtEveryStep(files, fault, false);
        }
    }
}

TEST(FileSetCommitTest, AFileOfTheSetThatCannotBeWrittenOrKeptLeavesEveryOldFile)
{
    DiskDir dir;
    // A write that fails, or the copy of an old file that the commit keeps to put back.
    const std::tuple<FileStep, int, const char*> faults[] = {{FileStep::Sync, ENOSPC, "error = 13"},
                                                             {FileStep::KeepOld, EIO, "error = 10"}};
    for (const bool linked : {false, true}) {
        const Set files {dir.path, true, linked};
        for (const auto& [faultStep, err, cause] : faults) {
            for (int failing = 0; failing < 3; ++failing) {
                SCOPED_TRACE(std::string(kExts[failing]) + " fails at step " +
                             std::to_string(static_cast<int>(faultStep)) + (linked ? ", the test linked" : ""));
                files.WriteOld();
                const std::string failed = files.Path(failing);
                platform::MessageRecorder messages;
                filecommit::SetStepHook([failed, faultStep, err](FileStep step, const std::string& path) {
                    return step == faultStep && path == failed ? err : 0;
                });
                CFileSet set;
                EXPECT_FALSE(files.SaveNew(set));
                filecommit::SetStepHook(nullptr);
                EXPECT_EQ(set.Failure(), CString("Can't open file " + failed + ", " + cause + "\n"));
                EXPECT_FALSE(set.Changed());
                EXPECT_EQ(messages.count(), 0);
                EXPECT_EQ(files.Held(), 0);
            }
        }
    }
    const Set files {dir.path, true};
    // Without a set the writer tells the failure itself, as before.
    platform::MessageRecorder messages;
    std::filesystem::remove(files.Path(0));
    std::filesystem::create_directory(files.Path(0));
    EXPECT_FALSE(WriteWholeFile(files.Path(0).c_str(), [](CStdioFile& file) { file.WriteString("x\n"); }));
    EXPECT_EQ(messages.count(), 1);
}

// A file saved alone (a companion's "Only" command) takes the folder's commit lock too: while
// another program's commit holds it past the wait, nothing is written and one box says why; once
// it is free, the file is saved.
TEST(FileSetCommitTest, AFileSavedAloneWaitsForAnotherProgramsCommitAndSaysSo)
{
    DiskDir dir;
    const std::string path = (dir.path / "t.hs5").string();
    WriteFile(path, "old\r\n");
    const filecommit::LockWait wait = filecommit::SetLockWait({2, std::chrono::milliseconds(0)});
    // Another open of the folder is another holder of its lock, as another program's is.
    const int other = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    auto save = [&] { return WriteWholeFile(path.c_str(), [](CStdioFile& file) { file.WriteString("new\n"); }); };
    {
        platform::MessageRecorder messages;
        EXPECT_FALSE(save());
        EXPECT_EQ(messages.texts(), std::vector<std::string> {"Another program is saving files in the folder " +
                                                              dir.path.string() + ".\nThe file " + path +
                                                              " was not saved."});
        EXPECT_EQ(ReadFile(path), "old\r\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no file left";
    }
    ::close(other);
    platform::MessageRecorder messages;
    EXPECT_TRUE(save());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(ReadFile(path), "new\r\n");
    filecommit::SetLockWait(wait);
}

// A second save of the set while the first one is held up at any step of its commit stops at
// once, before it writes anything, and says that another program is saving there; while the first
// one only writes its temporary files it holds no lock, and the second goes through. The first one
// then ends with its whole set.
TEST(FileSetCommitTest, ASecondSaveDuringASaveOfTheSetStopsBeforeItWritesAnything)
{
    DiskDir dir;
    const Set files {dir.path, true, true};
    const filecommit::LockWait wait = filecommit::SetLockWait({1, std::chrono::milliseconds(0)});
    for (int n = 1; n < 1000; ++n) {
        SCOPED_TRACE("the first save held at step " + std::to_string(n));
        files.WriteOld();
        sharedfolders::HeldSave first([n](FileStep, int step, int) { return step == n; }, [&] {
            CFileSet set;
            return files.SaveNew(set) ? 0 : 1;
        });
        const bool reached = first.Reached();
        if (reached) {
            platform::MessageRecorder messages;
            CFileSet second;
            // Committing: the first save holds the folder's commit lock (not while it makes and
            // writes its temporary files).
            const int folder = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool committing = ::flock(folder, LOCK_SH | LOCK_NB) != 0;
            ::close(folder);
            EXPECT_EQ(files.SaveNew(second, 2), !committing);
            EXPECT_EQ(second.Failure(), committing ? CString("Another program is saving files in the folder " +
                                                             dir.path.string() + ".\n")
                                                   : CString());
            EXPECT_FALSE(second.Changed());
            EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
        }
        EXPECT_EQ(first.Finish(), 0) << "the first save ends, saved";
        EXPECT_EQ(files.Held(), 1);
        if (!reached)
            break;
    }
    filecommit::SetLockWait(wait);
}

// A commit killed after its first rename, in a folder that then takes no change (a read-only
// folder, failed here through the step seam): the load shows one box that says which file holds
// which save and where the other save's text is kept; once the folder takes changes again, the
// load finishes the commit without a word.
TEST(FileSetCommitTest, ALoadThatCannotFinishAnInterruptedCommitNamesTheFilesInOneBox)
{
    DiskDir dir;
    const Set files {dir.path, true};
    files.WriteOld();
    ASSERT_TRUE(KilledAtRename(files, 2));
    {
        platform::MessageRecorder messages;
        filecommit::SetStepHook([](FileStep step, const std::string&) {
            return step == FileStep::Rename || step == FileStep::PutBack ? EROFS : 0;
        });
        EXPECT_TRUE(ReadWholeFile(files.Path(0).c_str(), false, [](CStdioFile&) {}));
        EXPECT_TRUE(ReadWholeFile(files.Path(1).c_str(), false, [](CStdioFile&) {})) << "a companion: no box";
        filecommit::SetStepHook(nullptr);
        ASSERT_EQ(messages.count(), 1);
        // The hidden files' letters are the save's own.
        const std::string text = std::regex_replace(messages.last().text, std::regex("/\\.mv-[A-Za-z0-9]{6}"), "/.mv-?");
        const std::string hidden = dir.path.string() + "/.mv-?";
        EXPECT_EQ(text, "A save of these files was interrupted, and they do not all hold one save:\n" + files.Path(0) +
                            ": the interrupted save (the earlier save's text is kept in " + hidden + ")\n" +
                            files.Path(1) + ": the save before it (the interrupted save's text is kept in " + hidden +
                            ")\n" + files.Path(2) + ": the save before it (the interrupted save's text is kept in " +
                            hidden + ")\nCheck them before you save the test again.");
    }
    platform::MessageRecorder messages;
    EXPECT_EQ(files.Held(), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(files.CommitLeftovers(), std::vector<std::string> {});
}

// A put-back that fails after a failed rename leaves files with the new text: the failure names
// them, and the set does not claim that nothing was saved.
TEST(FileSetCommitTest, APutBackThatFailsNamesTheFilesThatHoldTheNewText)
{
    DiskDir dir;
    const Set files {dir.path, true, true};
    files.WriteOld();
    const std::string test = files.Path(0), last = files.Path(2);
    filecommit::SetStepHook([&](FileStep step, const std::string& path) {
        return (step == FileStep::Rename && path == last) || (step == FileStep::PutBack && path == test) ? EIO : 0;
    });
    platform::MessageRecorder messages;
    CFileSet set;
    EXPECT_FALSE(files.SaveNew(set));
    filecommit::SetStepHook(nullptr);
    EXPECT_TRUE(set.Changed());
    EXPECT_EQ(set.Failure(), CString("Can't open file " + last + ", error = 10\nThe save could not be undone: these "
                                     "files hold the new text, the others the old one:\n" + test + "\n"));
    EXPECT_EQ(ReadFile(test), Set::OnDisk(1, 0));
    EXPECT_EQ(ReadFile(files.Alias()), Set::OnDisk(1, 0)) << "written in place: its second name too";
    EXPECT_EQ(ReadFile(files.Path(1)), Set::OnDisk(0, 1));
    EXPECT_EQ(messages.count(), 0);
}

// A save whose folder stops taking renames at one step of its commit after another (a disk or
// network folder gone, a folder made read-only), or whose own renames alone fail: the failure
// names exactly the files that hold the new text as the disk has them, and none where none does,
// and then nothing of the commit stays. A record it must leave is marked ended before the commit
// returns, and once the folder takes changes again the next load makes the set whole: where it
// gives files the new text of the save the user was told had failed, it says so, naming them.
TEST(FileSetCommitTest, ASaveThatFailsPartWayNamesExactlyTheFilesThatHoldTheNewText)
{
    struct Row {
        const char* what;
        std::function<bool(FileStep, const std::string&)> fails;
        int named = 0;   // saves that named files holding the new text
        int unmoved = 0; // failed saves that moved nothing
    };
    const auto member = [](const std::string& path) { return path.find("/.mv-") == std::string::npos; };
    Row rows[] = {{"the folder takes no rename",
                   [](FileStep step, const std::string&) { return step == FileStep::Rename || step == FileStep::PutBack; }},
                  {"the save's own renames fail", [](FileStep step, const std::string&) { return step == FileStep::Rename; }},
                  {"no member can be put back", [&](FileStep step, const std::string& path) {
                       return step == FileStep::Rename || (step == FileStep::PutBack && member(path));
                   }}};
    for (const auto& [oldHasLast, linked, split] :
         {std::tuple {true, false, false}, {false, false, false}, {true, true, false}, {true, false, true}}) {
        // The sanitizers run the same code several times slower: there the set made anew and the
        // test with a second name are left to the Release build (the kill tests run their steps under
        // the sanitizers too); the plain set and the set of two folders run in both.
        if (kSanitized && (!oldHasLast || linked))
            continue;
        for (Row& row : rows) {
            for (int from = 1;; ++from) {
                ASSERT_LT(from, 100);
                SCOPED_TRACE(std::string(row.what) + " from step " + std::to_string(from) + " of the commit" +
                             (oldHasLast ? "" : ", the last file is new") + (linked ? ", the test linked" : "") +
                             (split ? ", the last file in another folder" : ""));
                DiskDir dir;
                const Set files {dir.path, oldHasLast, linked, split};
                files.WriteOld();
                int steps = 0;
                filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                    if (step == FileStep::Write || step == FileStep::Sync)
                        return 0; // the files' own writes, before the commit
                    return ++steps >= from && row.fails(step, path) ? EROFS : 0;
                });
                platform::MessageRecorder messages;
                CFileSet set;
                const bool saved = files.SaveNew(set);
                filecommit::SetStepHook(nullptr);
                EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
                const std::vector<std::string> fresh = HoldingNew(files);
                EXPECT_EQ(NamedAsNew(set.Failure()), saved ? std::vector<std::string> {} : fresh) << set.Failure();
                EXPECT_EQ(set.Changed(), !saved && !fresh.empty());
                if (saved || fresh.empty()) {
                    EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {}) << "nothing moved, nothing stays";
                }
                row.named += !saved && !fresh.empty();
                row.unmoved += !saved && fresh.empty();
                EXPECT_TRUE(RecordsEnded(files)) << "a record of a commit that ended counts as under way";
                // The folder takes changes again.
                const std::vector<std::string> old = NotHoldingNew(files);
                const int held = files.Held();
                EXPECT_NE(held, -1);
                EXPECT_EQ(NamedFinished(messages), held == 1 && !saved ? old : std::vector<std::string> {});
                // A folder put in place keeps its record, as done, until the next save of the set.
                std::vector<std::string> left = HiddenFiles(files);
                std::erase_if(left, [](const std::string& path) {
                    return filecommit::IsRecordName(std::filesystem::path(path).filename().string()) &&
                           sharedfolders::StateOf(path) == filecommit::RecordState::Done;
                });
                EXPECT_EQ(left, std::vector<std::string> {});
                if (steps < from)
                    break; // the save ended before the step
            }
        }
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_GT(row.unmoved, 0);
    }
    EXPECT_GT(rows[0].named, 0);
    EXPECT_GT(rows[2].named, 0);
    EXPECT_EQ(rows[1].named, 0) << "a save that could be put back";
}

// A save whose renames fail from the second on (the folder made read-only as it was saved) could
// not be undone: its failure names the test, the one file that holds the new text, and another
// program's load, at once, tells which file holds which save rather than take the ended save for
// one under way. Once the folder takes changes again, a load finishes the save, and says so. So too
// where the
// folder took not even the mark that the save ended: that mark stands outside it, and holds for a
// load through a second path to the folder (a FUSE view, which shows it as another device).
TEST(FileSetCommitTest, AnotherProgramsLoadTellsAtOnceASaveThatCouldNotBeUndone)
{
    const filecommit::LockWait wait = filecommit::SetLockWait({2, std::chrono::milliseconds(0)});
    struct Row {
        const char* what;
        bool markFails;
        bool secondPath; // the other program loads through a FUSE view of the folder
    };
    for (const Row& row : {Row {"the folder takes the mark", false, false},
                           Row {"the folder takes no mark either", true, false},
                           Row {"no mark, a load through a second path", true, true}}) {
        SCOPED_TRACE(row.what);
        const bool markFails = row.markFails;
        std::optional<fusemount::FuseMount> paths;
        if (row.secondPath && !paths.emplace().Why().empty()) {
            std::cout << "no second path: " << paths->Why() << "\n";
            continue;
        }
        DiskDir dir;
        const Set files {paths ? paths->Disk() : dir.path, true};
        const Set loaded {paths ? paths->Via() : dir.path, true};
        files.WriteOld();
        int renames = 0;
        filecommit::SetStepHook([&](FileStep step, const std::string&) {
            if (step == FileStep::Record && markFails && renames >= 2)
                return EROFS;
            return (step == FileStep::Rename || step == FileStep::PutBack) && ++renames >= 2 ? EROFS : 0;
        });
        CFileSet set;
        EXPECT_FALSE(files.SaveNew(set));
        EXPECT_EQ(set.Failure(), CString("Can't open file " + files.Path(1) + ", error = 5\n" + kNotUndone +
                                         files.Path(0) + "\n"));
        EXPECT_EQ(HoldingNew(files), std::vector<std::string> {files.Path(0)});
        // Another program, its folder still taking no rename.
        const int code = killstep::InChild([&] {
            filecommit::LoadedSet load;
            const filecommit::LoadOutcome outcome = load.Read({loaded.Path(0), loaded.Path(1), loaded.Path(2)});
            const std::string told = outcome.mixed.GetString();
            if (!outcome.loaded || !outcome.told.empty())
                return 1;
            const std::string hidden = "(the interrupted save's text is kept in ";
            const std::string line0 = loaded.Path(0) + ": the interrupted save (the earlier save's text is kept in ";
            const std::string line1 = loaded.Path(1) + ": the save before it " + hidden;
            const std::string head = "A save of these files was interrupted, and they do not all hold one save:\n";
            return told.starts_with(head + line0) && told.find("\n" + line1) != std::string::npos ? 0 : 2;
        });
        EXPECT_EQ(code, 0);
        filecommit::SetStepHook(nullptr);
        platform::MessageRecorder messages;
        EXPECT_EQ(files.Held(), 1);
        EXPECT_EQ(NamedFinished(messages), (std::vector<std::string> {std::filesystem::canonical(files.Path(1)).string(),
                                                                       std::filesystem::canonical(files.Path(2)).string()}));
        EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
    }
    filecommit::SetLockWait(wait);
}

// A commit killed once its record was written, whose test (written in place, for its second
// name) is then gone: its record can be neither finished nor undone, and a later save makes the
// set anew. That record must not act once the test stands again: a load would put the older
// save's files over the newer one's.
TEST(FileSetCommitTest, ARecordLeftAloneDoesNotActOverALaterSave)
{
    DiskDir dir;
    const Set files {dir.path, true, true};
    files.WriteOld();
    ASSERT_TRUE(KilledAtRename(files, 1));
    ASSERT_EQ(files.CommitLeftovers().size(), 1u);
    std::filesystem::remove(files.Path(0));
    platform::MessageRecorder messages;
    {
        CFileSet set;
        EXPECT_TRUE(files.SaveNew(set, 2));
    }
    ReadWholeFile(files.Path(0).c_str(), false, [](CStdioFile&) {});
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(ReadFile(files.Path(f)) == Set::OnDisk(2, f)) << files.Path(f) << " does not hold the later save";
    EXPECT_EQ(messages.count(), 0);
}

// A member that another program made while the set was being written, where the save noted nothing
// as the user was asked (a set given no files to note), is replaced keeping what the user sees of it: its mode, or, where it has a second name,
// its file; never the mode of the temporary file the new text waited in.
TEST(FileSetCommitTest, AMemberThatAppearedWhileTheSetWasWrittenKeepsItsMode)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "with a second name" : "alone");
        DiskDir dir;
        const std::string path = (dir.path / "t.hs5").string(), other = (dir.path / "other.hs5").string();
        CFileSet set;
        ASSERT_TRUE(WriteWholeFile(path.c_str(), [](CStdioFile& file) { file.WriteString("new\n"); }, &set));
        WriteFile(path, "theirs\r\n");
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        if (linked)
            std::filesystem::create_hard_link(path, other);
        EXPECT_TRUE(set.Commit());
        EXPECT_EQ(ReadFile(path), "new\r\n");
        EXPECT_EQ(std::filesystem::status(path).permissions(), static_cast<std::filesystem::perms>(0640));
        if (linked) {
            EXPECT_EQ(ReadFile(other), "new\r\n") << "written in place: its second name too";
        }
    }
}

// A folder that stops taking new files part way through a save (no inode or space left, a quota,
// made read-only, an I/O error), at each file the save makes in turn: the first member's temporary
// file, the next ones', the kept copies, the records. No old file is written over in place: the
// save fails, naming the file it could not make and why, every old file is as it was, and nothing
// of the save stays. Of one folder, and of two (the last file the user's link into another).
TEST(FileSetCommitTest, AFolderThatStopsTakingNewFilesPartWayLeavesEveryOldFile)
{
    const struct {
        const char* what;
        int err;
        const char* cause;
    } rows[] = {{"no inode left", ENOSPC, "13"}, {"over the quota", EDQUOT, "13"}, {"made read-only", EROFS, "5"},
                {"its permissions taken away", EACCES, "5"}, {"an I/O error", EIO, "10"}};
    for (const bool split : {false, true}) {
        for (const auto& row : rows) {
            for (int from = 1;; ++from) {
                ASSERT_LT(from, 50);
                SCOPED_TRACE(std::string(row.what) + " from the file made " + std::to_string(from) +
                             (split ? ", the last file in another folder" : ""));
                DiskDir dir;
                const Set files {dir.path, true, false, split};
                files.WriteOld();
                int made = 0;
                std::string refused;
                filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                    if (step != FileStep::Make || ++made < from)
                        return 0;
                    refused = path;
                    return row.err;
                });
                platform::MessageRecorder messages;
                CFileSet set;
                const bool saved = files.SaveNew(set);
                filecommit::SetStepHook(nullptr);
                if (saved) {
                    EXPECT_EQ(files.Held(), 1);
                    break; // the save made fewer files than `from`
                }
                EXPECT_FALSE(set.Changed());
                const std::string failure = set.Failure().GetString();
                EXPECT_TRUE(failure.starts_with("Can't open file ") && failure.ends_with(", error = " + std::string(row.cause) + "\n"))
                    << failure;
                EXPECT_EQ(HoldingNew(files), std::vector<std::string> {}) << "a file written in place";
                EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
                EXPECT_EQ(files.Held(), 0);
                EXPECT_EQ(messages.count(), 0);
            }
        }
    }
}

// The same where the folder really is made read-only by its owner (no root) while the save writes
// its files, and on a file system whose inodes run out: the save fails, every old file as it was.
TEST(FileSetCommitTest, AFolderMadeReadOnlyOrOutOfInodesWhileASaveWritesLeavesEveryOldFile)
{
    {
        SCOPED_TRACE("made read-only by its owner after the first file");
        testutil::TempDir top;
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        const std::filesystem::path folder = top.path() / "tests";
        std::filesystem::create_directory(folder);
        const Set files {folder};
        files.WriteOld();
        ASSERT_EQ(::chown(folder.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        for (int f = 0; f < 3; ++f)
            ASSERT_EQ(::chown(files.Path(f).c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        const int code = sharedfolders::AsAnotherUser([&] {
            int made = 0;
            filecommit::SetStepHook([&](FileStep step, const std::string&) {
                if (step == FileStep::Make && ++made == 2)
                    ::chmod(folder.c_str(), 0555);
                return 0;
            });
            CFileSet set;
            if (files.SaveNew(set))
                return 1;
            return set.Failure() == CString("Can't open file " + files.Path(1) + ", error = 5\n") && !set.Changed() ? 0 : 2;
        });
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(files.Held(), 0);
        // The temporary file it made before could not be removed from the read-only folder: the next
        // save there sweeps it.
        EXPECT_EQ(sharedfolders::AsAnotherUser([&] {
                      CFileSet set;
                      return files.SaveNew(set, 2) ? 0 : 1;
                  }),
                  0);
        EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
    }
    {
        SCOPED_TRACE("no inode left");
        testutil::TempDir top;
        const std::filesystem::path folder = top.path() / "small";
        std::filesystem::create_directory(folder);
        // The folder and the three files of the set: one inode is left, for one temporary file.
        if (::mount("morvel-test", folder.c_str(), "tmpfs", 0, "size=4m,nr_inodes=5") != 0) {
            std::cout << "[   NOTE   ] skipped: no file system of few inodes can be mounted here\n";
            return;
        }
        {
            const Set files {folder};
            files.WriteOld();
            CFileSet set;
            EXPECT_FALSE(files.SaveNew(set));
            EXPECT_EQ(set.Failure(), CString("Can't open file " + files.Path(1) + ", error = 13\n"));
            EXPECT_FALSE(set.Changed());
            EXPECT_EQ(files.Held(), 0);
            EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
        }
        ::umount2(folder.c_str(), MNT_DETACH);
    }
}

// The user makes her folder read-only just as the save puts the test in place there: the save
// fails, every file old, as its box says, and the record it could not remove stays. Once the folder
// is writable again, no load finishes the save the box called failed: the next one drops the
// record, in silence, every file still old. Of one folder, and where the companions are the user's
// links into another user's group folder that takes no new file of hers (2755), written in place;
// and where the record took not even its mark over its own bytes, which the note of it outside the
// folder then stands for, after the program that wrote it ended and another program's note.
TEST(FileSetCommitTest, ASaveToldFailedIsNeverFinishedByALaterLoad)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder another user may not write needs root";
    for (const auto& [split, markFails] : {std::pair {false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(std::string(split ? "the companions in another user's group folder" : "one folder") +
                     (markFails ? ", the record taking no mark" : ""));
        GroupFolders folders;
        const Set& files = folders.Lay(split, split);
        const int code = sharedfolders::AsAnotherUser(
            [&] {
                bool placing = false;
                filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                    if (step == FileStep::Rename && path == files.Path(0)) {
                        placing = true;
                        ::chmod(files.folder.c_str(), 0555);
                    }
                    return placing && markFails && step == FileStep::Record ? EIO : 0;
                });
                CFileSet set;
                const bool saved = files.SaveNew(set);
                filecommit::SetStepHook(nullptr);
                if (saved)
                    return 1;
                if (set.Failure() != CString("Can't open file " + files.Path(0) + ", error = 5\n") || set.Changed()) {
                    std::cerr << "failure: " << set.Failure().GetString() << "\n";
                    return 2;
                }
                return 0;
            },
            {GroupFolders::kGroup});
        EXPECT_EQ(code, 0);
        EXPECT_EQ(HoldingNew(files), std::vector<std::string> {});
        ::chmod(files.folder.c_str(), 0755);
        // Another program of hers notes a commit it ended: the notes of those that ended go, but one
        // whose record stands.
        EXPECT_EQ(sharedfolders::AsAnotherUser([] { return platform::NoteEnded("1-aaaaaa", "/nowhere", "U") ? 0 : 1; }), 0);
        EXPECT_EQ(folders.LoadTelling(), std::vector<std::string> {});
        EXPECT_EQ(HoldingNew(files), std::vector<std::string> {}) << "a load finished the save told failed";
        EXPECT_EQ(sharedfolders::Records(files.folder), std::vector<std::string> {});
    }
}

// A save whose test went in, and whose cameras (of the test's folder) could then not be renamed in
// nor the test put back, where the intrusion points are the user's link into another user's group
// folder that takes no new file of hers, written in place and put back: its box names the test as
// holding the new text. No later load finishes the save in the test's folder alone, beside the
// old intrusion points no record could give the new text: it tells which file holds which save,
// and changes nothing.
TEST(FileSetCommitTest, ASaveToldFailedIsNeverFinishedInOneFolderOfASetItCannotFinish)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder another user may not write needs root";
    GroupFolders folders;
    const Set& files = folders.Lay(true, false);
    const int code = sharedfolders::AsAnotherUser(
        [&] {
            filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                return (step == FileStep::Rename && path == files.Path(1)) || (step == FileStep::PutBack && path == files.Path(0))
                           ? EIO
                           : 0;
            });
            CFileSet set;
            const bool saved = files.SaveNew(set);
            filecommit::SetStepHook(nullptr);
            const CString expected("Can't open file " + files.Path(1) + ", error = 10\n" + kNotUndone + files.Path(0) + "\n");
            if (saved || set.Failure() != expected) {
                std::cerr << "failure: " << set.Failure().GetString() << "\n";
                return 1;
            }
            return 0;
        },
        {GroupFolders::kGroup});
    EXPECT_EQ(code, 0);
    const std::vector<std::string> fresh {files.Path(0)};
    EXPECT_EQ(HoldingNew(files), fresh);
    for (int load = 0; load < 2; ++load) {
        const std::string told = folders.LoadTold();
        EXPECT_TRUE(told.starts_with(sharedfolders::kInterruptedHead + files.Path(0) + ": the interrupted save (") &&
                    told.find("\n" + files.Path(1) + ": the save before it (") != std::string::npos)
            << told;
        EXPECT_EQ(HoldingNew(files), fresh) << "a load finished the save in one folder of its set";
    }
}

// A folder whose permissions let the user make no file there, holding files she may write: the set
// is written over in place, whole. Where one of its files cannot be written, or the commit in another
// folder of the set fails, those written are put back and the save names none; where one cannot be
// put back, the save names exactly the files that hold the new text.
TEST(FileSetCommitTest, ASetInAFolderThatTakesNoNewFileIsWrittenInPlaceWholeOrPutBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder another user may not write needs root";
    const struct {
        const char* what;
        bool split;
        std::function<int(FileStep, const std::string&)> fails;
        int saved;               // the save that ends up on the disk
        const char* failure;     // %s: t.ip5's path, %m: t.mv5's
    } rows[] = {
        {"written whole", false, [](FileStep, const std::string&) { return 0; }, 1, ""},
        {"the last file cannot be written", false,
         [](FileStep step, const std::string& path) { return step == FileStep::Write && path.ends_with("t.ip5") ? ENOSPC : 0; },
         0, "Can't open file %s, error = 13\n"},
        {"the last file cannot be written, the first not put back", false,
         [](FileStep step, const std::string& path) {
             return (step == FileStep::Write && path.ends_with("t.ip5")) || (step == FileStep::PutBack && path.ends_with("t.mv5"))
                        ? EIO
                        : 0;
         },
         -1, "Can't open file %s, error = 10\nThe save could not be undone: these files hold the new text, the others the old one:\n%m\n"},
        {"the commit in the other folder fails", true,
         [](FileStep step, const std::string&) { return step == FileStep::Rename ? EIO : 0; }, 0,
         "Can't open file %s, error = 10\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir top;
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        const std::filesystem::path folder = top.path() / "locked";
        std::filesystem::create_directory(folder);
        const Set files {folder, true, false, row.split};
        files.WriteOld();
        for (int f = 0; f < 3; ++f)
            ASSERT_EQ(::chown(files.Path(f).c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        if (row.split) {
            ASSERT_EQ(::chown(files.Store().c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        }
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        std::string expected = row.failure;
        if (const size_t at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, files.Path(2));
        if (const size_t at = expected.find("%m"); at != std::string::npos)
            expected.replace(at, 2, files.Path(0));
        const int code = sharedfolders::AsAnotherUser([&] {
            filecommit::SetStepHook(row.fails);
            CFileSet set;
            const bool saved = files.SaveNew(set);
            if (saved != expected.empty())
                return 1;
            if (set.Failure() != CString(expected)) {
                std::cerr << "failure: " << set.Failure().GetString() << "\n";
                return 2;
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
        if (row.saved >= 0) {
            EXPECT_EQ(files.Held(), row.saved);
        } else {
            EXPECT_EQ(HoldingNew(files), std::vector<std::string> {std::filesystem::canonical(files.Path(0)).string()});
        }
        EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
    }
}

// A save is one act from the moment the user says yes to it: a file of the set another program
// replaced, changed, made or removed since then (while a box of the save was up, say) is not written
// over, and the save says so, changing nothing. Nothing changed since: it is saved.
TEST(FileSetCommitTest, ASaveChangesNothingWhereAnotherProgramChangedAFileSinceTheUserSaidYes)
{
    const struct {
        const char* what;
        std::function<void(const Set&)> change;
        int changed; // the file named; -1: none
    } rows[] = {
        {"nothing changed", [](const Set&) {}, -1},
        {"another save renamed over the test",
         [](const Set& files) {
             WriteFile(files.Path(0) + ".tmp", "theirs\r\n");
             std::filesystem::rename(files.Path(0) + ".tmp", files.Path(0));
         },
         0},
        {"the cameras written over in place", [](const Set& files) { WriteFile(files.Path(1), "theirs\r\n"); }, 1},
        {"the intrusion file removed", [](const Set& files) { std::filesystem::remove(files.Path(2)); }, 2},
        {"the cameras' mode changed", [](const Set& files) { ::chmod(files.Path(1).c_str(), 0600); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DiskDir dir;
        const Set files {dir.path};
        files.WriteOld();
        CFileSet set;
        set.NoteAsAsked({files.Path(0).c_str(), files.Path(1).c_str(), files.Path(2).c_str()});
        for (int f = 0; f < 3; ++f)
            ASSERT_TRUE(WriteWholeFile(files.Path(f).c_str(),
                                       [f](CStdioFile& file) { file.WriteString(Set::Text(1, f).c_str()); }, &set));
        std::map<int, std::string> before;
        row.change(files);
        for (int f = 0; f < 3; ++f)
            if (std::filesystem::exists(files.Path(f)))
                before[f] = ReadFile(files.Path(f));
        const bool saved = set.Commit();
        EXPECT_EQ(saved, row.changed < 0);
        if (row.changed < 0) {
            EXPECT_EQ(files.Held(), 1);
            continue;
        }
        EXPECT_EQ(set.Failure(), CString("These files were changed by another program while they were saved:\n" +
                                         files.Path(row.changed) + "\n"));
        EXPECT_FALSE(set.Changed());
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(std::filesystem::exists(files.Path(f)), before.contains(f));
            if (before.contains(f)) {
                EXPECT_EQ(ReadFile(files.Path(f)), before[f]) << "written over";
            }
        }
        EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
    }
}

// Every name a save takes in a folder is drawn afresh: another user who watches the folder and lays
// files at the names its records, marks, kept copies and temporary files could take (a commit
// record and both marks under the letters of every hidden file that appears) stops none of the
// user's saves, nor a save that fails and puts back; his files stay his, untouched. Where every name
// drawn for a file is taken, the save says so, naming the folder.
TEST(FileSetCommitTest, AnotherUsersWatcherAtTheNamesOfASaveNeverStopsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a watcher of another user's needs root";
    testutil::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(01777));
    const Set files {dir.path()};
    files.WriteOld();
    sharedfolders::NameWatcher watcher(dir.path());
    ASSERT_TRUE(watcher.Started());
    for (int save = 0; save < 20; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        files.WriteOld();
        const bool fails = save % 4 == 3; // its renames fail: it puts back
        if (fails)
            filecommit::SetStepHook([](FileStep step, const std::string&) { return step == FileStep::Rename ? EIO : 0; });
        CFileSet set;
        EXPECT_EQ(files.SaveNew(set), !fails) << set.Failure().GetString();
        filecommit::SetStepHook(nullptr);
        EXPECT_FALSE(set.Changed()) << set.Failure().GetString();
        EXPECT_EQ(files.Held(), fails ? 0 : 1);
    }
    watcher.Stop();
    int his = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        if (st.st_uid != sharedfolders::kOtherUser)
            continue;
        ++his;
        EXPECT_EQ(st.st_size, 0) << entry.path() << ": his file was written over";
    }
    EXPECT_GT(his, 0) << "the watcher laid nothing";

    // Every name drawn taken.
    filecommit::SetStepHook([](FileStep step, const std::string&) { return step == FileStep::Make ? EEXIST : 0; });
    CFileSet set;
    EXPECT_FALSE(files.SaveNew(set));
    filecommit::SetStepHook(nullptr);
    EXPECT_EQ(set.Failure(), CString("No new file could be made in the folder " + dir.path().string() +
                                     ": every name tried there was taken by another program.\n"));
}

// A save's record can be read by whoever may read the files it names: its read bits are those its
// files in that folder share, never more (a file the save makes counts with the mode new files
// take; a file all may read restricts no reader of the group); it is written by its user alone. It
// takes the group of the files where they are of one group other than the one the folder gives new
// files, and no group may read it where they are of two. Left by a kill, and left marked ended by a
// save that could not put back (written anew, as its mark to put back was), alike.
TEST(FileSetCommitTest, ARecordCanBeReadByWhoeverMayReadTheFilesItNames)
{
    constexpr gid_t kGroup = 4242, kOtherGroup = 4343;
    const struct {
        const char* what;
        mode_t modes[3];
        mode_t record;
        gid_t groups[3] = {0, 0, 0}; // as the folder gives them, 0: the files given no other group
        gid_t recordGroup = 0;
    } rows[] = {{"all readable by all", {0644, 0644, 0644}, 0644},
                {"readable by the group alone", {0640, 0660, 0640}, 0640},
                {"one the user's alone", {0644, 0600, 0644}, 0600},
                {"writable by the group", {0664, 0664, 0664}, 0644},
                {"readable by another group alone", {0640, 0660, 0640}, 0640, {kGroup, kGroup, kGroup}, kGroup},
                {"one readable by all, the others by another group alone", {0644, 0660, 0640}, 0640, {0, kGroup, kGroup}, kGroup},
                {"readable by two groups", {0640, 0660, 0640}, 0600, {kGroup, kGroup, kOtherGroup}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (::geteuid() != 0 && row.recordGroup != 0)
            continue; // only root can give a file a group it is not of
        for (const bool killed : {true, false}) {
            SCOPED_TRACE(killed ? "killed" : "failed, and could not put back");
            DiskDir dir;
            const Set files {dir.path};
            files.WriteOld();
            for (int f = 0; f < 3; ++f) {
                ASSERT_EQ(::chmod(files.Path(f).c_str(), row.modes[f]), 0);
                if (row.groups[f] != 0) {
                    ASSERT_EQ(::chown(files.Path(f).c_str(), static_cast<uid_t>(-1), row.groups[f]), 0);
                }
            }
            if (killed) {
                ASSERT_TRUE(KilledAtRename(files, 1));
            } else {
                int renames = 0;
                filecommit::SetStepHook([&](FileStep step, const std::string&) {
                    return (step == FileStep::Rename && ++renames == 2) || step == FileStep::PutBack ? EIO : 0;
                });
                CFileSet set;
                EXPECT_FALSE(files.SaveNew(set));
                filecommit::SetStepHook(nullptr);
            }
            const std::vector<std::string> records = files.CommitLeftovers();
            ASSERT_EQ(records.size(), 1u);
            struct stat st {};
            ASSERT_EQ(::stat((dir.path / records[0]).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, row.record);
            EXPECT_EQ(st.st_uid, ::geteuid());
            if (row.recordGroup != 0) {
                EXPECT_EQ(st.st_gid, row.recordGroup);
            }
        }
    }
}

// A folder sync that fails, from one of the commit's on: a save whose record's name or members'
// renames the disk did not confirm is never told saved. Failing at its record, nothing moved; at
// its members, they are put back, and where the put-back's sync fails too the box says the disk
// did not confirm it. Only the sync after its record is dropped, once every member is in place,
// leaves the save told saved. The next load finds one whole set and says nothing.
TEST(FileSetCommitTest, ASaveWhoseRenamesTheDiskDidNotConfirmIsNeverToldSaved)
{
    for (const bool split : {false, true}) {
        int toldSaved = 0, failed = 0;
        for (int from = 1;; ++from) {
            ASSERT_LT(from, 30);
            SCOPED_TRACE(std::string("every folder sync failing from the ") + std::to_string(from) + "th" +
                         (split ? ", the last file in another folder" : ""));
            DiskDir dir;
            const Set files {dir.path, true, false, split};
            files.WriteOld();
            // Whether a sync failed before the commit's clean-up began: one of its record's name or of
            // its members' renames or put-backs.
            int syncs = 0;
            bool cleaning = false, unconfirmed = false;
            filecommit::SetStepHook([&](FileStep step, const std::string&) {
                cleaning = cleaning || step == FileStep::Cleanup;
                if (step != FileStep::FolderSync || ++syncs < from)
                    return 0;
                unconfirmed = unconfirmed || !cleaning;
                return EIO;
            });
            platform::MessageRecorder messages;
            CFileSet set;
            const bool saved = files.SaveNew(set);
            filecommit::SetStepHook(nullptr);
            const std::string failure = set.Failure().GetString();
            EXPECT_FALSE(saved && unconfirmed) << "a save told saved whose renames the disk did not confirm";
            if (saved) {
                ++toldSaved;
                EXPECT_EQ(HoldingNew(files).size(), 3u);
            } else {
                ++failed;
                EXPECT_TRUE(failure.starts_with("Can't open file ")) << failure;
                EXPECT_TRUE(HoldingNew(files).empty()) << failure;
                EXPECT_EQ(failure.find(kNotUndone), std::string::npos) << failure;
            }
            EXPECT_EQ(messages.count(), 0) << "the set's owner tells it";
            EXPECT_EQ(files.Held(), saved ? 1 : 0);
            EXPECT_EQ(messages.count(), 0) << testing::PrintToString(messages.texts());
            if (syncs < from)
                break; // the save ended before the sync
        }
        EXPECT_GT(failed, 1) << "a failed sync of the record's name and one of the members' renames";
        EXPECT_GT(toldSaved, 0) << "a failed sync of the dropped records alone";
    }
}

// A save whose step fails once the disk is full (a member written in place over a shorter text, say):
// its records' marks to put back were written ahead, so it puts every file back without making a
// new one, and names none. Of one folder and of two.
TEST(FileSetCommitTest, ASaveThatFailsOnceTheDiskIsFullPutsBackWithoutANewFile)
{
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "of two folders" : "of one folder");
        DiskDir dir;
        const Set files {dir.path, true, false, split};
        files.WriteOld();
        bool full = false;
        int renames = 0;
        filecommit::SetStepHook([&](FileStep step, const std::string&) {
            if (step == FileStep::Rename && ++renames == 2)
                full = true;
            if (full && step == FileStep::Make)
                return ENOSPC;
            return full && step == FileStep::Rename ? ENOSPC : 0;
        });
        CFileSet set;
        EXPECT_FALSE(files.SaveNew(set));
        filecommit::SetStepHook(nullptr);
        EXPECT_FALSE(set.Changed()) << set.Failure().GetString();
        EXPECT_EQ(HoldingNew(files), std::vector<std::string> {});
        EXPECT_EQ(HiddenFiles(files), std::vector<std::string> {});
        EXPECT_EQ(files.Held(), 0);
    }
}

// Another program moves a folder of the set away while the save finishes what a killed save left in
// the other folder: the save goes on in the folder it locked, wherever that now is, whole.
TEST(FileSetCommitTest, AFolderMovedWhileTheSaveFinishesAKilledOneKeepsItsPartOfTheSave)
{
    DiskDir dir;
    const Set files {dir.path, true, false, true};
    files.WriteOld();
    CFileSet set;
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(WriteWholeFile(files.Path(f).c_str(),
                                   [f](CStdioFile& file) { file.WriteString(Set::Text(1, f).c_str()); }, &set));
    // A killed save of the user's t.mv5, for the save to finish first.
    const auto entries = sharedfolders::CommitUnderWay(
        dir.path, {"t.mv5"}, [](const std::string&) { return std::string("a killed save's t.mv5\r\n"); }, ::geteuid());
    const int dirFd = platform::OpenFolder(dir.path.string());
    filecommit::WaitPastChanges(dirFd, entries);
    ::close(dirFd);
    WriteFile((dir.path / ".mv-commit-killed").string(), filecommit::EncodeRecord(entries));
    const std::filesystem::path moved = dir.path / "moved";
    bool done = false;
    filecommit::SetStepHook([&](FileStep, const std::string& path) {
        if (!done && path.starts_with((dir.path / ".mv-").string())) {
            done = true;
            std::filesystem::rename(files.Store(), moved);
        }
        return 0;
    });
    const bool saved = set.Commit();
    filecommit::SetStepHook(nullptr);
    ASSERT_TRUE(done) << "the killed save was not finished first";
    EXPECT_TRUE(saved) << set.Failure().GetString();
    EXPECT_EQ(ReadFile(files.Path(0)), Set::OnDisk(1, 0));
    EXPECT_EQ(ReadFile(files.Path(1)), Set::OnDisk(1, 1));
    EXPECT_EQ(ReadFile((moved / "t.ip5").string()), Set::OnDisk(1, 2));
    for (const std::filesystem::path& folder : {dir.path, moved}) {
        for (const std::string& name : testutil::FolderNames(folder))
            EXPECT_FALSE(name.starts_with(".mv-")) << folder / name;
    }
}

// A save that fails and puts back what it can names each file as the disk then has it: those that
// hold the new text, apart those left part new and part old and those whose put-back the disk did
// not confirm, and none that holds the old text; its first line gives the real cause. In a folder
// that takes no new file (written in place, as another user) and for a member with a second name:
// a member the save wrote and then cannot open again (its write bit taken off) still holds the new
// text; a put-back whose sync fails reads as the old text, unconfirmed; one whose truncate fails
// after a longer new text, and the restore of a member whose own write failed, leave files torn.
TEST(FileSetCommitTest, AFailedSaveNamesEachFileAsTheDiskHoldsItOnceItPutBackWhatItCould)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder another user may not write needs root";
    // A row's faults, on the set's files: `first` fails (or takes the write bits off); once it did,
    // `then` fails, from `after` on where given.
    struct Fault {
        FileStep step;
        int file;
    };
    struct Row {
        const char* what;
        bool inPlace; // a folder that takes no new file, the files his; else the test has a second name
        bool longer;  // the new text longer than the old
        Fault first;  // failed with EIO; the first line names its file
        std::optional<Fault> after, then;
        bool chmods = false; // at `first`, instead, the files' write bits are taken off (error 5)
        std::vector<int> fresh, torn, unsure;
    };
    const Row rows[] = {
        {"in place: a member written, then not opened again", true, false, {FileStep::Write, 1}, {}, {}, true, {0}, {}, {}},
        {"in place: the sync of a put-back fails", true, false, {FileStep::Write, 2}, Fault {FileStep::PutBack, 0},
         Fault {FileStep::Sync, 0}, false, {}, {}, {0}},
        {"in place: the truncate of a put-back fails after a longer text", true, true, {FileStep::Write, 2},
         Fault {FileStep::PutBack, 1}, Fault {FileStep::Truncate, 1}, false, {}, {1}, {}},
        {"in place: the write back of a member whose sync failed is torn", true, true, {FileStep::Sync, 2}, {},
         Fault {FileStep::Truncate, 2}, false, {0, 1}, {2}, {}},
        {"a second name: the truncate of its put-back fails", false, true, {FileStep::Rename, 2},
         Fault {FileStep::PutBack, 0}, Fault {FileStep::Truncate, 0}, false, {}, {0}, {}},
        {"a second name: the sync of its put-back fails", false, false, {FileStep::Rename, 2},
         Fault {FileStep::PutBack, 0}, Fault {FileStep::Sync, 0}, false, {}, {}, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testutil::TempDir top;
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        const std::filesystem::path folder = top.path() / "locked";
        std::filesystem::create_directory(folder);
        const Set files {folder, true, !row.inPlace};
        files.WriteOld();
        const auto newText = [&](int f) { return Set::Text(1, f) + (row.longer ? std::string(5000, '+') + "\n" : ""); };
        const auto newOnDisk = [&](int f) {
            return Set::OnDisk(1, f) + (row.longer ? std::string(5000, '+') + "\r\n" : "");
        };
        if (row.inPlace) {
            for (int f = 0; f < 3; ++f)
                ASSERT_EQ(::chown(files.Path(f).c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
        }
        // Where he may write what his save told.
        const std::filesystem::path told = top.path() / "told";
        std::filesystem::create_directory(told);
        std::filesystem::permissions(told, std::filesystem::perms(0777));
        const std::string failure = (told / "failure").string();
        const auto save = [&] {
            bool armed = !row.after, failedFirst = false;
            filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                const auto at = [&](const Fault& fault) { return step == fault.step && path == files.Path(fault.file); };
                if (!failedFirst && at(row.first)) {
                    failedFirst = true;
                    if (!row.chmods)
                        return EIO;
                    for (int f = 0; f < 3; ++f)
                        ::chmod(files.Path(f).c_str(), 0444);
                    return 0;
                }
                armed = armed || (failedFirst && at(*row.after));
                return armed && failedFirst && row.then && at(*row.then) ? EIO : 0;
            });
            CFileSet set;
            for (int f = 0; f < 3; ++f)
                WriteWholeFile(files.Path(f).c_str(), [&](CStdioFile& file) { file.WriteString(newText(f).c_str()); }, &set);
            const bool saved = set.Commit();
            filecommit::SetStepHook(nullptr);
            WriteFile(failure, set.Failure().GetString());
            return saved ? 1 : set.Changed() ? 2 : 0;
        };
        const int code = row.inPlace ? sharedfolders::AsAnotherUser(save) : killstep::InChild(save);
        ASSERT_TRUE(std::filesystem::exists(failure));
        const CString said = ReadFile(failure).c_str();
        const bool named = !row.fresh.empty() || !row.torn.empty() || !row.unsure.empty();
        EXPECT_EQ(code, named ? 2 : 0) << said;
        const std::string cause = row.chmods ? "5" : "10";
        EXPECT_TRUE(std::string(said.GetString()).starts_with("Can't open file " + files.Path(row.first.file) +
                                                              ", error = " + cause + "\n"))
            << said;
        const auto paths = [&](const std::vector<int>& fs) {
            std::vector<std::string> named;
            for (const int f : fs)
                named.push_back(std::filesystem::canonical(files.Path(f)).string());
            return named;
        };
        EXPECT_EQ(sharedfolders::NamedAsNew(said), paths(row.fresh)) << said;
        EXPECT_EQ(sharedfolders::NamedAfter(said, sharedfolders::kTornHead), paths(row.torn)) << said;
        EXPECT_EQ(sharedfolders::NamedAfter(said, sharedfolders::kUnsureHead), paths(row.unsure)) << said;
        // What the disk holds is what was named.
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(files.Path(f));
            const std::string now = ReadFile(files.Path(f));
            const auto in = [f](const std::vector<int>& fs) { return std::find(fs.begin(), fs.end(), f) != fs.end(); };
            if (in(row.fresh)) {
                EXPECT_EQ(now, newOnDisk(f));
            } else if (in(row.torn)) {
                EXPECT_NE(now, newOnDisk(f));
                EXPECT_NE(now, Set::OnDisk(0, f));
                EXPECT_TRUE(now.starts_with(Set::OnDisk(0, f))) << "the old text, then the tail of the new";
            } else {
                EXPECT_EQ(now, Set::OnDisk(0, f));
            }
        }
    }
}

// A set of two folders (its last file the user's link into another): once the test's folder was
// put in place, the other folder's files cannot be opened (no descriptor is left). The failure's
// first line says so, naming the file, not "changed by another program". Where the save can put
// back, it does, and names nothing; where it cannot open the files either, it names those that hold
// the new text, and its records then say that the save went forward: the next load finishes it,
// never putting them back in silence, and says which files it gave the new text.
TEST(FileSetCommitTest, AFileThatCannotBeOpenedOnceTheFirstFolderWasPlacedIsToldAsSuch)
{
    for (const bool backLater : {false, true}) {
        SCOPED_TRACE(backLater ? "no descriptor until the put-back is over" : "descriptors again for the put-back");
        DiskDir dir;
        const Set files {dir.path, true, false, true};
        files.WriteOld();
        const int code = killstep::InChild([&] {
            // No descriptor left: none may be made.
            rlimit was {};
            ::getrlimit(RLIMIT_NOFILE, &was);
            bool placed = false, lowered = false, raised = false;
            filecommit::SetStepHook([&](FileStep step, const std::string& path) {
                placed = placed || (step == FileStep::Rename && path == files.Path(1));
                if (placed && !lowered && step == FileStep::FolderSync && path == dir.path.string()) {
                    lowered = true;
                    rlimit none = was;
                    none.rlim_cur = 0;
                    ::setrlimit(RLIMIT_NOFILE, &none);
                }
                if (lowered && !raised && step == (backLater ? FileStep::Record : FileStep::PutBack)) {
                    raised = true;
                    ::setrlimit(RLIMIT_NOFILE, &was);
                }
                return 0;
            });
            CFileSet set;
            const bool saved = files.SaveNew(set);
            filecommit::SetStepHook(nullptr);
            ::setrlimit(RLIMIT_NOFILE, &was);
            const std::string expected = "Can't open file " + files.Path(2) + ", error = 4\n" +
                                         (backLater ? kNotUndone + files.Path(0) + "\n" + files.Path(1) + "\n" : "");
            if (saved || !lowered || set.Failure() != CString(expected) || set.Changed() != backLater) {
                std::cerr << "failure: " << set.Failure().GetString() << "\n";
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
        std::vector<std::string> fresh;
        for (int f = 0; backLater && f < 2; ++f)
            fresh.push_back(std::filesystem::canonical(files.Path(f)).string());
        EXPECT_EQ(HoldingNew(files), fresh);
        platform::MessageRecorder messages;
        EXPECT_EQ(files.Held(), backLater ? 1 : 0);
        EXPECT_EQ(NamedFinished(messages),
                  backLater ? std::vector<std::string> {std::filesystem::canonical(files.Path(2)).string()}
                            : std::vector<std::string> {});
    }
}

namespace {

// The errnos an open is failed with, in turn, and the cause a box tells each by.
constexpr std::pair<int, int> kOpenFaults[] = {{ENOSPC, 13}, {EDQUOT, 13}, {EIO, 10}, {EACCES, 5}, {EROFS, 5}};

// The opens (and files made) of a save of `files` as the hook is told them: a failing open is
// reached by its place among them.
std::vector<std::string> OpensOfASave(const Set& files)
{
    std::vector<std::string> opens;
    const filecommit::StepHook hook = [&](FileStep step, const std::string& path) {
        if (step == FileStep::Open || step == FileStep::Make)
            opens.push_back(path);
        return 0;
    };
    filecommit::SetStepHook(hook);
    filecommit::SetOpenHook(hook);
    CFileSet set;
    if (!files.SaveNew(set))
        opens.clear();
    filecommit::SetStepHook(nullptr);
    filecommit::SetOpenHook(nullptr);
    return opens;
}

// The members a failure at `path` may name: the member it is (by the path given or the file its link
// leads to), else those whose file lies in the folder it is or is in (its hidden files, its record,
// the folder itself, reached from another folder's too).
std::vector<std::string> MembersAt(const Set& files, const std::string& path)
{
    const std::filesystem::path at = std::filesystem::path(path).lexically_normal();
    std::vector<std::string> exact, beside;
    for (int f = 0; f < 3; ++f) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(files.Path(f));
        if (at == files.Path(f) || at == target)
            exact.push_back(files.Path(f));
        if (at == target.parent_path() || at.parent_path() == target.parent_path())
            beside.push_back(files.Path(f));
    }
    return exact.empty() ? beside : exact;
}

// Each open of a save of `files` failed once, one save at a time (`lay` lays the old set before
// each), with the errnos of kOpenFaults in turn: a save that fails names a member by the cause and
// never another program's change, and the files that hold its new text are those it names; one that
// ends warns of nothing and put every file in place. The next load reads one save whole, and says
// only that it finished a save that named files as holding its text. What went wrong, a line each.
std::string FailEachOpen(const Set& files, const std::function<void()>& lay)
{
    lay();
    const std::vector<std::string> opens = OpensOfASave(files);
    std::string wrong = opens.size() > 10 ? "" : "a save of " + std::to_string(opens.size()) + " opens\n";
    for (size_t n = 0; n < opens.size(); ++n) {
        lay();
        const auto [err, cause] = kOpenFaults[n % std::size(kOpenFaults)];
        const std::string at = "the open " + std::to_string(n + 1) + " (" + opens[n] + ") failing with " +
                               std::strerror(err) + ": ";
        size_t seen = 0;
        const filecommit::StepHook hook = [&](FileStep step, const std::string&) {
            return (step == FileStep::Open || step == FileStep::Make) && seen++ == n ? err : 0;
        };
        filecommit::SetStepHook(hook);
        filecommit::SetOpenHook(hook);
        CFileSet set;
        const bool saved = files.SaveNew(set);
        filecommit::SetStepHook(nullptr);
        filecommit::SetOpenHook(nullptr);
        const std::string said = (saved ? set.Warning() : set.Failure()).GetString();
        const std::vector<std::string> fresh = HoldingNew(files);
        if (saved && (!said.empty() || fresh.size() != 3))
            wrong += at + "saved, warning \"" + said + "\", " + std::to_string(fresh.size()) + " files new\n";
        const std::vector<std::string> members = MembersAt(files, opens[n]);
        const bool byCause = std::any_of(members.begin(), members.end(), [&](const std::string& member) {
            return said.starts_with("Can't open file " + member + ", error = " + std::to_string(cause) + "\n");
        });
        if (!saved && (!byCause || said.find("changed by another program") != std::string::npos))
            wrong += at + "told \"" + said + "\"\n";
        if (!saved && sharedfolders::NamedAsNew(said.c_str()) != fresh)
            wrong += at + "named as new not what holds it: \"" + said + "\"\n";
        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        TellLoaded(load.Read({files.Path(0).c_str(), files.Path(1).c_str(), files.Path(2).c_str()}));
        const size_t held = HoldingNew(files).size();
        if (held != 0 && held != 3)
            wrong += at + "the next load left " + std::to_string(held) + " files new\n";
        if (messages.count() > (fresh.empty() ? 0 : 1) ||
            (messages.count() == 1 && !messages.last().text.starts_with(sharedfolders::kFinishedHead)))
            wrong += at + "the next load told " + testing::PrintToString(messages.texts()) + "\n";
    }
    return wrong;
}

} // namespace

// A save of two and of three folders (the intrusion points, and the cameras, the user's links into
// folders of their own; or into another user's group folders that take no new file of hers, written
// in place) whose one open fails once, at each open or file made of the save in turn: the links
// looked through as each file is written, the looks at its members, kept copies and records and at
// the other folders' records, before the set is placed and after. Each is failed in the process
// itself, the save and the load after it as they run: a child only to be the other user.
TEST(FileSetCommitTest, AnOpenThatFailsInASaveOfSeveralFoldersIsToldByItsCause)
{
    for (const bool third : {false, true}) {
        SCOPED_TRACE(third ? "three folders" : "two folders");
        const testutil::TempDir dir(testutil::MemoryScratchBase());
        const Set files {dir.path(), true, false, true, third, true};
        EXPECT_EQ(FailEachOpen(files, [&] {
                      files.WriteOld();
                      for (const std::string& hidden : HiddenFiles(files))
                          std::filesystem::remove(hidden);
                  }),
                  "");
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's group folders need root";
    SCOPED_TRACE("three folders, two of them another user's, written in place");
    GroupFolders folders(testutil::MemoryScratchBase());
    const Set& files = folders.Lay(true, true, true);
    const std::string told = (folders.top.path() / "told").string();
    WriteFile(told, "");
    ASSERT_EQ(::chown(told.c_str(), sharedfolders::kOtherUser, sharedfolders::kOtherUser), 0);
    const int code = sharedfolders::AsAnotherUser(
        [&] {
            // Hers to lay again: the test's folder and its file; the group's files written over.
            const std::string wrong = FailEachOpen(files, [&] {
                for (int f = 0; f < 3; ++f)
                    WriteFile(files.Path(f), files.Stored(0, f));
                for (const std::string& name : testutil::FolderNames(files.folder)) {
                    if (name.starts_with(".mv-"))
                        std::filesystem::remove(files.folder / name);
                }
            });
            WriteFile(told, wrong);
            return 0;
        },
        {GroupFolders::kGroup});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(told), "");
}

} // namespace test_file_set_commits
