// A save of a test whose companions are the user's links into another folder, killed as it puts its
// members in place, and its folders then moved as users move them: renamed, moved elsewhere with the
// links made anew, replaced by a copy, a link pointed at another file. Whatever moved, the next load
// finishes the whole save, puts it back, or leaves every file as it is and says so; it never puts
// one member in place alone, nor says nothing of a set of two saves.
#include "commit/SetCommit.h"
#include "commit/SetLoad.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"

#include "KillAtStep.h"
#include "SharedFolders.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_moved_folders {

namespace fs = std::filesystem;
using FileStep = filecommit::SaveStep;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

const char* const kExts[] = {"mv5", "hs5", "ip5"};

// `t/u.mv5`, with `t/u.hs5` and `t/u.ip5` the user's links into `f2/` (relative ones, or by the
// whole path), under `root`; where a move took them.
struct Layout {
    fs::path root;
    bool relative = false;
    fs::path test = root / "t";
    fs::path companions = root / "f2";

    std::string Path(int f) const { return (test / (std::string("u.") + kExts[f])).string(); }
    static std::string Text(int set, int f)
    {
        return (set ? "new " : "old ") + std::string(kExts[f]) + "\n" + std::string(2000, static_cast<char>('a' + set)) + "\n";
    }
    static std::string OnDisk(int set, int f) { return testutil::WithCrLf(Text(set, f)); }
    // The companions' links made anew, to where their folder is now.
    void Link() const
    {
        for (int f = 1; f < 3; ++f) {
            const fs::path target = companions / (std::string("u.") + kExts[f]);
            fs::remove(Path(f));
            fs::create_symlink(relative ? target.lexically_relative(test) : target, Path(f));
        }
    }
    void WriteOld() const
    {
        fs::create_directories(test);
        fs::create_directories(companions);
        WriteFile(Path(0), OnDisk(0, 0));
        for (int f = 1; f < 3; ++f)
            WriteFile((companions / (std::string("u.") + kExts[f])).string(), OnDisk(0, f));
        Link();
    }
    bool SaveNew() const
    {
        CFileSet set;
        for (int f = 0; f < 3; ++f)
            WriteWholeFile(Path(f).c_str(), [f](CStdioFile& file) { file.WriteString(Text(1, f).c_str()); },
                           &set);
        return set.Commit();
    }
    // Which save each file holds through the test's folder: 0 the old, 1 the new, -1 neither.
    std::vector<int> Held() const
    {
        std::vector<int> held;
        for (int f = 0; f < 3; ++f) {
            const std::string now = fs::exists(Path(f)) ? ReadFile(Path(f)) : std::string();
            held.push_back(now == OnDisk(0, f) ? 0 : now == OnDisk(1, f) ? 1 : -1);
        }
        return held;
    }
    // A Load Test of the set: what its boxes said, one string each.
    std::vector<std::string> Load() const
    {
        platform::MessageRecorder messages;
        filecommit::LoadedSet load;
        TellLoaded(load.Read({Path(0).c_str(), Path(1).c_str(), Path(2).c_str()}));
        return messages.texts();
    }
};

bool Whole(const std::vector<int>& held)
{
    return held[0] != -1 && held[0] == held[1] && held[1] == held[2];
}

// The save killed before its `n`th rename of a member: 1 leaves every file old, 2 the test new
// and its companions old, 3 the intrusion points alone old.
void KillAtRename(const Layout& at, int n)
{
    int renames = 0;
    const int code = killstep::KilledWhere(
        [&](FileStep step, const std::string&) { return step == FileStep::Rename && ++renames == n ? killstep::kKill : 0; },
        [&] { return at.SaveNew() ? 0 : 1; });
    ASSERT_EQ(code, killstep::kKilled);
}

void CopyFolder(const fs::path& folder)
{
    const fs::path copy = folder.string() + ".copy";
    fs::copy(folder, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove_all(folder);
    fs::rename(copy, folder);
}

} // namespace

