/*
 * Drives the vehicle page of the vehicle property sheet through a harness sheet: which vehicle it
 * shows, how it stores and checks each vehicle's fields, and when it refuses to let the user
 * leave. The fixture fills a two-vehicle test's data, then Open opens the harness database,
 * refreshes the test page and brings the vehicle page to the front. Scripted dialogs answer the
 * pre-test, search and Kavro-number dialogs that button clicks open, and the message recorder
 * counts the boxes shown. The last test loads a fixture file with one damaged field and checks
 * that Save Test writes nothing until that field is corrected.
 */
#include "codes/ui/Search.h"
#include "common/ui/EditKavroNo.h"
#include "common/ui/ListCtrlEx.h"
#include "doubles/MessageRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "doubles/ScriptedFileDialogs.h"
#include "platform/Codec.h"
#include "platform/ui/Colors.h"
#include "platform/ui/SpinButton.h"
#include "vehicle/VehData.h"
#include "vehicle/ui/VehVehPage.h"
#include "vehicle/ui/VehiclePropertySheet.h"
#include "platform/ui/FileDialog.h"

#include "../../codes/CodesTestUtil.h"
#include "ControlTips.h"
#include "SheetHarness.h"
#include "WidgetColors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace test_veh_veh_page {

namespace {

using S = CVehiclePropertySheet;

// The vehicle page of a two-vehicle test whose second vehicle holds bad pre-test and post-test
// values; the barrier page is the page it is left for.
class VehPageTest : public ::testing::Test {
protected:
    // Arrays are indexed by vehicle number, 1 and 2, and nothing is set at index 0; vehicle 2's
    // BX5 and AX1 of 10000 are the bad pre-test and post-test values the class comment names.
    VehPageTest()
    {
        data.m_strConfiguration = "VTV";
        data.m_nVehicleCount = 2;
        data.m_saVehMake.SetAtGrow(1, "FORD");
        data.m_saVehYear.SetAtGrow(1, "2015");
        data.m_saVehKavroNo.SetAtGrow(1, "M20150207");
        data.m_saVehBodyType.SetAtGrow(1, "NA");
        data.m_saVehBX1.SetAtGrow(1, "100");
        data.m_saVehMake.SetAtGrow(2, "HOND");
        data.m_saVehBX5.SetAtGrow(2, "10000");
        data.m_saVehAX1.SetAtGrow(2, "10000");
    }
    // The test page shows the data set up, then the vehicle page comes to the front.
    void Open()
    {
        // A failed ASSERT in this void helper returns only from Open, so the calling test goes on;
        // the database must be open before the test page is refreshed from the data.
        ASSERT_TRUE(s.db.open());
        s.sheet.RefreshPage(S::kTest);
        ASSERT_TRUE(s.Visit(S::kVehicle));
    }
    // Returns false when the vehicle page keeps the user, which leaves the vehicle page active.
    bool Leave() { return s.Visit(S::kBarrier); }
    bool Enter() { return s.Visit(S::kVehicle); }
    // Controls are looked up by id; bare numbers such as 1134 are used as they stand where no
    // named constant is given.
    QLineEdit* Line(int id) const { return page.Item<QLineEdit>(id); }
    QString Shown(int id) const { return Line(id)->text(); }
    void Click(int id) { QTest::mouseClick(page.Item<QPushButton>(id), Qt::LeftButton); }
    void SpinUp() { sheettest::ClickSpinArrow(*page.Spin(), Qt::UpArrow); }
    void SpinDown() { sheettest::ClickSpinArrow(*page.Spin(), Qt::DownArrow); }
    bool LabelShown(int id) const { return Line(id)->isVisible(); }

    sheettest::VehicleSheet s;
    // These references bind to members of s, so s must stay declared before them for it to be
    // constructed first.
    platform::MessageRecorder& boxes = s.messages;
    // Each then() queues a callback that plays the user in the next dialog a click opens; the
    // tests read run() as the count of scripted dialogs shown so far.
    platform::ScriptedDialogs dialogs;
    CVehData& data = s.data;
    CVehVehPage& page = s.sheet.m_VehPage;
};

} // namespace

