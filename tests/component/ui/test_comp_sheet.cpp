/*
 * Drives the component property sheet through a test harness and checks what loading, page visits,
 * Save Test, Clear All Pages and Undo/Redo All Pages do to the held data, the shown fields and the
 * written files. Each test builds its own CompSheet, opens its database, copies a fixture under a
 * fresh name and runs ID_LOAD_TEST on it, then visits pages, types or clicks before saving and
 * comparing. A dialog opened by a click is driven by a ScriptedDialogs script that is registered
 * before that click, and the values the script captures are checked only after the click returns.
 * Where messages are counted, the recorder is cleared after the load so that only what follows is
 * judged.
 */
#include "component/ui/RolloverVehicle.h"

#include "component/CompSections.h"

#include "doubles/MessageRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/ui/SpinButton.h"

#include "../../codes/ui/ChooseCode.h"
#include "ControlTips.h"
#include "SheetHarness.h"
#include "TestUtil.h"
#include "WidgetColors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <filesystem>
#include <map>

namespace test_comp_sheet {

using codetest::ChooseCode;
using sheettest::WithoutDate;
using testutil::ReadFile;
using testutil::WriteFile;
using S = CComponentPropertySheet;
using T = CCompTestPage;
using V = CCompVehPage;
using C = CCompCompPage;
using F = CCompConfPage;
using I = CCompInstPage;
using R = CRolloverVehicleData;

namespace {

using CompSheet = sheettest::ComponentSheet;

// Sets the test type the way a user would: the test page is shown, the search button opens the
// code chooser and the script picks `type` in it. An ASSERT failing here returns from this helper
// only, so the calling test carries on and reports its own failures after it.
void ChooseTestType(CompSheet& s, const char* type)
{
    ASSERT_TRUE(s.Visit(S::kTest));
    // The script must be in place before the click below, and the object lives until this helper
    // returns, which covers the dialog the click opens.
    platform::ScriptedDialogs dialogs;
    dialogs.then([type](CDialog& dialog) { ChooseCode(dialog, type); });
    s.Click(s.sheet.m_TestPage, T::IDC_SEARCH_TEST_TYPE);
}

} // namespace

// A load, a visit of every page and a save must give back the file that was read, apart from its
// date line, and the sheet's commands must follow the load.
TEST(CompSheetTest, ATestLoadedVisitedAndSavedComesBackByteForByte)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    EXPECT_EQ(sheettest::TabTexts(s.sheet), (QStringList {"General Test Info", "Vehicle Info", "Component Info",
                                  "Component Configuration Info", "Instrumentation Info",
                                  "High-Speed Digital Video Info"}));
    // A fresh sheet holds nothing to save and no step to take back.
    EXPECT_FALSE(s.Enabled(ID_SAVE_TEST)) << "a fresh sheet";
    EXPECT_FALSE(s.Enabled(ID_UNDO_ALL_PAGES));

    const std::string path = s.Copy("sheet/comp.mv5", "comp.mv5");
    s.Run(ID_LOAD_TEST, path);
    s.messages.clear();
    // Two component records are read, so the component page, made after the load, ends on the last
    // of them.
    EXPECT_EQ(s.data.m_nComponentCount, 2);
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_TITLE), "SEAT BACK STRENGTH");
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_CURVE_COUNT), "4");
    EXPECT_TRUE(s.VisitEveryPage());
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, V::IDC_MAKE), "FORD");
    // The More Info button belongs to rollover tests, and this fixture is not one.
    EXPECT_FALSE(s.Shown(s.sheet.m_VehPage, V::IDC_MORE_INFO)) << "no rollover test";
    EXPECT_EQ(s.sheet.m_CompPage.m_nRecordIndex, 2);
    EXPECT_TRUE(s.Enabled(ID_SAVE_TEST));
    EXPECT_TRUE(s.Enabled(ID_UNDO_ALL_PAGES)) << "the load can be taken back";

    s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
    // WithoutDate drops the date line from both sides, since a save writes its own date;
    // everything else must match byte for byte.
    EXPECT_EQ(WithoutDate(ReadFile(s.dir.file("out.mv5"))), WithoutDate(ReadFile(path)));
    EXPECT_EQ(s.messages.count(), 0) << s.messages.texts().front();
}

// A rollover test keeps its vehicle as a component record of its own; a visit must neither append
// that record again nor change a byte of the saved file.
TEST(CompSheetTest, ARolloverTestRoundTripsWithItsVehicleAsOneComponentRecord)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    const std::string path = s.Copy("sheet/rollover.mv5", "rov.mv5");
    s.Run(ID_LOAD_TEST, path);
    s.messages.clear();
    ASSERT_EQ(s.data.m_strTestType, "ROV");
    ASSERT_TRUE(s.Visit(S::kVehicle));
    CCompVehPage& veh = s.sheet.m_VehPage;
    EXPECT_TRUE(s.Shown(veh, V::IDC_MORE_INFO));
    // The vehicle spin stays disabled, so the page never steps away from the one test vehicle.
    EXPECT_FALSE(veh.Spin()->isEnabled()) << "a rollover test stays on the test vehicle";
    EXPECT_EQ(s.Text(veh, V::IDC_VEHICLE_NO), "1");
    // The displacement field shows the text the file holds, not a reformatted number.
    EXPECT_EQ(s.Text(veh, V::IDC_DISPLACEMENT), "3.5") << "as the file writes it";
    EXPECT_EQ(s.Text(veh, 1678), "1.59") << "the stability factor";
    EXPECT_EQ(s.Text(veh, V::IDC_CRASH_TESTED), "N");

    // The rollover vehicle's record is there: it is shown, not appended again.
    ASSERT_TRUE(s.Visit(S::kComponent));
    // Three records: the two components and the rollover vehicle's record already in the file; a
    // fourth would mean the visit appended it again.
    EXPECT_EQ(s.data.m_nComponentCount, 3);
    EXPECT_EQ(s.sheet.m_CompPage.m_nRecordIndex, 3);
    EXPECT_FALSE(s.Shown(s.sheet.m_CompPage, C::IDC_DUMMY_MAKER));
    EXPECT_TRUE(s.VisitEveryPage());

    s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
    // Only the date line may differ; the saved file otherwise equals the fixture it was loaded
    // from.
    EXPECT_EQ(WithoutDate(ReadFile(s.dir.file("out.mv5"))), WithoutDate(ReadFile(path)));
    EXPECT_EQ(s.messages.count(), 0);
}

// Two loads and one typed edit make two undo steps, not three: the edit belongs to the test it was
// typed into, so the first undo goes back to before the second load and the redo of that load
// brings the edit back.
TEST(CompSheetTest, UndoAndRedoAcrossLoadsAndAPageEdit)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "a.mv5"));
    s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "b.mv5"));
    // The title of the second fixture, so the undo that follows is seen to remove it.
    ASSERT_EQ(s.data.m_strTitle, "Roof crush resistance");
    ASSERT_TRUE(s.Visit(S::kTest));
    s.Type(s.sheet.m_TestPage, T::IDC_TITLE, "EDITED");

    // One undo passes over both the typed title and the second load, landing on the first
    // fixture's title.
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "SEAT BACK STRENGTH") << "before the second load";
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_TITLE), "SEAT BACK STRENGTH");
    EXPECT_TRUE(s.Enabled(ID_REDO_ALL_PAGES));
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "") << "before the first load";
    EXPECT_FALSE(s.Enabled(ID_UNDO_ALL_PAGES));
    // An undo with no step left is accepted and changes nothing.
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "") << "nothing left to undo";

    // Two redos walk forward over the first and second load; the typed title returns with the
    // second.
    s.sheet.RunCommand(ID_REDO_ALL_PAGES);
    s.sheet.RunCommand(ID_REDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "EDITED") << "the edit went with the test it was made on";
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_TITLE), "EDITED");
    EXPECT_FALSE(s.Enabled(ID_REDO_ALL_PAGES));

    // Clear All Pages is taken back too.
    s.messages.setNextAnswer(IDYES);
    // The next answer is set first because Clear All Pages asks before clearing; with Yes it
    // clears and becomes a step of its own.
    s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "");
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "EDITED");
}

namespace {

// What Undo and Redo All Pages must bring back: the test as its file holds it, its cameras and the
// title the test page shows.
std::string Held(CompSheet& s)
{
    // The snapshot of what undo and redo must bring back, as one string that compares whole.
    const std::string path = s.dir.file("held.mv5");
    // The old file is removed first so that a WriteTest that writes nothing leaves no earlier
    // snapshot to be read back.
    std::filesystem::remove(path);
    s.data.WriteTest(path.c_str());
    // The shown title is added because undo must restore the page as well as the data.
    std::string held = WithoutDate(ReadFile(path)) + "|" + s.Text(s.sheet.m_TestPage, T::IDC_TITLE).toStdString();
    // The camera arrays are joined on too, so a step that changes only the cameras still changes
    // the snapshot.
    for (const CStringArray* cameras : {&s.data.m_arrCameraNumber, &s.data.m_arrScaleFactor,
                                        &s.data.m_arrViewDescription, &s.data.m_arrCommentary}) {
        for (const CString& camera : *cameras)
            held += "|" + camera.str();
    }
    return held;
}

} // namespace

