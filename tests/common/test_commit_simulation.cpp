// A randomized run of the set commit, as crash tests of a database do: from a seed, saves of two
// tests (a test file and its companions, through a set, as the sheets write them) by other programs
// (forked children), each killed at a random step or let finish; the user's changes of every kind
// behind the program's back (an editor's rename, an edit in place at another size or at the same
// size with the time kept, ln -f, the hidden files deleted, a copy restored with its time, the
// folder copied with cp -a or cp -al and the work going on in the copy); and loads, by this
// program or by another one that may be killed while it finishes a save. After each load:
// every byte the user wrote since the last save of the test is still there, the test's other files
// hold one save's (or the state they had before a killed save), else a box said why, and nothing
// outside the set changed.
//
// The CI run is one fixed seed; scripts run more: MORVEL_SIM_SEED (first seed), MORVEL_SIM_SEEDS
// (how many) and MORVEL_SIM_STEPS (steps of each). A failure names its seed and step.
#include "common/CommitRecord.h"
#include "common/SetCommit.h"
#include "common/SetLoad.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "platform/FolderFiles.h"
#include "platform/StdioFile.h"

#include "FolderCopies.h"
#include "SharedFolders.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

const char* const kTests[] = {"a", "b"};
const char* const kExts[] = {"mv5", "hs5", "ip5"};
constexpr int kMembers = 3;

// What a test's files hold, by extension; a file absent is not in the map.
using SetState = std::map<std::string, std::string>;

// The load of a test as Load Test reads it: its test file, then its companions, as one set.
void LoadTest(const fs::path& folder, const std::string& test)
{
    std::vector<CString> paths;
    for (const char* ext : kExts)
        paths.emplace_back((folder / (test + "." + ext)).c_str());
    TellLoaded(filecommit::LoadedSet().Read(paths));
}

// What a load showed: nothing, the box of files that come from two saves, or another box.
enum class Told { Nothing, TwoSaves, Other };

Told ToldBy(const platform::MessageRecorder& messages)
{
    if (messages.count() == 0)
        return Told::Nothing;
    const bool twoSaves = messages.count() == 1 && messages.last().caption == "Warning" &&
                          messages.last().text.starts_with(sharedfolders::kInterruptedHead);
    return twoSaves ? Told::TwoSaves : Told::Other;
}