TEST_F(VehPageTest, LeavingMovesToTheOtherVehicleAndIsRefusedWhenThatOneFails)
{
    Open();
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "FORD");
    EXPECT_TRUE(page.Spin()->isEnabled());
    for (int label : {CVehVehPage::IDC_PRETEST_ERROR, CVehVehPage::IDC_POSTTEST_ERROR, CVehVehPage::IDC_DAMAGE_ERROR})
        EXPECT_FALSE(LabelShown(label));

    // Leaving from vehicle 1 moves the page to vehicle 2 and checks it; vehicle 2's BX5 of 10000
    // fails, so the barrier page is refused and vehicle 2 stays shown.
    EXPECT_FALSE(Leave()) << "vehicle 2 fails its check";
    EXPECT_EQ(s.sheet.GetActiveIndex(), S::kVehicle);
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "2");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "HOND");
    EXPECT_TRUE(LabelShown(CVehVehPage::IDC_PRETEST_ERROR));
    EXPECT_EQ(Shown(CVehVehPage::IDC_PRETEST_ERROR), "Error Inside ^");
    EXPECT_EQ(WidgetTextColor(Line(CVehVehPage::IDC_PRETEST_ERROR)), RGB(255, 0, 0));
    EXPECT_EQ(WidgetBackColor(Line(CVehVehPage::IDC_PRETEST_ERROR)), RGB(0, 255, 255));
    // Only the pre-test check reports, although AX1 is also bad, because checking stops at the
    // first failure.
    EXPECT_FALSE(LabelShown(CVehVehPage::IDC_POSTTEST_ERROR)) << "the checks stop at the first failure";

    // The pre-test dialog mends the bad value; its label goes.
    dialogs.then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Pretest Vehicle Measurement Data (millimeters)");
        // Control 1199 of the pre-test dialog holds BX5, as the expected "10000" shows.
        QLineEdit* bx5 = d.Item<QLineEdit>(1199);
        EXPECT_EQ(bx5->text(), "10000");
        bx5->selectAll();
        QTest::keyClicks(bx5, "999");
        QTest::mouseClick(d.Item<QPushButton>(IDOK), Qt::LeftButton);
    });
    Click(CVehVehPage::IDC_PRETEST);
    // Pressing OK in the dialog stores the value in the data at once and hides the error label.
    EXPECT_EQ(data.m_saVehBX5.GetAt(2), "999");
    EXPECT_FALSE(LabelShown(CVehVehPage::IDC_PRETEST_ERROR));

    // Leaving from vehicle 2 (whose own bad post-test value does not hold the user) moves to
    // vehicle 1, which passes; the page shows it when entered again.
    EXPECT_TRUE(Leave());
    // Vehicle 2's bad AX1 does not block here, since the shown vehicle's own errors never keep the
    // user; the page moves to vehicle 1 instead.
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
    EXPECT_TRUE(Enter());
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "FORD");
    EXPECT_EQ(boxes.count(), 0);

    // Clear All Pages: vehicle 1, empty fields, the labels of the emptied data.
    page.SelectVehicle(2);
    // SelectVehicle(2) comes first so the test shows ClearPage going back to vehicle 1 even when
    // vehicle 2 was shown.
    data.ResetVehData();
    page.ClearPage();
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "");
    for (int label : {CVehVehPage::IDC_PRETEST_ERROR, CVehVehPage::IDC_POSTTEST_ERROR, CVehVehPage::IDC_DAMAGE_ERROR})
        EXPECT_FALSE(LabelShown(label));
}