// Each step, failed ones included, must be one step of Undo and Redo All Pages: undoing them from
// the last brings back each earlier snapshot, and redoing them from the first brings back each
// later one.
TEST(CompSheetTest, UndoAndRedoWalkBackAndForthOverLoadsFailedLoadsAndClears)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    // A file whose text no test reader accepts, for the failed load step.
    WriteFile(s.dir.file("junk.mv5"), "not a test\r\n");
    // Nine steps, each a load, a failed load or a clear; "gone.gr5" and "junk.txt" are never
    // written in this test, so those steps open files that do not exist.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"load with cameras", [&] { s.Run(ID_LOAD_TEST, s.WriteTest("a", sheettest::kTwoCameras)); }},
        {"failed load", [&] { s.Run(ID_LOAD_TEST, s.dir.file("junk.mv5")); }},
        {"clear", [&] {
             s.messages.setNextAnswer(IDYES);
             s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
         }},
        {"load", [&] { s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "b.mv5")); }},
        {"failed import", [&] { s.Run(ID_LOAD_TEST, s.dir.file("gone.gr5")); }},
        {"import", [&] { s.Run(ID_LOAD_TEST, s.Copy("test.gr9", "c.gr9")); }},
        {"unread file", [&] { s.Run(ID_LOAD_TEST, s.dir.file("junk.txt")); }},
        {"version-4 load", [&] { s.Run(ID_LOAD_TEST, s.Copy("comp_full.mv4", "d.mv4")); }},
        {"load again", [&] { s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "e.mv5")); }},
    };
    // held[0] is the fresh sheet, held[n + 1] the state after step n, so held has one more entry
    // than steps.
    std::vector<std::string> held = {Held(s)};
    for (const auto& [name, step] : steps) {
        step();
        held.push_back(Held(s));
    }
    // These three guard the test itself: the first load must change the snapshot, a failed load
    // must not, and the clear must, or the walks below would prove little.
    ASSERT_NE(held[1], held[0]);
    ASSERT_EQ(held[2], held[1]) << "a failed load leaves the test";
    ASSERT_NE(held[3], held[2]);

    // `n-- > 0` tests n before lowering it, so with nine steps the body runs for n = 8 down to 0,
    // undoing step n and expecting held[n], the state before it.
    for (size_t n = steps.size(); n-- > 0;) {
        SCOPED_TRACE("undo of " + steps[n].first);
        ASSERT_TRUE(s.Enabled(ID_UNDO_ALL_PAGES));
        s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
        EXPECT_EQ(Held(s), held[n]);
    }
    EXPECT_FALSE(s.Enabled(ID_UNDO_ALL_PAGES));
    // The redo of step n must give held[n + 1], the state just after it, ending with no redo left.
    for (size_t n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE("redo of " + steps[n].first);
        ASSERT_TRUE(s.Enabled(ID_REDO_ALL_PAGES));
        s.sheet.RunCommand(ID_REDO_ALL_PAGES);
        EXPECT_EQ(Held(s), held[n + 1]);
    }
    EXPECT_FALSE(s.Enabled(ID_REDO_ALL_PAGES));
}

// Undo All Pages and Redo All Pages bring back, with each test, the camera files the sheet showed
// of it. A save of the test brought back, without cameras, writes one without cameras only over a
// camera file whose cameras came with that very test and were deleted since; any other camera file
// at the name stays as it stands, however the sheet showed it with another test.
TEST(CompSheetTest, ATestUndoneOrRedoneTakesBackTheCameraFilesShownWithIt)
{
    // The three-camera camera file, written beside x.mv5 so that a load of x brings three cameras.
    const std::string three = ReadFile(testutil::DataPath("hsvd/three.hs5"));
    // The steps: Load Test of "x" (three cameras in x.hs5), "w" (two in w.hs5) or "y" (none),
    // the Edit commands, and "delete", every camera deleted on the camera page. Then Save Test
    // of the test `saved`.
    const std::map<std::string, std::function<void(CompSheet& s)>> commands = {
        {"undo", [](CompSheet& s) { s.sheet.RunCommand(ID_UNDO_ALL_PAGES); }},
        {"redo", [](CompSheet& s) { s.sheet.RunCommand(ID_REDO_ALL_PAGES); }},
        {"clear", [](CompSheet& s) {
             // Clear All Pages asks first; Yes is set so that it clears.
             s.messages.setNextAnswer(IDYES);
             s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
         }},
        {"delete", [](CompSheet& s) { s.DeleteEveryCamera(); }},
    };
    // One history of commands and the test then saved: `emptied` says whether the save must
    // rewrite the saved test's camera file as one with no camera, or leave it as it stood.
    const struct {
        const char* name;
        std::vector<std::string> steps;
        const char* saved;
        bool emptied;
    } cases[] = {
        {"another test's cameras shown by a load that was undone", {"y", "w", "undo"}, "w", false},
        {"the same across a clear", {"y", "w", "clear", "undo", "undo"}, "w", false},
        {"its cameras brought back by Undo and deleted", {"x", "y", "undo", "delete"}, "x", true},
        {"its cameras brought back by Redo and deleted", {"x", "undo", "redo", "delete"}, "x", true},
        {"its cameras cleared, the clear undone, redone and undone again",
         {"x", "clear", "undo", "redo", "undo", "delete"}, "x", true},
        {"another test brought back by Redo, its cameras deleted, saved under the first one's name",
         {"x", "w", "undo", "redo", "delete"}, "x", false},
    };
    // For example {"x", "y", "undo", "delete"}: x loads with three cameras, y replaces it, undo
    // brings x back with its cameras, they are deleted, and Save Test as x rewrites x.hs5 with
    // none. In {"y", "w", "undo"} the undo brings back y, which has no cameras, so saving under
    // w's name leaves w.hs5 as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompSheet s;
        ASSERT_TRUE(s.db.open());
        // x gets three cameras, w two and y none, each beside a test file of its name.
        s.WriteTest("x", three.c_str());
        s.WriteTest("w", sheettest::kTwoCameras);
        s.WriteTest("y");
        for (const std::string& step : c.steps) {
            // A step that is not a command is a load of the test file of that name.
            if (const auto command = commands.find(step); command != commands.end())
                command->second(s);
            else
                s.Run(ID_LOAD_TEST, s.dir.file(step + ".mv5"));
        }
        // Every history ends on a test with no cameras, so the question is only what its save does
        // to an existing camera file.
        ASSERT_FALSE(s.data.HasHsvd());
        const std::string test = s.dir.file(std::string(c.saved) + ".mv5");
        const std::string camerasFile = s.dir.file(std::string(c.saved) + ".hs5");
        // Read before the save so that an untouched file can be compared with itself.
        const std::string before = ReadFile(camerasFile);
        s.messages.clear();
        s.Run(ID_SAVE_TEST, test);
        EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
        // Compared without the date line, because a rewrite carries a new one.
        EXPECT_EQ(WithoutDate(ReadFile(camerasFile)), c.emptied ? sheettest::kNoCamera : WithoutDate(before));
        // The next load of the test saved shows what its camera file holds.
        s.Run(ID_LOAD_TEST, test);
        // The reload counts the cameras the camera file now gives: none when emptied, otherwise
        // one per HSVD line of the file as it was before the save.
        EXPECT_EQ(s.data.CameraCount(), c.emptied ? 0 : static_cast<int>(testutil::SectionLines(before, "HSVD").size()));
    }
}

// Choosing ROV on a component test adds the rollover vehicle and its record; choosing CMP
// afterwards drops back to one empty component while the test page keeps its own fields.
TEST(CompSheetTest, TestTypeToAndFromRollover)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.mv5"));
    // After the change, vehicle 1 is marked not crash tested and the vehicle count is 1.
    ChooseTestType(s, "ROV");
    EXPECT_EQ(s.data.m_nVehicleCount, 1);
    EXPECT_EQ(s.data.m_saVehCrashTested[1], "N");
    ASSERT_TRUE(s.Visit(S::kVehicle));
    EXPECT_TRUE(s.Shown(s.sheet.m_VehPage, V::IDC_ROLLOVER_GROUP));
    ASSERT_TRUE(s.Visit(S::kComponent));
    // The component page shows a third record made for the rollover vehicle, with the code ROVV
    // and a weight of 0.00 until one is entered.
    ASSERT_EQ(s.data.m_nComponentCount, 3);
    EXPECT_EQ(s.data.m_saCompTested[3], "ROVV");
    EXPECT_EQ(s.data.m_saCompWeight[3], "0.00") << "no weight entered yet";
    EXPECT_EQ(s.data.m_saCompTested[2], "SE") << "the shown record keeps its codes";

    // Leaving rollover: the records go back to one empty component.
    ChooseTestType(s, "CMP");
    // Leaving rollover empties the component records down to one blank record rather than keeping
    // the two loaded ones.
    EXPECT_EQ(s.data.m_nComponentCount, 1);
    EXPECT_EQ(s.data.m_saCompTested[1], "");
    ASSERT_TRUE(s.Visit(S::kVehicle));
    EXPECT_FALSE(s.Shown(s.sheet.m_VehPage, V::IDC_ROLLOVER_GROUP));
    EXPECT_TRUE(s.sheet.m_VehPage.Spin()->isEnabled());
    ASSERT_TRUE(s.Visit(S::kTest));
    EXPECT_EQ(s.data.m_strTestType, "CMP");
    EXPECT_EQ(s.data.m_strTitle, "SEAT BACK STRENGTH") << "the test page's own fields return";
}

