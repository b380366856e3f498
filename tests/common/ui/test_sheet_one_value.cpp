// A value two pages show is one value: the test reference typed on the test page, the camera page
// or the intrusion page reaches every file of a save and every report, whichever page it was typed
// on and whatever another page showed before, and a load shows it back on each of them.

#include "common/ui/HsvdTestSheet.h"
#include "vehicle/ui/VehIntrPage.h"
#include "vehicle/ui/VehiclePropertySheet.h"

#include "SheetHarness.h"
#include "TestUtil.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_sheet_one_value {

using sheettest::Kind;
using sheettest::KindSheet;

namespace {

// The pages that show the test reference, with its field on each.
struct Shown {
    int page;
    int field;
};

std::vector<Shown> ReferencePages(KindSheet& s)
{
    auto& sheet = dynamic_cast<CHsvdTestSheet&>(*s.sheet);
    std::vector<Shown> pages {{0, s.kind.testReferenceId},
                              {sheet.GetPageIndex(&sheet.m_HsvdPage), CHsvdPage::IDC_TEST_REFERENCE}};
    if (s.kind.intrusionTest)
        pages.push_back({CVehiclePropertySheet::kIntrusion, CVehIntrPage::IDC_TEST_REFERENCE});
    return pages;
}

class SheetOneValueTest : public sheettest::KindTest {};

} // namespace

// Each page that shows the reference has been shown, so that every one holds the loaded value in
// its field; the user types a new one on one of them and saves from there: every file of the
// save, the test's and each companion's, holds the new reference and none the old. The saved test
// shows it on every page.
TEST_P(SheetOneValueTest, ATestReferenceTypedOnAnyPageReachesEveryFileOfTheSave)
{
    constexpr const char* kTyped = "NEWREF7";
    const size_t pages = [&] {
        KindSheet s(kind);
        return ReferencePages(s).size();
    }();
    for (size_t typedOn = 0; typedOn < pages; ++typedOn) {
        for (int command : {ID_SAVE_TEST, ID_SAVE_REPORT}) {
            KindSheet s(kind);
            ASSERT_TRUE(s.db.open());
            s.LoadWithCompanions();
            const std::vector<Shown> shown = ReferencePages(s);
            const std::string old = s.Data().Cameras()->m_strTestReference.str();
            ASSERT_FALSE(old.empty());
            for (const Shown& page : shown)
                ASSERT_TRUE(s.Visit(page.page));
            const Shown& at = shown[typedOn];
            ASSERT_TRUE(s.Visit(at.page));
            const std::string caption = s.sheet->Page(at.page)->Caption().toStdString();
            SCOPED_TRACE(caption + (command == ID_SAVE_TEST ? ", Save Test" : ", Save Report"));
            KindSheet::Type(*s.sheet->Page(at.page), at.field, kTyped);
            const bool report = command == ID_SAVE_REPORT;
            const std::string path = s.dir.file(report ? "saved.mvr" : "saved.mv5");
            s.Run(command, path);
            EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
            for (const std::string& name : sheettest::DeclaredSet(*s.sheet, path, report)) {
                ASSERT_TRUE(std::filesystem::exists(s.dir.file(name))) << name;
                const std::string bytes = testutil::ReadFile(s.dir.file(name));
                EXPECT_NE(bytes.find(kTyped), std::string::npos) << name << ":\n" << bytes;
                EXPECT_EQ(bytes.find(old), std::string::npos) << name << ":\n" << bytes;
            }
            if (report)
                continue;

            KindSheet loaded(kind);
            ASSERT_TRUE(loaded.db.open());
            ASSERT_TRUE(loaded.Load(path));
            for (const Shown& page : ReferencePages(loaded)) {
                loaded.Visit(page.page);
                EXPECT_EQ(KindSheet::Text(*loaded.sheet->Page(page.page), page.field).toStdString(), kTyped)
                    << loaded.sheet->Page(page.page)->Caption().toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetOneValueTest, sheettest::CameraKinds(), sheettest::KindCaseName);

} // namespace test_sheet_one_value
