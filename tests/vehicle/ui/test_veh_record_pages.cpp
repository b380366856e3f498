/*
 * Drives the vehicle test's occupant, restraint, instrumentation and intrusion pages through a
 * sheet harness. The harness loads a test file into CVehData, shows the property sheet, and lets
 * each test visit pages, type into edits, click buttons and select list rows. Visit returns false
 * when the page being left keeps the user; that page then shows a failing record with its field
 * coloured. Code searches are answered by ScriptedDialogs scripts through ChooseCode, messages go
 * to a recorder instead of message boxes, and file choosers take answers queued with files.answer.
 * Several tests change the CVehData arrays directly before a visit, so the pages must judge stored
 * values when they show them, not only typed ones.
 */
#include "doubles/ScriptedDialogs.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Dialog.h"
#include "vehicle/ui/MeasureDialogs.h"

#include "../../codes/ui/ChooseCode.h"
#include "SheetHarness.h"
#include "WidgetColors.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace test_veh_record_pages {

using codetest::ChooseCode;
using VehPages = sheettest::VehicleSheet;
using O = CVehOccPage;
using R = CVehRestPage;
using N = CVehInstPage;
using T = CVehIntrPage;

namespace {

// The test configuration as the user changes it: searched on the test page.
void SetConfiguration(VehPages& v, const char* configuration)
{
    // Sets the configuration as a user does, through the test page's search, so that whatever the
    // page does on that choice also runs. The closing check confirms the chosen code reached the
    // record.
    EXPECT_TRUE(v.Visit(v.sheet.m_TestPage));
    platform::ScriptedDialogs dialogs;
    dialogs.then([configuration](CDialog& dialog) { ChooseCode(dialog, configuration); });
    v.Click(v.sheet.m_TestPage, CVehTestPage::IDC_SEARCH_CONFIGURATION);
    EXPECT_EQ(v.data.m_strConfiguration, configuration);
}

} // namespace

TEST(VehRecordPagesTest, LoadedTestVisitedPageByPageIsSavedAsItWasRead)
{
    VehPages v;
    ASSERT_TRUE(v.db.open());
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    // A clean fixture leaves both validity flags set after loading.
    EXPECT_TRUE(v.sheet.m_bAllPagesValid);
    EXPECT_TRUE(v.sheet.m_bIntrusionValid);
    // Visiting each page makes it load its records into controls and store them back on leaving,
    // so the save below would expose any change made merely by showing.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*> {&v.sheet.m_OccPage, &v.sheet.m_RestPage,
                                                                      &v.sheet.m_InstPage, &v.sheet.m_IntrPage})
        ASSERT_TRUE(v.Visit(*page)) << page->Caption().toStdString();
    // Each page opens on its last record; here the last occupant sits at location 03.
    EXPECT_EQ(v.Text(v.sheet.m_OccPage, O::IDC_LOCATION), "03") << "the last occupant shown";
    EXPECT_EQ(v.sheet.m_IntrPage.m_nRecordIndex, 3);

    v.messages.clear();
    v.Save(v.dir.file("t.mv5"));
    EXPECT_EQ(v.messages.count(), 0) << sheettest::Texts(v.messages);
    // Both the test file and its intrusion file must match the fixtures byte for byte, apart from
    // the date.
    EXPECT_EQ(v.Written("t.mv5"), sheettest::WithoutDate(testutil::ReadFile(v.Fixture("vtv_pages.mv5"))));
    EXPECT_EQ(v.Written("t.ip5"),
              sheettest::WithoutDate(testutil::ReadFile(v.Fixture("vtv_pages.ip5"))));
}

