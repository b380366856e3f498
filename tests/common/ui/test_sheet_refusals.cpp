// A page or a record left while a field shows what its file cannot hold: the change is refused,
// and a box names the field and why (nothing on the page shows a line break pasted into one line).
// A field no file of a command holds stops nothing: the camera commands without a camera do what
// they do without it.

#include "common/ui/HsvdTestSheet.h"
#include "crashavoid/ui/TcaPages.h"
#include "crashavoid/ui/TcaPropertySheet.h"

#include "SheetHarness.h"
#include "TestUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_sheet_refusals {

using sheettest::Kind;
using sheettest::KindSheet;

namespace {

constexpr const char* kSeparator = "holds a '|', which the file uses to separate its fields.";

void TypeSeparator(QLineEdit* line) { QTest::keyClick(line, Qt::Key_Bar, Qt::ShiftModifier); }

// A page of a kind that keeps the user while a field is not valid, a field on it and what is put
// after its text; its record controls (none on a page of one record).
struct RecordPage {
    int page;
    int field;
    int list;
    int next;
    int previous; // 0: none
    const char* cause;
    std::function<void(QLineEdit*)> spoil;
};

std::vector<RecordPage> PagesOf(KindSheet& s)
{
    if (auto* cameras = dynamic_cast<CHsvdTestSheet*>(s.sheet.get())) {
        // A line break pasted into one line, which the line shows as a blank.
        return {{cameras->GetPageIndex(&cameras->m_HsvdPage), CHsvdPage::IDC_SCALE_FACTOR, CHsvdPage::IDC_CAMERA_LIST,
                 CHsvdPage::IDC_NEXTCURVE_BUTTON, 0, "holds a line break, which the file cannot hold in this field.",
                 [](QLineEdit* line) {
                     QApplication::clipboard()->setText("\n7");
                     line->end(false);
                     line->paste();
                 }}};
    }
    // The warning distance is a field of no type, which its page judges by what it stores.
    return {{CTcaPropertySheet::kVehiclePage, CTcaVehPage::IDC_VIN, CTcaVehPage::IDC_RECORD_LIST, CTcaVehPage::IDC_NEXT,
             CTcaVehPage::IDC_PREV, kSeparator, TypeSeparator},
            {CTcaPropertySheet::kTestPage, CTcaTestPage::IDC_WARNING_DISTANCE, 0, 0, 0, kSeparator, TypeSeparator}};
}

// A way of leaving the shown record or its page, and what its box says was not done.
struct Leave {
    const char* name;
    const char* notDone;
    // Whether the page has it; then it is tried.
    std::function<bool(KindSheet&, const RecordPage&)> leave;
};

void SelectRecord(CPropertyPage& page, int list, int record)
{
    if (auto* rows = page.Item<QListWidget>(list))
        rows->setCurrentRow(record - 1);
    else
        page.Item<QComboBox>(list)->setCurrentIndex(record - 1);
}

const Leave kLeaves[] = {
    {"another tab", "The page was not changed.",
     [](KindSheet& s, const RecordPage& at) {
         s.sheet->Tabs()->setCurrentIndex(at.page == 0 ? 1 : 0);
         return true;
     }},
    {">", "The record was not changed.",
     [](KindSheet& s, const RecordPage& at) {
         if (at.next)
             KindSheet::Click(*s.sheet->Page(at.page), at.next);
         return at.next != 0;
     }},
    {"<", "The record was not changed.",
     [](KindSheet& s, const RecordPage& at) {
         if (at.previous)
             KindSheet::Click(*s.sheet->Page(at.page), at.previous);
         return at.previous != 0;
     }},
    {"the record list", "The record was not changed.",
     [](KindSheet& s, const RecordPage& at) {
         if (at.list)
             SelectRecord(*s.sheet->Page(at.page), at.list, 1);
         return at.list != 0;
     }},
};

int ListedRecord(CPropertyPage& page, int list)
{
    if (auto* rows = page.Item<QListWidget>(list))
        return rows->currentRow() + 1;
    return page.Item<QComboBox>(list)->currentIndex() + 1;
}

class SheetRefusalsTest : public sheettest::KindTest {};

} // namespace