// Typing into the rollover dialog updates its computed fields at once, a letter is refused, and
// Esc closes it without losing the typed values.
TEST(CompSheetTest, RolloverDialogComputesAsValuesAreTyped)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "rov.mv5"));
    ASSERT_TRUE(s.Visit(S::kVehicle));
    // More decimals than the file writes, set before the dialog opens, so the dialog is seen to
    // show the written form.
    s.data.m_RolloverVehicleData.m_dFrontTrackA = 61.123456;
    struct Typed {
        int id;
        const char* text;
    };
    // Each id is typed over a full selection, in this order; the expected texts are read only
    // after all of them are typed.
    const Typed typed[] = {{1370, "60"}, {1376, "60"}, {1378, "61"}, {1377, "61"}, {1384, "59"}, {1383, "59"},
                           {1382, "60"}, {1381, "60"}, {1406, "24"}, {1407, "24"}, {1408, "24"}, {1419, "24"},
                           {1391, "3000"}, {1390, "2800"}};
    struct Shown {
        int id;
        const char* text;
    };
    // What the computed fields must show once every typed value is in.
    const Shown expected[] = {{1379, "60.5"}, {1380, "59.5"}, {1375, "60"},   {1405, "24"},  {1416, "1.25"},
                              {1421, "0.159"}, {1422, "1.06"}, {1420, "4"},   {1389, "5800"}};
    // Filled inside the script and checked after the click returns, so a failed expectation is
    // reported against the test, not lost inside the dialog.
    std::map<int, QString> seen;
    QString trackA;
    platform::ScriptedDialogs dialogs;
    dialogs.then([&](CDialog& dialog) {
        auto& d = dynamic_cast<CRolloverVehicle&>(dialog);
        // 61.123456 is shown with two decimals, as 61.12.
        EXPECT_EQ(d.GetDlgItemText(1370), "61.12") << "a measured value as the file writes it";
        for (const Typed& t : typed) {
            // Typed over the selection: a bound field never stands empty.
            d.Item<QLineEdit>(t.id)->selectAll();
            QTest::keyClicks(d.Item<QLineEdit>(t.id), t.text);
        }
        for (const Shown& e : expected)
            seen[e.id] = ToQString(d.GetDlgItemText(e.id));
        // A letter is taken back; the run 1 height changes nothing.
        QTest::keyClicks(d.Item<QLineEdit>(1370), "a");
        // After "a" is typed onto "60", the field must still read "60".
        trackA = ToQString(d.GetDlgItemText(1370));
        d.Item<QLineEdit>(1395)->selectAll();
        QTest::keyClicks(d.Item<QLineEdit>(1395), "99");
        d.OnCancel(); // Esc keeps the edits
    });
    s.Click(s.sheet.m_VehPage, V::IDC_MORE_INFO);
    for (const Shown& e : expected)
        EXPECT_EQ(seen[e.id], e.text) << e.id;
    // The track value stayed 60 after the letter, and the stored data follows what was typed even
    // though the dialog closed with Cancel.
    EXPECT_EQ(trackA, "60");
    const CRolloverVehicleData& r = s.data.m_RolloverVehicleData;
    EXPECT_DOUBLE_EQ(r.m_dFrontTrackA, 60.0);
    EXPECT_DOUBLE_EQ(r.m_dAvgCGHeight, 24.0);
    EXPECT_EQ(r.m_nStarRating, 4);
    // The vehicle page's summary fields are refreshed from the data the dialog left.
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, 1678), "1.25") << "the summary follows after Esc";
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, 1700), "5800");
}

// While a bound field is empty, accept is refused with a message; once it holds a number, accept
// closes and the value is stored.
TEST(CompSheetTest, RolloverDialogRefusesOkWhileABoundFieldHoldsNoNumber)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "rov.mv5"));
    s.messages.clear();
    ASSERT_TRUE(s.Visit(S::kVehicle));
    // Read from the modal result right after the first accept, before the field is filled.
    bool stayed = false;
    platform::ScriptedDialogs dialogs;
    dialogs.then([&](CDialog& dialog) {
        // Clearing the field leaves nothing to read as a number, so the first accept must be
        // refused.
        dialog.Item<QLineEdit>(1388)->clear(); // roof height
        dialog.accept();
        stayed = dialog.GetModalResult() != IDOK;
        // The second accept, with a valid number, must close the dialog and store 40.5.
        dialog.Item<QLineEdit>(1388)->setText("40.5");
        dialog.accept();
    });
    s.Click(s.sheet.m_VehPage, V::IDC_MORE_INFO);
    EXPECT_TRUE(stayed);
    // At least one message, the first of which is the refusal.
    ASSERT_GE(s.messages.count(), 1);
    EXPECT_EQ(s.messages.messages().front().text, "Please enter a number.");
    EXPECT_DOUBLE_EQ(s.data.m_RolloverVehicleData.m_dRoofHeight, 40.5);
}

// The same refusal through a mouse click on OK, for a field that takes a real and for one that
// takes an integer, each with its own message.
TEST(CompSheetTest, RolloverDialogOkButtonChecksAndCloses)
{
    // One case per field: its id and the message an empty field of it gives.
    const struct {
        int id;
        const char* message;
    } cases[] = {{1388, "Please enter a number."}, {1371, "Please enter an integer."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CompSheet s;
        ASSERT_TRUE(s.db.open());
        s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "rov.mv5"));
        s.messages.clear();
        ASSERT_TRUE(s.Visit(S::kVehicle));
        // Both start at -1, not IDOK, so if the script never runs the check on afterGood fails.
        int afterBad = -1, afterGood = -1;
        platform::ScriptedDialogs dialogs;
        dialogs.then([&](CDialog& dialog) {
            auto* ok = dialog.Item<QPushButton>(IDOK);
            // The first click finds the field empty and must leave the dialog open; typing "35"
            // then lets the second click close it.
            dialog.Item<QLineEdit>(c.id)->clear();
            QTest::mouseClick(ok, Qt::LeftButton);
            afterBad = dialog.GetModalResult();
            QTest::keyClicks(dialog.Item<QLineEdit>(c.id), "35");
            QTest::mouseClick(ok, Qt::LeftButton);
            afterGood = dialog.GetModalResult();
        });
        s.Click(s.sheet.m_VehPage, V::IDC_MORE_INFO);
        EXPECT_NE(afterBad, IDOK) << "a field that holds no number keeps the dialog open";
        EXPECT_EQ(afterGood, IDOK);
        // Exactly one message: the refusal of the first click, and nothing from the second.
        ASSERT_EQ(s.messages.count(), 1);
        EXPECT_EQ(s.messages.messages().front().text, c.message);
    }
}

// The pair check looks for a record among 1..count whose two texts equal the two fields, and never
// reads past either list.
TEST(CompSheetTest, CheckPairInListsLooksOnlyAtTheCountedRecordsOfBothLists)
{
    CNEdit field, other;
    CStringArray numbers, vehicles;
    // Index 0 is empty in both lists, so records are counted from 1.
    for (const char* n : {"", "1", "2", "3"})
        numbers.Add(n);
    // With count 3, record 3 has a number but no vehicle: {"3", "", 3} must be refused rather than
    // read vehicles[3].
    for (const char* v : {"", "1", "0"}) // shorter: record 3 has no vehicle
        vehicles.Add(v);
    struct Case {
        const char* value;
        const char* vehicle;
        int count;
        bool valid;
    };
    // Traced: "1"/"1" is record 1, "2"/"0" is record 2; "2"/"1" matches no record; "2"/"0" with
    // count 1 looks at record 1 only; "9"/"1" with count 99 finds nothing and reads no further
    // than the lists; an empty value is accepted whatever the other holds.
    const Case cases[] = {
        {"", "7", 3, true},  {"1", "1", 3, true}, {"2", "0", 3, true},  {"2", "1", 3, false},
        {"3", "", 3, false}, {"2", "0", 1, false}, {"9", "1", 99, false},
    };
    // The same two fields are reused, each case setting both texts before the check.
    for (const Case& c : cases) {
        field.SetText(c.value);
        other.SetText(c.vehicle);
        CheckPairInLists(field, other, numbers, vehicles, c.count);
        EXPECT_EQ(field.IsValid(), c.valid) << c.value << "/" << c.vehicle << " of " << c.count;
    }
    // The record a number names is not the only one asked: the pair may stand elsewhere, and the
    // texts must match as they are.
    CStringArray moved, owners;
    for (const char* n : {"", "1", "1", "02"})
        moved.Add(n);
    for (const char* v : {"", "0", "1", "1"})
        owners.Add(v);
    // Record 1 holds "1" with owner "0"; the pair "1"/"1" is found at record 2.
    EXPECT_TRUE(CheckPairInLists::Holds("1", "1", moved, owners, 3));
    // "02" with owner "1" stands at record 3, within the count of 3.
    EXPECT_TRUE(CheckPairInLists::Holds("02", "1", moved, owners, 3));
    // Texts are compared as they stand: "2" is not "02", so no record holds the pair.
    EXPECT_FALSE(CheckPairInLists::Holds("2", "1", moved, owners, 3));
    // With count 2, record 3 is not looked at, and no record holds "3".
    EXPECT_FALSE(CheckPairInLists::Holds("3", "1", moved, owners, 2));
}