TEST(VehOccPageTest, HiddenDetailChecksLabelTheButtonsOfFailingDialogs)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    // A clearance distance above its 9999 limit on occupant 2.
    v.data.m_saOccChestToDash[2] = "99999";  // clearance distances go to 9999
    // A positive femur load on occupant 1.
    v.data.m_saOccLeftFemurLoad[1] = "4500"; // femur loads are negative
    ASSERT_TRUE(v.Visit(v.sheet.m_OccPage));
    // The page opens on the last occupant, so occupant 2's faults are labelled at once.
    ASSERT_EQ(v.sheet.m_OccPage.m_nRecordIndex, 2);
    EXPECT_TRUE(v.Shown(v.sheet.m_OccPage, O::IDC_CLEARANCE_LABEL));
    // The label over the clearance button reads kErrorInside, in red on cyan.
    EXPECT_EQ(v.Text(v.sheet.m_OccPage, O::IDC_CLEARANCE_LABEL), O::kErrorInside);
    EXPECT_EQ(WidgetTextColor(v.sheet.m_OccPage.m_editClearanceLabel.GetWidget()), RGB(255, 0, 0));
    EXPECT_EQ(WidgetBackColor(v.sheet.m_OccPage.m_editClearanceLabel.GetWidget()), RGB(0, 255, 255));
    EXPECT_FALSE(v.Shown(v.sheet.m_OccPage, O::IDC_PEAK_LOADS_LABEL));
    EXPECT_FALSE(v.Shown(v.sheet.m_OccPage, O::IDC_INJURY_LABEL));

    // The labels follow the shown record: occupant 1's bad value is in its peak loads, not its
    // clearances.
    v.Select(v.sheet.m_OccPage, O::IDC_RECORD_LIST, 1);
    EXPECT_FALSE(v.Shown(v.sheet.m_OccPage, O::IDC_CLEARANCE_LABEL));
    EXPECT_TRUE(v.Shown(v.sheet.m_OccPage, O::IDC_PEAK_LOADS_LABEL));

    // Leaving: occupant 1 is shown and kept as it is; occupant 2 keeps the page in front.
    EXPECT_FALSE(v.Visit(v.sheet.m_TestPage));
    EXPECT_EQ(v.sheet.m_OccPage.m_nRecordIndex, 2);
    EXPECT_TRUE(v.Shown(v.sheet.m_OccPage, O::IDC_CLEARANCE_LABEL));

    // The dialog opened and corrected: the label goes.
    platform::ScriptedDialogs dialogs;
    // The script clears the edit that holds 99999, types 560 and confirms by calling OnOK
    // directly.
    dialogs.then([](CDialog& dialog) {
        auto& measure = dynamic_cast<CMeasureDialog&>(dialog);
        for (const auto& edit : measure.m_edits) {
            if (edit->GetText() == "99999") {
                edit->GetWindow()->clear();
                QTest::keyClicks(edit->GetWindow(), "560");
            }
        }
        measure.OnOK();
    });
    // On OK the page copies the dialog's values back, so the record holds 560 and the label goes.
    v.Click(v.sheet.m_OccPage, O::IDC_CLEARANCE);
    EXPECT_EQ(v.data.m_saOccChestToDash[2], "560");
    EXPECT_FALSE(v.Shown(v.sheet.m_OccPage, O::IDC_CLEARANCE_LABEL));
    // The full check now stops at occupant 1 and moves the page there, so its peak-load label
    // shows.
    EXPECT_FALSE(v.sheet.m_OccPage.ValidateAllRecords()) << "occupant 1's peak loads";
    EXPECT_EQ(v.sheet.m_OccPage.m_nRecordIndex, 1);
    EXPECT_TRUE(v.Shown(v.sheet.m_OccPage, O::IDC_PEAK_LOADS_LABEL));

    // Occupant 1 deleted: the former occupant 2 is shown with its own labels.
    v.Click(v.sheet.m_OccPage, O::IDC_DELETE_RECORD);
    EXPECT_EQ(v.Text(v.sheet.m_OccPage, O::IDC_LOCATION), "03");
    EXPECT_FALSE(v.Shown(v.sheet.m_OccPage, O::IDC_PEAK_LOADS_LABEL));
    EXPECT_TRUE(v.sheet.m_OccPage.ValidateAllRecords());
}

