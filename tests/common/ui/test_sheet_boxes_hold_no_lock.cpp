// A box of the vehicle sheet's Load Test or Save Test that waits for its user holds no folder: while
// it waits, another program loads the test and another one in that folder, and saves into it, as if
// the sheet were not there.
#include "SharedFolders.h"
#include "SheetHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace test_sheet_boxes_hold_no_lock {

TEST(SheetBoxesHoldNoLockTest, WhileABoxWaitsAnotherProgramLoadsAndSavesInTheFolder)
{
    const sheettest::Kind& vehicle = sheettest::Kinds().front();
    struct Row {
        const char* box;
        // Lays out the files and runs the command whose box waits.
        std::function<void(sheettest::KindSheet& s)> run;
    };
    const Row rows[] = {
        {"Load Test of a file of no test",
         [](sheettest::KindSheet& s) {
             testutil::WriteFile(s.dir.file("t.mv5"), "no test at all\r\n");
             s.Run(ID_LOAD_TEST, s.dir.file("t.mv5"));
         }},
        {"Load Test of a test with a damaged camera record",
         [](sheettest::KindSheet& s) {
             s.WriteTest("t", "----- HSVD -----\r\nbad|line 1\r\nbad|line 2\r\n----- END -----\r\n");
             s.Run(ID_LOAD_TEST, s.dir.file("t.mv5"));
         }},
        {"Load Test of a test whose camera file cannot be read",
         [](sheettest::KindSheet& s) {
             s.WriteTest("t");
             std::filesystem::create_symlink(s.dir.file("gone"), s.dir.file("t.hs5"));
             s.Run(ID_LOAD_TEST, s.dir.file("t.mv5"));
         }},
        {"Save Test that cannot write the test",
         [](sheettest::KindSheet& s) {
             ASSERT_TRUE(s.Load(s.WriteTest("t", sheettest::kTwoCameras)));
             std::filesystem::create_directory(s.dir.file("x.mv5"));
             s.messages.clear();
             s.Save(s.dir.file("x.mv5"));
         }},
        {"Save Test that the other program's save changed under it",
         [](sheettest::KindSheet& s) {
             ASSERT_TRUE(s.Load(s.WriteTest("t", sheettest::kTwoCameras)));
             s.messages.clear();
             // Another program renames its file over the test once it is in place, as a save
             // through a second path of the folder would: the save's box says so.
             bool done = false;
             filecommit::SetStepHook(sharedfolders::ReplaceOnceInPlace(s.dir.file("t.mv5"), "theirs\r\n", done));
             s.Save(s.dir.file("t.mv5"));
             filecommit::SetStepHook(nullptr);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        sheettest::KindSheet s(vehicle);
        ASSERT_TRUE(s.db.open());
        testutil::WriteFile(s.dir.file("u.mv5"), "another test\r\n");
        sharedfolders::AnotherProgramAtEachBox waiting(s.dir.path());
        row.run(s);
        EXPECT_GT(s.messages.count(), 0) << "no box waited";
        EXPECT_EQ(waiting.others, std::vector<int>(waiting.others.size(), 0)) << sheettest::Texts(s.messages);
    }
}

} // namespace test_sheet_boxes_hold_no_lock
