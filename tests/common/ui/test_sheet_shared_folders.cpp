// A folder that more than one program saves into, seen from the vehicle sheet: while another
// program's commit holds the folder, Load Test takes nothing and Save Test writes nothing, and a
// companion loaded alone is said to maybe come from two saves; another user's commit record speaks
// only while its files are as its commit left them, and no longer once the test is saved; a save
// whose member another program replaced meanwhile says so.
#include "commit/SetCommit.h"
#include "common/WholeFile.h"
#include "platform/StdioFile.h"

#include "SharedFolders.h"
#include "SheetHarness.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace test_sheet_shared_folders {

using sharedfolders::BusyText;
using sharedfolders::Sorted;
using sheettest::KindSheet;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

namespace fs = std::filesystem;

const char* const kExts[] = {"mv5", "hs5", "ip5"};

// A vehicle test with cameras and intrusion points in `folder`: the old save (0) and another
// program's (1), each one valid.
struct VehicleSet {
    fs::path folder;

    std::string Path(int f) const { return (folder / (std::string("t.") + kExts[f])).string(); }
    std::vector<std::string> Paths() const { return {Path(0), Path(1), Path(2)}; }
    static std::string Bytes(int save, int f)
    {
        std::string bytes = f == 1 ? sheettest::kTwoCameras
                                   : ReadFile(testutil::DataPath(std::string("vehicle/vtv_pages.") + kExts[f]));
        const std::pair<std::string, std::string> edits[] = {
            {"|Side impact compatibility|", "|Side impact study|"}, {"|Left|one", "|Left|uno"}, {"|AP|10|", "|AP|11|"}};
        if (save == 1) {
            const auto& [from, to] = edits[f];
            bytes.replace(bytes.find(from), from.size(), to);
        }
        return bytes;
    }
    void Lay(int save) const
    {
        for (int f = 0; f < 3; ++f)
            WriteFile(Path(f), Bytes(save, f));
    }
    // Saves `save` through a set, as another program would: 0 once it is in place.
    int Save(int save) const
    {
        CFileSet set;
        for (int f = 0; f < 3; ++f) {
            std::string text = Bytes(save, f);
            std::erase(text, '\r'); // the writer puts it back
            WriteWholeFile(Path(f).c_str(), [&text](CStdioFile& file) { file.WriteString(text.c_str()); }, &set);
        }
        return set.Commit() ? 0 : 1;
    }
    bool Hold(int save) const
    {
        for (int f = 0; f < 3; ++f)
            if (ReadFile(Path(f)) != Bytes(save, f))
                return false;
        return true;
    }
};

// The bytes of each file in `folder`, by name.
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const bool file = fs::is_regular_file(entry.symlink_status());
        contents[entry.path().filename().string()] = file ? ReadFile(entry.path().string()) : "<other>";
    }
    return contents;
}

// Each box as its caption and text, the question a load of a new test asks first left out.
std::vector<std::string> Boxes(const KindSheet& s)
{
    std::vector<std::string> boxes;
    for (const platform::MessageRequest& box : s.messages.messages())
        if (box.text != "Really clear all entries?")
            boxes.push_back(box.caption + ": " + box.text);
    return boxes;
}

// What the sheet shows: the page in front, and the test as Save Test writes it in a folder of
// its own (date lines left out).
struct Shown {
    int page;
    std::vector<std::string> files;
    bool operator==(const Shown&) const = default;

    static Shown Of(KindSheet& s)
    {
        static int taken = 0;
        const fs::path folder = s.dir.path() / ("shown" + std::to_string(++taken));
        fs::create_directory(folder);
        Shown shown {s.sheet->GetActiveIndex(), {}};
        s.Run(ID_SAVE_TEST, (folder / "t.mv5").string());
        for (const char* ext : kExts) {
            const fs::path path = folder / (std::string("t.") + ext);
            shown.files.push_back(fs::exists(path) ? sheettest::WithoutDate(ReadFile(path.string())) : "(none)");
        }
        s.sheet->SetActivePage(shown.page);
        return shown;
    }
};

} // namespace