TEST_F(VehPageTest, TheSpinSavesTheShownVehicleAndShowsTheOther)
{
    Open();
    QTest::keyClicks(Line(1134), "abc123");
    EXPECT_EQ(Shown(1134), "ABC123") << "upper-case field";
    // The spin first saves the shown vehicle's fields into the data, then loads and shows the next
    // vehicle.
    SpinUp();
    EXPECT_EQ(data.m_saVehVin.GetAt(1), "ABC123");
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "2");
    EXPECT_EQ(Shown(1134), "");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "HOND");
    // At the last vehicle the spin does not go past the vehicle count.
    SpinUp();
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "2") << "no vehicle 3";

    QLineEdit* year = Line(CVehVehPage::IDC_MODEL_YEAR);
    // The non-digit is dropped, leaving 1800, a year the field marks yellow and that fails
    // AllFieldsValid.
    QTest::keyClicks(year, "18x00");
    EXPECT_EQ(year->text(), "1800") << "digits only";
    EXPECT_EQ(WidgetBackColor(year), CNEdit::kYellow);
    EXPECT_FALSE(page.AllFieldsValid());
    year->selectAll();
    // The selection is replaced by "0", which the spin-down then stores as an empty year for
    // vehicle 2.
    QTest::keyClicks(year, "0");
    SpinDown();
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
    EXPECT_EQ(data.m_saVehYear.GetAt(2), "") << "a model year of 0 is stored empty";
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL_YEAR), "2015");
    SpinUp();
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL_YEAR), "");
}

TEST_F(VehPageTest, OneVehicleShowsVehicleOneAndAlwaysLetsGo)
{
    data.m_strConfiguration = "VTB";
    data.m_nVehicleCount = 1;
    // Vehicle 1's year of 1800 is invalid, yet with one vehicle there is no other to move to, so
    // leaving succeeds.
    data.m_saVehYear.SetAtGrow(1, "1800");
    Open();
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
    EXPECT_FALSE(page.Spin()->isEnabled());
    EXPECT_EQ(WidgetBackColor(Line(CVehVehPage::IDC_MODEL_YEAR)), CNEdit::kYellow);
    EXPECT_TRUE(Leave()) << "the shown vehicle's own errors never keep the user";
    // ValidateAllRecords still finds the bad year that leaving let through.
    EXPECT_TRUE(page.ValidateAllRecords() == FALSE);

    // The configuration went from two vehicles to one while vehicle 2 was shown: nothing is
    // saved, and the next entry shows vehicle 1.
    data.m_nVehicleCount = 2;
    EXPECT_TRUE(Enter());
    data.m_saVehYear.SetAtGrow(1, "2015");
    page.SelectVehicle(2);
    // The count drops to 1 while vehicle 2 is shown, so SaveRecord refuses and leaves vehicle 2's
    // VIN empty.
    data.m_nVehicleCount = 1;
    QTest::keyClicks(Line(1134), "LOST");
    EXPECT_FALSE(page.SaveRecord());
    EXPECT_EQ(data.m_saVehVin.GetAt(2), "");
    EXPECT_TRUE(Leave());
    EXPECT_TRUE(Enter());
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "1");
}

TEST_F(VehPageTest, PoleTestAndTheConfigurationNotice)
{
    data.m_strConfiguration = "PTV";
    // Clearing BX5 and AX1 leaves vehicle 2 with no bad measurement, so only the notice decides
    // what is shown.
    data.m_saVehBX5.SetAt(2, ""); // vehicle 2 mended: only the notice is looked at here
    data.m_saVehAX1.SetAt(2, "");
    data.m_saVehComments.SetAtGrow(2, "TYPED");
    // With the notice muted and the configuration marked changed, the first entry shows no box and
    // clears the mute but keeps m_bConfigChanged set.
    data.m_bConfigNoticeMuted = true;
    data.m_bConfigChanged = true;
    Open();
    EXPECT_EQ(boxes.count(), 0) << "the first entry after the notice was muted shows nothing";
    EXPECT_FALSE(data.m_bConfigNoticeMuted);
    // With the PTV configuration the page shows these make and model values and the fixed text in
    // 1157, and vehicle 2's typed comments are emptied.
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "32");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), "05");
    EXPECT_EQ(Shown(1157), "The pole information also described in the barrier information");
    EXPECT_EQ(data.m_saVehComments.GetAt(2), "");

    ASSERT_TRUE(Leave());
    ASSERT_TRUE(Enter());
    // The second entry reports the change once and clears m_bConfigChanged, so the third entry
    // shows no further box.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The test configuration has been changed,\n\rPlease check the Vehicle Information carefully.");
    EXPECT_EQ(boxes.last().caption, "Vehicle Impact Data Morvel");
    EXPECT_FALSE(data.m_bConfigChanged);
    ASSERT_TRUE(Leave());
    ASSERT_TRUE(Enter());
    EXPECT_EQ(boxes.count(), 1) << "once per reported change";
}

