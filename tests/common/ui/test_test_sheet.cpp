/*
 * Exercises the test sheet's shared commands: the save prompt and its extension rule, the
 * extension and companion-name helpers, printing a text file through a CPrintTarget, menu graying
 * by rules, page saving, and a load, visit and save round trip for each kind of sheet. The
 * scripted dialog and message doubles are created before the call they answer or record, and the
 * test reads their requests or messages afterwards. RecordingTarget stands in for a printer and
 * keeps every piece page by page. SavingPage and ThreePageSheet give a sheet whose page saves can
 * be counted and made to fail.
 */
#include "common/ui/PrintText.h"
#include "common/ui/TestSheet.h"
#include "doubles/MessageRecorder.h"
#include "doubles/ScriptedFileDialogs.h"
#include "doubles/ScriptedPrintDialogs.h"
#include "platform/Messages.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PrintDialog.h"

#include "TestUtil.h"
#include "SheetHarness.h"

#include <gtest/gtest.h>

#include <QMenu>

#include <filesystem>

#include <sys/stat.h>

namespace test_test_sheet {

namespace {

// Records the pieces and page breaks of a print.
struct RecordingTarget : CPrintTarget {
    // Ten characters per line makes the print test cut its 20-character line into pieces of 9, 9
    // and 2.
    int chars = 10;
    // Three pieces a page, so the six pieces of the print test fill exactly two pages.
    int lines = 3;
    // Must stay equal to the 12 that TextOut multiplies by when it checks where each piece lands
    // on the page.
    int LineHeight() const override { return 12; }
    int CharsPerLine() const override { return chars; }
    int LinesPerPage() const override { return lines; }
    // Keeps the document name for the test to compare with the printed path, and returns true so
    // the print goes on; a refused file leaves doc empty because this is never reached.
    bool StartDoc(const CString& name) override
    {
        doc = name;
        return true;
    }
    // Each StartPage opens a new list for TextOut to fill, so pages.size() is the number of pages
    // begun.
    void StartPage() override { pages.emplace_back(); }
    void EndPage() override { ++ended; }
    // Checks that pieces run down from the left edge one line height apart: the third piece on a
    // page must arrive at y 24.
    void TextOut(int x, int y, const CString& piece) override
    {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 12 * static_cast<int>(pages.back().size()));
        pages.back().push_back(piece.str());
    }
    void EndDoc() override { done = true; }
    CString doc;
    std::vector<std::vector<std::string>> pages;
    // Counts EndPage calls so the test can check that every page begun was also ended.
    int ended = 0;
    bool done = false;
};

using sheettest::NoOwner;

// A page of no fields whose save fails when told to; it counts its saves.
struct SavingPage : CPropertyPage, ISheetPage {
    explicit SavingPage(const char* caption)
        : CPropertyPage(&m_template, caption)
        , m_template {caption, 509, 209, "DejaVu Sans", 8, false, {}}
    {
    }
    // Validation always passes, so only SavePage decides whether saving this page fails.
    bool ValidatePage() override { return true; }
    void LoadPage() override {}
    // Counts every call, the failing one included, so the test can tell which pages the sheet
    // reached.
    BOOL SavePage() override
    {
        ++saves;
        return !fails;
    }
    bool fails = false;
    int saves = 0;
    DlgTemplate m_template;
};

// A shell sheet over three SavingPages, A, B and C at indexes 0, 1 and 2.
struct ThreePageSheet : sheettest::ShellSheet {
    explicit ThreePageSheet(ISheetOwner* owner) : ShellSheet("Test", owner, 0, TestKind::Vehicle, "Exit?")
    {
        // Each page is handed in twice, once as the property page and once as the sheet page it
        // also is.
        AddPages({{&a, &a}, {&b, &b}, {&c, &c}});
    }
    // Releases the pages in the destructor body, before the members a, b and c are destroyed, so
    // the sheet never holds pages that are gone.
    ~ThreePageSheet() override { ReleasePages(); }
    SavingPage a {"A"}, b {"B"}, c {"C"};
};

} // namespace