long EnvNumber(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

class Simulation {
public:
    Simulation(unsigned long long seed, const fs::path& root) : m_random(seed), m_root(root)
    {
        m_folder = root / "d0";
        fs::create_directory(m_folder);
        fs::create_directory(root / "user");
        WriteFile((m_folder / "notes.txt").string(), "the user's notes\r\n");
        for (const char* test : kTests) {
            Expect& expect = m_expect[test];
            const SetState first = NewSave(test);
            for (const auto& [ext, bytes] : first)
                WriteFile(Path(test, ext), bytes);
            expect.wholes.push_back(first);
        }
    }

    // One step: a save, a change of the user's, or a load, of one of the tests.
    void Step()
    {
        const std::string test = kTests[Pick(2)];
        switch (Pick(10)) {
        case 0:
        case 1:
        case 2:
            Save(test);
            break;
        case 3:
        case 4:
        case 5:
            UserChange(test);
            break;
        case 6:
            LoadByOther(test);
            break;
        default:
            Load(test);
            break;
        }
    }

private:
    struct Expect {
        std::map<std::string, std::string> pinned; // the user's bytes, by extension
        std::vector<SetState> wholes;              // what the files may hold together
        // Whether the user changed the test's files or the program's hidden ones since the test was
        // last saved whole: until then, a save a kill left is finished or put back without a word.
        bool disturbed = false;
    };

    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned long long>(n)); }
    std::string Path(const std::string& test, const std::string& ext) const
    {
        return (m_folder / (test + "." + ext)).string();
    }

    // The bytes of a new save of `test`: of every length, so that saves may share a size.
    SetState NewSave(const std::string& test)
    {
        SetState state;
        ++m_saves;
        for (const char* ext : kExts)
            state[ext] = test + " save " + std::to_string(m_saves) + " " + ext + std::string(Pick(3) * 7, '.') + "\r\n";
        return state;
    }

    SetState Holding(const std::string& test) const
    {
        SetState state;
        for (const char* ext : kExts) {
            if (fs::exists(fs::symlink_status(Path(test, ext))))
                state[ext] = ReadFile(Path(test, ext));
        }
        return state;
    }

    // The folder's files outside `test`'s set (the program's hidden ones aside), with their bytes.
    std::map<std::string, std::string> Outside(const std::string& test) const
    {
        std::map<std::string, std::string> files;
        for (const std::string& name : testutil::FolderNames(m_folder)) {
            if (!name.starts_with(".mv-") && !name.starts_with(test + "."))
                files[name] = ReadFile((m_folder / name).string());
        }
        return files;
    }

    // A save of `test` by another program, killed at a random step or let finish.
    void Save(const std::string& test)
    {
        Expect& expect = m_expect[test];
        const SetState before = Holding(test);
        const SetState saved = NewSave(test);
        const auto outside = Outside(test);
        const int killAt = 1 + Pick(24);
        const int code = sharedfolders::KilledAtStep(killAt, [&] {
            CFileSet set;
            for (const auto& [ext, bytes] : saved) {
                std::string text = bytes;
                text.erase(text.size() - 2, 1); // the writer ends lines with CR LF
                WriteWholeFile(Path(test, ext).c_str(), [&](CStdioFile& file) { file.WriteString(text.c_str()); }, &set);
            }
            return set.Commit() ? 0 : 1;
        });
        EXPECT_EQ(Outside(test), outside) << "a save of " << test << " changed files outside its set";
        // The save means to replace what the user wrote before it.
        expect.pinned.clear();
        if (code == sharedfolders::kKilledAtStep) {
            expect.wholes.push_back(before);
            expect.wholes.push_back(saved);
            // What a kill left meets the user's change more often than chance would bring it.
            if (Pick(4) != 0)
                UserChange(test);
            return;
        }
        ASSERT_EQ(code, 0) << "a save of " << test << " failed";
        expect.disturbed = false;
        EXPECT_EQ(Holding(test), saved) << "a save of " << test << " that ended did not put its files in place";
        std::vector<filecommit::FoundRecord> records;
        const int dirFd = platform::OpenFolder(m_folder.string());
        filecommit::ReadRecords(dirFd, records);
        ::close(dirFd);
        for (const filecommit::FoundRecord& record : records) {
            for (const char* ext : kExts)
                EXPECT_FALSE(record.Names(test + "." + ext)) << record.name << " outlives a save of " << test;
        }
        expect.wholes = {saved};
    }

    // What a load left: the user's bytes kept, and one save's files or a box.
    void CheckLoaded(const std::string& test, Told told, const std::map<std::string, std::string>& outside)
    {
        Expect& expect = m_expect[test];
        const SetState now = Holding(test);
        EXPECT_NE(told, Told::Other) << "a load of " << test << " showed another box";
        EXPECT_EQ(Outside(test), outside) << "a load of " << test << " changed files outside its set";
        for (const auto& [ext, bytes] : expect.pinned) {
            const auto held = now.find(ext);
            EXPECT_TRUE(held != now.end() && held->second == bytes)
                << "the user's " << test << "." << ext << " is lost";
        }
        EXPECT_TRUE(told == Told::Nothing || expect.disturbed)
            << "a load of " << test << " told of two saves though nothing was changed since the kill";
        if (told == Told::TwoSaves)
            return;
        const bool whole = std::any_of(expect.wholes.begin(), expect.wholes.end(), [&](const SetState& state) {
            for (const char* ext : kExts) {
                if (expect.pinned.contains(ext))
                    continue;
                const auto held = now.find(ext), was = state.find(ext);
                if ((held == now.end()) != (was == state.end()) || (held != now.end() && held->second != was->second))
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(whole) << "a load of " << test << " found files of two saves and said nothing";
    }

    void Load(const std::string& test)
    {
        const auto outside = Outside(test);
        platform::MessageRecorder messages;
        LoadTest(m_folder, test);
        CheckLoaded(test, ToldBy(messages), outside);
    }

    // Another program's load, which a kill may end while it finishes a save: the files are checked
    // only where it ended.
    void LoadByOther(const std::string& test)
    {
        const auto outside = Outside(test);
        const int code = sharedfolders::KilledAtStep(1 + Pick(12), [&] {
            platform::MessageRecorder messages;
            LoadTest(m_folder, test);
            return static_cast<int>(ToldBy(messages));
        });
        if (code == sharedfolders::kKilledAtStep) {
            EXPECT_EQ(Outside(test), outside) << "a killed load of " << test << " changed files outside its set";
            return;
        }
        ASSERT_TRUE(code >= 0 && code <= static_cast<int>(Told::Other)) << "the other program ended with " << code;
        CheckLoaded(test, static_cast<Told>(code), outside);
    }

    // The user's own bytes at a member, by some means: pinned where they differ from what was there.
    void Pin(const std::string& test, const std::string& ext, const std::string& was, const std::string& bytes)
    {
        if (bytes != was) {
            m_expect[test].pinned[ext] = bytes;
            m_expect[test].disturbed = true;
        }
    }

    std::string UserBytes(const std::string& test, const std::string& ext)
    {
        return "the user's " + test + "." + ext + " " + std::to_string(++m_edits) + std::string(Pick(4) * 5, '-') + "\r\n";
    }

    void UserChange(const std::string& test)
    {
        const std::string ext = kExts[Pick(kMembers)];
        const std::string path = Path(test, ext);
        const bool stands = fs::is_regular_file(fs::symlink_status(path));
        const std::string was = stands ? ReadFile(path) : std::string();
        switch (Pick(9)) {
        case 0: { // an editor: a new file renamed over
            const std::string bytes = UserBytes(test, ext);
            WriteFile(path + ".edit", bytes);
            ASSERT_EQ(::rename((path + ".edit").c_str(), path.c_str()), 0);
            Pin(test, ext, stands ? was : "", bytes);
            break;
        }
        case 1: // in place, at another size (or the same, by chance)
            if (stands) {
                const std::string bytes = UserBytes(test, ext);
                WriteFile(path, bytes);
                Pin(test, ext, was, bytes);
            }
            break;
        case 2: // in place at the same size, the time kept
            if (stands) {
                const std::string bytes = foldercopies::SameSizeEdit(was);
                ASSERT_TRUE(foldercopies::EditKeepingTime(path, bytes));
                Pin(test, ext, was, bytes);
            }
            break;
        case 3: { // ln -f: the member made a second name of a file of the user's elsewhere
            const std::string bytes = UserBytes(test, ext);
            const std::string own = (m_root / "user" / (std::to_string(m_edits) + "." + ext)).string();
            WriteFile(own, bytes);
            ::unlink(path.c_str());
            ASSERT_EQ(::link(own.c_str(), path.c_str()), 0);
            Pin(test, ext, stands ? was : "", bytes);
            break;
        }
        case 4: // the program's hidden files deleted, its records aside
            for (const std::string& name : testutil::FolderNames(m_folder)) {
                if (name.starts_with(".mv-") && !filecommit::IsRecordName(name))
                    fs::remove(m_folder / name);
            }
            for (auto& [name, expect] : m_expect)
                expect.disturbed = true;
            break;
        case 5: // a backup taken now, for a later restore
            if (stands) {
                struct stat st {};
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                m_backups.push_back({test, ext, was, st.st_mtim});
            }
            break;
        case 6: // a copy restored from a backup, with its time (cp -p)
            if (!m_backups.empty()) {
                const Backup& backup = m_backups[static_cast<size_t>(Pick(static_cast<int>(m_backups.size())))];
                const std::string to = Path(backup.test, backup.ext);
                const std::string before =
                    fs::is_regular_file(fs::symlink_status(to)) ? ReadFile(to) : std::string();
                ::unlink(to.c_str());
                WriteFile(to, backup.bytes);
                const timespec times[2] = {{0, UTIME_OMIT}, backup.mtime};
                ASSERT_EQ(::utimensat(AT_FDCWD, to.c_str(), times, 0), 0);
                Pin(backup.test, backup.ext, before, backup.bytes);
            }
            break;
        case 7:
        case 8: { // the folder copied, by bytes or by hard links; the work goes on in the copy
            const fs::path copy = m_root / ("d" + std::to_string(++m_copies));
            foldercopies::CopyFolder(m_folder, copy, Pick(2) == 1);
            m_folder = copy;
            break;
        }
        }
    }

    struct Backup {
        std::string test, ext, bytes;
        timespec mtime;
    };

    std::mt19937_64 m_random;
    fs::path m_root;
    fs::path m_folder;
    std::map<std::string, Expect> m_expect;
    std::vector<Backup> m_backups;
    int m_saves = 0;
    int m_edits = 0;
    int m_copies = 0;
};

} // namespace

TEST(CommitSimulationTest, KilledSavesAndTheUsersChangesNeverLoseTheUsersBytesNorLoadAMixInSilence)
{
    const long first = EnvNumber("MORVEL_SIM_SEED", 6);
    const long seeds = EnvNumber("MORVEL_SIM_SEEDS", 1);
    const long steps = EnvNumber("MORVEL_SIM_STEPS", 300);
    for (long seed = first; seed < first + seeds; ++seed) {
        testutil::TempDir dir;
        Simulation simulation(static_cast<unsigned long long>(seed), dir.path());
        for (long step = 1; step <= steps; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) +
                         " (MORVEL_SIM_SEED=" + std::to_string(seed) + " MORVEL_SIM_STEPS=" + std::to_string(step) + ")");
            simulation.Step();
            if (testing::Test::HasFailure())
                return;
        }
    }
}