TEST_F(VehPageTest, MakeAndModelSearches)
{
    data.m_saVehMake.SetAtGrow(1, "");
    Open();
    // With no make the model search is refused with a box, and no dialog is opened.
    Click(CVehVehPage::IDC_SEARCH_MODEL);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Please enter 'Vehicle Make' prior to searching 'Vehicle Model'.");
    EXPECT_EQ(dialogs.run(), 0);

    // Queues a make search that types the given text into the quick-search field and presses OK.
    auto pick = [this](const char* typed) {
        dialogs.then([typed](CDialog& d) {
            auto& search = dynamic_cast<CSearch&>(d);
            QTest::keyClicks(search.GetQuickSearchEdit(), typed);
            QTest::mouseClick(d.Item<QPushButton>(IDOK), Qt::LeftButton);
        });
    };
    pick("D'A");
    // Typing "D'A" picks the make shown as "D'AR".
    Click(CVehVehPage::IDC_SEARCH_MAKE);
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "D'AR");

    // The make's quote is doubled in the model query: one model of that make is offered.
    dialogs.then([](CDialog& d) {
        auto& search = dynamic_cast<CSearch&>(d);
        EXPECT_EQ(search.windowTitle(), "MODEL Search");
        ASSERT_EQ(search.GetList()->GetItemCount(), 1);
        EXPECT_EQ(search.GetList()->GetItemText(0, 0), "01");
        EXPECT_EQ(search.GetList()->GetItemText(0, 1), "Landau");
        QTest::keyClicks(search.GetQuickSearchEdit(), "0");
        QTest::mouseClick(d.Item<QPushButton>(IDOK), Qt::LeftButton);
    });
    Click(CVehVehPage::IDC_SEARCH_MODEL);
    // The model field shows only the last two characters of the chosen code, and the choice leaves
    // it valid.
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), "01") << "the last two characters of the code";
    EXPECT_EQ(page.Edit(CVehVehPage::IDC_MODEL)->IsValid(), true);

    pick("D'A");
    Click(CVehVehPage::IDC_SEARCH_MAKE);
    // Choosing the make it already holds keeps the model, while a different make empties it.
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), "01") << "the same make keeps its model";
    pick("FORD");
    Click(CVehVehPage::IDC_SEARCH_MAKE);
    EXPECT_EQ(Shown(CVehVehPage::IDC_MAKE), "FORD");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), "") << "another make empties the model";
    // The only box is still the one from the refused model search.
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(VehPageTest, AModelEmptiedByAnotherMakeIsShownValid)
{
    // "ZZ" is a model the page marks invalid on entry.
    data.m_saVehModel.SetAtGrow(1, "ZZ");
    Open();
    ASSERT_FALSE(page.Edit(CVehVehPage::IDC_MODEL)->IsValid());
    dialogs.then([](CDialog& d) {
        QTest::keyClicks(dynamic_cast<CSearch&>(d).GetQuickSearchEdit(), "D'A");
        QTest::mouseClick(d.Item<QPushButton>(IDOK), Qt::LeftButton);
    });
    Click(CVehVehPage::IDC_SEARCH_MAKE);
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), "");
    // Emptying the model also clears its invalid mark, so the field no longer shows yellow.
    EXPECT_TRUE(page.Edit(CVehVehPage::IDC_MODEL)->IsValid());
    EXPECT_NE(WidgetBackColor(Line(CVehVehPage::IDC_MODEL)), CNEdit::kYellow);
}