TEST(TestSheetTest, SaveAppendsTheExtensionUnlessExactlyThatOne)
{
    // Only a name ending in lower-case .mv5 is kept as chosen; an upper-case .MV5, another
    // extension, or a dot only in a folder name all get .mv5 appended.
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/tmp/t.mv5", "/tmp/t.mv5"},
        {"/tmp/t.MV5", "/tmp/t.MV5.mv5"},
        {"/tmp/t", "/tmp/t.mv5"},
        {"/tmp/t.txt", "/tmp/t.txt.mv5"},
        {"/tmp/a.b/t", "/tmp/a.b/t.mv5"},
    };
    for (const auto& c : cases) {
        // A fresh double for each case, so requests()[0] is always this case's request.
        platform::ScriptedFileDialogs dialogs;
        dialogs.answer(c.chosen);
        const auto path = CTestSheet::AskSaveFile("Export File", "MV5 File (*.mv5)|*.mv5||", "mv5");
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, c.saved) << c.chosen;
        // open is false for a save dialog.
        EXPECT_FALSE(dialogs.requests()[0].open);
        EXPECT_EQ(dialogs.requests()[0].title, "Export File");
    }
    platform::ScriptedFileDialogs dialogs;
    // A cancelled dialog yields an empty optional rather than a path.
    dialogs.cancel();
    EXPECT_FALSE(CTestSheet::AskSaveFile("Export File", "", "mv5").has_value());
}

TEST(TestSheetTest, LoadExtensionIsLowerCasedAndCompanionsDropFourCharacters)
{
    // The extension is taken from the file name alone and lower-cased; a dot only in a folder name
    // gives none.
    EXPECT_EQ(CTestSheet::LowerExtension("/d/T.MV5"), "mv5");
    EXPECT_EQ(CTestSheet::LowerExtension("/d.x/T"), "");
    EXPECT_EQ(CTestSheet::LowerExtension("/d/t.Gr1"), "gr1");
    // The test expects trailing blanks to be ignored before the last four characters go, so
    // "/d/t.mv5  " becomes "/d/t"; a name shorter than four characters gives an empty base.
    EXPECT_EQ(CTestSheet::CompanionBase("/d/t.mv5  "), "/d/t");
    EXPECT_EQ(CTestSheet::CompanionBase("/d/t.MV5.mv5"), "/d/t.MV5");
    EXPECT_EQ(CTestSheet::CompanionBase("ab"), "");
}

TEST(TestSheetTest, PrintCutsLongLinesAndBreaksPages)
{
    testutil::TempDir dir;
    const std::string path = dir.file("t.mvr");
    // 9 characters per piece at most (characters per line less one); CR LF read as LF.
    testutil::WriteFile(path, "short\r\n0123456789ABCDEFGHIJ\r\nx\r\nlast");
    RecordingTarget target;
    // Trace: "short" fits on its own, and the 20-character line becomes 012345678, 9ABCDEFGH and
    // IJ, so six pieces at three a page give the two pages below; only a piece that ends its
    // source line keeps the LF.
    ASSERT_TRUE(PrintTextFile(path.c_str(), target));
    EXPECT_EQ(target.doc, path.c_str());
    const std::vector<std::vector<std::string>> expected {
        {"short\n", "012345678", "9ABCDEFGH"},
        {"IJ\n", "x\n", "last"},
    };
    EXPECT_EQ(target.pages, expected);
    EXPECT_EQ(target.ended, 2);
    EXPECT_TRUE(target.done);

    RecordingTarget empty;
    testutil::WriteFile(path, "");
    ASSERT_TRUE(PrintTextFile(path.c_str(), empty));
    EXPECT_EQ(empty.pages.size(), 1u) << "a file of no lines prints one empty page";
    EXPECT_TRUE(empty.pages[0].empty());

    platform::MessageRecorder messages;
    RecordingTarget none;
    // A missing file is refused before StartDoc, with one message naming the path and the error
    // number of the failed open.
    EXPECT_FALSE(PrintTextFile(dir.file("missing.mvr").c_str(), none));
    EXPECT_EQ(messages.last().text, "Can't open file " + dir.file("missing.mvr") + ", error = 2\n");
    EXPECT_EQ(messages.last().caption, kAppTitle);
    EXPECT_TRUE(none.pages.empty());

    // A pipe would block the print until something wrote to it; a folder has no text.
    const std::string pipe = dir.file("pipe.mvr");
    // Makes a named pipe in the temporary folder; mode 0600 gives only the owner access.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = dir.file("folder.mv5");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // Both kinds of non-plain file get the same single message, and printing never starts.
    for (const std::string& path : {pipe, folder}) {
        messages.clear();
        RecordingTarget refused;
        EXPECT_FALSE(PrintTextFile(path.c_str(), refused));
        ASSERT_EQ(messages.count(), 1) << path;
        EXPECT_EQ(messages.last().text,
                  "Can't open file " + path + ": it is a folder, pipe or device, not a plain file.\n");
        EXPECT_EQ(messages.last().caption, kAppTitle);
        EXPECT_TRUE(refused.doc.IsEmpty()) << path;
    }
}