// A configuration whose component belongs to no vehicle is marked invalid and the user cannot
// leave the page; once the component's vehicle is set back, showing the record again clears the
// mark and the page may be left.
TEST(CompSheetTest, ConfigurationReferencingAnotherVehiclesComponentKeepsTheUserOnThePage)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.mv5"));
    // The configuration record shown names component 2, which now belongs to no vehicle.
    s.data.m_saCompVehicleNo[2] = "0"; // component 2 now belongs to no vehicle
    ASSERT_TRUE(s.Visit(S::kConfiguration));
    CCompConfPage& conf = s.sheet.m_ConfPage;
    EXPECT_EQ(conf.m_nRecordIndex, 2);
    EXPECT_FALSE(conf.Edit(F::IDC_COMPONENT_NO)->IsValid());
    // Visit returns false while a record of the page is invalid.
    EXPECT_FALSE(s.Visit(S::kTest));
    s.data.m_saCompVehicleNo[2] = "1";
    // The record is shown again so its fields are judged against the changed data.
    conf.LoadRecord();
    EXPECT_TRUE(conf.Edit(F::IDC_COMPONENT_NO)->IsValid());
    EXPECT_TRUE(s.Visit(S::kTest));
}

// The curve check steps through the curve files beside the test: a mismatch stops the save, a
// fault of the curve file itself does not, and a channel deleted afterwards sends the next search
// past no list.
TEST(CompSheetTest, CurveReviewWalksTheChannelsAndNeverBlocksOnACurveFileFault)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    // The curve files are given the test's base name, "test", and are copied beside the test file
    // that is loaded next.
    for (const char* curve : {"test.001", "test.002", "test.004", "test.009"})
        WriteFile(s.dir.file(curve), ReadFile(testutil::DataPath(std::string("curves/") + curve)));
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "test.mv5"));
    ASSERT_TRUE(s.Visit(S::kInstrumentation));
    CCompInstPage& inst = s.sheet.m_InstPage;
    EXPECT_TRUE(s.Shown(inst, I::IDC_CHECK_CURVE));
    // After the check the view button appears and the page moves to the first mismatched record.
    s.Click(inst, I::IDC_CHECK_CURVE);
    EXPECT_TRUE(s.Shown(inst, I::IDC_VIEW_CURVE));
    EXPECT_EQ(inst.m_nRecordIndex, 2) << "the first mismatch";
    EXPECT_FALSE(inst.ValidateAllRecords()) << "a mismatch stops Save Test";

    // Typing 2 as the last point of record 2 corrects the mismatch, and the message asks for the
    // next search.
    s.Type(inst, I::IDC_LAST_POINT, "2");
    EXPECT_EQ(s.Text(inst, I::IDC_MESSAGE), CCurveCheckPanel::kClickFindNext);
    s.Click(inst, I::IDC_FIND_NEXT_ERROR);
    // The next search lands on record 4, whose curve file holds a fault; that fault is shown but
    // does not stop validation.
    EXPECT_EQ(inst.m_nRecordIndex, 4) << "the bad curve file is shown";
    EXPECT_FALSE(s.Text(inst, I::IDC_MESSAGE).isEmpty());
    EXPECT_TRUE(inst.ValidateAllRecords()) << "a curve file's own fault never blocks";

    // A channel deleted after the check: the findings naming it are never read past the lists.
    inst.m_nRecordIndex = 4;
    inst.LoadRecord();
    s.Click(inst, I::IDC_DELETE_BUTTON);
    s.Click(inst, I::IDC_FIND_NEXT_ERROR);
    // The index must stay within the records that remain.
    EXPECT_LE(inst.m_nRecordIndex, inst.m_nRecordCount);
    EXPECT_TRUE(s.Visit(S::kTest));
    EXPECT_EQ(s.data.m_saInstLastPoint[2], "2");
}

// Clear All Pages asks; No keeps the test, Yes empties every page to its default texts, and a save
// of the empty test writes no file.
TEST(CompSheetTest, ClearAllPagesEmptiesEveryShownPage)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.mv5"));
    EXPECT_TRUE(s.VisitEveryPage());
    // The answer is set first because the command asks before clearing.
    s.messages.setNextAnswer(IDNO);
    s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
    EXPECT_EQ(s.data.m_strTitle, "SEAT BACK STRENGTH") << "answered No";

    s.messages.setNextAnswer(IDYES);
    s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
    EXPECT_EQ(s.messages.last().text, "Really clear all entries?");
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_TEST_DATE), "");
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_TITLE), "");
    // Some fields clear to a default rather than to an empty text: the version, the vehicle
    // comments and the instrumentation x units.
    EXPECT_EQ(s.Text(s.sheet.m_TestPage, T::IDC_VERSION), "C5");
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, V::IDC_MAKE), "");
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, V::IDC_COMMENTS), "a non-vehicle component");
    EXPECT_EQ(s.Text(s.sheet.m_CompPage, C::IDC_TESTED), "");
    EXPECT_EQ(s.sheet.m_CompPage.Item<QListWidget>(C::IDC_RECORD_LIST)->count(), 0);
    EXPECT_EQ(s.Text(s.sheet.m_ConfPage, F::IDC_TEST_DEVICE), "");
    EXPECT_EQ(s.Text(s.sheet.m_InstPage, I::IDC_SENSOR_TYPE), "");
    EXPECT_EQ(s.Text(s.sheet.m_InstPage, I::IDC_XUNITS), "SEC");

    // Nothing of the old test comes back through the pages.
    EXPECT_TRUE(s.VisitEveryPage());
    EXPECT_EQ(s.data.m_strTestDate, "");
    EXPECT_EQ(s.data.m_saVehMake[0], "");
    // Visiting the pages after the clear must not write old values back into the data.
    EXPECT_EQ(s.data.m_nComponentCount, 0);
    s.Run(ID_SAVE_TEST, s.dir.file("empty.mv5"));
    // A test with no component record is not saved at all.
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("empty.mv5"))) << "no component record";
}

// A save into a directory that does not exist writes neither the test nor its camera file and
// reports a message; a save that can write writes both.
TEST(CompSheetTest, SaveTestStopsWhenTheTestFileCannotBeWritten)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    const std::string path = s.Copy("sheet/comp.mv5", "comp.mv5");
    // A camera file with one camera, given the test's base name so that the load reads it with the
    // test.
    WriteFile(s.dir.file("comp.hs5"), "# Source: High Speed Video Data\r\n# Date: <3/4/2021>\r\n"
                                      "----- HSVD -----\r\n1|C4321|0.001|SIDE VIEW|MAIN\r\n----- END -----\r\n");
    s.Run(ID_LOAD_TEST, path);
    ASSERT_EQ(s.data.CameraCount(), 1);
    // The directory "missing" is never made, so the test file cannot be written.
    s.Run(ID_SAVE_TEST, s.dir.file("missing/out.mv5"));
    // The camera file is not written either when its test could not be.
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("missing/out.hs5")));
    ASSERT_GE(s.messages.count(), 1);
    // The same test saved where it can be written brings its camera file with it.
    s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("out.hs5")));
}