TEST_F(VehPageTest, ModelChosenFromTheSearchPassesTheTableCheckAndThePageLetsGo)
{
    // Vehicle 2's measurements mended: only its model decides whether the page lets go.
    data.m_saVehBX5.SetAt(2, "");
    data.m_saVehAX1.SetAt(2, "");
    Open();
    SpinUp();
    ASSERT_EQ(Shown(CVehVehPage::IDC_MAKE), "HOND");

    // The first row offered for the make is clicked, then OK.
    QString firstCode;
    dialogs.then([&firstCode](CDialog& d) {
        CListCtrlEx* list = dynamic_cast<CSearch&>(d).GetList();
        // A fatal failure here returns only from the callback, so firstCode then stays empty.
        ASSERT_GT(list->GetItemCount(), 0);
        firstCode = ToQString(list->GetItemText(0, 0));
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // The click on the first row's centre selects that row before OK is pressed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseClick(d.Item<QPushButton>(IDOK), Qt::LeftButton);
    });
    Click(CVehVehPage::IDC_SEARCH_MODEL);
    // The search shown by the click is the only scripted dialog run so far.
    ASSERT_EQ(dialogs.run(), 1);
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), firstCode.right(2));

    // Leaving from vehicle 1 brings vehicle 2 back and checks its codes against the tables.
    SpinDown();
    // Leaving from vehicle 1 brings vehicle 2 back and checks its codes against the code tables;
    // the model taken from the search passes, so leaving succeeds with vehicle 2 shown.
    EXPECT_TRUE(Leave());
    EXPECT_EQ(Shown(CVehVehPage::IDC_VEHICLE_NO), "2");
    EXPECT_EQ(Shown(CVehVehPage::IDC_MODEL), firstCode.right(2));
    EXPECT_TRUE(page.Edit(CVehVehPage::IDC_MODEL)->IsValid());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(VehPageTest, KavroNumberIsCheckedAsTypedAndComposedInItsEditor)
{
    Open();
    QLineEdit* number = Line(CVehVehPage::IDC_KAVRO_NO);
    // Light grey marks the loaded number M20150207 as valid.
    EXPECT_EQ(WidgetBackColor(number), CNEdit::kLightGrey);
    number->selectAll();
    QTest::keyClicks(number, "x2015");
    EXPECT_EQ(number->text(), "X2015");
    // "X2015" does not pass the number check, so the field turns yellow and the page's fields fail
    // as a whole.
    EXPECT_FALSE(page.Edit(CVehVehPage::IDC_KAVRO_NO)->IsValid());
    EXPECT_EQ(WidgetBackColor(number), CNEdit::kYellow);
    EXPECT_FALSE(page.AllFieldsValid());

    // A bad number is not handed to the editor, which starts from the model year.
    dialogs.then([](CDialog& d) {
        auto& editor = dynamic_cast<CEditKavroNo&>(d);
        // The invalid number is not handed to the editor, which starts empty with its year taken
        // from the model year.
        EXPECT_EQ(editor.m_strNumber, "");
        EXPECT_EQ(d.Item<QComboBox>(CEditKavroNo::IDC_YEAR)->currentText(), "2015");
        QLineEdit* typed = d.Item<QLineEdit>(CEditKavroNo::IDC_NUMBER);
        typed->selectAll();
        QTest::keyClicks(typed, "M20150207");
        QTest::mouseClick(d.Item<QPushButton>(IDOK), Qt::LeftButton);
    });
    Click(CVehVehPage::IDC_EDIT_KAVRO);
    EXPECT_EQ(number->text(), "M20150207");
    EXPECT_TRUE(page.Edit(CVehVehPage::IDC_KAVRO_NO)->IsValid());

    number->clear();
    // An empty number passes the check.
    EXPECT_TRUE(page.CheckKavroNumber()) << "an empty number passes";
    EXPECT_EQ(ControlTip(page, 1136), "liters (00.0->99.9)");
    EXPECT_EQ(ControlTip(page, CVehVehPage::IDC_DAMAGE), "Set Damage Profile Distance Values");
    EXPECT_EQ(ControlTip(page, CVehVehPage::IDC_VEHICLE_NO), "");
}

namespace {

// A two-vehicle test every page finds valid but for vehicle 2's orientation on the moving cart.
std::string TwoVehicleTest()
{
    // Replaces only the first occurrence; if the fixture lacks the text, find returns npos and
    // replace throws std::out_of_range.
    std::string text = testutil::ReadFile(testutil::DataPath("vehicle/vtv_pages.mv5"));
    const std::string good = "|27|45|Bullet vehicle";
    // The orientation of 45 becomes "F", the one value the page rejects.
    text.replace(text.find(good), good.size(), "|27|F|Bullet vehicle");
    return text;
}

} // namespace