// Another program saves the test, held after each of its renames in turn (and before the first):
// meanwhile Load Test takes nothing and keeps the test shown, Save Test writes nothing, and Load
// HSVD Data Only and Load Intrusion Data Only read their file and say it may come from two saves,
// each in one box. Then the other program's save ends whole. Never a mix in silence.
TEST(SheetSharedFolderTest, WhileAnotherProgramSavesTheTestALoadOrASaveTakesNothing)
{
    KindSheet s(sheettest::KindOf<CVehiclePropertySheet>());
    ASSERT_TRUE(s.db.open());
    const fs::path folder = s.dir.path() / "shared";
    fs::create_directory(folder);
    const VehicleSet files {folder};
    const filecommit::LockWait wait = filecommit::SetLockWait({1, std::chrono::milliseconds(0)});
    for (int renames = 0;; ++renames) {
        ASSERT_LT(renames, 10) << "the other save never ended";
        SCOPED_TRACE("the other program held after " + std::to_string(renames) + " renames");
        files.Lay(0);
        ASSERT_TRUE(s.Load(files.Path(0)));
        const Shown before = Shown::Of(s);
        sharedfolders::HeldSave other(renames, [&files] { return files.Save(1); });
        if (!other.Reached()) {
            EXPECT_EQ(other.Finish(), 0);
            EXPECT_TRUE(files.Hold(1));
            break;
        }
        const auto onDisk = Contents(folder);

        s.messages.clear();
        s.Run(ID_LOAD_TEST, files.Path(0));
        const std::string notLoaded = BusyText(folder.string(), "The test was not loaded.");
        EXPECT_EQ(Boxes(s), std::vector<std::string> {"Error: " + notLoaded});
        EXPECT_TRUE(Shown::Of(s) == before) << "the test shown changed";

        s.messages.clear();
        s.Run(ID_SAVE_TEST, files.Path(0));
        EXPECT_EQ(s.messages.texts(), std::vector<std::string> {BusyText(folder.string(), "The test was not saved.")});
        EXPECT_EQ(Contents(folder), onDisk) << "a save wrote";

        for (const auto& [command, f] : {std::pair {ID_LOAD_HSVD_ONLY, 1}, {ID_LOAD_INTRUSION_ONLY, 2}}) {
            s.messages.clear();
            s.Run(command, files.Path(f));
            EXPECT_EQ(Boxes(s), std::vector<std::string> {"Warning: " +
                                                          BusyText(folder.string(), "The file " + files.Path(f) +
                                                                                        " may come from two saves.")});
        }
        EXPECT_EQ(Contents(folder), onDisk) << "a load changed the files";

        EXPECT_EQ(other.Finish(), 0);
        EXPECT_TRUE(files.Hold(1)) << "the other program's save did not end whole";
    }
    filecommit::SetLockWait(wait);
}