// A test holding bad records and values that are not numbers is shown on every page, its bad
// fields marked, and neither its screens, its saved file nor its report hold "nan" or an infinity.
TEST(CompSheetTest, AnOddTestShowsWhatIsThereColouredAndWritesNoNaN)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/odd.mv5", "odd.mv5"));
    // Bad records keep the user on their pages; every page is still shown once, no list read past.
    for (int i = 0; i < S::kPageCount; ++i) {
        // Each page is made and loaded directly, so pages are shown even where a Visit would be
        // refused by a bad record.
        s.sheet.SetActivePage(i);
        s.sheet.PageProtocol(i)->LoadPage();
    }

    // The configuration names a removed component, the curve a vehicle out of range.
    ASSERT_TRUE(s.Visit(S::kConfiguration) || s.sheet.GetActiveIndex() == S::kConfiguration);
    EXPECT_FALSE(s.sheet.m_ConfPage.Edit(F::IDC_COMPONENT_NO)->IsValid());
    // Pointing the configuration at component 1 lets the next Visit leave the page.
    s.data.m_saConfCompNo[1] = "1";
    s.sheet.m_ConfPage.LoadRecord();
    ASSERT_TRUE(s.Visit(S::kInstrumentation));
    ASSERT_EQ(s.sheet.m_InstPage.m_nRecordIndex, 2);
    EXPECT_EQ(s.Text(s.sheet.m_InstPage, I::IDC_VEHICLE_NO), "3");
    EXPECT_FALSE(s.sheet.m_InstPage.Edit(I::IDC_VEHICLE_NO)->IsValid());
    EXPECT_EQ(s.Text(s.sheet.m_InstPage, I::IDC_COMPONENT_NO), "7");
    EXPECT_FALSE(s.sheet.m_InstPage.Edit(I::IDC_COMPONENT_NO)->IsValid());

    // No number shows as nan or inf, and none is written.
    for (int id : {1678, 1679, 1680, 1686, 1682})
        EXPECT_FALSE(s.Text(s.sheet.m_VehPage, id).contains("n", Qt::CaseInsensitive)) << id;
    // A displacement that cannot be shown as a number shows as an empty field.
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, V::IDC_DISPLACEMENT), "");
    platform::ScriptedDialogs dialogs;
    dialogs.then([](CDialog& dialog) {
        for (const CRolloverVehicle::Row& row : CRolloverVehicle::Rows())
            EXPECT_FALSE(ToQString(dialog.GetDlgItemText(row.id)).contains("nan", Qt::CaseInsensitive)) << row.id;
        dialog.accept();
    });
    s.sheet.SetActivePage(S::kVehicle);
    s.Click(s.sheet.m_VehPage, V::IDC_MORE_INFO);
    // Written directly, since only the file's text is checked here.
    ASSERT_TRUE(s.data.WriteTest(s.dir.file("out.mv5").c_str()));
    s.Run(ID_SAVE_REPORT, s.dir.file("out.mvr"));
    for (const char* file : {"out.mv5", "out.mvr"}) {
        const std::string bytes = ReadFile(s.dir.file(file));
        EXPECT_EQ(bytes.find("nan"), std::string::npos) << file;
        // Only "inf" followed by a cell's blank and separator counts, so that other text holding
        // those three letters is not caught.
        EXPECT_EQ(bytes.find("inf |"), std::string::npos) << file;
    }
}

// The vehicle page holds record 0, for no vehicle, and record 1; leaving it checks record 0 too,
// moves to it when it is bad, and lets the user step back once it is corrected.
TEST(CompSheetTest, VehiclePageStepsBetweenItsTwoRecordsAndChecksTheOtherOnLeaving)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.mv5"));
    // SetAtGrow writes index 0 even if the list is shorter.
    s.data.m_saVehKavroNo.SetAtGrow(0, "ABCDE"); // the record of no vehicle, badly numbered
    ASSERT_TRUE(s.Visit(S::kVehicle));
    CCompVehPage& veh = s.sheet.m_VehPage;
    EXPECT_EQ(s.Text(veh, V::IDC_VEHICLE_NO), "1");
    // The page is shown from record 1, but leaving judges record 0, refuses and shows it.
    EXPECT_FALSE(s.Visit(S::kTest)) << "record 0 is checked on leaving";
    EXPECT_EQ(s.Text(veh, V::IDC_VEHICLE_NO), "0");
    EXPECT_EQ(s.Text(veh, V::IDC_KAVRO_NO), "ABCDE");
    // The bad number is erased before stepping back with the spin's up arrow to record 1.
    s.Type(veh, V::IDC_KAVRO_NO, "");
    sheettest::ClickSpinArrow(*veh.Spin(), Qt::UpArrow);
    EXPECT_EQ(s.Text(veh, V::IDC_MAKE), "FORD") << "record 1 again";
    EXPECT_TRUE(s.Visit(S::kTest));
    // The correction was stored, and record 0 is still not counted as a vehicle.
    EXPECT_EQ(s.data.m_saVehKavroNo[0], "");
    EXPECT_EQ(s.data.m_nVehicleCount, 1);
}

// A displacement of zero in a loaded file shows as an empty field, not the value shown for the
// test loaded before, and is stored as 0.
TEST(CompSheetTest, AnEngineDisplacementOfZeroShowsNoneRatherThanThePreviousTests)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "a.mv5"));
    ASSERT_TRUE(s.Visit(S::kVehicle));
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, V::IDC_DISPLACEMENT), "3.5");
    std::string bytes = ReadFile(s.Fixture("sheet/rollover.mv5"));
    // The 11 characters are "|6CTF|3.5 |": two separators, the four-letter code, a separator,
    // "3.5", a blank and a separator.
    bytes.replace(bytes.find("|6CTF|3.5 |"), 11, "|6CTF|0 |");
    WriteFile(s.dir.file("b.mv5"), bytes);
    s.Run(ID_LOAD_TEST, s.dir.file("b.mv5"));
    ASSERT_TRUE(s.Visit(S::kVehicle));
    // The same page, shown after a second load, must not keep the previous test's 3.5.
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, V::IDC_DISPLACEMENT), "");
    ASSERT_TRUE(s.Visit(S::kTest));
    // Leaving the page stores the empty field as 0.0.
    EXPECT_EQ(s.data.m_RolloverVehicleData.m_dEngineDisplacement, 0.0);
}

// Each control's tooltip must equal its text exactly, trailing blank included; an empty text means
// the control has no tip.
TEST(CompSheetTest, TooltipsOfThePages)
{
    CompSheet s;
    for (int i : {S::kTest, S::kVehicle, S::kComponent, S::kConfiguration, S::kInstrumentation})
        s.sheet.SetActivePage(i); // a page's controls are made when it is first shown
    struct Tip {
        const char* page;
        QString text;
        const char* expected;
    };
    // Read once the pages exist; each tip is paired with its page's name for the failure message.
    const Tip tips[] = {
        {"test", ControlTip(s.sheet.m_TestPage, T::IDC_AMBIENT_TEMP), "Degrees Celsius (-99->99)"},
        {"test", ControlTip(s.sheet.m_TestPage, T::IDC_TEST_DATE), "Date (dd/MMM/yyyy)"},
        {"test", ControlTip(s.sheet.m_TestPage, T::IDC_TITLE), ""},
        {"vehicle", ControlTip(s.sheet.m_VehPage, V::IDC_YEAR), "1900->9999"},
        {"vehicle", ControlTip(s.sheet.m_VehPage, V::IDC_DISPLACEMENT), "0.0->19.9"},
        {"vehicle", ControlTip(s.sheet.m_VehPage, V::IDC_KAVRO_NO),
         "9 chars: 1st - purchasing office; 2nd-5th - year; 6th-9th manufacturer code"},
        {"component", ControlTip(s.sheet.m_CompPage, C::IDC_WEIGHT), "kg (0.0->9999)"},
        {"component", ControlTip(s.sheet.m_CompPage, C::IDC_NEXTCURVE_BUTTON), "Advance to Next Component Info Set"},
        {"configuration", ControlTip(s.sheet.m_ConfPage, F::IDC_CONTACT_ANGLE), "Degrees (0->359)"},
        {"configuration", ControlTip(s.sheet.m_ConfPage, F::IDC_DELETE_BUTTON), "Delete Configuration Info Set"},
        {"instrumentation", ControlTip(s.sheet.m_InstPage, I::IDC_CHANNEL_MAX), "% (0->100) allow to exceed 100 "},
        {"instrumentation", ControlTip(s.sheet.m_InstPage, I::IDC_COMPONENT_NO), "1->99"},
    };
    for (const Tip& tip : tips)
        EXPECT_EQ(tip.text, tip.expected) << tip.page;
}

// A file with an extension no reader takes reads nothing and shows no message, yet it ends the
// sheet's untouched state and is a step that can be undone.
TEST(CompSheetTest, ALoadOfAFileNoReaderTakesEndsTheUntouchedStateAndCanBeTakenBack)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    EXPECT_FALSE(s.Enabled(ID_UNDO_ALL_PAGES));
    // The fixture's contents under a .txt name, so only the extension decides the reader.
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.txt"));
    EXPECT_FALSE(s.sheet.m_bUntouched);
    EXPECT_TRUE(s.Enabled(ID_UNDO_ALL_PAGES));
    EXPECT_EQ(s.messages.count(), 0);
}

// GR files are merged into the loaded test instead of replacing it, and each load, the unread one
// included, is one step for Undo All Pages.
TEST(CompSheetTest, GrFilesMergeIntoTheTestAndAnyLoadCanBeTakenBack)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    // A fresh sheet is cleared without a question, and can then be saved.
    s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
    // A fresh sheet is cleared without a question, so no message is shown.
    EXPECT_EQ(s.messages.count(), 0);
    EXPECT_TRUE(s.Enabled(ID_SAVE_TEST));
    // The clear is taken back before the loads, so they start from a fresh sheet.
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);

    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.mv5"));
    ASSERT_TRUE(s.Visit(S::kComponent));
    // The gr9 file adds two components to the two loaded ones, giving 4, and the page shows the
    // last of them.
    s.Run(ID_LOAD_TEST, s.Copy("test.gr9", "c.gr9"));
    EXPECT_EQ(s.data.m_nComponentCount, 4) << "the GR components";
    EXPECT_EQ(s.sheet.m_CompPage.m_nRecordIndex, 4);
    EXPECT_EQ(s.data.m_strTitle, "SEAT BACK STRENGTH") << "merged, not reset";
    // The gr5 file sets the curves: three of them afterwards.
    s.Run(ID_LOAD_TEST, s.Copy("test.gr5", "c.gr5"));
    EXPECT_EQ(s.data.m_nCurveCount, 3);

    // A file of an extension no reader takes reads nothing but is a step of its own to take back.
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.txt"));
    // This undo takes back only the unread .txt load, so the curves are still the gr5 file's
    // three.
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_nCurveCount, 3) << "the step of the unread file";
    // Two more undos take back the gr5 and gr9 loads, leaving the two components of comp.mv5.
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
    EXPECT_EQ(s.data.m_nComponentCount, 2) << "back before the GR components";

    // Without a camera the high-speed video commands alone write nothing.
    s.Run(ID_SAVE_HSVD_ONLY, s.dir.file("cams.hs5"));
    // With no camera, neither high-speed video command writes its file.
    s.Run(ID_SAVE_HSVD_REPORT_ONLY, s.dir.file("cams.hsr"));
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("cams.hs5")));
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("cams.hsr")));
}