TEST(TestSheetTest, PrintCommandWritesAPdfThroughThePrintDialog)
{
    testutil::TempDir dir;
    std::string text;
    // 150 lines of the form "LINE n", each ended by CR LF.
    for (int i = 0; i < 150; ++i)
        text += "LINE " + std::to_string(i) + "\r\n";
    testutil::WriteFile(dir.file("t.mv5"), text);
    NoOwner owner;
    sheettest::ShellSheet sheet("Test", &owner, 0, TestKind::Vehicle, "Exit?");
    platform::ScriptedFileDialogs files;
    platform::ScriptedPrintDialogs printers;
    files.answer(dir.file("t.mv5").c_str());
    printers.answerPdf(QString::fromStdString(dir.file("out.pdf")));
    // The command asks for a file and shows the print dialog; the scripted answer to the print
    // dialog writes the print to out.pdf.
    sheet.PrintFileCommand();
    EXPECT_EQ(files.requests()[0].title, "Choose File To Print");
    EXPECT_EQ(printers.asked(), 1);
    const std::string pdf = testutil::ReadFile(dir.file("out.pdf"));
    ASSERT_FALSE(pdf.empty());
    // rfind from position 0 checks only that the file starts with %PDF.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    // 150 lines of a small font: three pages of the printer's A4 or Letter.
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos);

    // Cancelled printer: nothing printed.
    files.answer(dir.file("t.mv5").c_str());
    printers.cancel();
    sheet.PrintFileCommand();
    // asked() still reaches 2: the dialog is shown even though it is then cancelled.
    EXPECT_EQ(printers.asked(), 2);
}

TEST(TestSheetTest, MenuGrayingFollowsTheKindsTable)
{
    NoOwner owner;
    sheettest::ShellSheet sheet("Test", &owner, 0, TestKind::Vehicle, "Exit?");
    bool saved = false;
    // The rule's function captures saved by reference, so each popup reads its current value: Save
    // Test stays disabled until saved becomes true.
    sheet.AddMenuRules({{ID_SAVE_TEST, [&] { return saved; }}});
    auto* file = qobject_cast<QMenu*>(sheet.MenuAction(ID_SAVE_TEST)->parent());
    ASSERT_NE(file, nullptr);
    // Graying is applied when a popup opens, so after each change the File menu must be opened
    // again before the check.
    sheet.OnInitMenuPopup(file, 0);
    EXPECT_FALSE(sheet.MenuAction(ID_SAVE_TEST)->isEnabled());
    EXPECT_TRUE(sheet.MenuAction(ID_LOAD_TEST)->isEnabled());
    saved = true;
    sheet.OnInitMenuPopup(file, 0);
    EXPECT_TRUE(sheet.MenuAction(ID_SAVE_TEST)->isEnabled());
    auto* edit = qobject_cast<QMenu*>(sheet.MenuAction(ID_UNDO_ALL_PAGES)->parent());
    sheet.OnInitMenuPopup(edit, 1);
    // The shell names no kind's commands: what the table leaves out is enabled.
    EXPECT_TRUE(sheet.MenuAction(ID_UNDO_ALL_PAGES)->isEnabled());
    EXPECT_TRUE(sheet.MenuAction(ID_REDO_ALL_PAGES)->isEnabled());
    EXPECT_TRUE(sheet.MenuAction(ID_CLEAR_ALL_PAGES)->isEnabled());
    // A later rule for the same item decides.
    sheet.AddMenuRules({{ID_SAVE_TEST, [] { return false; }}});
    sheet.OnInitMenuPopup(file, 0);
    EXPECT_FALSE(sheet.MenuAction(ID_SAVE_TEST)->isEnabled());
}

