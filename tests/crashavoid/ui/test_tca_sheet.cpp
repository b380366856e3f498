/*
 * Drives the Crash Avoidance property sheet through the `sheettest::TcaSheet` harness, which
 * exposes the sheet with its data model `m_data`, a scratch directory, recorded message boxes,
 * recorded file requests, a database handle and the sheet's owner. Each test either loads a `.mv5`
 * fixture or starts empty. It then types and clicks on pages, moves between pages with `Visit`
 * (false when the page in front refuses to be left), and checks the model, the shown controls, the
 * boxes told and the file `Save` writes. Search dialogs are answered by `ScriptedDialogs` steps
 * queued before the click that opens them. Some tests build small SQL code tables so the pages
 * check their codes against known rows.
 */
#include "codes/ui/Search.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/ui/DateTimeCtrl.h"

#include "../../codes/ui/ChooseCode.h"
#include "SheetHarness.h"
#include "TestUtil.h"
#include "WidgetColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

namespace test_tca_sheet {

using testutil::ReadFile;

namespace {

using Sheet = sheettest::TcaSheet;
using sheettest::WithoutDate;

} // namespace

TEST(TcaSheetTest, LoadedTestVisitedPageByPageIsSavedIdentical)
{
    Sheet s;
    ASSERT_TRUE(s.db.open());
    s.Load(s.Fixture("full.mv5"));
    EXPECT_EQ(s.Text(s.sheet.m_pageTest, CTcaTestPage::IDC_TITLE), "Night braking");
    // Page 0 is already in front after the load, so the loop shows every other page once in index
    // order; each `Visit` leaves the page before it.
    for (int page = 1; page < CTcaPropertySheet::kPageCount; ++page)
        ASSERT_TRUE(s.Visit(page)) << page;
    EXPECT_EQ(s.Text(s.sheet.m_pageRollover, CTcaRolloverPage::IDC_AVERAGE_TRACK), "1500");
    ASSERT_TRUE(s.Visit(0));
    // Clearing here means any box counted below was raised by the save alone.
    s.messages.clear();
    s.Save(s.dir.file("saved.mv5"));
    EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
    // Both sides go through `WithoutDate`, so only what it leaves must match byte for byte.
    EXPECT_EQ(WithoutDate(ReadFile(s.dir.file("saved.mv5"))),
              WithoutDate(ReadFile(testutil::DataPath("crashavoid/full.mv5"))));
}

TEST(TcaSheetTest, RecordPagesDoNotMoveFromARecordThatCannotBeStored)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    // Vehicle page: Year 2026 is out of range; neither "<", ">" nor the list moves, and the
    // typed value stays in front.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kVehiclePage));
    CTcaVehPage& veh = s.sheet.m_pageVehicle;
    s.Click(veh, CTcaVehPage::IDC_NEXT);
    // The fixture holds two vehicle records (see the size check below), so ">" from record 0 lands
    // on the last one, index 1.
    ASSERT_EQ(s.sheet.m_data.m_nCurVehicle, 1);
    s.Type(veh, CTcaVehPage::IDC_YEAR, "2026");
    s.Click(veh, CTcaVehPage::IDC_PREV);
    s.Click(veh, CTcaVehPage::IDC_NEXT);
    // Choosing row 0 in the record list is the third way of moving; like "<" and ">" it must leave
    // index 1 current.
    veh.Item<QComboBox>(CTcaVehPage::IDC_RECORD_LIST)->setCurrentIndex(0);
    EXPECT_EQ(s.sheet.m_data.m_nCurVehicle, 1);
    EXPECT_EQ(s.Text(veh, CTcaVehPage::IDC_YEAR), "2026");
    // The list selection is put back on the record still in front rather than staying on the row
    // chosen.
    EXPECT_EQ(veh.Item<QComboBox>(CTcaVehPage::IDC_RECORD_LIST)->currentIndex(), 1);
    EXPECT_FALSE(s.Visit(CTcaPropertySheet::kTestPage));
    EXPECT_EQ(s.sheet.m_data.m_VehicleRecords.size(), 2u);
    // The stored record still holds its old year: the refused "2026" never reached `m_data`.
    EXPECT_EQ(s.sheet.m_data.m_VehicleRecords[1].m_strYear, "2021");
    // Corrected, it moves, and ">" after the last record appends record 3 numbered by its place.
    s.Type(veh, CTcaVehPage::IDC_YEAR, "2025");
    // With an accepted year, ">" on the last record stores it and appends an empty record at index
    // 2.
    s.Click(veh, CTcaVehPage::IDC_NEXT);
    EXPECT_EQ(s.sheet.m_data.m_nCurVehicle, 2);
    EXPECT_EQ(s.sheet.m_data.m_VehicleRecords[1].m_strYear, "2025");
    // The appended record carries no number in memory; the saved file numbers records by their
    // place, as `RecordPageProtocol` checks.
    EXPECT_EQ(s.sheet.m_data.m_VehicleRecords[2].m_strNumber, "");
    // Deleting the shown third record brings the list back to two and makes the one before it,
    // index 1, current.
    s.Click(veh, CTcaVehPage::IDC_DELETE);
    EXPECT_EQ(s.sheet.m_data.m_VehicleRecords.size(), 2u);
    EXPECT_EQ(s.sheet.m_data.m_nCurVehicle, 1);

    // Rollover page: a bad value and a number typed into the record list.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kRolloverPage));
    CTcaRolloverPage& roll = s.sheet.m_pageRollover;
    // "-100" holds the record while "-99" (below) lets it go, so the lower edge of the range lies
    // between the two.
    s.Type(roll, CTcaRolloverPage::IDC_RELATIVE_MOTION, "-100");
    auto* list = roll.Item<QComboBox>(CTcaRolloverPage::IDC_RECORD_LIST);
    // Typing a 1-based record number into the editable list asks to move to it; "2" means index 1.
    list->setEditText("2");
    EXPECT_EQ(s.sheet.m_data.m_nCurRollover, 0);
    s.Type(roll, CTcaRolloverPage::IDC_RELATIVE_MOTION, "-99");
    list->setEditText("2");
    EXPECT_EQ(s.sheet.m_data.m_nCurRollover, 1);
    // Leaving record 0 stored the corrected value before record 2 was shown.
    EXPECT_EQ(s.sheet.m_data.m_RolloverRecords[0].m_strRelativeMotion, "-99");
    // Record 2's own average track is now in the field, so the move refilled the page from the new
    // record.
    EXPECT_EQ(s.Text(roll, CTcaRolloverPage::IDC_AVERAGE_TRACK), "1520");