// Records of another user's commit in a folder all may write, each of a time far ahead: Load Test
// tells the files of the test in one box, each once, while they hold two saves as that commit left
// them, and nothing while they hold one save or once one of them changed since; it touches none of
// them. Once the user has saved the test, no record from before speaks of it.
TEST(SheetSharedFolderTest, AnotherUsersRecordSpeaksOnlyWhileItsFilesAreAsItsCommitLeftThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a record of another user needs root, to give it another owner";
    struct Row {
        const char* what;
        std::function<void(const VehicleSet&, const std::vector<filecommit::Entry>&, std::string& record)> after;
        bool told;
    };
    auto testInPlace = [](const VehicleSet& files, const std::vector<filecommit::Entry>& entries, std::string&) {
        ASSERT_EQ(::rename((files.folder / entries[0].temp).c_str(), files.Path(0).c_str()), 0);
    };
    const Row rows[] = {
        {"its record written, no file in place", [](auto&, auto&, std::string&) {}, false},
        {"the test in place", testInPlace, true},
        {"putting back, the test still the new one",
         [&](const VehicleSet& files, const std::vector<filecommit::Entry>& entries, std::string& record) {
             testInPlace(files, entries, record);
             record = ".mv-undo-other1";
         },
         true},
        {"the cameras changed since",
         [](const VehicleSet& files, auto&, std::string&) {
             std::string own = VehicleSet::Bytes(1, 1); // with a change of the user's: no save's bytes
             own.replace(own.find("|Right|two"), 10, "|Right|dos");
             WriteFile(files.Path(1), own);
         },
         false},
        {"the new intrusion points gone since",
         [](const VehicleSet& files, const std::vector<filecommit::Entry>& entries, std::string&) {
             fs::remove(files.folder / entries[2].temp);
         },
         false},
    };
    KindSheet s(sheettest::KindOf<CVehiclePropertySheet>());
    ASSERT_TRUE(s.db.open());
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const VehicleSet files {s.dir.path() / ("shared" + std::to_string(++n))};
        fs::create_directory(files.folder);
        fs::permissions(files.folder, fs::perms::all | fs::perms::sticky_bit);
        files.Lay(0);
        // Their files, in their folder: the user's save writes over them in place.
        for (const std::string& path : files.Paths())
            ASSERT_EQ(::lchown(path.c_str(), sharedfolders::kOtherUser, static_cast<gid_t>(-1)), 0);
        const auto entries = sharedfolders::CommitUnderWay(
            files.folder, {"t.mv5", "t.hs5", "t.ip5"},
            [](const std::string& member) {
                return VehicleSet::Bytes(1, member == "t.mv5" ? 0 : member == "t.hs5" ? 1 : 2);
            },
            sharedfolders::kOtherUser);
        std::string record = ".mv-commit-other1";
        row.after(files, entries, record);
        sharedfolders::LayRecord(files.folder, record, entries, sharedfolders::kOtherUser);
        const auto before = Contents(files.folder);

        s.messages.clear();
        EXPECT_TRUE(s.Load(files.Path(0)));
        const std::vector<std::string> boxes = Boxes(s);
        if (row.told) {
            ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
            // Told as his, never in the user's own words.
            const std::string head = sharedfolders::kOtherUsersHead + sharedfolders::kInterruptedHead;
            EXPECT_EQ(Sorted(sharedfolders::NamedPaths(s.messages.last(), head)), Sorted(files.Paths()));
        } else {
            EXPECT_EQ(boxes, std::vector<std::string> {});
        }
        EXPECT_EQ(Contents(files.folder), before) << "another user's files touched";

        s.messages.clear();
        s.Run(ID_SAVE_TEST, files.Path(0));
        EXPECT_EQ(Boxes(s), std::vector<std::string> {});
        s.messages.clear();
        EXPECT_TRUE(s.Load(files.Path(0)));
        EXPECT_EQ(Boxes(s), std::vector<std::string> {}) << "a record from before the save spoke";
    }
}

// Once the commit of Save Test has put the test and its companions in place, another program
// renames a file of its own over one of them: the save says so in one box naming that file.
TEST(SheetSharedFolderTest, ASaveWhoseMemberAnotherProgramReplacedMeanwhileSaysSo)
{
    KindSheet s(sheettest::KindOf<CVehiclePropertySheet>());
    ASSERT_TRUE(s.db.open());
    for (int replaced = 0; replaced < 3; ++replaced) {
        SCOPED_TRACE(std::string("t.") + kExts[replaced] + " replaced");
        const VehicleSet files {s.dir.path() / ("shared" + std::to_string(replaced))};
        fs::create_directory(files.folder);
        files.Lay(0);
        ASSERT_TRUE(s.Load(files.Path(0)));
        const std::string theirs = "another program's file\r\n";
        bool replacedIt = false;
        filecommit::SetStepHook(sharedfolders::ReplaceOnceInPlace(files.Path(replaced), theirs, replacedIt));
        s.messages.clear();
        s.Run(ID_SAVE_TEST, files.Path(0));
        filecommit::SetStepHook(nullptr);
        ASSERT_TRUE(replacedIt);
        EXPECT_EQ(Boxes(s), std::vector<std::string> {"Warning: " + sharedfolders::kChangedHead +
                                                       files.Path(replaced) + "\n" + sharedfolders::kCheckTail});
        EXPECT_EQ(ReadFile(files.Path(replaced)), theirs);
    }
}

} // namespace test_sheet_shared_folders