TEST(VehRecordPagesTest, OddValuesOfALoadedTestAreShownAndStopSaveTest)
{
    VehPages v;
    testutil::TempDir dir;
    // A one-vehicle configuration, yet occupant 2, restraint 2, channel 3 and point 3 name
    // vehicle 2; five channels counted and three written.
    std::string text = testutil::ReadFile(v.Fixture("vtv_pages.mv5"));
    // Swaps the configuration code for a one-vehicle one, so records naming vehicle 2 become out
    // of range.
    text.replace(text.find("|NCA|VTV|"), 9, "|NCA|VTB|");
    // Raises the stored channel count from 3 to 5 while only three channels are written.
    text.replace(text.find("|1500|3|"), 8, "|1500|5|");
    testutil::WriteFile(dir.file("odd.mv5"), text);
    testutil::WriteFile(dir.file("odd.ip5"), testutil::ReadFile(v.Fixture("vtv_pages.ip5")));
    v.Load(dir.file("odd.mv5"));
    v.messages.clear();
    // The count read back is the number of channels actually present.
    EXPECT_EQ(v.data.m_nCurveCount, 3) << "the channels there are";
    EXPECT_FALSE(v.sheet.m_bAllPagesValid);
    EXPECT_FALSE(v.sheet.m_bIntrusionValid);
    // The restraint page is in front at record 2, with its vehicle number marked invalid.
    EXPECT_EQ(v.sheet.GetActivePage(), &v.sheet.m_RestPage) << "the last failing page in front";
    EXPECT_EQ(v.sheet.m_RestPage.m_nRecordIndex, 2);
    EXPECT_FALSE(v.sheet.m_RestPage.Edit(R::IDC_VEHICLE_NO)->IsValid());
    EXPECT_FALSE(v.Visit(v.sheet.m_InstPage)) << "the restraint page keeps the user";
    // With the vehicle number set to 1 the restraint page lets the user go.
    v.Type(v.sheet.m_RestPage, R::IDC_VEHICLE_NO, "1");
    ASSERT_TRUE(v.Visit(v.sheet.m_InstPage));
    // The instrumentation page shows channel 3 with its vehicle 2 unchanged and failing, yet it
    // lets the user move on.
    EXPECT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 3);
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_VEHICLE_NO), "2");
    EXPECT_FALSE(v.sheet.m_InstPage.AllFieldsValid());
    EXPECT_TRUE(v.Visit(v.sheet.m_IntrPage)) << "the instrumentation page never keeps the user";

    // Save Test refuses: no file is created, and one message names the field and page that failed.
    v.Save(dir.file("out.mv5"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.mv5")));
    EXPECT_EQ(v.messages.texts(), std::vector<std::string> {"The test was not saved.\nThe field 'Test Vehicle Number' "
                                                            "on the page 'Instrumentation Info' is missing or not "
                                                            "valid."});
}

TEST(VehOccPageTest, VehicleNumberFollowsTheConfigurationAndNewOccupantsStartFromIt)
{
    VehPages v;
    // The two-vehicle configuration lets an occupant name vehicle 1 or 2.
    SetConfiguration(v, "VTV");
    ASSERT_TRUE(v.Visit(v.sheet.m_OccPage));
    // With no occupant record the clearance button is disabled; adding one enables it.
    EXPECT_FALSE(v.sheet.m_OccPage.GetDlgItem(O::IDC_CLEARANCE)->isEnabled()) << "no occupant";
    EXPECT_TRUE(v.sheet.m_OccPage.AllFieldsValid());
    v.Click(v.sheet.m_OccPage, O::IDC_NEXTCURVE_BUTTON);
    EXPECT_TRUE(v.sheet.m_OccPage.GetDlgItem(O::IDC_CLEARANCE)->isEnabled());
    EXPECT_EQ(v.Text(v.sheet.m_OccPage, O::IDC_VEHICLE_NO), "") << "two vehicles: the user says which";
    CNEdit& vehicle = *v.sheet.m_OccPage.Edit(O::IDC_VEHICLE_NO);
    // Only whole numbers within the configuration's vehicle count pass: 1.5, 0 and 3 fail, and
    // empty is accepted.
    for (auto [text, valid] : std::vector<std::pair<const char*, bool>> {
             {"1", true}, {"2", true}, {"1.5", false}, {"0", false}, {"3", false}, {"", true}}) {
        v.Type(v.sheet.m_OccPage, O::IDC_VEHICLE_NO, text);
        EXPECT_EQ(vehicle.IsValid(), valid) << text;
    }

    // One vehicle now: the range moves when the page is entered again.
    v.Type(v.sheet.m_OccPage, O::IDC_VEHICLE_NO, "2");
    SetConfiguration(v, "VTB");
    ASSERT_TRUE(v.Visit(v.sheet.m_OccPage));
    EXPECT_FALSE(vehicle.IsValid());
    // With a single vehicle, a new occupant gets vehicle 1 filled in, and its other values, such
    // as HIC, start empty.
    v.Click(v.sheet.m_OccPage, O::IDC_NEXTCURVE_BUTTON);
    EXPECT_EQ(v.Text(v.sheet.m_OccPage, O::IDC_VEHICLE_NO), "1");
    EXPECT_EQ(v.data.m_saOccHic[2], "");
}

TEST(VehRestPageTest, OccupantLocationsRestrictTheSearchAndTheCheck)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    // Gives restraint 1 a seat that no occupant has.
    v.data.m_saRestOccLocation[1] = "05"; // a seat no occupant has
    ASSERT_TRUE(v.Visit(v.sheet.m_RestPage));
    // Leaving is refused, and the location edit of restraint 1 turns yellow.
    EXPECT_FALSE(v.Visit(v.sheet.m_TestPage));
    EXPECT_EQ(v.sheet.m_RestPage.m_nRecordIndex, 1);
    EXPECT_EQ(WidgetBackColor(v.sheet.m_RestPage.Edit(R::IDC_LOCATION)->GetWidget()), CNEdit::kYellow);

    int rows = 0;
    platform::ScriptedDialogs dialogs;
    // ChooseCode reports how many rows the search offered.
    dialogs.then([&](CDialog& dialog) { ChooseCode(dialog, "03", &rows); });
    v.Click(v.sheet.m_RestPage, R::IDC_SEARCH_LOCATION);
    // The search lists only seats that occupants have, so choosing 03 makes the restraint pass.
    EXPECT_EQ(rows, 2) << "only the occupants' seats 01 and 03";
    EXPECT_EQ(v.Text(v.sheet.m_RestPage, R::IDC_LOCATION), "03");
    EXPECT_TRUE(v.Visit(v.sheet.m_TestPage));

    // No occupant location anywhere: told, and no search opens.
    for (int i = 1; i < v.data.m_saOccLocation.GetSize(); ++i)
        v.data.m_saOccLocation[i] = " ";
    ASSERT_TRUE(v.Visit(v.sheet.m_RestPage));
    v.Click(v.sheet.m_RestPage, R::IDC_SEARCH_LOCATION);
    // Only the earlier search opened a window; this click showed a message and opened none.
    EXPECT_EQ(dialogs.run(), 1);
    EXPECT_EQ(v.messages.last().text, R::kNoLocationMessage);
    // The page then fails, since no location can be valid.
    EXPECT_FALSE(v.sheet.m_RestPage.AllFieldsValid());
}