    // Saving with an invalid record shows its page and writes nothing.
    s.Type(roll, CTcaRolloverPage::IDC_COG_HEIGHT, "2001");
    // The count of file requests is taken first, so the check after the save proves no file was
    // even asked for.
    const size_t asked = s.files.requests().size();
    s.Save(s.dir.file("never.mv5"));
    EXPECT_EQ(s.files.requests().size(), asked) << "no file asked for";
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("never.mv5")));
    // The sheet stays on (or returns to) the page that holds the invalid record.
    EXPECT_EQ(s.sheet.GetActiveIndex(), CTcaPropertySheet::kRolloverPage);
}

TEST(TcaSheetTest, AmberFlagAndVehicleNumber)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kAmberPage));
    CTcaAmberPage& amber = s.sheet.m_pageAmber;
    auto* box = amber.Item<QCheckBox>(CTcaAmberPage::IDC_AMBER_IN_COLOR);
    ASSERT_FALSE(box->isChecked());
    // The X readings have consecutive control ids, so `IDC_X_1 + 3` is the fourth one, stored as
    // `m_strX4`.
    EXPECT_EQ(s.Text(amber, CTcaAmberPage::IDC_X_1 + 3), "0.7");
    // Ticked: the readings are greyed, still shown and kept; a bad one no longer holds the page.
    s.Type(amber, CTcaAmberPage::IDC_ANGLE_1, "99");
    // A mouse click near the left edge at half height hits the indicator as a user does, instead
    // of calling `setChecked`.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    EXPECT_EQ(s.Text(amber, CTcaAmberPage::IDC_X_1 + 3), "0.7");
    // The `int(...)` on the first id makes the braced list an `initializer_list<int>`, since the
    // other two are enum-plus-int sums.
    for (int id : {int(CTcaAmberPage::IDC_ANGLE_1), CTcaAmberPage::IDC_X_1 + 3, CTcaAmberPage::IDC_Y_1 + 2})
        EXPECT_FALSE(amber.GetDlgItem(id)->isEnabled()) << id;
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    // This reference into the record vector is read again after each later store of the page.
    const TcaAmberRecord& first = s.sheet.m_data.m_AmberRecords[0];
    EXPECT_TRUE(first.m_bAmberInColor);
    // Joined readings "10|0.7|0.6" show angle 1, X4 and Y3 kept as they were, not the typed "99".
    EXPECT_EQ(first.m_strAngle1 + "|" + first.m_strX4 + "|" + first.m_strY3, "10|0.7|0.6");

    // Unticked, the fields are open again with the readings the record holds.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kAmberPage));
    // The tick came back from the stored record when the page was shown again.
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_TRUE(amber.GetDlgItem(CTcaAmberPage::IDC_ANGLE_1)->isEnabled());
    // Unticked, the field shows the record's "10", not the "99" typed before the tick.
    EXPECT_EQ(s.Text(amber, CTcaAmberPage::IDC_ANGLE_1), "10");
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    EXPECT_FALSE(first.m_bAmberInColor);
    EXPECT_EQ(first.m_strAngle1, "10");

    // An empty Vehicle Number removes the shown record only.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kAmberPage));
    // An empty vehicle number is the delete path: storing the page drops the shown record and
    // keeps the other one, which becomes index 0.
    s.Type(amber, CTcaAmberPage::IDC_VEHICLE_NUMBER, "");
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    ASSERT_EQ(s.sheet.m_data.m_AmberRecords.size(), 1u);
    EXPECT_EQ(s.sheet.m_data.m_AmberRecords[0].m_strCommentary, "Amber lamp");
    EXPECT_EQ(s.sheet.m_data.m_nCurAmber, 0);
}

TEST(TcaSheetTest, AnAmberRecordWithReadingsIsSavedAsItWasRead)
{
    Sheet s;
    std::string text = ReadFile(testutil::DataPath("crashavoid/full.mv5"));
    // The 19 replaced characters are exactly the pattern's length, so only the fifth pipe field
    // changes, from 0 to 1, and the page reads it as the amber-in-colour tick.
    text.replace(text.find("1|120000|22.5|45|0|"), 19, "1|120000|22.5|45|1|");
    testutil::WriteFile(s.dir.file("amber.mv5"), text);
    s.Load(s.dir.file("amber.mv5"));
    s.messages.clear();
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kAmberPage));
    CTcaAmberPage& amber = s.sheet.m_pageAmber;
    EXPECT_TRUE(amber.Item<QCheckBox>(CTcaAmberPage::IDC_AMBER_IN_COLOR)->isChecked());
    EXPECT_EQ(s.Text(amber, CTcaAmberPage::IDC_ANGLE_1), "10");
    // A ticked record loaded from file still shows its readings, greyed.
    EXPECT_FALSE(amber.GetDlgItem(CTcaAmberPage::IDC_ANGLE_1)->isEnabled());
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));

    s.Save(s.dir.file("saved.mv5"));
    EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
    // The expected text is the edited input, so a ticked record's readings are written back
    // unchanged.
    EXPECT_EQ(WithoutDate(ReadFile(s.dir.file("saved.mv5"))), WithoutDate(text));
}