// A time step that is not a whole number on a curve whose x units are milliseconds stops the save,
// and the page that stops it comes forward with that field enabled, marked yellow and focused
// until it is corrected.
TEST(CompSheetTest, ABadTimeStepOfACurveNotInSecondsIsShownOpenForCorrectionWhereItStopsTheSave)
{
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "test.mv5"));
    ASSERT_GE(s.data.m_nCurveCount, 2);
    // Curve 2 is over milliseconds, where no time step applies, but holds one that is no whole number.
    s.data.m_saInstXUnits.SetAtGrow(2, "MS");
    s.data.m_saInstTimeIncrement.SetAtGrow(2, "0.1");
    const std::string saved = s.dir.file("out.mv5");
    // This save must be refused; nothing is written.
    s.Run(ID_SAVE_TEST, saved);
    EXPECT_FALSE(std::filesystem::exists(saved)) << "the bad time step stops the save";

    CCompInstPage& inst = s.sheet.m_InstPage;
    // The refused save moves the sheet to the instrumentation page, on the record that holds the
    // fault.
    EXPECT_EQ(s.sheet.GetActiveIndex(), S::kInstrumentation) << "the page that stops it comes to the front";
    EXPECT_EQ(inst.m_nRecordIndex, 2);
    QLineEdit* step = s.Line(inst, I::IDC_TIME_STEP);
    EXPECT_EQ(step->text(), "0.1");
    // The field stays enabled so it can be corrected, even though x units in milliseconds might
    // otherwise grey it.
    EXPECT_TRUE(step->isEnabled()) << "not greyed away from its correction";
    EXPECT_EQ(WidgetBackColor(inst.Edit(I::IDC_TIME_STEP)->GetWidget()), CNEdit::kYellow);
    EXPECT_EQ(step->window()->focusWidget(), step);
    EXPECT_FALSE(s.Visit(S::kTest));

    // Corrected, the save goes through.
    s.Type(inst, I::IDC_TIME_STEP, "0");
    s.Run(ID_SAVE_TEST, saved);
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(s.data.m_saInstTimeIncrement[2], "0");
}

// A code unknown to the tables is only shown on the component page; the weight out of range after
// it is what stops the save, and is the field brought forward.
TEST(CompSheetTest, ARefusedSaveFocusesTheFieldThatStopsIt)
{
    // Component record 1 is given the code QQ and the weight 99999: the code is marked when shown,
    // but it is the weight out of range that refuses the save and receives the focus.
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    std::string test = ReadFile(s.Fixture("sheet/comp.mv5"));
    // Read from the fixture as it stands, so the replacement fails loudly if the fixture changes.
    const std::string record = "1|1|SB|SY|12.5|";
    ASSERT_NE(test.find(record), std::string::npos);
    test.replace(test.find(record), record.size(), "1|1|QQ|SY|99999|");
    WriteFile(s.dir.file("bad.mv5"), test);
    s.Run(ID_LOAD_TEST, s.dir.file("bad.mv5"));
    const std::string saved = s.dir.file("out.mv5");
    s.Run(ID_SAVE_TEST, saved);
    // The weight refuses the save, so no file is written.
    EXPECT_FALSE(std::filesystem::exists(saved));

    CCompCompPage& comp = s.sheet.m_CompPage;
    ASSERT_EQ(s.sheet.GetActiveIndex(), S::kComponent);
    ASSERT_EQ(comp.m_nRecordIndex, 1);
    // The unknown code is shown marked even though it does not stop the save.
    EXPECT_FALSE(comp.Edit(C::IDC_TESTED)->IsValid()) << "the unknown code is shown";
    QLineEdit* weight = s.Line(comp, C::IDC_WEIGHT);
    // The focus goes to the field that stopped the save, not to the marked code.
    EXPECT_EQ(weight->window()->focusWidget(), weight);
}

// The saved test after a load must not depend on the sheet's history: a fresh sheet, another test
// loaded before, the same test loaded and visited before, or the load undone and redone, each with
// a different page in front when the load runs.
TEST(CompSheetTest, ALoadGivesTheSameTestWhateverTheSheetDidBefore)
{
    // A rollover test whose components hold no rollover vehicle record, and one with C.G. values
    // on the half: what the sheet holds and saves after loading them depends on nothing before.
    std::string noRovv = ReadFile(sheettest::KindOf<S>().Fixture("sheet/rollover.mv5"));
    // Position of the rollover vehicle's component record, which is record 3 of this fixture.
    const size_t rovv = noRovv.find("1|3|ROVV");
    // Everything from that record up to the configuration section header is removed, so this
    // copy's components are only the two others.
    noRovv.erase(rovv, noRovv.find("----- CONFIGURATION") - rovv);
    // The four histories run before the load that is judged.
    enum class Before { Fresh, OtherTest, SameTestVisited, UndoRedo };
    // Two files, each judged through 3 pages × 4 histories = 12 sheets whose saves must all be
    // equal.
    for (const std::string& bytes : {noRovv, ReadFile(sheettest::KindOf<S>().Fixture("sheet/rollover.mv5"))}) {
        // Reset per file, so each file's 12 saves are compared only with each other.
        std::string first;
        for (int shown : {S::kTest, S::kComponent, S::kVehicle}) {
            for (Before before : {Before::Fresh, Before::OtherTest, Before::SameTestVisited, Before::UndoRedo}) {
                SCOPED_TRACE("history " + std::to_string(int(before)) + " shown " + std::to_string(shown));
                CompSheet s;
                ASSERT_TRUE(s.db.open());
                WriteFile(s.dir.file("b.mv5"), bytes);
                if (before == Before::OtherTest) {
                    s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "before.mv5"));
                    EXPECT_TRUE(s.VisitEveryPage());
                } else if (before == Before::SameTestVisited) {
                    s.Run(ID_LOAD_TEST, s.dir.file("b.mv5"));
                    EXPECT_TRUE(s.VisitEveryPage());
                }
                // On a fresh sheet the visit may be refused; every other history must allow it.
                ASSERT_TRUE(s.Visit(shown) || before == Before::Fresh);
                s.Run(ID_LOAD_TEST, s.dir.file("b.mv5"));
                // Undo then redo must bring back exactly what the load gave.
                if (before == Before::UndoRedo) {
                    s.sheet.RunCommand(ID_UNDO_ALL_PAGES);
                    s.sheet.RunCommand(ID_REDO_ALL_PAGES);
                }
                // Two components without the ROVV record, three with it; the load must add none.
                EXPECT_EQ(s.data.m_nComponentCount, bytes == noRovv ? 2 : 3) << "a load adds no record";
                s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
                const std::string saved = WithoutDate(ReadFile(s.dir.file("out.mv5")));
                ASSERT_FALSE(saved.empty());
                // The first save of a file becomes the one the other eleven are compared with.
                if (first.empty())
                    first = saved;
                EXPECT_EQ(saved, first);
                // ROVV appears in the save exactly when the loaded file held that record.
                EXPECT_EQ(saved.find("ROVV") != std::string::npos, bytes != noRovv);
            }
        }
    }
}

// The rollover results on the vehicle page are the values the test file holds, rounded alike.
TEST(CompSheetTest, VehiclePageShowsTheRolloverValuesAsTheFileRoundsThem)
{
    // Values the vehicle page shows and the save writes are rounded the same way, halfway values
    // away from zero.
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "r.mv5"));
    // -1.255 has no exact double and its nearest double lies just below 1.255 in magnitude, so
    // "-1.26" means the written decimal value is rounded, halfway away from zero, and not the
    // binary one.
    s.data.m_RolloverVehicleData.m_dCGLateral = -1.255;
    // 0.125 is exact in binary and halfway between 0.12 and 0.13; it must give 0.13, away from
    // zero.
    s.data.m_RolloverVehicleData.m_dCGLongitudinal = 0.125;
    ASSERT_TRUE(s.Visit(S::kVehicle));
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, 1698), "-1.26");
    EXPECT_EQ(s.Text(s.sheet.m_VehPage, 1697), "0.13");
    // The file must hold the same texts the page shows, each cell followed by its blank and
    // separator.
    s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
    const std::string saved = ReadFile(s.dir.file("out.mv5"));
    EXPECT_NE(saved.find("|-1.26 |"), std::string::npos);
    EXPECT_NE(saved.find("|0.13 |"), std::string::npos);
}

