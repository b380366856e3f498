/*
 * Drives CSearch, the modal dialog over a code search list, through real widgets. Each test queues
 * a function with script.then, and the ScriptedDialogs double runs it on the dialog that DoModal
 * shows. The function clicks rows, types into the quick-search field and presses buttons with
 * QTest. After DoModal returns, GetCode, GetSecondColumn and ChosenRow report what was taken.
 */
#include "codes/CodeCheck.h"
#include "codes/ui/Search.h"
#include "common/ui/ListCtrlEx.h"
#include "doubles/MessageRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/Codec.h"

#include "../CodesTestUtil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test_search_dialog {

using codetest::Connection;

namespace {

// The script receives the dialog as CDialog. A dialog of any other type makes this reference cast
// throw.
CSearch& AsSearch(CDialog& dialog) { return dynamic_cast<CSearch&>(dialog); }

// Scrolls the row into view first, so that the click at the centre of its first cell lands inside
// the viewport.
void ClickRow(CListCtrlEx* list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

void Press(CDialog& dialog, int id) { QTest::mouseClick(dialog.Item<QPushButton>(id), Qt::LeftButton); }

CString Text(CListCtrlEx* list, int row, int column = 0) { return list->GetItemText(row, column); }

class SearchDialogTest : public ::testing::Test {
protected:
    Connection db;
    platform::MessageRecorder boxes;
    platform::ScriptedDialogs script;
};

} // namespace

// Typing "9" selects the first code starting with 9, "95M" at row 5. Adding "X" finds nothing, and
// the selection is left where it was.
TEST_F(SearchDialogTest, TypingFindsTheRowAndOkReturnsIt)
{
    ASSERT_TRUE(db.open());
    CSearch search(nullptr, "DUMSIZ", "BIODB", "", FALSE);
    script.then([](CDialog& dialog) {
        CSearch& s = AsSearch(dialog);
        CListCtrlEx* list = s.GetList();
        EXPECT_EQ(s.windowTitle(), "DUMSIZ Search");
        EXPECT_EQ(list->GetItemCount(), 9);
        EXPECT_EQ(list->GetColumnCount(), 4);
        EXPECT_EQ(list->GetHighlightType(), 2);
        // The field holds the focus unless the window is not active.
        EXPECT_TRUE(s.GetQuickSearchEdit()->hasFocus() || !s.isActiveWindow());
        QTest::keyClicks(s.GetQuickSearchEdit(), "9");
        EXPECT_EQ(Text(list, list->GetSelectedItem()), "95M");
        QTest::keyClicks(s.GetQuickSearchEdit(), "X"); // nothing starts with 9X: selection stays
        EXPECT_EQ(Text(list, list->GetSelectedItem()), "95M");
        EXPECT_EQ(list->GetSelectedItem(), 5);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(search.GetCode(), "95M");
    EXPECT_EQ(search.GetSecondColumn(), "95th percentile male");
    EXPECT_EQ(boxes.count(), 0);
}

// Clicking a row copies its code into the quick-search field, yet the selection stays on row 2,
// because writing the field this way runs no search.
TEST_F(SearchDialogTest, ClickWritesTheCodeWithoutSearchingAndSortingLeadsTheQuickSearch)
{
    ASSERT_TRUE(db.open());
    CSearch search(nullptr, "MODEL", "VEHDB", "", FALSE);
    script.then([](CDialog& dialog) {
        CSearch& s = AsSearch(dialog);
        CListCtrlEx* list = s.GetList();
        ASSERT_EQ(list->GetItemCount(), 5000);
        ClickRow(list, 2);
        const CString clicked = Text(list, 2);
        EXPECT_EQ(FromQString(s.GetQuickSearchEdit()->text()), clicked);
        EXPECT_EQ(list->GetSelectedItem(), 2); // the written code ran no search

        // Descending by code: typing 9 now finds 99 before 90.
        list->OnHeaderClick(0);
        list->OnHeaderClick(0);
        s.GetQuickSearchEdit()->clear();
        // After the two header clicks, the quick search follows the shown order, so the first
        // match for "9" is the highest code.
        QTest::keyClicks(s.GetQuickSearchEdit(), "9");
        EXPECT_EQ(Text(list, list->GetSelectedItem()), "99");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(search.GetCode(), "99");
}

TEST_F(SearchDialogTest, ClearEntryCancelAndOkWithoutARow)
{
    ASSERT_TRUE(db.open());
    {
        CSearch search(nullptr, "DUMSIZ", "BIODB", "", FALSE);
        script.then([](CDialog& dialog) {
            ClickRow(AsSearch(dialog).GetList(), 1);
            // ClearEntry closes with IDOK but leaves no code and no chosen row.
            Press(dialog, CSearch::IDC_CLEAR_ENTRY);
        });
        EXPECT_EQ(search.DoModal(), IDOK);
        EXPECT_EQ(search.GetCode(), "");
        EXPECT_TRUE(search.ChosenRow().IsEmpty()) << "no row is chosen";
    }
    {
        CSearch search(nullptr, "DUMSIZ", "BIODB", "", FALSE);
        // OK with no row selected closes with IDCANCEL.
        script.then([](CDialog& dialog) { Press(dialog, IDOK); });
        EXPECT_EQ(search.DoModal(), IDCANCEL);
    }
    {
        // An empty group shows no rows and one message, and OK then cancels as well.
        CSearch search(nullptr, "DUMSIZ", "NOGROUP", "", FALSE);
        script.then([](CDialog& dialog) {
            EXPECT_EQ(AsSearch(dialog).GetList()->GetItemCount(), 0);
            Press(dialog, IDOK);
        });
        EXPECT_EQ(search.DoModal(), IDCANCEL);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "No Data Fetched.\n\r");
    }
    {
        CSearch search(nullptr, "DUMSIZ", "BIODB", "", FALSE);
        script.then([](CDialog& dialog) {
            CListCtrlEx* list = AsSearch(dialog).GetList();
            const QModelIndex index = list->model()->index(3, 0);
            const QPoint at = list->visualRect(index).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // A double click on row 3 accepts that row without OK being pressed.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        EXPECT_EQ(search.DoModal(), IDOK);
        EXPECT_EQ(search.GetCode(), "50M");
    }
}

// Component numbers "3", "1" and "2" are sorted to "1", "2", "3". Clicking row 0 writes "1" into
// the field, but OK takes the row selected afterwards, "3".
TEST_F(SearchDialogTest, RecordListOkTakesTheSelectedRow)
{
    CStringArray veh, comp, code, comment;
    for (const char* c : {"3", "1", "2"}) {
        veh.Add("1");
        comp.Add(c);
        code.Add("AB");
        comment.Add("");
    }
    const CStringArray before(comp);
    CSearch search(nullptr, "ListCompCompData", &veh, &comp, &code, &comment);
    script.then([](CDialog& dialog) {
        CSearch& s = AsSearch(dialog);
        CListCtrlEx* list = s.GetList();
        EXPECT_EQ(s.windowTitle(), "VEHNO and COMPNO Search");
        ClickRow(list, 0);
        EXPECT_EQ(s.GetQuickSearchEdit()->text(), "1");
        list->SelectItem(2); // moved by keyboard after the click
        Press(dialog, IDOK);
    });
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(search.GetCode(), "3");
    EXPECT_EQ(comp, before);
}

TEST_F(SearchDialogTest, TwoStageLookUpWithoutRowsEndsAtOnce)
{
    ASSERT_TRUE(db.open());
    CSearch search(nullptr, "SENATT", "", codesql::AttachmentsOfUnit("XYZ"), TRUE);
    search.SetExtraKeys("SENATT", "SENLOC", "SENATTD", "SENATT_COMMENT");
    // The script does nothing. The dialog ends by itself with IDOK, an empty code and one message.
    script.then([](CDialog&) {});
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(search.GetCode(), "");
    EXPECT_EQ(search.windowTitle(), "SENATT Search");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.rfind("No related SENLOC Data Found for this UNIT.\n\r", 0), 0u);
}

} // namespace test_search_dialog
