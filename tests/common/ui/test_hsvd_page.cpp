/*
 * Tests the high-speed digital video page. It shows one camera record at a time from the data
 * object it is bound to, and it steps, adds, deletes and validates records through its buttons,
 * its camera list and the sheet's page changes. The HsvdSheet fixture fills 1-based camera arrays,
 * sets the page's record count and index as a file load would, and places the page in a two-page
 * sheet. Tests type with QTest and then compare the widgets with the data arrays.
 */
#include "common/ui/HsvdPage.h"
#include "doubles/MessageRecorder.h"
#include "platform/Messages.h"
#include "swg/SWGData.h"
#include "vehicle/VehData.h"
#include "ControlTips.h"
#include "WidgetColors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace test_hsvd_page {

namespace {

using P = CHsvdPage;

// An empty second page, so that leaving the video page can be tested.
const DlgTemplate kOtherPage {"Other", 100, 50, "DejaVu Sans", 8, false, {}};

// The SWG sheet's way with the page: its data pointer, set at construction.
struct HsvdSheet {
    CSWGData data;
    CHsvdPage page;
    CPropertyPage other {&kOtherPage};
    CPropertySheet sheet {"SWG Data"};

    // Camera n is stored at index n of each array, so records are 1-based and index 0 is never
    // filled here.
    explicit HsvdSheet(int cameras = 0)
    {
        page.m_pData = &data;
        data.m_strTestReference = "T1";
        for (int n = 1; n <= cameras; ++n) {
            data.m_arrCameraNumber.SetAtGrow(n, CString(std::to_string(n)));
            data.m_arrScaleFactor.SetAtGrow(n, CString(std::to_string(n) + ".5"));
            data.m_arrViewDescription.SetAtGrow(n, CString("view " + std::to_string(n)));
            data.m_arrCommentary.SetAtGrow(n, CString("comment " + std::to_string(n)));
        }
        // As after loading an .hs5 file: count and shown record are the number of cameras.
        page.m_nRecordCount = page.m_nRecordIndex = cameras;
        sheet.AddPage(&page);
        sheet.AddPage(&other);
        sheet.Create();
    }
    // The sheet is declared last, so it is destroyed first. Removing the tabs and reparenting the
    // pages keeps Qt from deleting these member pages as children of the sheet before their own
    // destructors run.
    ~HsvdSheet()
    {
        for (int i = sheet.Tabs()->count() - 1; i >= 0; --i)
            sheet.Tabs()->removeTab(i);
        page.setParent(nullptr);
        other.setParent(nullptr);
    }

