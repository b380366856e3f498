/*
 * Tests how CListCtrlEx sorts, checks indexes and paints its selection. Fill builds the rows
 * through InsertItem and SetItemText, and Column reads one column back as plain strings so whole
 * orders can be compared. ClickHeading drives every sort: it shows the list, waits for it to be
 * exposed, then clicks the middle of a header section, so sorting is always tested through a real
 * header click. Each heading click on the same column flips between ascending and descending, and
 * a click on another column starts ascending again.
 */
#include "common/ui/ListCtrlEx.h"
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_list_ctrl {

namespace {

using Rows = std::vector<std::vector<const char*>>;

void Fill(CListCtrlEx& list, const Rows& rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const int at = list.InsertItem(static_cast<int>(r), rows[r][0]);
        for (size_t c = 1; c < rows[r].size(); ++c)
            list.SetItemText(at, static_cast<int>(c), rows[r][c]);
    }
}

std::vector<std::string> Column(const CListCtrlEx& list, int column)
{
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, column).str());
    return out;
}

void ClickHeading(CListCtrlEx& list, int column, Qt::MouseButton button = Qt::LeftButton)
{
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView* header = list.header();
    // The section's viewport position takes any horizontal scroll into account, so the click lands
    // inside the section even when the header is scrolled.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), button, {}, at);
}

using S = std::vector<std::string>;

} // namespace

TEST(ListCtrlExTest, HighlightAndColumnTypeSettings)
{
    CListCtrlEx list;
    EXPECT_EQ(list.SetHighlightType(2), 0);
    // The return value is the type held before the call; 3 is refused and leaves 2 in place, as
    // the next check shows.
    EXPECT_EQ(list.SetHighlightType(3), 2);
    EXPECT_EQ(list.GetHighlightType(), 2);
    EXPECT_EQ(list.SetHighlightType(0), 2);

    // A good table is kept whole: its last column sorts as times. A type above 6 drops every
    // type, and the columns sort as text.
    for (int c = 0; c < 7; ++c)
        list.InsertColumn(c, "C");
    const char* late = "1/2/2000 10:00 PM";
    const char* early = "1/2/2000 9:00 AM";
    Fill(list, {{"r", "", "", "", "", "", late}, {"r", "", "", "", "", "", early}});
    list.EnableSort(true);
    // Every column gets its own type; only column 6, type 6, matters here, where 9:00 AM must sort
    // before 10:00 PM.
    const unsigned char good[] = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(list.SetColumnTypes(good, 7));
    ClickHeading(list, 6);
    EXPECT_EQ(Column(list, 6), (S {early, late}));
    const unsigned char bad[] = {0, 7};
    EXPECT_FALSE(list.SetColumnTypes(bad, 2));
    ClickHeading(list, 0); // another heading: the next sort of column 6 is ascending
    ClickHeading(list, 6);
    // As text, "1/2/2000 10:00 PM" comes before "1/2/2000 9:00 AM" because '1' is less than '9',
    // so the late time now sorts first.
    EXPECT_EQ(Column(list, 6), (S {late, early}));
    list.EnableSort(false);

    // EnableSort returns the previous state: false from the call above, then true.
    EXPECT_FALSE(list.EnableSort(true));
    EXPECT_TRUE(list.EnableSort(false));
}

TEST(ListCtrlExTest, SortsByColumnTypeInBothDirections)
{
    struct Case {
        unsigned char type;
        std::vector<const char*> texts;
        S ascending;
    };
    // Type 0 orders by character code ("B" before "a"), type 1 ignores case, and type 2 compares
    // 64-bit integers, with "abc" landing where 0 would. Type 3 reads several date formats, type 5
    // reals with exponents, and type 4 keeps the order the rows were inserted in.
    const Case cases[] = {
        {0, {"a", "B", "C"}, {"B", "C", "a"}},
        {1, {"a", "B", "C"}, {"a", "B", "C"}},
        {2, {"10", "9", "-3", "abc"}, {"-3", "abc", "9", "10"}},
        {2, {"9223372036854775807", "-9223372036854775808", "0"}, {"-9223372036854775808", "0", "9223372036854775807"}},
        {3, {"Jan 05, 2001", "12/31/1999", "2001-01-04 13:00"}, {"12/31/1999", "2001-01-04 13:00", "Jan 05, 2001"}},
        {6, {"1/2/2000 10:00 PM", "1/2/2000 9:00 AM"}, {"1/2/2000 9:00 AM", "1/2/2000 10:00 PM"}},
        {5, {"1e2", "50.5", "-0.1", "7"}, {"-0.1", "7", "50.5", "1e2"}},
        {4, {"b", "c", "a"}, {"b", "c", "a"}},
    };
    for (const Case& c : cases) {
        CListCtrlEx list;
        list.InsertColumn(0, "Key");
        list.InsertColumn(1, "Code");
        Rows rows;
        for (const char* t : c.texts)
            rows.push_back({"row", t});
        Fill(list, rows);
        const unsigned char types[] = {0, c.type};
        list.SetColumnTypes(types, 2);
        list.EnableSort(true);
        list.show();

        ClickHeading(list, 1);
        EXPECT_EQ(Column(list, 1), c.ascending) << int(c.type);
        ClickHeading(list, 1);
        // Type 4 leaves the rows unsorted, so there is no descending order to check.
        if (c.type != 4) {
            const S descending(c.ascending.rbegin(), c.ascending.rend());
            EXPECT_EQ(Column(list, 1), descending) << int(c.type);
        }
    }
}