TEST(TcaSheetTest, ValuesThatWouldBreakTheFileAreRefused)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    CTcaTestPage& test = s.sheet.m_pageTest;
    // Section headings in the file start with five dashes, so a title holding "-----" is refused
    // while four dashes pass.
    s.Type(test, CTcaTestPage::IDC_TITLE, "a ----- b");
    EXPECT_FALSE(s.Visit(CTcaPropertySheet::kVehiclePage));
    // The refusal marks the edit itself invalid, not only the page.
    EXPECT_FALSE(test.Edit(CTcaTestPage::IDC_TITLE)->IsValid());
    s.Type(test, CTcaTestPage::IDC_TITLE, "a ---- b");
    // A value starting with "#" is refused; "T5" is accepted.
    s.Type(test, CTcaTestPage::IDC_VERSION, "#5");
    EXPECT_FALSE(s.Visit(CTcaPropertySheet::kVehiclePage));
    s.Type(test, CTcaTestPage::IDC_VERSION, "T5");
    EXPECT_TRUE(s.Visit(CTcaPropertySheet::kVehiclePage));
    // The stored title keeps the four dashes once the page is left.
    EXPECT_EQ(s.sheet.m_data.m_pTestRecord->m_strTitle, "a ---- b");
    // A combo box too: a vehicle number read as a comment line would lose its channel.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kInstPage));
    auto* vehicle = s.sheet.m_pageInst.Item<QComboBox>(CTcaInstPage::IDC_VEHICLE_NUMBER);
    vehicle->setEditText("#1");
    EXPECT_FALSE(s.Visit(CTcaPropertySheet::kTestPage));
    vehicle->setEditText("1");
    EXPECT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
}

TEST(TcaSheetTest, SaveTestStopsAtTheFirstPageThatFails)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    s.messages.clear();
    // A page not yet shown holds a channel whose vehicle is not in the test: its one box is told,
    // the page stays in front and the pages after it are not tried (each try would tell it again).
    s.sheet.m_data.m_InstRecords[0].m_strVehicleNumber = "3";
    s.Save(s.dir.file("saved.mv5"));
    // Exactly one box: the save did not go on to try the pages after the failing one.
    EXPECT_EQ(s.messages.texts(), std::vector<std::string> {"Vehicle number out of range:\ncheck drop-list of the combo box, please."});
    EXPECT_EQ(s.sheet.GetActiveIndex(), CTcaPropertySheet::kInstPage);
    // A failed page check writes no file at all.
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("saved.mv5")));
}

TEST(TcaSheetTest, LowerBeamRecordIsMadeWhenThePageStores)
{
    Sheet s;
    // No load: the sheet starts empty, so the lower-beam page begins with no record.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kLBeamPage));
    CTcaLBeamPage& beam = s.sheet.m_pageLBeam;
    s.Type(beam, CTcaLBeamPage::IDC_VEHICLE_NUMBER, "2");
    // Index 15 is the last of the 16 location controls; `ClearAllPagesAsksFirst` checks that a
    // record holds 16 locations.
    s.Type(beam, CTcaLBeamPage::kLocationIds[15], "far right");
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    // Leaving the page stored it, and that store is what set `m_pLBeamRecord`.
    ASSERT_TRUE(s.sheet.m_data.m_pLBeamRecord);
    EXPECT_EQ(s.sheet.m_data.m_pLBeamRecord->m_strVehicleNumber, "2");
    EXPECT_EQ(s.sheet.m_data.m_pLBeamRecord->m_Locations[15], "far right");
}

TEST(TcaSheetTest, AFailedLoadShowsItsMessage)
{
    Sheet s;
    const std::string path = s.dir.file("bad.mv5");
    // A TEST section whose line has a single pipe; the load refuses it and names the pipe count it
    // requires.
    testutil::WriteFile(path, "----- TEST -----\r\nT5|x\r\n");
    s.Load(path);
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_EQ(s.messages.last().text, "Pipe error in line 1 of TEST: its No. of pipes is 1; required 13");
    // Messages are not cleared between loads, so the second failure is the second box and is read
    // with `last()`.
    testutil::WriteFile(path, "----- MV5 -----\r\n");
    s.Load(path);
    ASSERT_EQ(s.messages.count(), 2);
    // A file with only an MV5 heading is refused as another kind of test, and the message names
    // its path.
    EXPECT_EQ(s.messages.last().text, "File " + path + " is not a Crash Avoidance test.");
}

TEST(TcaSheetTest, ACodeOfEitherTagOfTheFieldIsValid)
{
    // `REFERENCE` holds space-separated tags: "NCA" carries `TCADB` among two tags, "TCA" carries
    // it alone, "OLD" carries only `SWGDB`.
    codetest::SmallDb small(
        "CREATE TABLE KAVRODB_TSTTYP (TSTTYP TEXT, TSTTYPD TEXT, TSTTYP_COMMENT TEXT, REFERENCE TEXT);"
        "INSERT INTO KAVRODB_TSTTYP VALUES ('NCA', 'n', NULL, 'VEHDB TCADB'), ('TCA', 't', NULL, 'TCADB'),"
        " ('OLD', 'o', NULL, 'SWGDB');");
    Sheet s;
    // Opened after the sheet, this connection to the small database is what the type checks below
    // read.
    codetest::Connection db(small.path());
    CTcaTestPage& test = s.sheet.m_pageTest;
    CNEdit& type = *test.Edit(CTcaTestPage::IDC_TEST_TYPE);
    for (const auto& [code, valid] : std::vector<std::pair<const char*, bool>> {{"NCA", true}, {"TCA", true}, {"OLD", false}}) {
        type.SetText(code);
        // The page-wide check and the edit's own validity must agree for each code, valid or not.
        EXPECT_EQ(test.AllFieldsValid(), valid) << code;
        EXPECT_EQ(type.IsValid(), valid) << code;
    }
}

TEST(TcaSheetTest, InstrumentationRecords)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kInstPage));
    CTcaInstPage& inst = s.sheet.m_pageInst;
    EXPECT_EQ(s.sheet.m_data.m_nCurInst, 1); // the last record after a load
    auto* list = inst.Item<QListWidget>(CTcaInstPage::IDC_RECORD_LIST);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);

    // With the keep box ticked, ">" on the last record appends a copy of it.
    inst.Item<QCheckBox>(CTcaInstPage::IDC_KEEP_LAST)->setChecked(true);
    s.Click(inst, CTcaInstPage::IDC_NEXT);
    ASSERT_EQ(s.sheet.m_data.m_InstRecords.size(), 3u);
    // The copy brings the last record's manufacturer into the new record in front.
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_MANUFACTURER), "Acme Sensors");
    EXPECT_EQ(list->currentRow(), 2);

    // A vehicle number beyond the test's vehicles is refused with its message.
    inst.Item<QComboBox>(CTcaInstPage::IDC_VEHICLE_NUMBER)->setEditText("3");
    EXPECT_FALSE(s.Visit(CTcaPropertySheet::kTestPage));
    ASSERT_GE(s.messages.count(), 1);
    EXPECT_EQ(s.messages.last().text, "Vehicle number out of range:\ncheck drop-list of the combo box, please.");
    inst.Item<QComboBox>(CTcaInstPage::IDC_VEHICLE_NUMBER)->setEditText("1");
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    // The copy is numbered by its place, 3, not with the curve number of the record it copied.
    EXPECT_EQ(s.sheet.m_data.m_InstRecords[2].m_strCurveNumber, "3");
    EXPECT_EQ(s.Text(s.sheet.m_pageTest, CTcaTestPage::IDC_TOTAL_CURVES), "2"); // set on load and on save
}