TEST(VehPageOnSheetTest, TwoVehiclesLoadedSwitchedEditedAndSaved)
{
    sheettest::VehicleSheet s;
    ASSERT_TRUE(s.db.open());
    CVehiclePropertySheet& sheet = s.sheet;
    testutil::WriteFile(s.dir.file("two.mv5"), TwoVehicleTest());
    s.Load(s.dir.file("two.mv5"));

    CVehVehPage& page = sheet.m_VehPage;
    // The vehicle page is reached by switching the tab widget directly, not through the harness's
    // Visit.
    sheet.Tabs()->setCurrentIndex(CVehiclePropertySheet::kVehicle);
    ASSERT_EQ(sheet.GetActiveIndex(), CVehiclePropertySheet::kVehicle);
    auto line = [&page](int id) { return page.Item<QLineEdit>(id); };
    EXPECT_EQ(line(CVehVehPage::IDC_VEHICLE_NO)->text(), "1");
    EXPECT_EQ(line(CVehVehPage::IDC_MAKE)->text(), "HOND");
    EXPECT_EQ(WidgetBackColor(line(CVehVehPage::IDC_MAKE)), CNEdit::kLightGrey) << "a known code";
    EXPECT_TRUE(page.Spin()->isEnabled());

    // The spin moves to vehicle 2, whose orientation in control 1155 shows "F" in yellow.
    sheettest::ClickSpinArrow(*page.Spin(), Qt::UpArrow);
    EXPECT_EQ(line(CVehVehPage::IDC_VEHICLE_NO)->text(), "2");
    EXPECT_EQ(line(CVehVehPage::IDC_MAKE)->text(), "FORD");
    EXPECT_EQ(line(CVehVehPage::IDC_MODEL)->text(), "01");
    QLineEdit* orientation = line(1155);
    EXPECT_EQ(orientation->text(), "F");
    EXPECT_EQ(WidgetBackColor(orientation), CNEdit::kYellow);

    // Save Test with the bad value: the vehicle page comes to the front and nothing is written.
    sheet.Tabs()->setCurrentIndex(CVehiclePropertySheet::kTest);
    // Leaving from vehicle 2 moves to vehicle 1, which passes, so the test page comes to the
    // front.
    EXPECT_EQ(sheet.GetActiveIndex(), CVehiclePropertySheet::kTest) << "vehicle 1 passes, so the page lets go";
    // Save Test checks every vehicle, finds vehicle 2's orientation, writes no file and brings the
    // vehicle page back showing vehicle 2.
    s.Save(s.dir.file("out.mv5"));
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("out.mv5")));
    EXPECT_EQ(sheet.GetActiveIndex(), CVehiclePropertySheet::kVehicle);
    EXPECT_EQ(line(CVehVehPage::IDC_VEHICLE_NO)->text(), "2");

    orientation->selectAll();
    QTest::keyClicks(orientation, "45");
    QLineEdit* comments = line(1157);
    // end(false) moves the cursor to the end without selecting, so " x" is appended and then
    // upper-cased.
    comments->end(false);
    QTest::keyClicks(comments, " x");
    s.Save(s.dir.file("out.mv5"));
    std::string expected = testutil::ReadFile(testutil::DataPath("vehicle/vtv_pages.mv5"));
    // 21 is the length of "|27|45|Bullet vehicle"; the expected file is the fixture with " X"
    // added after it.
    expected.replace(expected.find("|27|45|Bullet vehicle"), 21, "|27|45|Bullet vehicle X");
    const std::string written = testutil::ReadFile(s.dir.file("out.mv5"));
    ASSERT_FALSE(written.empty());
    // Text before the first "----- MV5" marker is left out of the comparison, so a differing
    // header does not fail it.
    EXPECT_EQ(written.substr(written.find("----- MV5")), expected.substr(expected.find("----- MV5")));
}

} // namespace test_veh_veh_page