// Every typed real the screens take with more decimals than the test file writes, on the vehicle
// page and in the rollover dialog: on leaving the field it shows the text the file will hold, and
// a save (the dialog's OK) while it is still being typed writes and shows the same value. The
// dialog's record then holds that value, and its rating is the one computed from what it holds.
TEST(CompSheetTest, ARealTypedWithMoreDecimalsThanTheFileHoldsShowsWhatTheFileWrites)
{
    // Where the field of a case is: on the vehicle page or in the rollover dialog.
    enum Where { kPage, kDialog };
    struct Case {
        Where where;
        int id;
        const char* typed;
        // `typed` holds more decimals than the row writes, and `held` is that value rounded,
        // halfway away from zero, to the row's decimals.
        const char* held; // as the file writes it, and as the screen shows it
    };
    // The rows write different numbers of decimals: the displacement one (2.25 gives 2.3, 0.04
    // gives 0), most dialog fields two (60.125 gives 60.13), and some three (1.2346 gives 1.235,
    // 22.0006 gives 22.001); a whole number like 12 keeps no decimals.
    const Case cases[] = {
        {kPage, V::IDC_DISPLACEMENT, "2.25", "2.3"},  {kPage, V::IDC_DISPLACEMENT, "5.75", "5.8"},
        {kPage, V::IDC_DISPLACEMENT, "0.04", "0"},    {kPage, V::IDC_DISPLACEMENT, "19.86", "19.9"},
        {kPage, V::IDC_DISPLACEMENT, "3.4", "3.4"},   {kPage, V::IDC_DISPLACEMENT, "12", "12"},
        // Track A and H, the side wheelbases, the corner weights and the C.G. heights of runs 2
        // to 5 are read by id and computed from; the others are exchanged.
        {kDialog, 1370, "60.125", "60.13"},     {kDialog, 1381, "70.4951", "70.5"},
        {kDialog, 1387, "108.2549", "108.25"},  {kDialog, 1386, "108.7", "108.7"},
        {kDialog, 1388, "56.1349", "56.13"},    {kDialog, 1409, "900.004", "900"},
        {kDialog, 1659, "710.5551", "710.56"},  {kDialog, 1414, "42.2549", "42.25"},
        {kDialog, 1415, "-0.5051", "-0.51"},    {kDialog, 1392, "1500.1251", "1500.13"},
        {kDialog, 1393, "1.2346", "1.235"},     {kDialog, 1395, "30.0004", "30"},
        {kDialog, 1402, "0.25049", "0.25"},     {kDialog, 1406, "22.0006", "22.001"},
        {kDialog, 1419, "21.99949", "21.999"},  {kDialog, 1417, "-6.25049", "-6.25"},
    };
    // Each case runs twice on a fresh sheet: once with the field left before saving, once saved
    // while still being typed.
    for (const Case& c : cases) {
        // In both runs the held value must be what is stored, shown and written.
        for (const bool leave : {true, false}) {
            SCOPED_TRACE(std::to_string(c.id) + " " + c.typed + (leave ? ", field left" : ", saved while typed"));
            CompSheet s;
            ASSERT_TRUE(s.db.open());
            s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "r.mv5"));
            ASSERT_TRUE(s.Visit(S::kVehicle));
            if (c.where == kPage) {
                // The page's field for this id, used to check that the typed text is accepted.
                CNEdit& field = *s.sheet.m_VehPage.RolloverEdit(c.id);
                QLineEdit* line = s.Line(s.sheet.m_VehPage, c.id);
                s.Type(line, c.typed);
                // The typed text is valid input, so the rounding is the only change expected.
                ASSERT_TRUE(field.IsValid());
                if (leave) {
                    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                    QApplication::sendEvent(line, &out);
                    // Leaving the field rounds its text to the row's decimals on the screen
                    // itself.
                    EXPECT_EQ(line->text(), c.held);
                }
                // For a page field the file's cell is checked by its text; the dialog's fields are
                // checked further below.
                s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
                // The page shown again after the save gives the value as the file holds it (no
                // displacement, 0, shows none).
                EXPECT_EQ(line->text(), std::stod(c.held) > 0 ? QString(c.held) : QString());
                // The written cell holds the held text followed by a blank.
                EXPECT_NE(ReadFile(s.dir.file("out.mv5")).find(std::string("|") + c.held + " |"), std::string::npos);
                // The page case is finished; the rest of the loop body is for dialog fields.
                continue;
            }
            // `left` is the text after leaving, `closed` the text after OK; both are read inside
            // the script.
            QString left, closed;
            platform::ScriptedDialogs dialogs;
            dialogs.then([&](CDialog& dialog) {
                auto& d = dynamic_cast<CRolloverVehicle&>(dialog);
                QLineEdit* line = d.Item<QLineEdit>(c.id);
                line->selectAll();
                QTest::keyClicks(line, c.typed);
                if (leave) {
                    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                    QApplication::sendEvent(line, &out);
                    left = line->text();
                }
                // OK must also round a field that is still being typed, so `closed` is expected to
                // equal `held` in both runs.
                d.OnBnClickedOk();
                closed = line->text();
            });
            s.Click(s.sheet.m_VehPage, V::IDC_MORE_INFO);
            if (leave) {
                EXPECT_EQ(left, c.held);
            }
            EXPECT_EQ(closed, c.held);
            // The dialog row of this id, which names the real it edits.
            const auto row = std::find_if(CRolloverVehicle::Rows().begin(), CRolloverVehicle::Rows().end(),
                                          [&](const CRolloverVehicle::Row& r) { return r.id == c.id; });
            // Every dialog case must be a row bound to a real.
            ASSERT_TRUE(row != CRolloverVehicle::Rows().end() && row->real);
            const CRolloverVehicleData& r = s.data.m_RolloverVehicleData;
            // The data holds the rounded value exactly, not the typed one.
            EXPECT_EQ(r.*row->real, std::stod(c.held));
            // A copy recomputed from the stored inputs; the dialog's computed values must agree
            // with it.
            CRolloverVehicleData again = r;
            again.ComputeAverageTrackWidth(CRolloverVehicleData::Front);
            again.ComputeAverageTrackWidth(CRolloverVehicleData::Rear);
            again.m_dAvgCGHeight = again.ComputeAverageCGHeight();
            again.ComputeStabilityFactor();
            // Read back from their 15-digit texts by the dialog's exchanges.
            for (double R::*computed : {&R::m_dAvgTrackWidth, &R::m_dAvgCGHeight, &R::m_dSSF, &R::m_dRiskScore})
                EXPECT_NEAR(r.*computed, again.*computed, 1e-9);
            // The star rating must be the one computed from the stored values, not from the
            // unrounded typed text.
            EXPECT_EQ(r.m_nStarRating, again.m_nStarRating);
            EXPECT_DOUBLE_EQ(r.m_dWheelbase, again.ComputeWheelbase());
            EXPECT_DOUBLE_EQ(r.m_dTotalWeight, again.ComputeTotalWeight());
            // Saved to check that the rollover section writes the held value in this real's cell.
            s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
            const std::vector<std::string> lines = testutil::SectionLines(ReadFile(s.dir.file("out.mv5")), "ROLLOVER");
            ASSERT_EQ(lines.size(), 1u);
            const std::vector<std::string> cells = testutil::Cells(lines[0]);
            // The section's table maps each real to its cell; a real may have at most one match,
            // checked against held plus a blank.
            for (const auto& field : RolloverSectionTable().fields) {
                if (field.real == row->real) {
                    EXPECT_EQ(cells.at(field.pos), std::string(c.held) + " ");
                }
            }
        }
    }
}

// Every real typed into the rollover dialog, left with more decimals than its file field holds,
// shows what the saved file then holds in that field.
TEST(CompSheetTest, EveryRealOfTheRolloverDialogShowsWhatTheFileWrites)
{
    // Every editable real row of the rollover dialog is typed "12.34567" and left; what each field
    // then shows must equal its cell in the saved rollover line.
    CompSheet s;
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.Copy("sheet/rollover.mv5", "r.mv5"));
    ASSERT_TRUE(s.Visit(S::kVehicle));
    std::map<int, QString> shown;
    platform::ScriptedDialogs dialogs;
    dialogs.then([&](CDialog& dialog) {
        // Rows with no real or whose field is read-only are computed or not bound, and are
        // skipped.
        for (const CRolloverVehicle::Row& row : CRolloverVehicle::Rows()) {
            QLineEdit* line = dialog.Item<QLineEdit>(row.id);
            if (!row.real || line->isReadOnly())
                continue;
            line->selectAll();
            // Five decimals, more than the rows write, so every row is rounded on leaving.
            QTest::keyClicks(line, "12.34567");
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(line, &out);
            shown[row.id] = line->text();
        }
        // OK stores what the fields show before the save.
        dynamic_cast<CRolloverVehicle&>(dialog).OnBnClickedOk();
    });
    s.Click(s.sheet.m_VehPage, V::IDC_MORE_INFO);
    s.Run(ID_SAVE_TEST, s.dir.file("out.mv5"));
    const std::vector<std::string> lines = testutil::SectionLines(ReadFile(s.dir.file("out.mv5")), "ROLLOVER");
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<std::string> cells = testutil::Cells(lines[0]);
    // Thirty-seven rows are both bound to a real and editable.
    EXPECT_EQ(shown.size(), 37u);
    for (const CRolloverVehicle::Row& row : CRolloverVehicle::Rows()) {
        // Only the fields that were typed are compared.
        if (!shown.count(row.id))
            continue;
        for (const auto& field : RolloverSectionTable().fields) {
            if (field.real == row.real) {
                // The cell keeps its blank before the separator, so one is added to the shown
                // text.
                EXPECT_EQ(shown[row.id].toStdString() + " ", cells.at(field.pos)) << row.id;
            }
        }
    }
}