TEST(TcaSheetTest, AHiddenChannelStatusThatIsNoCodeIsShownForCorrection)
{
    Sheet s;
    ASSERT_TRUE(s.db.open());
    std::string text = ReadFile(testutil::DataPath("crashavoid/full.mv5"));
    // Replaces the 4 characters "AM||" so the empty status field after "AM" holds "ZZ", which is
    // not a code.
    text.replace(text.find("AM||03/05/2024|Y|N|Channel 2"), 4, "AM|ZZ|");
    testutil::WriteFile(s.dir.file("status.mv5"), text);
    s.Load(s.dir.file("status.mv5"));
    ASSERT_EQ(s.sheet.m_data.m_InstRecords.at(1).m_strChannelStatus, "ZZ");
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kInstPage));
    CTcaInstPage& inst = s.sheet.m_pageInst;
    ASSERT_EQ(s.sheet.m_data.m_nCurInst, 1);
    // This row is hidden while the shown record's status is a code; a status that is not a code
    // brings it into view.
    const int row[] = {CTcaInstPage::IDC_CHANNEL_STATUS, CTcaInstPage::IDC_FIND_CHANNEL_STATUS,
                       CTcaInstPage::IDC_CHANNEL_STATUS_LABEL};
    for (int id : row)
        EXPECT_TRUE(inst.GetDlgItem(id)->isVisible()) << id;
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_CHANNEL_STATUS), "ZZ");
    // Yellow marks the status as the field to correct.
    EXPECT_EQ(WidgetBackColor(inst.Edit(CTcaInstPage::IDC_CHANNEL_STATUS)->GetWidget()), CNEdit::kYellow);
    auto* list = inst.Item<QListWidget>(CTcaInstPage::IDC_RECORD_LIST);
    // The move is refused because the shown record still holds an invalid status.
    list->setCurrentRow(0);
    EXPECT_EQ(s.sheet.m_data.m_nCurInst, 1) << "the record still cannot be stored";

    platform::ScriptedDialogs dialogs;
    // The step is queued before the find button is clicked, so it answers the code dialog that the
    // click opens and picks "P".
    dialogs.then([](CDialog& dialog) { codetest::ChooseCode(dialog, "P"); });
    s.Click(inst, CTcaInstPage::IDC_FIND_CHANNEL_STATUS);
    // With a valid status the same move now succeeds.
    list->setCurrentRow(0);
    EXPECT_EQ(s.sheet.m_data.m_nCurInst, 0);
    EXPECT_EQ(s.sheet.m_data.m_InstRecords[1].m_strChannelStatus, "P");
    for (int id : row)
        EXPECT_FALSE(inst.GetDlgItem(id)->isVisible()) << id << ": a good record keeps the page as it is";
}

TEST(TcaSheetTest, KeptFieldsBecomeTheFirstChannel)
{
    Sheet s;
    // Gives the empty test exactly one vehicle record before the instrumentation page is shown.
    s.sheet.m_data.m_VehicleRecords.resize(1);
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kInstPage));
    CTcaInstPage& inst = s.sheet.m_pageInst;
    // An empty instrumentation page starts with "SEC" as its x unit.
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_X_UNIT), "SEC");
    inst.Item<QCheckBox>(CTcaInstPage::IDC_KEEP_LAST)->setChecked(true);
    s.Type(inst, CTcaInstPage::IDC_MANUFACTURER, "Acme");
    s.Type(inst, CTcaInstPage::IDC_LAST_POINT, "0"); // below its range: nothing is made of it
    // ">" with an invalid field makes no record and keeps everything typed on the page.
    s.Click(inst, CTcaInstPage::IDC_NEXT);
    EXPECT_TRUE(s.sheet.m_data.m_InstRecords.empty());
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_MANUFACTURER), "Acme");
    s.Type(inst, CTcaInstPage::IDC_LAST_POINT, "10");
    // Now ">" stores the typing as record 1. It appends nothing after it, so `m_nCurInst` stays 0.
    s.Click(inst, CTcaInstPage::IDC_NEXT);
    ASSERT_EQ(s.sheet.m_data.m_InstRecords.size(), 1u);
    EXPECT_EQ(s.sheet.m_data.m_nCurInst, 0);
    EXPECT_EQ(s.sheet.m_data.m_InstRecords[0].m_strManufacturer, "Acme");
    EXPECT_EQ(s.sheet.m_data.m_InstRecords[0].m_strCurveNumber, "1");
    // The kept fields, the last point among them, stay on the page after the move.
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_LAST_POINT), "10");
}

TEST(TcaSheetTest, ClearAllPagesAsksFirst)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    s.sheet.m_data.m_pTestRecord->m_strWarningDistance = "40";
    // The answer is queued before the command asks, so "No" leaves every list as loaded.
    s.messages.setNextAnswer(IDNO);
    s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
    EXPECT_EQ(s.messages.last().text, "Really clear all entries?");
    EXPECT_EQ(s.sheet.m_data.m_VehicleRecords.size(), 2u);

    s.messages.setNextAnswer(IDYES);
    s.sheet.RunCommand(ID_CLEAR_ALL_PAGES);
    const CTcaData& data = s.sheet.m_data;
    EXPECT_EQ(data.m_pTestRecord->m_strTitle, "");
    // Clearing puts back the defaults: an empty title, "NCA" as the type and "T5" as the version
    // (checked at the end).
    EXPECT_EQ(data.m_pTestRecord->m_strType, "NCA");
    // The warning distance, set straight in `m_data` above, survives the clear.
    EXPECT_EQ(data.m_pTestRecord->m_strWarningDistance, "40");
    EXPECT_TRUE(data.m_VehicleRecords.empty() && data.m_AmberRecords.empty() && data.m_RolloverRecords.empty() &&
                data.m_InstRecords.empty());
    // The four current indices must add up to -4, as four indices of -1 would.
    EXPECT_EQ(data.m_nCurVehicle + data.m_nCurAmber + data.m_nCurRollover + data.m_nCurInst, -4);
    // The lower-beam record is kept after a clear, but emptied with its 16 locations.
    ASSERT_TRUE(data.m_pLBeamRecord);
    EXPECT_EQ(data.m_pLBeamRecord->m_strDetector, "");
    EXPECT_EQ(data.m_pLBeamRecord->m_Locations.size(), 16u);
    EXPECT_EQ(s.Text(s.sheet.m_pageTest, CTcaTestPage::IDC_VERSION), "T5");
}

