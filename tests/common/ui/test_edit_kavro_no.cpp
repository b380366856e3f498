/*
 * Tests the KAVRO number dialog, which keeps a nine-character number (office letter, four-digit
 * year, then four digits of manufacturer code and test order) in step with four combo boxes. Each
 * windowed test passes RunDialog a step that drives the shown dialog through QTest and may click
 * OK. The dialog's m_str members are set before DoModal and read after it returns. CheckNumber and
 * the list contents are also tested without showing the dialog.
 */
#include "common/KavroNo.h"
#include "common/ui/EditKavroNo.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/Codec.h"
#include "WidgetColors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace test_edit_kavro_no {

namespace {

// Small lookups by control ID over CDialog::Item; ClickOk presses the real OK button, so the
// dialog's own OK handling runs.
QComboBox* Box(CDialog& dlg, int id) { return dlg.Item<QComboBox>(id); }
QString Label(CDialog& dlg) { return dlg.Item<QLabel>(CEditKavroNo::IDC_NUMBER_LABEL)->text(); }
QLineEdit* Number(CDialog& dlg) { return dlg.Item<QLineEdit>(CEditKavroNo::IDC_NUMBER); }
void ClickOk(CDialog& dlg) { QTest::mouseClick(dlg.Item<QPushButton>(IDOK), Qt::LeftButton); }

// Runs the dialog with one scripted step; returns the modal result.
int RunDialog(CEditKavroNo& dlg, const std::function<void(CDialog&)>& step)
{
    // The step is queued before DoModal, so it runs against the modal dialog. A step that leaves
    // the dialog open ends in IDCANCEL, as NumbersThatCannotBeSplit expects.
    platform::ScriptedDialogs script;
    script.then(step);
    return static_cast<int>(dlg.DoModal());
}

} // namespace

TEST(EditKavroNoTest, CheckNeedsNoWindow)
{
    CEditKavroNo dlg;
    // CheckNumber keeps the text it was given in m_strNumber whether it passes or not. M20151507
    // has a valid office and the year 2015 but fails the maker-and-order check.
    EXPECT_TRUE(dlg.CheckNumber("M20150207"));
    EXPECT_EQ(dlg.m_strNumber, "M20150207");
    EXPECT_FALSE(dlg.CheckNumber("M20151507"));
    EXPECT_EQ(dlg.m_strNumber, "M20151507");
    EXPECT_TRUE(dlg.IsOfficeValid());
    EXPECT_EQ(dlg.GetModelYear(), "2015");
    EXPECT_FALSE(dlg.IsMakerAndOrderValid());
    EXPECT_FALSE(dlg.CheckNumber("MA0107x"));
    EXPECT_EQ(dlg.GetModelYear(), "") << "seven characters: no year";
    // Every check above ran on a dialog with no widgets, and the office member ends on row 2 of
    // the office table.
    EXPECT_FALSE(dlg.HasControls());
    EXPECT_EQ(dlg.m_strOffice, kavro::kOfficeRows[2]);
}

TEST(EditKavroNoTest, ComposesFromTheFourBoxes)
{
    CEditKavroNo dlg;
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Edit KAVRO No.");
        EXPECT_EQ(Label(d), "KAVRO Number:");
        EXPECT_FALSE(d.GetDlgItem(CEditKavroNo::IDC_FRESH)->isVisibleTo(&d));
        QComboBox* office = Box(d, CEditKavroNo::IDC_OFFICE);
        EXPECT_EQ(office->currentText(), QString::fromUtf8("M\u2013Rulemaking"));

        // Typing into the year box's line edit, without picking a row, is enough to update the
        // composed number.
        QTest::keyClicks(Box(d, CEditKavroNo::IDC_YEAR)->lineEdit(), "2015");
        // Pick the 0200 row: from the first row one step down.
        QComboBox* maker = Box(d, CEditKavroNo::IDC_MAKER);
        maker->setCurrentIndex(0);
        maker->setFocus();
        QTest::keyClick(maker, Qt::Key_Down);
        EXPECT_EQ(maker->currentIndex(), 1);
        QComboBox* order = Box(d, CEditKavroNo::IDC_ORDER);
        // Clearing first drops the default 00. One typed digit is padded to two, so 7 shows as 07.
        order->lineEdit()->clear();
        QTest::keyClicks(order->lineEdit(), "7");
        EXPECT_EQ(order->currentText(), "07");
        // The number is rebuilt from the boxes: M, 2015, the 02 of the 0200 maker row, then order
        // 07. Light grey marks a complete, valid number.
        EXPECT_EQ(Number(d)->text(), "M20150207");
        EXPECT_EQ(WidgetBackColor(Number(d)), CNEdit::kLightGrey);
        ClickOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strNumber, "M20150207");
    EXPECT_EQ(dlg.m_strOrder, "07");
    EXPECT_EQ(dlg.m_strMaker, kavro::kMakerRows[1]); // the en dash came back as 0x96
}