TEST(ListCtrlExTest, SortKeepsItemDataAndSelectionWithTheirRows)
{
    CListCtrlEx list;
    list.InsertColumn(0, "Code", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "Description", LVCFMT_LEFT, 120);
    Fill(list, {{"C", "third"}, {"A", "first"}, {"B", "second"}});
    list.EnableSort(true);
    list.show();
    // After the sort, "C" is the last row; both the selection and the focus must move to row 2
    // with it.
    list.SelectItem(0); // "C"
    ASSERT_EQ(list.GetSelectedItem(), 0);

    ClickHeading(list, 0);
    EXPECT_EQ(Column(list, 0), (S {"A", "B", "C"}));
    EXPECT_EQ(Column(list, 1), (S {"first", "second", "third"}));
    EXPECT_EQ(list.GetSelectedItem(), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);

    // Another heading sorts ascending again.
    ClickHeading(list, 0);
    EXPECT_EQ(Column(list, 0), (S {"C", "B", "A"}));
    ClickHeading(list, 1);
    EXPECT_EQ(Column(list, 0), (S {"A", "B", "C"}));

    // A right click, or any click while sorting is off, leaves the order alone.
    ClickHeading(list, 1, Qt::RightButton);
    EXPECT_EQ(Column(list, 0), (S {"A", "B", "C"}));
    list.EnableSort(false);
    ClickHeading(list, 0);
    EXPECT_EQ(Column(list, 0), (S {"A", "B", "C"}));
    // Those clicks left the sort where it was: column 1 again turns it descending.
    list.EnableSort(true);
    ClickHeading(list, 1);
    EXPECT_EQ(Column(list, 0), (S {"C", "B", "A"}));
}

TEST(ListCtrlExTest, ItemCallsStayInsideTheRows)
{
    CListCtrlEx list;
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B");
    // An index past the end appends, so on an empty list the row lands at 0; the next insert at 0
    // goes before it.
    EXPECT_EQ(list.InsertItem(99, "x"), 0);
    EXPECT_EQ(list.InsertItem(0, "y"), 0);
    EXPECT_EQ(Column(list, 0), (S {"y", "x"}));
    // Out-of-range rows or columns are refused, and reads of them give an empty text.
    EXPECT_FALSE(list.SetItemText(5, 0, "z"));
    EXPECT_FALSE(list.SetItemText(0, 2, "z"));
    EXPECT_EQ(list.GetItemText(7, 0), "");
    EXPECT_EQ(list.GetItemText(0, 9), "");
    EXPECT_EQ(list.GetSelectedItem(), -1);
    // The new column at 1 pushes the old column 1 to index 2, so index 2 takes text and the new
    // column starts empty.
    list.InsertColumn(1, "Between");
    list.SetItemText(1, 2, "b");
    EXPECT_EQ(list.GetItemText(1, 2), "b");
    EXPECT_EQ(list.GetItemText(1, 1), "");
    EXPECT_EQ(list.GetItemCount(), 2);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

namespace {
constexpr int kListId = 300;
// The list is made by CListCtrlEx::Create as a custom item of a dialog, as it is when it lives
// inside a real dialog.
const DlgTemplate kListDialog {
    "Search", 200, 120, "DejaVu Sans", 8, false,
    {{kListId, DlgKind::Custom, "", 4, 4, 190, 100, 0, &CListCtrlEx::Create}},
};
} // namespace

TEST(ListCtrlExTest, SelectedRowIsColouredToTheRightEdge)
{
    CDialog dlg(&kListDialog);
    dlg.EnsureCreated();
    auto* list = dlg.Item<CListCtrlEx>(kListId);
    ASSERT_NE(list, nullptr);
    list->SetHighlightType(2);
    list->InsertColumn(0, "Code", LVCFMT_LEFT, 40);
    list->InsertColumn(1, "Text", LVCFMT_LEFT, 40);
    Fill(*list, {{"01", "one"}, {"02", "two"}});
    dlg.show();
    list->SelectItem(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    const QRect row = list->visualRect(list->model()->index(1, 0));
    const QImage image = list->viewport()->grab().toImage();
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const int y = row.center().y();
    // Together the two columns are 80 wide, so there must be bare space before the pixel three
    // from the right edge.
    ASSERT_LT(row.left() + 80, list->viewport()->width() - 4); // the columns end short of the edge
    // Type 2 fills the selected row out to the right edge; row 0 is not selected and must not show
    // the colour there.
    EXPECT_EQ(image.pixelColor(list->viewport()->width() - 3, y), highlight);
    EXPECT_NE(image.pixelColor(list->viewport()->width() - 3, list->visualRect(list->model()->index(0, 0)).center().y()),
              highlight);

    // Type 1 colours only the cells, so the space past the last column keeps its normal
    // background.
    list->SetHighlightType(1);
    list->viewport()->repaint();
    const QImage rowOnly = list->viewport()->grab().toImage();
    EXPECT_NE(rowOnly.pixelColor(list->viewport()->width() - 3, y), highlight);
}

} // namespace test_list_ctrl