namespace {
// A code search step: types the code into the quick search and confirms.
void Choose(platform::ScriptedDialogs& script, const char* code)
{
    script.then([code](CDialog& dialog) {
        // The reference cast throws `std::bad_cast` if the dialog opened by the click is not a
        // `CSearch`.
        auto& search = dynamic_cast<CSearch&>(dialog);
        QTest::keyClicks(search.GetQuickSearchEdit(), code);
        // OK is clicked only after the code has been typed into the quick search.
        QTest::mouseClick(dialog.Item<QPushButton>(IDOK), Qt::LeftButton);
    });
}
} // namespace

TEST(TcaSheetTest, FindButtonsFillTheirFields)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    platform::ScriptedDialogs script;

    // Instrumentation: a channel type brings its unit; an x-unit other than SEC fixes the time
    // interval at 0.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kInstPage));
    CTcaInstPage& inst = s.sheet.m_pageInst;
    // Each step is queued before its find click, and the steps are used in queue order.
    Choose(script, "FO");
    s.Click(inst, CTcaInstPage::IDC_FIND_CHANNEL_TYPE);
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_CHANNEL_TYPE), "FO");
    // Choosing channel type "FO" also fills the y unit with "NWT".
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_Y_UNIT), "NWT");
    Choose(script, "MS");
    s.Click(inst, CTcaInstPage::IDC_FIND_X_UNIT);
    // An x unit other than SEC forces the time interval to "0" and disables the field.
    EXPECT_EQ(s.Text(inst, CTcaInstPage::IDC_TIME_INTERVAL), "0");
    EXPECT_FALSE(inst.GetDlgItem(CTcaInstPage::IDC_TIME_INTERVAL)->isEnabled());

    // Lower beam: a Detector is corrected through its search.
    s.sheet.m_data.m_pLBeamRecord->m_strDetector = "BAD";
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kLBeamPage));
    CTcaLBeamPage& beam = s.sheet.m_pageLBeam;
    EXPECT_FALSE(s.Visit(CTcaPropertySheet::kTestPage));
    Choose(script, "AUT");
    s.Click(beam, CTcaLBeamPage::IDC_FIND_DETECTOR);
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    EXPECT_EQ(s.sheet.m_data.m_pLBeamRecord->m_strDetector, "AUT");

    // Vehicle: another make empties the model; the model search keeps a model's last two letters.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kVehiclePage));
    CTcaVehPage& veh = s.sheet.m_pageVehicle;
    Choose(script, "CHEV");
    s.Click(veh, CTcaVehPage::IDC_FIND_MAKE);
    // Choosing another make empties the model field.
    EXPECT_EQ(s.Text(veh, CTcaVehPage::IDC_MODEL), "");
    Choose(script, "02");
    s.Click(veh, CTcaVehPage::IDC_FIND_MODEL);
    EXPECT_EQ(s.Text(veh, CTcaVehPage::IDC_MODEL), "02");
    // `run()` reports five steps, one for each `Choose` queued above.
    EXPECT_EQ(script.run(), 5);
}

TEST(TcaSheetTest, AFailedLoadLeavesTheTestAndItsPagesAsTheyWere)
{
    Sheet s;
    s.Load(s.Fixture("full.mv5"));
    // Set straight in `m_data`, this value is one that no file carries.
    s.sheet.m_data.m_pTestRecord->m_strWarningDistance = "40";
    const std::string title = s.sheet.m_data.m_pTestRecord->m_strTitle;
    ASSERT_FALSE(title.empty());
    const QString shown = s.Text(s.sheet.m_pageTest, CTcaTestPage::IDC_TITLE);
    testutil::WriteFile(s.dir.file("bad.mv5"), "----- TEST -----\r\nT5|x\r\n");
    // Two kinds of failure: a file with bad content and a file that does not exist. Each must tell
    // one box and change neither the model nor the shown title.
    for (const std::string& path : {s.dir.file("bad.mv5"), s.dir.file("gone.mv5")}) {
        SCOPED_TRACE(path);
        s.messages.clear();
        s.Load(path);
        EXPECT_EQ(s.messages.count(), 1);
        EXPECT_EQ(s.sheet.m_data.m_pTestRecord->m_strTitle, title);
        EXPECT_EQ(s.sheet.m_data.m_VehicleRecords.size(), 2u);
        EXPECT_EQ(s.Text(s.sheet.m_pageTest, CTcaTestPage::IDC_TITLE), shown);
    }
    // A good file replaces the test; what no file carries stays.
    s.Load(s.Fixture("full.mv5"));
    // A good load replaces what the file carries but keeps this value.
    EXPECT_EQ(s.sheet.m_data.m_pTestRecord->m_strWarningDistance, "40");
    EXPECT_EQ(s.sheet.m_data.m_pTestRecord->m_strTitle, title);
}

TEST(TcaSheetTest, MenuGraysNothingAndSwgDatabaseDoesNothing)
{
    Sheet s;
    CTcaPropertySheet& sheet = s.sheet;
    platform::MessageRecorder& messages = s.messages;
    const std::vector<TestKind>& opened = s.owner.opened;
    // Each top-level menu is prepared as when it pops up, and then every item that is not a
    // separator must be enabled.
    for (QAction* menu : sheet.GetMenuBar()->actions()) {
        if (!menu->menu())
            continue;
        sheet.OnInitMenuPopup(menu->menu(), 0);
        for (QAction* item : menu->menu()->actions())
            EXPECT_TRUE(item->isSeparator() || item->isEnabled()) << item->text().toStdString();
    }
    // The SWG database command asks nothing and has the owner open nothing.
    sheet.RunCommand(ID_SWG_DATABASE);
    EXPECT_EQ(messages.count(), 0) << "no question";
    EXPECT_TRUE(opened.empty());
    // The other kinds are still reached.
    messages.setNextAnswer(IDYES);
    sheet.RunCommand(ID_VEHICLE_DATABASE);
    EXPECT_EQ(opened, std::vector<TestKind> {TestKind::Vehicle});
}