TEST(EditKavroNoTest, ShortNumberOpensInTheLongForm)
{
    CEditKavroNo dlg;
    // This is the six-character short form: office M, year letter A read as 2010, maker row 0 for
    // 01, and order 07. The dialog widens it to M20100107, which OK then stores.
    dlg.m_strNumber = "MA0107";
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(Number(d)->text(), "M20100107");
        EXPECT_EQ(Box(d, CEditKavroNo::IDC_YEAR)->currentText(), "2010");
        EXPECT_EQ(Box(d, CEditKavroNo::IDC_ORDER)->currentText(), "07");
        EXPECT_EQ(FromQString(Box(d, CEditKavroNo::IDC_MAKER)->currentText()), kavro::kMakerRows[0]);
        EXPECT_TRUE(Box(d, CEditKavroNo::IDC_OFFICE)->currentText().startsWith("M"));
        ClickOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strNumber, "M20100107");
}

TEST(EditKavroNoTest, LongNumberIsSplitIntoTheBoxes)
{
    CEditKavroNo dlg;
    // Characters 6 and 7 (59) pick the maker row starting 5900, and the last two (99) give the
    // order.
    dlg.m_strNumber = "R20205999";
    RunDialog(dlg, [](CDialog& d) {
        EXPECT_TRUE(Box(d, CEditKavroNo::IDC_OFFICE)->currentText().startsWith("R"));
        EXPECT_EQ(Box(d, CEditKavroNo::IDC_YEAR)->currentText(), "2020");
        EXPECT_TRUE(Box(d, CEditKavroNo::IDC_MAKER)->currentText().startsWith("5900"));
        EXPECT_EQ(Box(d, CEditKavroNo::IDC_ORDER)->currentText(), "99");
        EXPECT_EQ(Number(d)->text(), "R20205999");
    });
}