TEST(VehRestPageTest, BeltRuleColoursTheDeploymentOnly)
{
    for (auto [type, deployment, invalid] : std::vector<std::tuple<const char*, const char*, bool>> {
             {"3PT", "DN", true}, {"3PT", "NA", false}, {"ABG", "DN", false}, {"NA", "DN", false}}) {
        // The deployment is bad only for a belt type whose deployment is not NA: 3PT with DN, not
        // ABG or NA.
        EXPECT_EQ(CVehRestPage::IsBeltRestraint(type) && CString(deployment) != "NA", invalid) << type;
    }
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    v.data.m_saRestDeployment[2] = "DN";
    ASSERT_TRUE(v.Visit(v.sheet.m_RestPage));
    // The belt rule colours the deployment yellow but does not make the page fail.
    EXPECT_TRUE(v.sheet.m_RestPage.AllFieldsValid());
    EXPECT_EQ(WidgetBackColor(v.sheet.m_RestPage.Edit(R::IDC_DEPLOYMENT)->GetWidget()), CNEdit::kYellow);
    // Restraint numbers 0 and 10 fail; an empty number is accepted.
    for (auto [text, valid] : std::vector<std::pair<const char*, bool>> {{"0", false}, {"10", false}, {"", true}}) {
        v.Type(v.sheet.m_RestPage, R::IDC_RESTRAINT_NO, text);
        EXPECT_EQ(v.sheet.m_RestPage.AllFieldsValid(), valid) << text;
    }
}