namespace {

// A test of the fixture's TEST line only, or the fixture with `kept` records in each list.
std::string TestWithRecords(int kept)
{
    const std::string full = ReadFile(testutil::DataPath("crashavoid/full.mv5"));
    // With no records kept, the result is the text up to the VEHICLE heading followed by an END
    // heading, so only the TEST section remains.
    if (kept == 0) {
        const size_t end = full.find("----- VEHICLE -----");
        return full.substr(0, end) + "----- END -----";
    }
    std::string text;
    // `inSection` is 0 outside the three record sections, 1 on one of their headings and one more
    // on each line after it.
    int inSection = 0;
    size_t at = 0;
    while (at < full.size()) {
        size_t next = full.find("\r\n", at);
        // Each line keeps its "\r\n"; a last line without one runs to the end of the text.
        next = next == std::string::npos ? full.size() : next + 2;
        const std::string line = full.substr(at, next - at);
        at = next;
        // An `rfind` at position 0 tests whether the line starts with the dashes of a heading.
        const bool heading = line.rfind("-----", 0) == 0;
        inSection = heading ? (line.find("VEHICLE") != std::string::npos || line.find("ROLLOVER") != std::string::npos ||
                               line.find("INSTRUMENTATION") != std::string::npos)
                                  ? 1
                                  : 0
                            : inSection ? inSection + 1 : 0;
        // A line is kept outside those sections, or while the count is at most kept + 1. Example
        // for kept = 1: heading 1 kept, first record 2 kept, second record 3 dropped.
        if (!inSection || inSection <= kept + 1)
            text += line;
    }
    return text;
}

// Describes one record page for `RecordPageProtocol`: its page index, its section heading in the
// file, a field to type into with its column, and its ">", "X" and record-list controls.
struct RecordPageKind {
    int page;
    const char* section;
    int field;     // the control typed into
    size_t column; // its place in the file line
    // These are control ids; the test's `click` factory chooses between `next` and `remove` by
    // pointer to member.
    int next, remove, list;
};
const RecordPageKind kVehicles {CTcaPropertySheet::kVehiclePage, "VEHICLE", CTcaVehPage::IDC_TRIMLINE, 13,
                                CTcaVehPage::IDC_NEXT, CTcaVehPage::IDC_DELETE, CTcaVehPage::IDC_RECORD_LIST};
const RecordPageKind kChannels {CTcaPropertySheet::kInstPage, "INSTRUMENTATION", CTcaInstPage::IDC_MANUFACTURER, 5,
                                CTcaInstPage::IDC_NEXT, CTcaInstPage::IDC_DELETE, CTcaInstPage::IDC_RECORD_LIST};
const RecordPageKind kRollovers {CTcaPropertySheet::kRolloverPage, "ROLLOVER", CTcaRolloverPage::IDC_COMMENTARY, 13,
                                 CTcaRolloverPage::IDC_NEXT, CTcaRolloverPage::IDC_DELETE,
                                 CTcaRolloverPage::IDC_RECORD_LIST};

void Choose(CPropertyPage& page, int list, int row)
{
    // Some pages have a combo box as their record list, others a list widget (instrumentation); a
    // null from `Item<QComboBox>` selects the list-widget path.
    if (auto* box = page.Item<QComboBox>(list))
        box->setCurrentIndex(row);
    else
        page.Item<QListWidget>(list)->setCurrentRow(row);
}

} // namespace