TEST(EditKavroNoTest, WrongNumberKeepsTheDialogOpen)
{
    CEditKavroNo dlg;
    const int result = RunDialog(dlg, [](CDialog& d) {
        QLineEdit* number = Number(d);
        QTest::keyClicks(number, "M20151507");
        EXPECT_EQ(Label(d), "KAVRO Number (incorrect/incomplete):");
        EXPECT_EQ(WidgetTextColor(number), CNEdit::kRed);
        EXPECT_EQ(WidgetBackColor(number), CNEdit::kYellow);
        // OK with a bad number rewrites the label and leaves the modal result negative, so the
        // dialog stays open.
        ClickOk(d);
        EXPECT_EQ(Label(d), "KAVRO No. incorrect/incomplete!");
        EXPECT_LT(static_cast<CEditKavroNo&>(d).GetModalResult(), 0);

        number->selectAll();
        QTest::keyClicks(number, "C20120141");
        EXPECT_EQ(Label(d), "KAVRO Number:");
        EXPECT_EQ(WidgetBackColor(number), CNEdit::kLightGrey);
        // A '|' after a good number, which the field refuses, keeps the dialog open too.
        QTest::keyClick(number, Qt::Key_Bar, Qt::ShiftModifier);
        ClickOk(d);
        EXPECT_EQ(Label(d), "KAVRO No. incorrect/incomplete!");
        EXPECT_LT(static_cast<CEditKavroNo&>(d).GetModalResult(), 0);
        // Backspace removes the refused character, and OK then closes with IDOK.
        QTest::keyClick(number, Qt::Key_Backspace);
        ClickOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strNumber, "C20120141");
}

TEST(EditKavroNoTest, EmptyNumberWithPresetYear)
{
    CEditKavroNo dlg;
    // With no number and only a preset year, the year box takes the preset and the order defaults
    // to 00. OK then accepts the empty number unchanged.
    dlg.m_strYear = "2014";
    const int result = RunDialog(dlg, [](CDialog& d) {
        EXPECT_EQ(Box(d, CEditKavroNo::IDC_YEAR)->currentText(), "2014");
        EXPECT_EQ(Box(d, CEditKavroNo::IDC_ORDER)->currentText(), "00");
        EXPECT_EQ(Number(d)->text(), "");
        ClickOk(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_strNumber, "");
}

TEST(EditKavroNoTest, NumbersThatCannotBeSplit)
{
    struct Case {
        const char* preset;
        const char* after; // m_strNumber once open
        const char* shown; // in the number field, marked invalid when not empty
    };
    // MZ0107 and M20150007 do not split, so on opening m_strNumber is emptied and the field shows
    // them marked yellow. ABC matches neither the six- nor the nine-character form; it stays in
    // m_strNumber and leaves the field empty.
    for (const Case& c : {Case {"MZ0107", "", "MZ0107"}, Case {"M20150007", "", "M20150007"}, Case {"ABC", "ABC", ""}}) {
        CEditKavroNo dlg;
        dlg.m_strNumber = c.preset;
        const int result = RunDialog(dlg, [&](CDialog& d) {
            EXPECT_EQ(Number(d)->text(), c.shown);
            if (*c.shown) {
                EXPECT_EQ(WidgetBackColor(Number(d)), CNEdit::kYellow);
            }
        });
        // No step clicks OK, so each run ends in IDCANCEL, and m_strNumber holds what opening the
        // dialog left there.
        EXPECT_EQ(result, IDCANCEL) << c.preset;
        EXPECT_EQ(dlg.m_strNumber, c.after) << c.preset;
    }
}

TEST(EditKavroNoTest, ListsAndLabels)
{
    CEditKavroNo dlg;
    // EnsureCreated builds the widgets without DoModal, so the lists can be read directly.
    dlg.EnsureCreated();
    QComboBox* maker = Box(dlg, CEditKavroNo::IDC_MAKER);
    ASSERT_EQ(maker->count(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(FromQString(maker->itemText(i)), kavro::kMakerRows[i]) << i;
    EXPECT_EQ(maker->itemText(1), QString::fromUtf8("0200 \u2013 Ford Motor Company "));
    QComboBox* office = Box(dlg, CEditKavroNo::IDC_OFFICE);
    ASSERT_EQ(office->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(office->itemText(i).mid(1, 1), QString::fromUtf8("\u2013"));
    QComboBox* year = Box(dlg, CEditKavroNo::IDC_YEAR);
    // Years run from 2012 to 2026 in fifteen rows; orders run from 00 to 99 in a hundred rows.
    ASSERT_EQ(year->count(), 15);
    EXPECT_EQ(year->itemText(0), "2012");
    EXPECT_EQ(year->itemText(14), "2026");
    QComboBox* order = Box(dlg, CEditKavroNo::IDC_ORDER);
    ASSERT_EQ(order->count(), 100);
    EXPECT_EQ(order->itemText(7), "07");
    EXPECT_EQ(order->itemText(99), "99");

    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"Format: OYYYYMMMM: O - Office; YYYY - year; MMMM - Manufacturer Code & Test Order",
                             "Purchasing Office:", "Model Year:", "Manufacturer Code:", "Test Order:"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
}

} // namespace test_edit_kavro_no
