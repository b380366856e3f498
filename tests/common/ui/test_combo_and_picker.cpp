/*
 * Checks the CComboBox wrapper over a Qt combo box: sorted insertion, out-of-range reads and
 * prefix selection. It also checks SetDateTimeCtrlFromText, which turns a picker change notice
 * into a picker date and an MM/DD/YYYY text.
 */
#include "common/ui/DatePickerText.h"
#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace test_combo_and_picker {

TEST(ComboBoxTest, SortedEntriesAndPrefixSelection)
{
    QComboBox widget;
    widget.setEditable(true);
    CComboBox box(&widget);
    box.SetSorted(true);
    // With sorting on, entries go in case-insensitive order: Alpha, alpha2, beta, gamma. An index
    // past the end reads as an empty text.
    for (const char* s : {"beta", "Alpha", "gamma", "alpha2"})
        box.AddString(s);
    EXPECT_EQ(box.GetLBText(0), "Alpha");
    EXPECT_EQ(box.GetLBText(1), "alpha2");
    EXPECT_EQ(box.GetLBText(3), "gamma");
    EXPECT_EQ(box.GetLBText(9), "");

    // The search matches a case-insensitive prefix, starting after the given index (-1 means from
    // the top), and wraps past the end. A match becomes the edit text. No match gives CB_ERR and
    // keeps the current selection.
    EXPECT_EQ(box.SelectString(-1, "ALPHA"), 0);
    EXPECT_EQ(box.SelectString(0, "alpha"), 1);
    EXPECT_EQ(box.GetWindowText(), "alpha2");
    EXPECT_EQ(box.SelectString(1, "alpha"), 0); // wraps round
    EXPECT_EQ(box.SelectString(-1, "G"), 3);
    EXPECT_EQ(box.GetWindowText(), "gamma");
    EXPECT_EQ(box.SelectString(-1, "zeta"), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), 3);

    // A second wrapper on the same widget. ResetContent empties the shared list, and with sorting
    // off entries keep their insertion order.
    CComboBox plain(&widget);
    plain.ResetContent();
    plain.SetSorted(false);
    plain.AddString("M\x96Rulemaking");
    plain.AddString("C\x96" "Compliance");
    EXPECT_EQ(plain.GetLBText(0), "M\x96Rulemaking");
    // The wrapper returns the \x96 byte as it was added, while the Qt widget holds U+2013 for it.
    EXPECT_EQ(widget.itemText(0), QString::fromUtf8("M\u2013Rulemaking"));
    plain.SetWindowText("typed");
    EXPECT_EQ(plain.GetWindowText(), "typed");
    EXPECT_EQ(plain.SetCurSel(5), CB_ERR);
}

TEST(DatePickerTest, NotifiedDateSetsThePickerAndGivesItsText)
{
    CDateTimeCtrl picker;
    QSignalSpy spy(&picker, &CDateTimeCtrl::DateTimeChange);
    NMDATETIMECHANGE change;
    change.st.wYear = 2004;
    change.st.wMonth = 2;
    change.st.wDay = 9;
    change.st.wHour = 13;
    // The text is MM/DD/YYYY, so month 2, day 9 gives 02/09/2004. The picker also takes the hour
    // and signals the change.
    EXPECT_EQ(SetDateTimeCtrlFromText(change, picker), "02/09/2004");
    EXPECT_EQ(picker.date(), QDate(2004, 2, 9));
    EXPECT_EQ(picker.time().hour(), 13);
    EXPECT_GE(spy.count(), 1);

    change.st.wMonth = 12;
    change.st.wDay = 25;
    EXPECT_EQ(SetDateTimeCtrlFromText(change, picker), "12/25/2004");

    // A GDT_NONE notice and an impossible 30 February both give an empty text, and the picker
    // keeps its earlier date.
    NMDATETIMECHANGE none;
    none.dwFlags = GDT_NONE;
    EXPECT_EQ(SetDateTimeCtrlFromText(none, picker), "");
    NMDATETIMECHANGE impossible;
    impossible.st.wYear = 2001;
    impossible.st.wMonth = 2;
    impossible.st.wDay = 30;
    EXPECT_EQ(SetDateTimeCtrlFromText(impossible, picker), "");
    EXPECT_EQ(picker.date(), QDate(2004, 12, 25));
}

} // namespace test_combo_and_picker