// What the record pages do with a test of no record, one and several: typing, ">", "X", moving
// and leaving, and what Save Test then writes. Typing on a page with no record is never dropped:
// it makes record 1 when the page is stored; a page merely visited adds none.
TEST(TcaSheetTest, RecordPageProtocol)
{
    // One scenario: a page kind, how many records the loaded test keeps in each list, the action
    // on the page, whether to leave, and the expected column.
    struct Case {
        const char* name;
        const RecordPageKind& kind;
        int kept;
        std::function<void(Sheet&, CPropertyPage&, const RecordPageKind&)> act;
        bool leave; // the test page is shown before the save
        std::vector<std::string> column; // the typed field's column of the written lines
    };
    // Factories build the actions so the cases can compose them; `type` writes into the kind's
    // field.
    auto type = [](const char* text) {
        return [text](Sheet& s, CPropertyPage& page, const RecordPageKind& k) { s.Type(page, k.field, text); };
    };
    // `then` runs two actions in order, so three steps nest as `then(then(a, b), c)`.
    auto then = [](auto first, auto second) {
        return [first, second](Sheet& s, CPropertyPage& page, const RecordPageKind& k) {
            first(s, page, k);
            second(s, page, k);
        };
    };
    auto click = [](int RecordPageKind::*button) {
        return [button](Sheet& s, CPropertyPage& page, const RecordPageKind& k) { s.Click(page, k.*button); };
    };
    auto choose = [](int row) {
        return [row](Sheet&, CPropertyPage& page, const RecordPageKind& k) { Choose(page, k.list, row); };
    };
    auto nothing = [](Sheet&, CPropertyPage&, const RecordPageKind&) {};
    const std::string acme = "Acme Sensors";
    // Example "vehicle: several, > x": with records SE and LE, row 1 is chosen, ">" appends a
    // third, and "X" deletes it, so the file holds SE and LE again.
    const Case cases[] = {
        {"vehicle: none, visited", kVehicles, 0, nothing, true, {}},
        {"vehicle: none, typed, left", kVehicles, 0, type("XL"), true, {"XL"}},
        {"vehicle: none, typed, saved in front", kVehicles, 0, type("XL"), false, {"XL"}},
        {"vehicle: none, typed, >", kVehicles, 0, then(type("XL"), click(&RecordPageKind::next)), true, {"XL"}},
        {"vehicle: none, >", kVehicles, 0, click(&RecordPageKind::next), true, {""}},
        {"vehicle: one, typed, > adds", kVehicles, 1, then(type("XL"), click(&RecordPageKind::next)), true, {"XL", ""}},
        {"vehicle: several, > x", kVehicles, 2,
         then(then(choose(1), click(&RecordPageKind::next)), click(&RecordPageKind::remove)), true, {"SE", "LE"}},
        {"vehicle: several, typed, moved", kVehicles, 2, then(type("XL"), choose(1)), true, {"XL", "LE"}},
        {"channel: none, visited", kChannels, 0, nothing, true, {}},
        {"channel: none, typed, left", kChannels, 0, type("Probe"), true, {"Probe"}},
        {"channel: none, typed, saved in front", kChannels, 0, type("Probe"), false, {"Probe"}},
        {"channel: one, >", kChannels, 1, click(&RecordPageKind::next), true, {acme, ""}},
        {"channel: several, typed, moved", kChannels, 2, then(type("Probe"), choose(0)), true, {acme, "Probe"}},
        {"channel: several, second x", kChannels, 2, click(&RecordPageKind::remove), true, {acme}},
        {"rollover: none, visited", kRollovers, 0, nothing, true, {}},
        {"rollover: none, typed, left", kRollovers, 0, type("Slid"), true, {"Slid"}},
        {"rollover: one, x", kRollovers, 1, click(&RecordPageKind::remove), true, {}},
        {"rollover: several, first x", kRollovers, 2, click(&RecordPageKind::remove), true, {""}},
        {"rollover: one, typed, >", kRollovers, 1, then(type("Slid"), click(&RecordPageKind::next)), true, {"Slid", ""}},
        {"rollover: several, typed, moved", kRollovers, 2, then(type("Slid"), choose(1)), true, {"Slid", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        ASSERT_TRUE(s.db.open());
        testutil::WriteFile(s.dir.file("in.mv5"), TestWithRecords(c.kept));
        // The harness `Load` returns whether the file was read; a failure would spoil every check
        // after it.
        ASSERT_TRUE(s.Load(s.dir.file("in.mv5")));
        s.messages.clear();
        ASSERT_TRUE(s.Visit(c.kind.page));
        // The page object stays the same across visits, so it is taken once and used for the
        // action and the checks.
        CPropertyPage& page = *s.sheet.Page(c.kind.page);
        c.act(s, page, c.kind);
        if (c.leave) {
            ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
            ASSERT_TRUE(s.Visit(c.kind.page)) << "and back";
            // Only on a page that started without records and was typed on: coming back must still
            // show the last expected value.
            if (c.kept == 0 && !c.column.empty()) {
                EXPECT_EQ(s.Text(page, c.kind.field).toStdString(), c.column.back()) << "still shown";
            }
        }
        s.Save(s.dir.file("out.mv5"));
        ASSERT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
        std::vector<std::string> column;
        int number = 0;
        // Each record line of the section is split into cells; the typed field's cell is gathered
        // in file order.
        for (const std::string& line : testutil::SectionLines(ReadFile(s.dir.file("out.mv5")), c.kind.section)) {
            const std::vector<std::string> row = testutil::Cells(line);
            ASSERT_GT(row.size(), c.kind.column);
            // Instrumentation lines carry their record number in column 1, the other kinds in
            // column 0.
            const size_t numberColumn = c.kind.page == CTcaPropertySheet::kInstPage ? 1 : 0;
            EXPECT_EQ(row[numberColumn], std::to_string(++number)) << "records are numbered by their place";
            column.push_back(row[c.kind.column]);
        }
        EXPECT_EQ(column, c.column);
    }
}

namespace {

// The shipped test of two rollover records loaded, its rollover page in front.
struct RolloverSheet : Sheet {
    // Loads only if the database opens, so the tests assert the active page before relying on the
    // load.
    RolloverSheet()
    {
        if (db.open())
            Load(Fixture("full.mv5"));
        Visit(CTcaPropertySheet::kRolloverPage);
    }
};

} // namespace

// The tip-up box clicked as a user clicks it reaches the record it was clicked on: through ">" and
// "<", the record list, a page change and Save Test; on a page without records, a click on it is
// typing that makes record 1.
TEST(TcaSheetTest, TheTipUpBoxReachesEveryRecord)
{
    RolloverSheet s;
    ASSERT_EQ(s.sheet.GetActiveIndex(), CTcaPropertySheet::kRolloverPage);
    CTcaRolloverPage& roll = s.sheet.m_pageRollover;
    auto* box = roll.Item<QCheckBox>(CTcaRolloverPage::IDC_TIP_UP);
    // Joins cell 12 of every ROLLOVER line, one letter per record; "FT" means record 1 unticked
    // and record 2 ticked.
    const auto tipUps = [&s] {
        std::string column;
        for (const std::string& line : testutil::SectionLines(ReadFile(s.dir.file("out.mv5")), "ROLLOVER"))
            column += testutil::Cells(line).at(12);
        return column;
    };
    ASSERT_TRUE(box->isChecked()) << "record 1 tipped up";
    // Unticks record 1, then ">" stores it and shows record 2, which the fixture has unticked.
    s.Click(roll, CTcaRolloverPage::IDC_TIP_UP);
    s.Click(roll, CTcaRolloverPage::IDC_NEXT);
    ASSERT_EQ(s.sheet.m_data.m_nCurRollover, 1);
    EXPECT_FALSE(box->isChecked());
    // Ticks record 2; "<" stores it before showing record 1 as it was clicked.
    s.Click(roll, CTcaRolloverPage::IDC_TIP_UP);
    s.Click(roll, CTcaRolloverPage::IDC_PREV);
    EXPECT_FALSE(box->isChecked()) << "record 1 as clicked";
    // The record list shows record 2 with the tick clicked on it.
    Choose(roll, CTcaRolloverPage::IDC_RECORD_LIST, 1);
    EXPECT_TRUE(box->isChecked()) << "record 2 as clicked";
    s.Save(s.dir.file("out.mv5"));
    EXPECT_EQ(tipUps(), "FT");
    // Saving leaves the page in front as it was.
    EXPECT_TRUE(box->isChecked());

    // Unticks record 2; leaving and coming back proves the page change stored it.
    s.Click(roll, CTcaRolloverPage::IDC_TIP_UP);
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kRolloverPage));
    EXPECT_FALSE(box->isChecked()) << "record 2 as clicked";
    s.Click(roll, CTcaRolloverPage::IDC_TIP_UP);
    // Two clicks cancel out, so record 2 stays unticked.
    s.Click(roll, CTcaRolloverPage::IDC_TIP_UP);
    s.Save(s.dir.file("out.mv5"));
    EXPECT_EQ(tipUps(), "FF");
    EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);

    // A test without rollover records: the click alone is typing that makes record 1, written
    // ticked.
    testutil::WriteFile(s.dir.file("in.mv5"), TestWithRecords(0));
    ASSERT_TRUE(s.Load(s.dir.file("in.mv5")));
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kRolloverPage));
    EXPECT_FALSE(box->isChecked());
    s.Click(roll, CTcaRolloverPage::IDC_TIP_UP);
    s.Save(s.dir.file("out.mv5"));
    EXPECT_EQ(tipUps(), "T");
}