TEST(VehInstPageTest, CrashAvoidanceConfigurationsHaveTheirOwnLocationsAndAxes)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    SetConfiguration(v, "FCW");
    ASSERT_TRUE(v.Visit(v.sheet.m_InstPage));
    // For FCW the location list holds the occupants' seats 01 and 03, followed by the FCW codes.
    v.sheet.m_InstPage.BuildLocationList(false);
    EXPECT_EQ(std::vector<CString>(v.sheet.m_InstPage.m_arrLocations.begin(), v.sheet.m_InstPage.m_arrLocations.end()),
              (std::vector<CString> {"01", "03", "T1", "T2", "T3", "OT", "NA"}));

    int rows = 0;
    platform::ScriptedDialogs dialogs;
    // The axis search offers 13 FCW axes; choosing FG also fills the Y units with BLN.
    dialogs.then([&](CDialog& dialog) { ChooseCode(dialog, "FG", &rows); });
    v.Click(v.sheet.m_InstPage, N::IDC_SEARCH_AXIS);
    EXPECT_EQ(rows, 13) << "the FCW axes on its list: PD is not";
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_AXIS), "FG");
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_YUNITS), "BLN");

    // The first point accepts 5000, inside the FCW range of -10000 to 99999.
    v.Type(v.sheet.m_InstPage, N::IDC_FIRST_POINT, "5000");
    EXPECT_TRUE(v.sheet.m_InstPage.Edit(N::IDC_FIRST_POINT)->IsValid()) << "-10000..99999 for FCW";
    // HD is neither an occupant seat nor on the FCW list, so the page fails.
    v.Type(v.sheet.m_InstPage, N::IDC_SENSOR_LOCATION, "HD");
    EXPECT_FALSE(v.sheet.m_InstPage.AllFieldsValid()) << "a location no occupant and no FCW list has";
}

TEST(VehInstPageTest, XUnitsOtherThanSecondsGreyTheTimeIncrement)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    // X units other than seconds on channel 2; the page opens on channel 3, where the increment
    // stays enabled.
    v.data.m_saInstXUnits[2] = "MS";
    ASSERT_TRUE(v.Visit(v.sheet.m_InstPage));
    ASSERT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 3);
    EXPECT_TRUE(v.sheet.m_InstPage.GetDlgItem(N::IDC_TIME_INCREMENT)->isEnabled());
    v.Select(v.sheet.m_InstPage, N::IDC_RECORD_LIST, 2);
    // Selecting channel 2 disables the time increment and paints it grey.
    EXPECT_FALSE(v.sheet.m_InstPage.GetDlgItem(N::IDC_TIME_INCREMENT)->isEnabled());
    EXPECT_EQ(WidgetBackColor(v.sheet.m_InstPage.Edit(N::IDC_TIME_INCREMENT)->GetWidget()), RGB(192, 192, 192));

    platform::ScriptedDialogs dialogs;
    // The two scripts are used in order, one for each of the two searches below.
    dialogs.then([](CDialog& dialog) { ChooseCode(dialog, "MM"); });
    dialogs.then([](CDialog& dialog) { ChooseCode(dialog, "SEC"); });
    v.Click(v.sheet.m_InstPage, N::IDC_SEARCH_XUNITS);
    // Choosing MM greys the increment and shows 0.
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_TIME_INCREMENT), "0");
    v.Click(v.sheet.m_InstPage, N::IDC_SEARCH_XUNITS);
    EXPECT_TRUE(v.sheet.m_InstPage.GetDlgItem(N::IDC_TIME_INCREMENT)->isEnabled());
    // Returning to SEC enables the increment again and restores the channel's stored 1000.
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_TIME_INCREMENT), "1000") << "the channel's own time increment again";
}