    QWidget* Edit(int id) { return page.GetDlgItem(id); }
    QString Text(int id)
    {
        if (auto* multi = page.Item<QPlainTextEdit>(id))
            return multi->toPlainText();
        return page.Item<QLineEdit>(id)->text();
    }
    // Clearing first makes the typed text replace the field's content rather than add to it.
    void Type(int id, const char* text)
    {
        if (auto* multi = page.Item<QPlainTextEdit>(id))
            multi->clear();
        else
            page.Item<QLineEdit>(id)->clear();
        QTest::keyClicks(Edit(id), text);
    }
    void Next() { QTest::mouseClick(page.Item<QPushButton>(P::IDC_NEXTCURVE_BUTTON), Qt::LeftButton); }
    void Delete() { QTest::mouseClick(page.Item<QPushButton>(P::IDC_DELETE_RECORD), Qt::LeftButton); }
    // Records are 1-based and list rows are 0-based. Selecting a row makes the page show that
    // record.
    void Show(int record) { page.Item<QListWidget>(P::IDC_CAMERA_LIST)->setCurrentRow(record - 1); }
    QStringList Rows()
    {
        QStringList rows;
        auto* list = page.Item<QListWidget>(P::IDC_CAMERA_LIST);
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
};

} // namespace

TEST(HsvdPageTest, NextOnAnEmptyPageMakesWhatWasTypedCameraOne)
{
    HsvdSheet s;
    EXPECT_EQ(s.page.windowTitle(), "High-Speed Digital Video Info");
    EXPECT_EQ(s.Text(P::IDC_TEST_REFERENCE), "T1");
    s.Type(P::IDC_TEST_REFERENCE, "abc");
    EXPECT_EQ(s.Text(P::IDC_TEST_REFERENCE), "ABC") << "letters forced to capitals";
    s.Type(P::IDC_SCALE_FACTOR, "0.25");
    s.Type(P::IDC_VIEW_DESCRIPTION, "left");
    // On a page with no records, Next stores the typed fields as camera 1 and gives it its camera
    // number.
    s.Next();
    EXPECT_EQ(s.page.m_nRecordCount, 1);
    EXPECT_EQ(s.page.m_nRecordIndex, 1);
    EXPECT_EQ(s.Rows(), QStringList {"1"});
    // Nothing typed is lost, the test reference shared with the TEST line included.
    EXPECT_EQ(s.Text(P::IDC_SCALE_FACTOR), "0.25");
    EXPECT_EQ(s.Text(P::IDC_TEST_REFERENCE), "ABC");
    EXPECT_EQ(s.data.CameraCount(), 1);
    EXPECT_EQ(s.data.m_strTestReference, "ABC");
    EXPECT_EQ(s.data.m_arrCameraNumber[1], "1");
    EXPECT_EQ(s.data.m_arrScaleFactor[1], "0.25");
    EXPECT_EQ(s.data.m_arrViewDescription[1], "left");
    // The next camera is a new, empty one.
    s.Next();
    EXPECT_EQ(s.data.CameraCount(), 2);
    EXPECT_EQ(s.Text(P::IDC_SCALE_FACTOR), "");
    EXPECT_EQ(s.data.m_arrScaleFactor[1], "0.25");
}

TEST(HsvdPageTest, NewRecordRetainsTheLastOneOnlyWithTheCheckBox)
{
    // The same three-camera start runs with the Retain box checked and unchecked. Only when it is
    // checked does the new record 4 start with record 3's scale factor, view and commentary.
    for (bool retain : {true, false}) {
        HsvdSheet s(3);
        EXPECT_EQ(s.page.m_nRecordIndex, 3);
        EXPECT_EQ(s.Text(P::IDC_VIEW_DESCRIPTION), "view 3");
        s.page.Item<QCheckBox>(P::IDC_RETAIN_LAST)->setChecked(retain);
        s.Next();
        EXPECT_EQ(s.page.m_nRecordCount, 4);
        EXPECT_EQ(s.Text(P::IDC_SCALE_FACTOR), retain ? "3.5" : "");
        EXPECT_EQ(s.Text(P::IDC_VIEW_DESCRIPTION), retain ? "view 3" : "");
        EXPECT_EQ(s.Text(P::IDC_COMMENTARY), retain ? "comment 3" : "");
        // Saving gives the new record the camera number of its position, here 4.
        EXPECT_TRUE(s.page.SaveRecord());
        EXPECT_EQ(s.data.m_arrCameraNumber[4], "4");
    }
}

TEST(HsvdPageTest, NextInTheMiddleSavesAndMovesOn)
{
    HsvdSheet s(5);
    s.Show(2);
    EXPECT_EQ(s.Text(P::IDC_COMMENTARY), "comment 2");
    s.Type(P::IDC_COMMENTARY, "changed");
    // Next saves the change to record 2 into index 2 and shows record 3. The count stays 5 because
    // no record was added.
    s.Next();
    EXPECT_EQ(s.page.m_nRecordIndex, 3);
    EXPECT_EQ(s.page.m_nRecordCount, 5);
    EXPECT_EQ(s.data.m_arrCommentary[2], "changed");
    EXPECT_EQ(s.Text(P::IDC_COMMENTARY), "comment 3");
}

TEST(HsvdPageTest, DeleteOneOfOneAndOneOfThree)
{
    HsvdSheet one(1);
    // Deleting the only record leaves count and index at 0, an empty form and no video data in the
    // bound object.
    one.Delete();
    EXPECT_EQ(one.page.m_nRecordCount, 0);
    EXPECT_EQ(one.page.m_nRecordIndex, 0);
    EXPECT_EQ(one.Text(P::IDC_VIEW_DESCRIPTION), "");
    EXPECT_FALSE(one.data.HasHsvd());
    EXPECT_TRUE(one.Rows().isEmpty());

    HsvdSheet three(3);
    // Deleting record 1 of 3 keeps index 1, which now shows the former record 2, and the list
    // shrinks to rows 1 and 2.
    three.Show(1);
    three.Delete();
    EXPECT_EQ(three.page.m_nRecordCount, 2);
    EXPECT_EQ(three.page.m_nRecordIndex, 1);
    EXPECT_EQ(three.Text(P::IDC_VIEW_DESCRIPTION), "view 2");
    EXPECT_EQ(three.Rows(), (QStringList {"1", "2"}));
    EXPECT_EQ(three.data.CameraCount(), 2);
}

TEST(HsvdPageTest, LeavingWithAnInvalidRecordShowsItAndStays)
{
    HsvdSheet s(6);
    // Only the data of record 4 is made invalid. The page shows record 2 when the switch to the
    // other tab is attempted.
    s.data.m_arrScaleFactor[4] = "fast";
    s.Show(2);
    s.sheet.Tabs()->setCurrentIndex(1);
    // The tab change is refused: the sheet stays on page 0, and the page jumps to record 4 to show
    // the bad value.
    EXPECT_EQ(s.sheet.GetActiveIndex(), 0);
    EXPECT_EQ(s.page.m_nRecordIndex, 4);
    EXPECT_EQ(s.Text(P::IDC_SCALE_FACTOR), "fast");
    EXPECT_FALSE(s.page.m_editScaleFactor.IsValid());
    EXPECT_FALSE(s.page.ValidateAllRecords());

    s.Type(P::IDC_SCALE_FACTOR, "4.5");
    // After the fix, leaving is allowed and saves the shown record. Validation then passes, and
    // the page ends on record 6, the last one.
    EXPECT_TRUE(s.sheet.SetActivePage(1));
    EXPECT_EQ(s.data.m_arrScaleFactor[4], "4.5") << "the record in front when leaving was saved";
    EXPECT_TRUE(s.page.ValidateAllRecords());
    EXPECT_EQ(s.page.m_nRecordIndex, 6);
}

TEST(HsvdPageTest, ListIsInRecordOrderAndRebuiltOnlyOnACountChange)
{
    HsvdSheet s(11);
    QStringList expected;
    for (int n = 1; n <= 11; ++n)
        expected << QString::number(n);
    EXPECT_EQ(s.Rows(), expected);
    auto* list = s.page.Item<QListWidget>(P::IDC_CAMERA_LIST);
    // Overwriting a row's text shows whether the list was rebuilt. Showing another record while
    // the count is unchanged keeps that text and only moves the current row.
    list->item(0)->setText("kept");
    s.Show(3);
    EXPECT_EQ(list->item(0)->text(), "kept");
    EXPECT_EQ(list->currentRow(), 2);
}

TEST(HsvdPageTest, ClearAllPagesKeepsThePageBoundToItsData)
{
    HsvdSheet s(2);
    s.page.Item<QCheckBox>(P::IDC_RETAIN_LAST)->setChecked(true);
    // ResetHsvd empties the data. ClearPage then resets the page's count and unchecks Retain,
    // which also clears m_bRetainLast.
    s.data.ResetHsvd();
    s.page.ClearPage();
    EXPECT_EQ(s.page.m_nRecordCount, 0);
    EXPECT_EQ(s.page.m_bRetainLast, FALSE);
    EXPECT_FALSE(s.page.Item<QCheckBox>(P::IDC_RETAIN_LAST)->isChecked());
    EXPECT_EQ(s.Text(P::IDC_VIEW_DESCRIPTION), "");
    // Next creates camera 1 in the same data object, which shows the page is still bound to it
    // after the clear. Leaving the page stores the typed view.
    s.Next();
    s.Type(P::IDC_VIEW_DESCRIPTION, "new view");
    ASSERT_TRUE(s.sheet.SetActivePage(1));
    EXPECT_EQ(s.data.CameraCount(), 1);
    EXPECT_EQ(s.data.m_arrViewDescription[1], "new view");
    EXPECT_EQ(s.data.m_arrCameraNumber[1], "1");
}

TEST(HsvdPageTest, EnteringAfterTheDataWasEmptiedInventsNoCameras)
{
    // The sheet loaded three cameras while the page had no window, then cleared the data.
    CVehData data;
    CHsvdPage page;
    page.m_pData = &data;
    // The page is given three records while the vehicle data holds no cameras. Creating the sheet
    // resets count and index to 0, so no empty cameras are shown.
    page.m_nRecordCount = page.m_nRecordIndex = 3;
    CPropertySheet sheet("Vehicle Data");
    sheet.AddPage(&page);
    sheet.Create();
    EXPECT_EQ(page.m_nRecordCount, 0);
    EXPECT_EQ(page.m_nRecordIndex, 0);
    QTest::mouseClick(page.Item<QPushButton>(P::IDC_NEXTCURVE_BUTTON), Qt::LeftButton);
    EXPECT_EQ(data.CameraCount(), 1);
    // The local sheet is destroyed before the page and would delete it as a child, so the tab is
    // removed and the page detached first.
    sheet.Tabs()->removeTab(0);
    page.setParent(nullptr);
}

TEST(HsvdPageTest, WithoutDataNothingIsStored)
{
    CHsvdPage page;
    // Before the page has a window, SaveRecord reports success. Once the page is created without
    // m_pData, SaveRecord returns false.
    EXPECT_TRUE(page.SaveRecord()) << "no window yet";
    CPropertySheet sheet("x");
    sheet.AddPage(&page);
    sheet.Create();
    EXPECT_FALSE(page.SaveRecord());
    // Controls that have a tip entry show that text as their tool tip.
    EXPECT_EQ(ControlTip(page, P::IDC_SCALE_FACTOR), "second (real)");
    EXPECT_EQ(ControlTip(page, P::IDC_RETAIN_LAST), "Retain data for the record of next number");
    // Controls without an entry, the labels, show none.
    for (const QLabel* label : page.findChildren<QLabel*>())
        EXPECT_EQ(label->toolTip(), "") << label->text().toStdString();
    sheet.Tabs()->removeTab(0);
    page.setParent(nullptr);
}

// Enter starts a new line in the View Description, but no file holds one: the field is marked as
// it is typed, and the camera is neither stored nor left while it shows one (its typing stays); a
// box names the field and why.
TEST(HsvdPageTest, ViewDescriptionRefusesLineBreaksAndIsCheckedWhileTyped)
{
    HsvdSheet s(1);
    platform::MessageRecorder boxes;
    auto* view = s.page.Item<QPlainTextEdit>(P::IDC_VIEW_DESCRIPTION);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->toolTip(), "string (maximum 70 characters)");
    view->clear();
    QTest::keyClicks(view, "front");
    // Return puts a line break into the plain-text edit. The field becomes invalid and yellow
    // while it is typed.
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, "left");
    EXPECT_EQ(view->toPlainText(), "front\nleft");
    EXPECT_FALSE(s.page.m_editViewDescription.IsValid());
    EXPECT_EQ(WidgetBackColor(view), CNEdit::kYellow);
    // Next is refused: the count stays 1, the typed text stays, the stored view is unchanged, and
    // one message box gives the reason.
    s.Next();
    EXPECT_EQ(s.page.m_nRecordCount, 1);
    EXPECT_EQ(view->toPlainText(), "front\nleft");
    EXPECT_EQ(s.data.m_arrViewDescription[1], "view 1") << "nothing stored";
    EXPECT_EQ(boxes.texts(), std::vector<std::string> {"The record was not changed.\nThe field 'View Description' on "
                                                       "the page 'High-Speed Digital Video Info' holds a line break, "
                                                       "which the file cannot hold in this field."});
    // Ctrl+Home, Down, then Backspace at the start of the second line deletes the line break, and
    // a space joins the two words.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(view->toPlainText(), "front left");
    EXPECT_TRUE(s.page.m_editViewDescription.IsValid());
    // Enter was released before the click: ">" steps on.
    s.Next();
    EXPECT_EQ(s.data.m_arrViewDescription[1], "front left");
    EXPECT_EQ(s.page.m_nRecordCount, 2);

    // Typing stops at the 70 characters of the field.
    QTest::keyClicks(view, std::string(75, 'v').c_str());
    EXPECT_EQ(view->toPlainText(), QString(70, 'v'));
    EXPECT_TRUE(s.page.m_editViewDescription.IsValid());
    // A field filled up to its limit is still valid and is shown white.
    EXPECT_EQ(WidgetBackColor(view), CNEdit::kWhite);

    // A longer text read from a file is kept whole, shown invalid and keeps the user on the page.
    s.data.m_arrCommentary[1] = CString(std::string(71, 'c'));
    // Showing record 2 and then record 1 again reloads record 1 from the data, which brings in the
    // 71-character commentary.
    s.Show(2);
    s.Show(1);
    auto* commentary = s.page.Item<QPlainTextEdit>(P::IDC_COMMENTARY);
    EXPECT_EQ(commentary->toPlainText().size(), 71);
    EXPECT_FALSE(s.page.m_editCommentary.IsValid());
    EXPECT_EQ(WidgetBackColor(commentary), CNEdit::kYellow);
    // While the commentary is too long, the sheet refuses to leave the page; emptying the
    // commentary allows the move.
    EXPECT_FALSE(s.sheet.SetActivePage(1));
    commentary->clear();
    EXPECT_TRUE(s.page.m_editCommentary.IsValid());
    EXPECT_TRUE(s.sheet.SetActivePage(1));
}