// The second of two records shown (where the page has records), a field spoiled: each way of
// leaving it is refused with a box that names the field, the record and what was typed stay in
// front, and once the field is mended the same way leaves.
TEST_P(SheetRefusalsTest, LeavingAFieldItsFileCannotHoldIsRefusedWithABoxNamingIt)
{
    int tried = 0;
    const size_t pages = [&] {
        KindSheet s(kind);
        return PagesOf(s).size();
    }();
    for (size_t n = 0; n < pages; ++n) {
        for (const Leave& leave : kLeaves) {
            KindSheet s(kind);
            ASSERT_TRUE(s.db.open());
            s.LoadWithCompanions();
            const RecordPage at = PagesOf(s)[n];
            ASSERT_TRUE(s.Visit(at.page));
            CPropertyPage& page = *s.sheet->Page(at.page);
            SCOPED_TRACE(page.Caption().toStdString() + ", " + leave.name);
            auto* records = dynamic_cast<CRecordPage*>(&page);
            if (at.list) {
                ASSERT_EQ(records->m_nRecordCount, 2);
                SelectRecord(page, at.list, 2);
                ASSERT_EQ(records->m_nRecordIndex, 2);
            }
            QLineEdit* line = KindSheet::Line(page, at.field);
            const QString kept = line->text();
            at.spoil(line);
            const QString spoiled = line->text();
            ASSERT_NE(spoiled, kept);
            s.messages.clear();
            if (!leave.leave(s, at))
                continue;
            ++tried;
            EXPECT_EQ(sheettest::Texts(s.messages), std::string(leave.notDone) + "\n" +
                                                        sheettest::FieldNamed(*s.sheet, at.page, at.field) + at.cause +
                                                        "\n");
            EXPECT_EQ(s.sheet->GetActiveIndex(), at.page);
            EXPECT_EQ(s.sheet->Tabs()->currentIndex(), at.page);
            if (at.list) {
                EXPECT_EQ(records->m_nRecordIndex, 2);
                EXPECT_EQ(records->m_nRecordCount, 2);
                EXPECT_EQ(ListedRecord(page, at.list), 2);
            }
            EXPECT_EQ(line->text(), spoiled);
            EXPECT_EQ(line->window()->focusWidget(), line);

            line->setText(kept);
            s.messages.clear();
            leave.leave(s, at);
            EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
            EXPECT_TRUE(s.sheet->GetActiveIndex() != at.page ||
                        (records && (records->m_nRecordIndex != 2 || records->m_nRecordCount != 2)));
        }
    }
    EXPECT_GE(tried, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetRefusalsTest,
                         ::testing::ValuesIn(sheettest::KindRows([](const Kind& kind) {
                             return kind.sheet.hasCameras || kind.caseName == std::string("CrashAvoidance");
                         })),
                         sheettest::KindCaseName);

namespace {

class CamerasAloneTest : public sheettest::KindTest {};

// What a camera command alone does on a test without cameras: its boxes, each followed by a line
// break, and whether it wrote its file.
struct Outcome {
    std::string boxes;
    bool written;
    bool operator==(const Outcome&) const = default;
};

Outcome RunWithoutCameras(const Kind& kind, int command, bool titleSpoiled)
{
    KindSheet s(kind);
    EXPECT_TRUE(s.db.open());
    s.LoadWithCompanions();
    s.DeleteEveryCamera();
    if (titleSpoiled)
        QTest::keyClick(KindSheet::Line(*s.sheet->Page(0), kind.titleId), Qt::Key_Bar, Qt::ShiftModifier);
    s.messages.clear();
    s.Run(command, s.dir.file("alone.out"));
    return {sheettest::Texts(s.messages), std::filesystem::exists(s.dir.file("alone.out"))};
}

} // namespace

// Without a camera, a '|' in the title (which no camera file holds) changes nothing a camera
// command alone does: what it says and writes is what it says and writes without it.
TEST_P(CamerasAloneTest, WithoutACameraAFieldNoCameraFileHoldsChangesNothing)
{
    for (int command : {ID_SAVE_HSVD_ONLY, ID_SAVE_HSVD_REPORT_ONLY}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(RunWithoutCameras(kind, command, true), RunWithoutCameras(kind, command, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CamerasAloneTest, sheettest::CameraKinds(), sheettest::KindCaseName);

} // namespace test_sheet_refusals