TEST(VehInstPageTest, StoredCalibrationDateIsCheckedWhenShown)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    ASSERT_TRUE(v.Visit(v.sheet.m_TestPage));
    v.messages.clear();
    v.data.m_saInstCalibrationDate[3] = "29-feb-2100"; // 2100 is no leap year
    // 2000 is a leap year, so this stored date is valid.
    v.data.m_saInstCalibrationDate[2] = "29-feb-2000";
    ASSERT_TRUE(v.Visit(v.sheet.m_InstPage));
    ASSERT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 3);
    // Showing channel 3 reports its bad date once, and shows it in upper case marked invalid.
    EXPECT_EQ(sheettest::Texts(v.messages),
              "Date 29-feb-2100 in section INSTRUMENTATION is incorrect in day range.\n"
              "Please use drop-down calendar to enter a date, or \n"
              "use format 'DD-MMM-YYYY' or 'DD/MMM/YYYY', and check your mv5 file.\n");
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_CALIBRATION_DATE), "29-FEB-2100");
    EXPECT_FALSE(v.sheet.m_InstPage.Edit(N::IDC_CALIBRATION_DATE)->IsValid());

    v.Select(v.sheet.m_InstPage, N::IDC_RECORD_LIST, 2);
    // Showing channel 2 adds no message, and the date picker takes the stored leap day.
    EXPECT_EQ(v.messages.count(), 1) << "a leap day of a leap year";
    EXPECT_EQ(v.sheet.m_InstPage.Item<CDateTimeCtrl>(N::IDC_DATE_PICKER)->date(), QDate(2000, 2, 29));
    EXPECT_TRUE(v.sheet.m_InstPage.Edit(N::IDC_CALIBRATION_DATE)->IsValid());
}

TEST(VehRecordPagesTest, TheFieldThatStopsACheckIsShown)
{
    VehPages v;
    ASSERT_TRUE(v.db.open());
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    // A point code no table knows: judged without colours when shown, coloured when it stops.
    v.data.m_IntrusionData.m_arrPointLocation[2] = "ZZZ";
    ASSERT_TRUE(v.Visit(v.sheet.m_IntrPage));
    ASSERT_TRUE(v.Visit(v.sheet.m_TestPage));
    EXPECT_EQ(v.sheet.m_IntrPage.m_nRecordIndex, 2);
    EXPECT_EQ(WidgetTextColor(v.sheet.m_IntrPage.Edit(T::IDC_POINT_NUMBER)->GetWidget()), CNEdit::kRed);
    EXPECT_EQ(WidgetBackColor(v.sheet.m_IntrPage.Edit(T::IDC_POINT_NUMBER)->GetWidget()), CNEdit::kYellow);

    // A time increment greyed by its X units, yet bad: opened for correction.
    v.data.m_saInstXUnits[2] = "MS";
    v.data.m_saInstTimeIncrement[2] = "-5";
    ASSERT_TRUE(v.Visit(v.sheet.m_InstPage));
    // The check stops at channel 2 and enables the greyed increment, coloured yellow, so the user
    // can correct it.
    EXPECT_FALSE(v.sheet.m_InstPage.ValidateAllRecords());
    EXPECT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 2);
    EXPECT_TRUE(v.sheet.m_InstPage.GetDlgItem(N::IDC_TIME_INCREMENT)->isEnabled());
    EXPECT_EQ(WidgetBackColor(v.sheet.m_InstPage.Edit(N::IDC_TIME_INCREMENT)->GetWidget()), CNEdit::kYellow);
}

TEST(VehInstPageTest, CurveCheckFindsTheMismatchClearsItAndLetsTheTestBeSaved)
{
    VehPages v;
    ASSERT_TRUE(v.Load(testutil::DataPath("curves/test.mv5")));
    ASSERT_TRUE(v.Visit(v.sheet.m_InstPage));
    EXPECT_TRUE(v.Shown(v.sheet.m_InstPage, N::IDC_CHECK_CURVE));
    // The curve check stops at channel 2 and shows a hint that begins with its point count.
    v.Click(v.sheet.m_InstPage, N::IDC_CHECK_CURVE);
    EXPECT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 2);
    EXPECT_TRUE(v.Text(v.sheet.m_InstPage, N::IDC_HINT).startsWith("Hint: NLP = 2"));
    // The mismatch also fails the full check, which stays on channel 2.
    EXPECT_FALSE(v.sheet.m_InstPage.ValidateAllRecords()) << "a mismatch stops Save Test";
    EXPECT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 2);

    // A matching last point clears the hint to the Find Next prompt; Find Next moves on to channel
    // 4 and its non-numeric value.
    v.Type(v.sheet.m_InstPage, N::IDC_LAST_POINT, "2");
    EXPECT_EQ(v.Text(v.sheet.m_InstPage, N::IDC_HINT), CCurveCheckPanel::kClickFindNext);
    v.Click(v.sheet.m_InstPage, N::IDC_FIND_NEXT_ERROR);
    EXPECT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 4);
    EXPECT_TRUE(v.Text(v.sheet.m_InstPage, N::IDC_HINT).contains("is not real number"));

    // Channel 3 has no curve file; the curve file's own fault and curve 9 without a channel
    // are shown but never stop the save.
    v.Select(v.sheet.m_InstPage, N::IDC_RECORD_LIST, 3);
    // From channel 3, Find Next again lands on channel 4, yet the full check passes: these faults
    // are reported but do not stop the save.
    v.Click(v.sheet.m_InstPage, N::IDC_FIND_NEXT_ERROR);
    EXPECT_EQ(v.sheet.m_InstPage.m_nRecordIndex, 4);
    EXPECT_TRUE(v.sheet.m_InstPage.ValidateAllRecords());
    ASSERT_TRUE(v.Visit(v.sheet.m_TestPage));
    // The typed last point is stored when the page is left.
    EXPECT_EQ(v.data.m_saInstLastPoint[2], "2");
}