// Every move a user makes of the folders after a kill at each rename of the members. A load where
// every folder is found again, by what it is, finishes or puts back the whole save in silence; one
// where a folder the save wrote in cannot be found as it was (a copy stands in its place, a link
// points elsewhere) moves nothing, and says which file holds which save; and so does every later one.
TEST(MovedFoldersTest, ALoadAfterTheFoldersOfAKilledSaveMovedNeverMakesAMix)
{
    const struct {
        const char* what;
        std::function<void(Layout&)> move;
        bool found; // every folder of the save is where the load can find it again
        bool relative = false; // the links lead by a relative path
    } moves[] = {
        {"the test's folder renamed",
         [](Layout& at) {
             fs::rename(at.test, at.root / "t2");
             at.test = at.root / "t2";
         },
         true},
        {"the test's folder renamed, its links relative",
         [](Layout& at) {
             fs::rename(at.test, at.root / "t2");
             at.test = at.root / "t2";
         },
         true, true},
        {"the test's folder renamed, another made at its name",
         [](Layout& at) {
             fs::rename(at.test, at.root / "t2");
             fs::create_directory(at.test);
             at.test = at.root / "t2";
         },
         true},
        {"the test's folder moved deeper",
         [](Layout& at) {
             fs::create_directory(at.root / "deeper");
             fs::rename(at.test, at.root / "deeper" / "t");
             at.test = at.root / "deeper" / "t";
             at.Link();
         },
         true},
        {"the companions' folder moved, the links made anew",
         [](Layout& at) {
             fs::rename(at.companions, at.root / "f3");
             at.companions = at.root / "f3";
             at.Link();
         },
         true},
        {"the companions' folder moved deeper, another made at its name, the links made anew",
         [](Layout& at) {
             fs::create_directory(at.root / "deeper");
             fs::rename(at.companions, at.root / "deeper" / "f2");
             fs::create_directory(at.companions);
             at.companions = at.root / "deeper" / "f2";
             at.Link();
         },
         true},
        {"both folders renamed, the links made anew",
         [](Layout& at) {
             fs::rename(at.test, at.root / "t2");
             fs::rename(at.companions, at.root / "f3");
             at.test = at.root / "t2";
             at.companions = at.root / "f3";
             at.Link();
         },
         true},
        {"the two folders swapped names, the links made anew",
         [](Layout& at) {
             fs::rename(at.test, at.root / "swap");
             fs::rename(at.companions, at.test);
             fs::rename(at.root / "swap", at.companions);
             std::swap(at.test, at.companions);
             at.Link();
         },
         true, true},
        {"the companions' folder replaced by a copy", [](Layout& at) { CopyFolder(at.companions); }, false},
        {"the test's folder replaced by a copy", [](Layout& at) { CopyFolder(at.test); }, false},
        {"the companions' folder moved, the links left",
         [](Layout& at) { fs::rename(at.companions, at.root / "f3"); }, false},
    };
    for (const auto& move : moves) {
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(std::string(move.what) + ", killed before rename " + std::to_string(n));
            const testutil::TempDir dir(testutil::MemoryScratchBase());
            Layout at {dir.path(), move.relative};
            at.WriteOld();
            KillAtRename(at, n);
            const fs::path companions = at.companions, test = at.test;
            move.move(at);
            const std::vector<int> before = at.Held();
            for (int load = 0; load < 2; ++load) {
                const std::vector<std::string> told = at.Load();
                const std::vector<int> held = at.Held();
                if (move.found) {
                    EXPECT_TRUE(Whole(held)) << testing::PrintToString(held);
                    EXPECT_TRUE(told.empty() || told.front().starts_with(sharedfolders::kFinishedHead))
                        << testing::PrintToString(told);
                    continue;
                }
                // Nothing moved, and said, naming the folder not found where the save left it.
                EXPECT_EQ(held, before);
                ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
                EXPECT_TRUE(told.front().starts_with(sharedfolders::kLostFolderHead)) << told.front();
                const std::string lost = ": a folder the save wrote in, not found as it was\n";
                EXPECT_TRUE(told.front().find("\n" + companions.string() + lost) != std::string::npos ||
                            told.front().find("\n" + test.string() + lost) != std::string::npos)
                    << told.front();
            }
        }
    }
}