// The check of every record judges the records it does not show as showing each would: the same
// verdict, stopping at the same record, as a walk through every record.
TEST(CompSheetTest, TheRecordCheckStopsWhereAWalkThroughEveryRecordStops)
{
    // A page, a list of the data and a bad text written into it.
    struct Case {
        int page;
        CStringArray CCompData::*values;
        const char* bad;
    };
    // Each case makes one record of one page bad; the calibration date cases include an impossible
    // day and a date with blanks and lower-case letters.
    const Case cases[] = {
        {S::kComponent, &CCompData::m_saCompWeight, "99999"},
        {S::kComponent, &CCompData::m_saCompComments, ""},
        {S::kConfiguration, &CCompData::m_saConfCompNo, "7"},
        {S::kConfiguration, &CCompData::m_saConfContactAngle, "360"},
        {S::kInstrumentation, &CCompData::m_saInstConfNo, "9"},
        {S::kInstrumentation, &CCompData::m_saInstCalibrationDate, "31-FEB-2009"},
        {S::kInstrumentation, &CCompData::m_saInstCalibrationDate, " 01-jan-2009 "},
        {S::kInstrumentation, &CCompData::m_saInstFirstPoint, "5"},
    };
    // The bad value goes into record 1 and then record 2, so a stop on either record is tested.
    for (const Case& c : cases) {
        for (int record : {1, 2}) {
            SCOPED_TRACE(std::to_string(c.page) + " " + c.bad + " in record " + std::to_string(record));
            CompSheet s;
            ASSERT_TRUE(s.db.open());
            s.Run(ID_LOAD_TEST, s.Copy("sheet/comp.mv5", "comp.mv5"));
            ASSERT_TRUE(s.VisitEveryPage());
            // The page that owns the list of the case, taken as its base type so one code path
            // checks all three.
            CCompRecordPage& page = c.page == S::kComponent       ? static_cast<CCompRecordPage&>(s.sheet.m_CompPage)
                                    : c.page == S::kConfiguration ? static_cast<CCompRecordPage&>(s.sheet.m_ConfPage)
                                                                  : static_cast<CCompRecordPage&>(s.sheet.m_InstPage);
            // At least two records, or record 2 would not exist.
            ASSERT_GE(page.m_nRecordCount, 2);
            (s.data.*c.values)[record] = c.bad;
            // A copy of the bad data, so that both checks start from the same data.
            const CCompData before = s.data;
            platform::MessageRecorder told;
            // The check of every record: its verdict, the record it stops on, its messages and
            // what it leaves in the data.
            const bool checked = page.ValidatePage();
            const int stopped = page.m_nRecordIndex;
            const CCompData after = s.data;
            const auto messages = told.texts();
            // Restored, so the walk starts from the data the check started from.
            s.data = before;
            platform::MessageRecorder walked;
            // The walk through every record must give the same verdict, the same record and the
            // same messages.
            EXPECT_EQ(checked, page.ValidateAllRecords());
            EXPECT_EQ(stopped, page.m_nRecordIndex);
            EXPECT_EQ(messages, walked.texts());
            // Whatever either check stores into the calibration dates must agree, record by record
            // from 1.
            EXPECT_TRUE(after.m_saInstCalibrationDate.GetSize() == s.data.m_saInstCalibrationDate.GetSize());
            for (int n = 1; n < s.data.m_saInstCalibrationDate.GetSize(); ++n)
                EXPECT_EQ(after.m_saInstCalibrationDate[n], s.data.m_saInstCalibrationDate[n]);

            // Leaving the page from its last record judges the others alike, and ends on the
            // same record.
            const auto leave = [&](bool judgeStored) {
                // Each run starts from the bad data, shown from the page's last record.
                s.data = before;
                page.m_nRecordIndex = page.m_nRecordCount;
                page.LoadRecord();
                platform::MessageRecorder recorder;
                bool left = false;
                // One way leaves through SaveAndValidateAll; the other judges the shown record,
                // stores it and checks the rest one by one with the page's own test.
                if (judgeStored) {
                    left = page.SaveAndValidateAll();
                } else if (page.IsPageValid()) {
                    page.SaveRecord();
                    // The lambda judges each record as the page would if it showed it.
                    left = page.CheckRecords([&](int) { return page.IsPageValid() != FALSE; }, true);
                }
                // The verdict, the record shown, the messages and the three lists a check may
                // change are compared together.
                return std::make_tuple(left, page.m_nRecordIndex, recorder.texts(),
                                       s.data.m_saInstCalibrationDate, s.data.m_saCompNo, s.data.m_saConfNo);
            };
            // Leaving from the last record must end alike either way.
            EXPECT_EQ(leave(true), leave(false));
        }
    }
}

// A load into a sheet that holds a test is checked alike whether the check has to make the
// pages (the user never turned to them) or the user made them before: the same boxes, the same
// page in front on the same record, the same verdict. The records of a page left for the next
// are judged once. (The bad records are not the last: a load shows the last record of a page
// the user made, which a page still to be made does not.)
TEST(CompSheetTest, TheLoadCheckJudgesAlikeWhetherItMakesThePagesOrNot)
{
    // A case names a record made bad by replacing one text of the fixture.
    struct Case {
        const char* what;
        const char* from; // a text of the file replaced to make one record bad (none: all good)
        const char* to;
    };
    // Each case is loaded twice into a sheet that holds comp.mv5: once with its pages never shown,
    // once after every page was visited.
    const Case cases[] = {
        {"every record good", nullptr, nullptr},
        {"a component's weight", "1|1|SB|SY|12.5|", "1|1|SB|SY|99999|"},
        {"a configuration's component", "1|1|1|SLD|", "1|7|1|SLD|"},
        {"a curve's calibration date", "ENDEVCO|03-MAR-2009|100|100|7.5|0", "ENDEVCO|31-FEB-2009|100|100|7.5|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each outcome holds the messages, the page in front, its record and whether the pages are
        // valid.
        std::vector<std::tuple<std::vector<std::string>, int, int, bool>> outcomes;
        // `made` is false for pages never shown, so the check must build them itself, and true
        // when the user visited every page first.
        for (bool made : {false, true}) {
            CompSheet s;
            ASSERT_TRUE(s.db.open());
            std::string text = ReadFile(s.Fixture("sheet/comp.mv5"));
            if (c.from) {
                const size_t at = text.find(c.from);
                ASSERT_NE(at, std::string::npos);
                text.replace(at, std::strlen(c.from), c.to);
            }
            WriteFile(s.dir.file("b.mv5"), text);
            // A test is loaded first, so the judged load goes into a sheet that already holds one.
            ASSERT_TRUE(s.Load(s.Copy("sheet/comp.mv5", "a.mv5")));
            if (made) {
                ASSERT_TRUE(s.VisitEveryPage());
            }
            // Records only the messages of the judged load.
            platform::MessageRecorder told;
            s.Run(ID_LOAD_TEST, s.dir.file("b.mv5"));
            const auto* front = dynamic_cast<CRecordPage*>(s.sheet.GetActivePage());
            // A page the user made shows its record once more as it comes to the front: a box
            // told again in a row counts once.
            std::vector<std::string> boxes = told.texts();
            // std::unique removes only repeats next to each other, so a box told twice in a row
            // counts once while the same box told apart counts twice.
            boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
            // With no record page in front, -1 stands in for the record.
            outcomes.emplace_back(boxes, s.sheet.GetActiveIndex(), front ? front->m_nRecordIndex : -1,
                                  s.sheet.m_bPagesValid);
        }
        // Both ways must give the same boxes, page, record and verdict.
        EXPECT_EQ(outcomes[0], outcomes[1]);
        // The pages are valid exactly when no record was made bad.
        EXPECT_EQ(std::get<3>(outcomes[0]), c.from == nullptr);
        // With every record good, the instrumentation page must be in front; for a bad record the
        // expression compares the outcome with itself, so the page in front is then bound only by
        // the check that both ways agree.
        EXPECT_EQ(std::get<1>(outcomes[0]), c.from ? std::get<1>(outcomes[0]) : int(S::kInstrumentation));
    }
}

} // namespace test_comp_sheet