TEST(VehIntrPageTest, PointSearchSplitsTheCodeAndRepeatedPointsAreFound)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    ASSERT_TRUE(v.Visit(v.sheet.m_IntrPage));
    ASSERT_EQ(v.sheet.m_IntrPage.m_nRecordIndex, 3);
    EXPECT_EQ(v.Text(v.sheet.m_IntrPage, T::IDC_TEST_REFERENCE), "T5555");
    // The last point, with test reference T5555, passes its check.
    EXPECT_TRUE(v.sheet.m_IntrPage.CheckRecord());

    platform::ScriptedDialogs dialogs;
    // The chosen code is split into point number 12 and location ABC.
    dialogs.then([](CDialog& dialog) { ChooseCode(dialog, "12ABC"); });
    v.Click(v.sheet.m_IntrPage, T::IDC_SEARCH_POINT);
    EXPECT_EQ(v.Text(v.sheet.m_IntrPage, T::IDC_POINT_NUMBER), "12");
    EXPECT_EQ(v.Text(v.sheet.m_IntrPage, T::IDC_POINT_LOCATION), "ABC");
    EXPECT_TRUE(v.sheet.m_IntrPage.Edit(T::IDC_POINT_NUMBER)->IsValid()) << "vehicle 2: no other point alike";

    // Point 2 again on vehicle 1: the repeat is found and shown.
    v.Select(v.sheet.m_IntrPage, T::IDC_RECORD_LIST, 1);
    // Selecting another record stored the shown point, so its location is ABC.
    EXPECT_EQ(v.data.m_IntrusionData.m_arrPointLocation[3], "ABC");
    // Moving the point to vehicle 1 makes it repeat a point there; the save check returns to
    // record 3 and marks its point number invalid.
    v.data.m_IntrusionData.m_arrVehicleNumber[3] = "1";
    EXPECT_FALSE(v.sheet.m_IntrPage.CheckAllRecordsForSave());
    EXPECT_EQ(v.sheet.m_IntrPage.m_nRecordIndex, 3);
    EXPECT_FALSE(v.sheet.m_IntrPage.Edit(T::IDC_POINT_NUMBER)->IsValid());
    EXPECT_FALSE(v.sheet.m_IntrPage.ValidateAllRecords());
}

TEST(VehIntrPageTest, LeavingKeepsTheShownPointAsTypedAndAddsNoneAfterThe999th)
{
    VehPages v;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    ASSERT_TRUE(v.Visit(v.sheet.m_IntrPage));
    // An out-of-limit value is stored as typed, and leaving is allowed; only the save check
    // refuses it.
    v.Type(v.sheet.m_IntrPage, T::IDC_AFTER_Z, "20000");
    EXPECT_TRUE(v.Visit(v.sheet.m_TestPage));
    EXPECT_EQ(v.data.m_IntrusionData.m_arrAfterZ[3], "20000");
    EXPECT_FALSE(v.sheet.m_IntrPage.CheckAllRecordsForSave());

    CIntrusionData& points = v.data.m_IntrusionData;
    // Pads all ten point arrays with empty entries up to point 999.
    for (int i = points.PointCount() + 1; i <= 999; ++i) {
        for (CStringArray* a : {&points.m_arrRecordIndex, &points.m_arrVehicleNumber, &points.m_arrPointNumber,
                                &points.m_arrPointLocation, &points.m_arrBeforeX, &points.m_arrBeforeY,
                                &points.m_arrBeforeZ, &points.m_arrAfterX, &points.m_arrAfterY, &points.m_arrAfterZ})
            a->SetAtGrow(i, "");
    }
    v.sheet.m_IntrPage.m_nRecordIndex = 999;
    ASSERT_TRUE(v.Visit(v.sheet.m_IntrPage));
    // Adding after the 999th point leaves both the stored count and the page's count at 999.
    v.Click(v.sheet.m_IntrPage, T::IDC_NEXTCURVE_BUTTON);
    EXPECT_EQ(points.PointCount(), 999);
    EXPECT_EQ(v.sheet.m_IntrPage.m_nRecordCount, 999);
}