TEST(TestSheetTest, SavePagesStopsAtTheFirstFailingPageAndShowsIt)
{
    NoOwner owner;
    ThreePageSheet sheet(&owner);
    sheet.Create();
    // All three pages save, so each page's count starts at 1.
    EXPECT_TRUE(sheet.SavePages({0, 1, 2}));
    sheet.b.fails = true;
    // Pages are saved in the order given: C saves (count 2), B fails, and A is never reached and
    // stays at 1; the failing page B becomes the active one.
    EXPECT_FALSE(sheet.SavePages({2, 1, 0}));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.c.saves, 2);
    EXPECT_EQ(sheet.a.saves, 1); // never reached after the failure
}

// The boxes of Load Test and Save Test over each kind's valid tests: none, through a visit of
// every page, and the test saved comes back to the byte (a version-4 test as its version-5 twin).
TEST(TestSheetTest, EachKindsValidTestsLoadAndSaveWithoutABox)
{
    using sheettest::KindOf;
    // savedAs names the fixture the written file must equal; for the version-4 SWG test that is
    // its version-5 twin.
    const struct {
        const sheettest::Kind& (*kind)();
        const char* fixture; // in the kind's folder, its companions beside it
        const char* savedAs;
    } rows[] = {
        {KindOf<CVehiclePropertySheet>, "vtb_valid.mv5", "vtb_valid.mv5"},
        {KindOf<CVehiclePropertySheet>, "vtv_pages.mv5", "vtv_pages.mv5"},
        {KindOf<CBioMechPropertySheet>, "cadaver.mv5", "cadaver.mv5"},
        {KindOf<CBioMechPropertySheet>, "hybrid.mv5", "hybrid.mv5"},
        {KindOf<CComponentPropertySheet>, "sheet/comp.mv5", "sheet/comp.mv5"},
        {KindOf<CComponentPropertySheet>, "sheet/rollover.mv5", "sheet/rollover.mv5"},
        {KindOf<CTcaPropertySheet>, "full.mv5", "full.mv5"},
        {KindOf<CSWGPropertySheet>, "full.mv5", "full.mv5"},
        {KindOf<CSWGPropertySheet>, "full.mv4", "full.mv5"},
    };
    for (const auto& row : rows) {
        // Labels every failure in the loop with the kind's name and the fixture.
        SCOPED_TRACE(row.kind().name + std::string(" ") + row.fixture);
        sheettest::KindSheet s(row.kind());
        ASSERT_TRUE(s.db.open());
        s.Load(s.Fixture(row.fixture));
        // A load must clear m_bUntouched; if it does not, the whole test stops here.
        ASSERT_FALSE(s.sheet->m_bUntouched);
        EXPECT_EQ(sheettest::Texts(s.messages), "");
        // Messages from loading are cleared so that only those from saving are checked below.
        s.messages.clear();
        EXPECT_TRUE(s.VisitEveryPage());
        s.Save(s.dir.file("out.mv5"));
        EXPECT_EQ(sheettest::Texts(s.messages), "");
        // The fixture goes through WithoutDate before the comparison, so a differing save date
        // does not fail it.
        EXPECT_EQ(s.Written("out.mv5"), sheettest::WithoutDate(testutil::ReadFile(s.Fixture(row.savedAs))));
    }
}

} // namespace test_test_sheet
