// Every file a sheet's Save Test or Save Report writes, of every kind, with every companion
// filled: each is a member of its set, so that the save killed at any of its steps is finished or
// put back whole by the next read of the set's files. The files are the ones the save wrote, which
// are those the sheet declares (and their reports), not a list: a companion added to a kind is
// asked the same.
#include "commit/CommitRecord.h"
#include "common/TestFile.h"
#include "common/WholeFile.h"

#include "KillAtStep.h"
#include "SharedFolders.h"
#include "SheetHarness.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_sheet_set_kills {

using sheettest::KindSheet;
using testutil::FolderNames;
using testutil::ReadFile;

namespace {

namespace fs = std::filesystem;

class SheetSetKillTest : public sheettest::KindTest {};

// The set's files, each as it stands with its date line left out; "(none)" where absent.
std::map<std::string, std::string> Holding(const fs::path& folder, const std::vector<std::string>& names)
{
    std::map<std::string, std::string> held;
    for (const std::string& name : names) {
        const fs::path path = folder / name;
        held[name] = fs::exists(path) ? sheettest::WithoutDate(ReadFile(path.string())) : "(none)";
    }
    return held;
}

} // namespace

TEST_P(SheetSetKillTest, EveryFileASaveWritesIsAMemberFinishedOrPutBackAfterAKill)
{
    struct Command {
        int id;
        const char* ext;
    };
    std::vector<Command> commands {{ID_SAVE_TEST, kTestFileExt}};
    if (kind.savesReport)
        commands.push_back({ID_SAVE_REPORT, kReportFileExt});
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.LoadWithCompanions();
    for (const Command& command : commands) {
        SCOPED_TRACE(std::string(kind.name) + ", ." + command.ext);
        const fs::path probe = s.dir.path() / (std::string("probe-") + command.ext);
        fs::create_directory(probe);
        s.Run(command.id, (probe / (std::string("t.") + command.ext)).string());
        ASSERT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
        const std::vector<std::string> names = FolderNames(probe);
        // Every companion filled: each save writes the set the sheet declares.
        ASSERT_EQ(names, sheettest::DeclaredSet(*s.sheet, (probe / (std::string("t.") + command.ext)).string(),
                                                command.id == ID_SAVE_REPORT));
        for (const std::string& name : names)
            EXPECT_TRUE(filecommit::IsMemberName(name)) << name << " is written by the save but is no member";
        const std::map<std::string, std::string> saved = Holding(probe, names);

        for (killstep::EveryStep kill; kill.Next();) {
            const fs::path folder = s.dir.path() / (std::string("case-") + command.ext + std::to_string(kill.Step()));
            fs::create_directory(folder);
            std::map<std::string, std::string> old;
            for (const std::string& name : names) {
                testutil::WriteFile((folder / name).string(), "old " + name + "\r\n");
                old[name] = sheettest::WithoutDate("old " + name + "\r\n");
            }
            const std::string target = (folder / (std::string("t.") + command.ext)).string();
            const int code = kill.Save([&] {
                s.Run(command.id, target);
                return s.messages.count() == 0 ? 0 : 1;
            });
            if (code != killstep::kKilled) {
                EXPECT_EQ(code, 0);
                EXPECT_EQ(Holding(folder, names), saved);
                break;
            }
            platform::MessageRecorder messages;
            for (const std::string& name : names)
                ReadWholeFile((folder / name).c_str(), false, [](CStdioFile&) {});
            EXPECT_EQ(messages.count(), 0) << sheettest::Texts(messages);
            const std::map<std::string, std::string> held = Holding(folder, names);
            EXPECT_TRUE(held == old || held == saved) << "neither the old set nor the saved one, whole";
            EXPECT_EQ(sharedfolders::Records(folder), std::vector<std::string> {});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetSetKillTest, sheettest::EveryKind(), sheettest::KindCaseName);

// Save Test killed at each of its steps, then the user's own text, no test, put at the test's name
// (written over it, or moved there): Load Test of the test shows one box, the sheet's refusal (after
// the question a load of a new test asks first, where the kind asks one), and keeps the test held.
// What the kill left is told by the next load that reads a test there.
TEST_P(SheetSetKillTest, ALoadOfTheUsersOwnTextAfterAKillShowsTheRefusalAlone)
{
    struct Way {
        const char* what;
        const char* tag; // in the names of its folders
        std::function<void(const fs::path& folder, const std::string& text)> put;
    };
    const Way ways[] = {
        {"written over the test", "over", [](const fs::path& folder, const std::string& text) {
             testutil::WriteFile((folder / "t.mv5").string(), text);
         }},
        {"moved over the test", "moved", [](const fs::path& folder, const std::string& text) {
             testutil::WriteFile((folder / "notes.txt").string(), text);
             fs::rename(folder / "notes.txt", folder / "t.mv5");
         }},
    };
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.LoadWithCompanions();
    const std::vector<std::string> held = sheettest::SaveAll(s, "held");
    std::vector<std::string> asked;
    if (kind.loadAsksToClear)
        asked.push_back("Really clear all entries?");
    int told = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        for (killstep::EveryStep kill; kill.Next();) {
            const std::string tag = way.tag + std::to_string(kill.Step());
            const fs::path folder = s.dir.path() / tag;
            fs::create_directory(folder);
            const std::string test = (folder / "t.mv5").string();
            for (const std::string& name : sheettest::DeclaredSet(*s.sheet, test))
                testutil::WriteFile((folder / name).string(), "old " + name + "\r\n");
            if (kill.Save([&] {
                    s.Save(test);
                    return 0;
                }) != killstep::kKilled)
                break;
            way.put(folder, "Notes of the test drive\r\n");
            s.messages.clear();
            s.Run(ID_LOAD_TEST, test);
            std::vector<std::string> refused = asked;
            refused.push_back(sheettest::Refusal(kind, test));
            EXPECT_EQ(s.messages.texts(), refused);
            // The refusal takes one path whatever the kill left: the held test is compared once a way,
            // as the save that compares it costs as much as the rest of a step.
            if (kill.Step() == 1) {
                EXPECT_EQ(sheettest::SaveAll(s, "held-" + tag), held) << "the test held changed";
            }

            // A test of the kind put there: it is read, and the interrupted save told with it.
            way.put(folder, ReadFile(testutil::DataPath(kind.fixture)));
            s.messages.clear();
            s.Run(ID_LOAD_TEST, test);
            const std::vector<std::string> boxes = s.messages.texts();
            ASSERT_LE(boxes.size(), asked.size() + 1) << sheettest::Texts(s.messages);
            if (boxes.size() > asked.size()) {
                // Where every file it tells holds neither text (the test, written over, told alone), the
                // box says they were changed since.
                const std::string& box = boxes.back();
                const std::vector<std::string> lines = sharedfolders::InterruptedBoxLines(box);
                const bool allNeither = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
                    return line.find(": neither save") != std::string::npos;
                });
                EXPECT_TRUE(box.starts_with(allNeither ? sharedfolders::kChangedSinceHead : sharedfolders::kInterruptedHead))
                    << box;
                ++told;
            }
            s.LoadWithCompanions();
        }
    }
    EXPECT_GT(told, 0) << "no kill left a save to tell";
}

} // namespace test_sheet_set_kills