// The points alone are written as the page shows them, unchecked, as Save Report writes them; the
// data file so written holds nothing Load Intrusion Data Only refuses: the points come back whole,
// and the page shows the bad one as it did.
TEST(VehIntrPageTest, PointsAloneAreWrittenAsTypedAndTheDataFileReadsBack)
{
    VehPages v;
    testutil::TempDir dir;
    ASSERT_TRUE(v.Load(v.Fixture("vtv_pages.mv5")));
    const int points = v.data.m_IntrusionData.PointCount();
    ASSERT_TRUE(v.Visit(v.sheet.m_IntrPage));
    ASSERT_EQ(v.sheet.m_IntrPage.m_nRecordIndex, 3);
    // Out of its limits, not a number, and emptied.
    v.Type(v.sheet.m_IntrPage, T::IDC_AFTER_Z, "20000");
    v.Type(v.sheet.m_IntrPage, T::IDC_AFTER_Y, "-");
    v.Type(v.sheet.m_IntrPage, T::IDC_VEHICLE_NO, "");
    v.messages.clear();
    // Each queued answer supplies the file name for the next command's file chooser.
    v.files.answer(CString(dir.file("only.ip5")));
    v.sheet.RunCommand(ID_SAVE_INTRUSION_ONLY);
    v.files.answer(CString(dir.file("only.ipr")));
    v.sheet.RunCommand(ID_SAVE_INTRUSION_REPORT_ONLY);
    // Neither command checks the points, so no message appears and the intrusion page stays in
    // front.
    EXPECT_EQ(v.messages.count(), 0) << sheettest::Texts(v.messages);
    EXPECT_EQ(v.sheet.GetActivePage(), &v.sheet.m_IntrPage);
    // The data file and the report both hold the typed values unchanged.
    EXPECT_NE(testutil::ReadFile(dir.file("only.ip5")).find("|-|20000|"), std::string::npos);
    EXPECT_NE(testutil::ReadFile(dir.file("only.ipr")).find("After intrusion z:\t20000\r\n"), std::string::npos);

    // A fresh sheet loads the same test, then replaces its points from the written file.
    VehPages back;
    ASSERT_TRUE(back.Load(back.Fixture("vtv_pages.mv5")));
    back.messages.clear();
    back.files.answer(CString(dir.file("only.ip5")));
    back.sheet.RunCommand(ID_LOAD_INTRUSION_ONLY);
    EXPECT_EQ(back.messages.count(), 0) << sheettest::Texts(back.messages);
    const CIntrusionData& read = back.data.m_IntrusionData;
    ASSERT_EQ(read.PointCount(), points);
    EXPECT_EQ(read.m_arrAfterZ[3], "20000");
    EXPECT_EQ(read.m_arrAfterY[3], "-");
    // The emptied vehicle number reads back as 0.
    EXPECT_EQ(read.m_arrVehicleNumber[3], "0");
    // The points read back whole, yet their faults leave the intrusion flag cleared.
    EXPECT_FALSE(back.sheet.m_bIntrusionValid);
    ASSERT_TRUE(back.Visit(back.sheet.m_IntrPage));
    back.Select(back.sheet.m_IntrPage, T::IDC_RECORD_LIST, 3);
    EXPECT_EQ(back.Text(back.sheet.m_IntrPage, T::IDC_AFTER_Z), "20000");
    // Shown again, the out-of-limit value is marked invalid.
    EXPECT_FALSE(back.sheet.m_IntrPage.Edit(T::IDC_AFTER_Z)->IsValid());
}

} // namespace test_veh_record_pages