// A folder of the set moved by another program as the save puts its members in place (before the
// first rename, and between the folders): the save goes on in the folders it holds, wherever they
// are now, and ends whole, naming no change of another program's; the next load says nothing.
TEST(MovedFoldersTest, AFolderMovedWhileTheSavePutsTheSetInPlaceKeepsItWhole)
{
    const struct {
        const char* what;
        bool test; // the test's folder, else the companions', whose links are then made anew
    } moves[] = {{"the test's folder renamed", true}, {"the companions' folder moved, the links made anew", false}};
    for (const auto& move : moves) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(std::string(move.what) + " before rename " + std::to_string(n));
            const testutil::TempDir dir(testutil::MemoryScratchBase());
            Layout at {dir.path()};
            at.WriteOld();
            Layout moved = at;
            (move.test ? moved.test : moved.companions) = dir.path() / "elsewhere";
            const int code = killstep::InChild([&] {
                int renames = 0;
                filecommit::SetStepHook([&](FileStep step, const std::string&) {
                    if (step == FileStep::Rename && ++renames == n) {
                        fs::rename(move.test ? at.test : at.companions, move.test ? moved.test : moved.companions);
                        if (!move.test)
                            moved.Link();
                    }
                    return 0;
                });
                CFileSet set;
                for (int f = 0; f < 3; ++f)
                    WriteWholeFile(at.Path(f).c_str(), [f](CStdioFile& file) { file.WriteString(Layout::Text(1, f).c_str()); },
                                   &set);
                const bool saved = set.Commit();
                filecommit::SetStepHook(nullptr);
                return saved && set.Warning().IsEmpty() ? 0 : 1;
            });
            EXPECT_EQ(code, 0);
            EXPECT_EQ(moved.Held(), (std::vector<int> {1, 1, 1}));
            EXPECT_EQ(moved.Load(), std::vector<std::string> {});
        }
    }
}

// The companions' folder sync fails once their renames are done: the save puts back, marking each
// folder's record first, and is killed at each step from there. A load never puts one folder back
// and leaves the other, its record not yet marked, to finish there alone over members already in
// place: the record put back waits for that folder, and where that folder cannot follow it back
// (its members moved in after its record, with no mark to tell them from the user's), neither moves,
// and the set holds one save.
TEST(MovedFoldersTest, AKillAsAFailedSaveOfTwoFoldersPutsBackNeverLeavesOneFolderNew)
{
    const auto fault = [renamed = false, failed = false](FileStep step, const std::string& path) mutable {
        const bool companions = path.find("/f2") != std::string::npos;
        renamed = renamed || (step == FileStep::Rename && companions);
        if (step != FileStep::FolderSync || !companions || !renamed || failed)
            return 0;
        failed = true;
        return EIO;
    };
    for (killstep::EveryStep kill(fault, true); kill.Next();) {
        const testutil::TempDir dir(testutil::MemoryScratchBase());
        const Layout at {dir.path()};
        at.WriteOld();
        const int code = kill.Save([&] { return at.SaveNew() ? 0 : 1; });
        for (int load = 0; load < 2; ++load) {
            const std::vector<int> before = at.Held();
            const std::vector<std::string> told = at.Load();
            const std::vector<int> held = at.Held();
            EXPECT_TRUE(Whole(held) || (held == before && told.size() == 1u))
                << testing::PrintToString(held) << testing::PrintToString(told);
        }
        if (code != killstep::kKilled) {
            EXPECT_EQ(code, 1);
        }
    }
}

} // namespace test_moved_folders