// A command that changes a part of the test without replacing it shows on the page in front only
// the fields whose stored value it changed: the fields of a page of record structs too, the other
// typing staying as typed.
TEST(TcaSheetTest, ShowingTheChangedFieldsReachesTheFieldsOfRecordStructs)
{
    RolloverSheet s;
    ASSERT_EQ(s.sheet.GetActiveIndex(), CTcaPropertySheet::kRolloverPage);
    CTcaRolloverPage& roll = s.sheet.m_pageRollover;
    s.Type(roll, CTcaRolloverPage::IDC_COMMENTARY, "TYPED");
    // Storing the page first puts "TYPED" into record 0, so the commentary on screen and in the
    // record agree before the record is changed.
    ASSERT_TRUE(s.sheet.SaveActivePage());
    // Changed straight in the record, as a command would change it, without going through the
    // page.
    s.sheet.m_data.m_RolloverRecords[0].m_strAverageTrack = "1600";
    // Only the changed average track is refilled; the commentary keeps what is shown.
    roll.ShowChangedFields();
    EXPECT_EQ(s.Text(roll, CTcaRolloverPage::IDC_AVERAGE_TRACK), "1600");
    EXPECT_EQ(s.Text(roll, CTcaRolloverPage::IDC_COMMENTARY), "TYPED");
    s.Save(s.dir.file("out.mv5"));
    const std::string saved = ReadFile(s.dir.file("out.mv5"));
    // In the first ROLLOVER line, cell 1 holds the average track and cell 13 the commentary.
    const std::vector<std::string> first = testutil::Cells(testutil::SectionLines(saved, "ROLLOVER").at(0));
    EXPECT_EQ(first.at(1), "1600");
    EXPECT_EQ(first.at(13), "TYPED");
}

TEST(TcaSheetTest, DatePickersShowTheirFieldsDates)
{
    Sheet s;
    auto picker = [&s](CPropertyPage& page, int id) { return page.Item<CDateTimeCtrl>(id); };
    for (const auto& [date, shown] : std::vector<std::pair<std::string, QDate>> {
             {"12-MAR-2024", QDate(2024, 3, 12)}, {"03/05/2009", QDate(2009, 3, 5)}, {"", QDate()}}) {
        SCOPED_TRACE(date);
        std::string text = ReadFile(testutil::DataPath("crashavoid/full.mv5"));
        // The 11 characters of the fixture's test date are replaced; an empty replacement removes
        // the date.
        text.replace(text.find("12-MAR-2024"), 11, date);
        testutil::WriteFile(s.dir.file("dated.mv5"), text);
        s.Load(s.dir.file("dated.mv5"));
        CDateTimeCtrl* test = picker(s.sheet.m_pageTest, CTcaTestPage::IDC_DATE_PICKER);
        EXPECT_EQ(test->date(), shown.isValid() ? shown : test->minimumDate());
    }
    // The calibration date of the channel shown, and the date a pick puts into the field.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kInstPage));
    CDateTimeCtrl* calibration = picker(s.sheet.m_pageInst, CTcaInstPage::IDC_DATE_PICKER);
    // The channel shown after the load has calibration "03/05/2024", read month first as 5 March
    // 2024.
    EXPECT_EQ(calibration->date(), QDate(2024, 3, 5));
    calibration->setDate(QDate(2009, 3, 5));
    // A pick writes the date back in the same month-first slash form.
    EXPECT_EQ(s.Text(s.sheet.m_pageInst, CTcaInstPage::IDC_CALIBRATION_DATE), "03/05/2009");
}

// A broken code table is told once per command, however often the pages check their codes in it.
TEST(TcaSheetTest, ABrokenCodeTableIsToldOncePerCommand)
{
    std::string tables;
    // Four well-formed code tables, each holding one code with its tag, so only the test type
    // table below can fail.
    for (const auto& [table, code, tag] : std::vector<std::array<const char*, 3>> {
             {"TSTPRF", "TRC", "VEHDB"}, {"TSTCFN", "FCW", "TCADB"}, {"TKSURF", "ASP", "TCADB"}, {"TKCOND", "DRY", "TCADB"}}) {
        const std::string t = table;
        tables += "CREATE TABLE KAVRODB_" + t + " (" + t + " TEXT, " + t + "D TEXT, " + t + "_COMMENT TEXT, REFERENCE TEXT);" +
                  "INSERT INTO KAVRODB_" + t + " VALUES ('" + code + "', 'd', NULL, '" + tag + "');";
    }
    tables += "CREATE TABLE KAVRODB_TSTTYP (TSTTYP TEXT);"; // no REFERENCE column
    codetest::SmallDb small(tables.c_str());
    Sheet s;
    codetest::Connection db(small.path());
    s.Load(s.Fixture("full.mv5"));
    // Checking many codes against the broken table during one load tells its error once.
    EXPECT_EQ(s.Told("no such column: REFERENCE"), 1) << sheettest::Texts(s.messages);
    // Shown again, the page checks its codes more than once: one box.
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kRolloverPage));
    s.messages.clear();
    ASSERT_TRUE(s.Visit(CTcaPropertySheet::kTestPage));
    EXPECT_EQ(s.messages.count(), 1);
}

} // namespace test_tca_sheet
