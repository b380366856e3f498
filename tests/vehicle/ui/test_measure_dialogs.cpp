/*
 * Drives the measurement dialogs with Qt test events and a scripted dialog runner to pin down four
 * behaviours: how stored values are judged, how OK is refused while an edit holds a bad value, how
 * Cancel leaves the record alone, and how each dialog lays out its fields. Each MeasureKind has a
 * MeasureTable whose fields pair a control id with a pointer to a CStringArray member of CVehData
 * and a rule carrying its tooltip. The tests reach the record through those member pointers, so a
 * change to any table is checked here without naming its fields. The dialog itself never writes
 * the record; the caller copies the edits back with SaveToData after DoModal returns IDOK.
 */
#include "doubles/ScriptedDialogs.h"
#include "vehicle/VehData.h"
#include "vehicle/ui/MeasureDialogs.h"

#include "platform/ui/Colors.h"
#include "WidgetColors.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace test_measure_dialogs {

namespace {

QLineEdit* EditOf(CDialog& dlg, int id) { return dlg.Item<QLineEdit>(id); }
// Sends a real left-button click, so the button's own signal path runs as it does for a user.
void Click(CDialog& dlg, int id) { QTest::mouseClick(dlg.Item<QPushButton>(id), Qt::LeftButton); }
// Clears and retypes through key events rather than setText, so the edit's key-level filtering
// applies to the new text.
void Retype(QLineEdit* edit, const char* text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// One stored value at an index, judged by the hidden check of its dialog.
struct HiddenCase {
    MeasureKind kind;
    // Control id of the one field that holds the tested value; every other field of its table gets
    // "0".
    int id;
    const char* value;
    // Expected verdict of both CheckStored and a hidden DoModal.
    bool valid;
};

} // namespace

TEST(MeasureDialogTest, HiddenCheckJudgesEachStoredValueByItsRule)
{
    // Cases sit on rule boundaries. PreTest accepts empty and 9999 but rejects 10000, -1 and 12.5.
    // Damage accepts -9999 and 9999 but not -10000. At 1268 PeakLoad accepts -99999 but not
    // -100000, while 1267 rejects 5 and 1270 rejects -1. InjuryMeasures accepts 999999.99 at 1264
    // and 99999.99 at 1273, but rejects 9.5 at 1263.
    const HiddenCase cases[] = {
        {MeasureKind::PreTest, 1195, "", true},
        {MeasureKind::PreTest, 1215, "9999", true},
        {MeasureKind::PreTest, 1200, "10000", false},
        {MeasureKind::PreTest, 1200, "-1", false},
        {MeasureKind::PreTest, 1200, "12.5", false},
        {MeasureKind::PostTest, 1248, "10000", false},
        {MeasureKind::PostTest, 1216, "0", true},
        {MeasureKind::PostTest, 1216, "X1", false},
        {MeasureKind::Damage, 1237, "-9999", true},
        {MeasureKind::Damage, 1242, "-10000", false},
        {MeasureKind::Damage, 1242, "9999", true},
        {MeasureKind::Clearance, 1288, "12.5", true},
        {MeasureKind::Clearance, 1300, "10000", false},
        {MeasureKind::PeakLoad, 1267, "5", false},
        {MeasureKind::PeakLoad, 1268, "-99999", true},
        {MeasureKind::PeakLoad, 1268, "-100000", false},
        {MeasureKind::PeakLoad, 1271, "99999", true},
        {MeasureKind::PeakLoad, 1270, "-1", false},
        {MeasureKind::InjuryMeasures, 1264, "999999.99", true},
        {MeasureKind::InjuryMeasures, 1265, "1000000", false},
        {MeasureKind::InjuryMeasures, 1273, "99999.99", true},
        {MeasureKind::InjuryMeasures, 1266, "100000", false},
        {MeasureKind::InjuryMeasures, 1263, "9.5", false},
    };
    platform::ScriptedDialogs dialogs;
    for (const HiddenCase& c : cases) {
        const MeasureTable& table = MeasureTableOf(c.kind);
        const bool vehicle = c.kind == MeasureKind::PreTest || c.kind == MeasureKind::PostTest ||
                             c.kind == MeasureKind::Damage;
        // Vehicle kinds are tested at index 2 and the others at 1. In both cases the slot just
        // below holds the non-numeric "oops", so a check that read the neighbouring index would
        // flip the verdict.
        const int index = vehicle ? 2 : 1;
        CVehData data;
        for (const MeasureField& f : table.fields) {
            // Every other value of the record is valid, so the case alone decides.
            (data.*f.field).SetAtGrow(index, f.id == c.id ? c.value : "0");
            (data.*f.field).SetAtGrow(index - 1, "oops");
        }
        // The static check judges the record with no dialog, and its verdict must match the hidden
        // dialog's below.
        EXPECT_EQ(CMeasureDialog::CheckStored(c.kind, &data, index), c.valid) << c.id << " " << c.value;

        CMeasureDialog hidden(c.kind, &data, index);
        // With the show flag cleared, DoModal builds no controls and returns IDOK at once; it only
        // sets m_bValidFlag and leaves every stored value as it was.
        hidden.m_bShowFlag = 0;
        EXPECT_EQ(hidden.DoModal(), IDOK);
        EXPECT_EQ(hidden.m_bValidFlag, c.valid ? TRUE : FALSE) << c.id << " " << c.value;
        EXPECT_FALSE(hidden.HasControls());
        for (const MeasureField& f : table.fields)
            EXPECT_EQ((data.*f.field).GetAt(index), f.id == c.id ? c.value : "0") << "left untouched";
    }
    // No script was queued, so a count of zero shows that none of the hidden runs opened a window.
    EXPECT_EQ(dialogs.run(), 0) << "a hidden run never shows a window";

    // A fresh vehicle or occupant, or none at all, has nothing wrong.
    CVehData fresh;
    // Empty arrays count as valid, so a record that was never filled passes each of these kinds.
    for (MeasureKind kind : {MeasureKind::PreTest, MeasureKind::Damage, MeasureKind::Clearance, MeasureKind::PeakLoad})
        EXPECT_TRUE(CMeasureDialog::CheckStored(kind, &fresh, 1));
    // A null record is also accepted for the occupant injury check.
    EXPECT_TRUE(CMeasureDialog::CheckStored(MeasureKind::InjuryMeasures, nullptr, 1));
}

TEST(MeasureDialogTest, OkIsRefusedWhileAValueIsBadAndTheCallerCopiesBack)
{
    CVehData data;
    // A value stored beforehand shows that the dialog loads existing values and that SaveToData
    // keeps fields nobody touched.
    data.m_saVehAX5.SetAtGrow(1, "77");
    CVehPostTest dlg(&data, 1);
    platform::ScriptedDialogs dialogs;
    dialogs.then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Post-test Measurement Data (millimeters)");
        EXPECT_EQ(d.findChild<QGroupBox*>()->title(), "Post-test Measurement Data");
        // The OK button carries the range tooltip too.
        EXPECT_EQ(d.Item<QPushButton>(IDOK)->toolTip(), "0->9999");
        QLineEdit* ax1 = EditOf(d, 1248);
        EXPECT_EQ(ax1->toolTip(), "0->9999");
        EXPECT_EQ(EditOf(d, 1232)->text(), "77") << "Ax5";
        // The edit drops the letter and the point, so "1x0.000" becomes 10000, just past the 9999
        // limit.
        QTest::keyClicks(ax1, "1x0.000");
        EXPECT_EQ(ax1->text(), "10000") << "digits only";
        EXPECT_EQ(WidgetBackColor(ax1), CNEdit::kYellow);
        Click(d, IDOK);
        // A modal result of -1 means the dialog is still open.
        EXPECT_EQ(d.GetModalResult(), -1) << "a bad value keeps the dialog open";
        // Return is routed to OK and meets the same refusal.
        QTest::keyClick(ax1, Qt::Key_Return);
        EXPECT_EQ(d.GetModalResult(), -1) << "Enter is OK, refused alike";
        Retype(ax1, "9999");
        EXPECT_NE(WidgetBackColor(ax1), CNEdit::kYellow);
        Retype(EditOf(d, 1216), "12");
        Click(d, IDOK);
        EXPECT_EQ(d.GetModalResult(), IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // After IDOK the record is still empty at this index until SaveToData copies the edits.
    EXPECT_EQ(data.m_saVehAX1.GetAt(1), "") << "the dialog itself writes nothing";
    EXPECT_EQ(dlg.m_bValidFlag, TRUE);
    dlg.SaveToData();
    EXPECT_EQ(data.m_saVehAX1.GetAt(1), "9999");
    EXPECT_EQ(data.m_saVehAX21.GetAt(1), "12");
    EXPECT_EQ(data.m_saVehAX5.GetAt(1), "77");
    // Only the dialog's own index is written; vehicle 2's slot stays empty.
    EXPECT_EQ(data.m_saVehAX1.GetAt(2), "") << "the other vehicle";
}

TEST(MeasureDialogTest, CancelKeepsTheStoredValuesAndTheirVerdict)
{
    CVehData data;
    // Femur loads take -99999 to 0, so a stored 5 is already bad when the dialog opens.
    data.m_saOccLeftFemurLoad.SetAtGrow(1, "5");
    CPeakload dlg(&data, 1);
    platform::ScriptedDialogs dialogs;
    dialogs.then([](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Peak Loads");
        // Unlike the post-test dialog, the peak-load OK button has no tooltip.
        EXPECT_EQ(d.Item<QPushButton>(IDOK)->toolTip(), "");
        QLineEdit* left = EditOf(d, 1267);
        EXPECT_EQ(left->toolTip(), "newtons (-99999->0)");
        EXPECT_EQ(WidgetBackColor(left), CNEdit::kYellow) << "the stored bad value shows at once";
        Retype(left, "-12");
        EXPECT_EQ(left->text(), "-12") << "a minus sign can be typed here";
        // Edit 1270 filters out the minus sign, so "-7" arrives as "7".
        QTest::keyClicks(EditOf(d, 1270), "-7");
        EXPECT_EQ(EditOf(d, 1270)->text(), "7") << "but not in the belt loads";
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // On Cancel the flag reflects the stored values, not the edits: the stored 5 still fails.
    EXPECT_EQ(dlg.m_bValidFlag, FALSE) << "the verdict on the stored values";
    EXPECT_EQ(data.m_saOccLeftFemurLoad.GetAt(1), "5");
    // Neither typed value reaches the record when the dialog is cancelled.
    EXPECT_EQ(data.m_saOccLapBeltLoad.GetAt(1), "");
}

TEST(MeasureDialogTest, EveryDialogShowsItsLabelledValuesInsideTheDialog)
{
    for (MeasureKind kind : {MeasureKind::PreTest, MeasureKind::PostTest, MeasureKind::Damage, MeasureKind::Clearance,
                             MeasureKind::PeakLoad, MeasureKind::InjuryMeasures}) {
        CVehData data;
        CMeasureDialog dlg(kind, &data, 1);
        // Builds the controls without showing the dialog, so their geometry and tooltips can be
        // read.
        dlg.EnsureCreated();
        const QRect inside = dlg.rect();
        for (const MeasureField& f : MeasureTableOf(kind).fields) {
            QWidget* edit = dlg.GetDlgItem(f.id);
            ASSERT_NE(edit, nullptr) << f.label;
            // Every edit's rectangle in dialog coordinates must lie wholly inside the dialog.
            EXPECT_TRUE(inside.contains(edit->geometry())) << f.label;
            EXPECT_EQ(edit->toolTip().toStdString(), f.rule.tooltip) << f.label;
        }
        // Each label's text fits its place.
        for (QLabel* label : dlg.findChildren<QLabel*>())
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
}

} // namespace test_measure_dialogs