// A value an older or damaged file brought with a '|' or a line break in it is shown as its file
// holds it, valid, and stored so: the page never shows other than a save writes.
TEST(HsvdPageTest, AStoredValueIsShownAsItsFileHoldsIt)
{
    HsvdSheet s(1);
    s.data.m_arrCommentary[1] = "left | right";
    s.data.m_arrViewDescription[1] = "front\r\nleft";
    // LoadRecord shows the '|' as '/' and drops the CRLF, so both fields are valid and a save
    // writes exactly what is shown.
    s.page.LoadRecord();
    EXPECT_EQ(s.Text(P::IDC_COMMENTARY), "left / right");
    EXPECT_EQ(s.Text(P::IDC_VIEW_DESCRIPTION), "frontleft");
    EXPECT_TRUE(s.page.m_editCommentary.IsValid());
    EXPECT_TRUE(s.page.m_editViewDescription.IsValid());
    EXPECT_TRUE(s.page.SaveRecord());
    EXPECT_EQ(s.data.m_arrCommentary[1], "left / right");
}

TEST(HsvdPageTest, NoCameraIsAppendedAfterThe999th)
{
    HsvdSheet s(999);
    platform::MessageRecorder boxes;
    // With 999 cameras, Next stores no further camera and leaves the count unchanged; one message
    // box states the limit.
    s.Next();
    EXPECT_EQ(s.page.m_nRecordCount, 999);
    EXPECT_EQ(s.data.CameraCount(), 999);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "A test holds at most 999 high-speed video cameras.");
}

} // namespace test_hsvd_page
