/*
 * Tests how the program starts and how its chooser, About dialog and test sheets behave, driving
 * CMorvelV5App, CChooseDB, CAbout and the sheet classes directly. MessageRecorder collects each
 * message box shown and gives the answer set in advance. ScriptedDialogs runs the queued callback
 * on each modal dialog, and its run() reports how many dialogs came up. Sheets go away through
 * deferred deletes, so every step that closes or switches a sheet flushes those deletes before the
 * global sheet pointers or the live widgets are counted. The StartupTest fixture gives each test a
 * fresh working folder and desktop size, and tears down whatever connection or sheet a test left.
 */
#include "app/About.h"
#include "app/ChooseDB.h"
#include "app/MorvelApp.h"
#include "common/ui/TestSheet.h"
#include "biomech/ui/BioMechPropertySheet.h"
#include "component/ui/ComponentPropertySheet.h"
#include "crashavoid/ui/TcaPropertySheet.h"
#include "doubles/MessageRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/CodeDb.h"
#include "platform/Messages.h"
#include "platform/ui/Screen.h"
#include "swg/ui/SWGPropertySheet.h"
#include "vehicle/ui/VehiclePropertySheet.h"

#include "SheetHarness.h"
#include "SqliteFixture.h"
#include "TestUtil.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <typeinfo>
#include <unistd.h>

namespace test_startup_and_chooser {

namespace {

// Runs each test in a folder of its own, with a desktop large enough unless the test says
// otherwise, and leaves no connection or sheet behind.
class StartupTest : public ::testing::Test {
protected:
    // Moves into the test's own temporary folder, so that only a database the test copies there
    // counts as being in the working folder; 1280x1024 passes the start-up screen check.
    void SetUp() override
    {
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        platform::SetDesktopSize(QSize(1280, 1024));
    }
    // Restores the folder before m_dir's destructor removes it, then closes any open connection or
    // sheet through a temporary app object and runs the pending deletes, so nothing carries into
    // the next test.
    void TearDown() override
    {
        std::filesystem::current_path(m_oldCwd);
        platform::SetDesktopSize(std::nullopt);
        CMorvelV5App().ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // std::filesystem::copy_file fails on an existing target by default, so a test calls this at
    // most once; ncodes.mdb is the name start-up looks for.
    void CopySampleDb() { std::filesystem::copy_file(MORVEL_SAMPLE_DB, m_dir.file("ncodes.mdb")); }

    // Destroyed only after TearDown has left the folder, since members outlive the TearDown call.
    testutil::TempDir m_dir;
    std::filesystem::path m_oldCwd;
};

// Receives the URLs that QDesktopServices hands to it; Qt calls the slot by the name given to
// setUrlHandler, so "open" must stay a slot with this signature.
class MailCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened = url; }

public:
    // Stays an empty QUrl unless a link was handed over.
    QUrl opened;
};

// The test sheets that exist, shown or not, deleted only once the pending deletes have run.
int LiveSheets()
{
    int n = 0;
    // Counts widgets that still exist, so a sheet that was closed but not yet deleted is still
    // counted; callers flush deletes first.
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<CTestSheet*>(w) != nullptr;
    return n;
}

// The five global sheet pointers, one per kind; after any switch exactly one should be set.
int SheetPointersSet()
{
    return (g_pVehicleSheet != nullptr) + (g_pBioMechSheet != nullptr) + (g_pComponentSheet != nullptr) +
           (g_pTcaSheet != nullptr) + (g_pSwgSheet != nullptr);
}

// No event loop runs between the steps of a test, so deleteLater'd widgets are only deleted here.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// A copy on PATH must not be found: only the working folder counts, and start-up fails with one
// error box and no dialog.
TEST_F(StartupTest, NoDatabaseInTheWorkingFolderEndsEvenWhenOneIsOnThePath)
{
    testutil::TempDir onPath;
    std::filesystem::copy_file(MORVEL_SAMPLE_DB, onPath.file("ncodes.mdb"));
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Puts the folder holding a copy first on PATH.
    setenv("PATH", (onPath.path().string() + ":" + oldPath).c_str(), 1);

    platform::MessageRecorder messages;
    platform::ScriptedDialogs dialogs;
    CMorvelV5App app;
    EXPECT_FALSE(app.InitInstance());
    // PATH is restored right after start-up and before any ASSERT, so a failed assertion cannot
    // leave it changed for later tests.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(app.ExitInstance(), 1) << "a failed start ends with a non-zero status";

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "ncodes.mdb was not found in the path.");
    EXPECT_EQ(messages.last().caption, "Error");
    EXPECT_EQ(messages.last().icon(), MB_ICONERROR);
    EXPECT_EQ(dialogs.run(), 0);
    // The failed search leaves the code database closed.
    EXPECT_EQ(g_bCodeDbOpen, 0);
}

TEST_F(StartupTest, ScreenSmallerThan1024x768Ends)
{
    CopySampleDb();
    struct Case {
        QSize size;
        bool passes;
    };
    // Width and height are each checked alone: 1023 is one pixel short in width, 720 short in
    // height, and exactly 1024x768 passes. A passing start still returns false from InitInstance,
    // because the chooser is cancelled, but ExitInstance then returns 0, not 1.
    for (const Case& c : {Case {{1023, 768}, false}, Case {{1280, 720}, false}, Case {{1024, 768}, true}}) {
        // Overrides the fixture's 1280x1024 for this case only.
        platform::SetDesktopSize(c.size);
        platform::MessageRecorder messages;
        platform::ScriptedDialogs dialogs; // the chooser, when it runs, is cancelled at once
        CMorvelV5App app;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.ExitInstance(), c.passes ? 0 : 1);
        if (c.passes) {
            EXPECT_EQ(messages.count(), 0);
            EXPECT_EQ(dialogs.run(), 1);
        } else {
            ASSERT_EQ(messages.count(), 1) << c.size.width() << "x" << c.size.height();
            EXPECT_EQ(messages.last().text, "Your screen resolution must be at least 1024x768 to use Morvel v5.0");
            EXPECT_EQ(messages.last().caption, "Error");
            EXPECT_EQ(dialogs.run(), 0);
        }
    }
}

TEST_F(StartupTest, AFileThatIsNotADatabaseShowsTheDescriptionAndEnds)
{
    // A text file under the database's name makes the open itself fail; the message shows the
    // driver's description, under a caption other than the missing-file "Error".
    testutil::WriteFile(m_dir.file("ncodes.mdb"), "Standard text, not an Access file\r\n");
    platform::MessageRecorder messages;
    platform::ScriptedDialogs dialogs;
    CMorvelV5App app;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, "Vehicle Impact Data Morvel");
    EXPECT_NE(messages.last().text.find("Unrecognized database format"), std::string::npos);
    EXPECT_EQ(dialogs.run(), 0);
    EXPECT_EQ(g_bCodeDbOpen, 0);
    EXPECT_EQ(app.ExitInstance(), 1); // closes nothing after a failed start
    EXPECT_EQ(g_bCodeDbOpen, 0);
}

// The chooser reads both versions while the code database is open. Closing it with its close box
// makes InitInstance return false, yet the exit status is 0 and the database is closed afterwards.
TEST_F(StartupTest, ChooserShowsBothVersionsAndItsCloseBoxEndsTheProgram)
{
    CopySampleDb();
    platform::MessageRecorder messages;
    platform::ScriptedDialogs dialogs;
    QString product, database, caption;
    bool curveBoxVisible = true;
    dialogs.then([&](CDialog& dlg) {
        caption = dlg.windowTitle();
        product = dlg.Item<QLabel>(IDC_PRODUCT_VERSION)->text();
        database = dlg.Item<QLabel>(IDC_DB_VERSION)->text();
        curveBoxVisible = dlg.GetDlgItem(IDC_CURVE_CHECK)->isVisible();
        EXPECT_EQ(g_bCodeDbOpen, 1);
        dlg.close(); // the caption close box
    });
    CMorvelV5App app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(caption, "Morvel v5 -- KAVRO R&D Test Data Entries with Automatic Validations");
    EXPECT_EQ(product, "5.17.11.9");
    EXPECT_EQ(database, "12");
    EXPECT_FALSE(curveBoxVisible);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(g_bCodeDbOpen, 0);
}

// Called directly, without a click: each call flips m_nCheckCurves between 0 and 1 and keeps the
// box's check and caption in step, so three calls go 0 to 1, 0, 1.
TEST_F(StartupTest, CurveCheckBoxTogglesTheChoiceAndItsText)
{
    CChooseDB chooser;
    chooser.EnsureCreated();
    EXPECT_EQ(chooser.m_nCheckCurves, 0);
    EXPECT_FALSE(chooser.IsDlgButtonChecked(IDC_CURVE_CHECK));
    const struct {
        int choice;
        const char* text;
    } clicks[] = {{1, "Take longer time to check curves"}, {0, "No curve check, may do it in Instrumentation page"},
                  {1, "Take longer time to check curves"}};
    for (const auto& click : clicks) {
        chooser.OnCurveCheckBox();
        EXPECT_EQ(chooser.m_nCheckCurves, click.choice);
        EXPECT_EQ(chooser.IsDlgButtonChecked(IDC_CURVE_CHECK), static_cast<UINT>(click.choice));
        EXPECT_EQ(chooser.GetDlgItemText(IDC_CURVE_CHECK), click.text);
    }
}

// Two rows give different results by column type: as numbers 12 is above 3, but as text '3' sorts
// after '12', so the cases expect "12" and "3". An empty table and a missing table both leave the
// chooser blank and make About report no table.
TEST_F(StartupTest, DatabaseVersionFollowsTheColumnTypeAndMissingRowsShowNothing)
{
    struct Case {
        const char* sql;
        const char* chooser;
        const char* about;
    };
    const Case cases[] = {
        {"CREATE TABLE DATABASE_VERSION (DATABASE_VERSION INTEGER); INSERT INTO DATABASE_VERSION VALUES (3), (12);",
         "12", "Database Version: 12"},
        {"CREATE TABLE DATABASE_VERSION (DATABASE_VERSION TEXT); INSERT INTO DATABASE_VERSION VALUES ('3'), ('12');",
         "3", "Database Version: 3"},
        {"CREATE TABLE DATABASE_VERSION (DATABASE_VERSION INTEGER);", "",
         "Database Version: No Database Version Table."},
        {"CREATE TABLE OTHER (X INTEGER);", "", "Database Version: No Database Version Table."},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new file for each case, so no case opens a database another case built.
        const std::string path = m_dir.file("db" + std::to_string(n++) + ".mdb");
        testutil::MakeSqliteDb(path, c.sql);
        platform::MessageRecorder messages;
        ASSERT_TRUE(CMorvelV5App().OpenCodeDatabase(path.c_str()));
        CChooseDB chooser;
        chooser.EnsureCreated();
        EXPECT_EQ(chooser.m_strDbVersion, c.chooser) << c.sql;
        EXPECT_EQ(chooser.Item<QLabel>(IDC_DB_VERSION)->text().toStdString(), c.chooser);
        CAbout about;
        about.EnsureCreated();
        EXPECT_EQ(about.Item<QLabel>(IDC_ABOUT_DB_VERSION)->text().toStdString(), c.about);
        EXPECT_EQ(about.Item<QLabel>(IDC_ABOUT_VERSION)->text(), "Version: 5.17.11.9");
        EXPECT_EQ(messages.count(), 0);
        // Closes this case's connection before the next case opens its own.
        CMorvelV5App().ExitInstance();
    }
    // No connection at all: the same as no row.
    CAbout about;
    about.EnsureCreated();
    EXPECT_EQ(about.Item<QLabel>(IDC_ABOUT_DB_VERSION)->text(), "Database Version: No Database Version Table.");
}

TEST_F(StartupTest, AboutShowsItsPageAndClosesWithItsPageButton)
{
    platform::ScriptedDialogs dialogs;
    int result = 0;
    dialogs.then([&](CDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "About Morvel V5");
        auto* page = dlg.Item<QTextBrowser>(IDC_ABOUT_PAGE);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->toPlainText().contains("generates MV5 files"));
        EXPECT_TRUE(page->toPlainText().contains("Technical support"));
        // The browser's background takes the button colour, so the page blends into the dialog.
        EXPECT_EQ(page->viewport()->palette().color(QPalette::Base), page->palette().color(QPalette::Button));

        // A click goes to whatever the user sees at that place of the dialog.
        auto clickAt = [&](const QTextCursor& at) {
            // Maps the centre of the text at the cursor into dialog coordinates and requires the
            // viewport to be the widget there, so a label lying over the text fails the test
            // instead of taking the click.
            const QPoint inDialog = page->viewport()->mapTo(&dlg, page->cursorRect(at).center());
            QWidget* hit = dlg.childAt(inDialog);
            ASSERT_EQ(hit, page->viewport()) << "covered by " << (hit ? hit->metaObject()->className() : "nothing");
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&dlg, inDialog));
        };
        // The support address goes to the mail program; then the page's OK closes.
        MailCatcher mail;
        // Registered only around the one click and unset after it, so no later mailto goes to this
        // object.
        QDesktopServices::setUrlHandler("mailto", &mail, "open");
        QTextCursor address = page->document()->find("@");
        ASSERT_FALSE(address.isNull());
        clickAt(address);
        QDesktopServices::unsetUrlHandler("mailto");
        EXPECT_EQ(mail.opened.scheme(), "mailto");
        // The mail link leaves the dialog running: the modal result is still -1.
        EXPECT_EQ(dlg.GetModalResult(), -1);
        // The page's OK is a link with href #ButtonOK; case-sensitive whole-word search skips "OK"
        // inside longer words.
        QTextCursor ok = page->document()->find("OK", 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
        ASSERT_FALSE(ok.isNull());
        EXPECT_EQ(ok.charFormat().anchorHref(), "#ButtonOK");
        // Collapses the selection to a caret between "O" and "K", so cursorRect and the click fall
        // on the word itself.
        ok.setPosition(ok.selectionStart() + 1);

        // The notice and both versions are shown whole, one under the other, between the
        // purpose and the support lines; OK is below them and the dialog ends soon after it.
        const int okTop = page->viewport()->mapTo(&dlg, page->cursorRect(ok).topLeft()).y();
        // "Guides" marks the end of the purpose text, the upper bound for the first label.
        const int purposeBottom = page->viewport()->mapTo(&dlg, page->cursorRect(page->document()->find("Guides")).bottomLeft()).y();
        const int supportTop = page->viewport()->mapTo(&dlg, page->cursorRect(address).topLeft()).y();
        int previousBottom = purposeBottom;
        // The notice, then the program version, then the database version, each starting at or
        // below the bottom of the one before it.
        for (int id : {IDC_ABOUT_NOTICE, IDC_ABOUT_VERSION, IDC_ABOUT_DB_VERSION}) {
            auto* label = dlg.Item<QLabel>(id);
            const QRect place = label->geometry();
            EXPECT_TRUE(label->isVisible());
            EXPECT_LE(label->sizeHint().width(), place.width()) << label->text().toStdString();
            EXPECT_TRUE(dlg.rect().contains(place)) << label->text().toStdString();
            EXPECT_GE(place.top(), previousBottom) << label->text().toStdString();
            previousBottom = place.bottom();
        }
        EXPECT_LT(previousBottom, supportTop);
        EXPECT_LT(previousBottom, okTop);
        // Less than five lines of text height may remain between the top of OK and the bottom of
        // the dialog.
        EXPECT_LT(dlg.height() - okTop, 5 * page->fontMetrics().height()) << "no empty half below OK";
        clickAt(ok);
        result = dlg.GetModalResult();
    });
    // Static call; IDOK afterwards shows that the OK link, not the mail link, ended the dialog.
    CMorvelV5App::OnAppAbout();
    EXPECT_EQ(result, IDOK);
}

TEST_F(StartupTest, SwitchingKindsKeepsExactlyOneSheetAndExitEndsTheChooser)
{
    CopySampleDb();
    ASSERT_TRUE(CMorvelV5App().OpenCodeDatabase(m_dir.file("ncodes.mdb").c_str()));
    CChooseDB chooser;
    chooser.EnsureCreated();
    // Shown so that isVisible can show the click hiding it.
    chooser.show();

    QTest::mouseClick(chooser.Item<QPushButton>(IDC_VEHICLE_DATABASE), Qt::LeftButton);
    FlushDeletes();
    ASSERT_NE(g_pVehicleSheet, nullptr);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(g_pVehicleSheet->windowTitle(), "Vehicle Data");
    EXPECT_TRUE(g_pVehicleSheet->MenuAction(ID_VEHICLE_DATABASE)->isChecked());

    platform::MessageRecorder messages;
    // Declined: nothing changes.
    messages.setNextAnswer(IDNO);
    // With the answer set to IDNO, the vehicle sheet asks and stays.
    g_pVehicleSheet->RunCommand(ID_COMPONENT_DATABASE);
    FlushDeletes();
    EXPECT_NE(g_pVehicleSheet, nullptr);
    EXPECT_EQ(messages.last().text, "Exit Vehicle Data Screens?");
    EXPECT_EQ(messages.last().caption, "Warning");

    struct Step {
        int command;
        const char* question;
    };
    // Vehicle -> Component -> Biomechanics -> SWG -> Crash Avoidance -> Vehicle.
    const Step steps[] = {
        {ID_COMPONENT_DATABASE, "Exit Vehicle Data Screens?"},
        {ID_BIOMECHANICS_DATABASE, "Exit Component Data Screens?"},
        {ID_SWG_DATABASE, "Exit Biomechanics Data Screens?"},
        {ID_CRASH_AVOIDANCE_DATABASE, "Exit SWG Data Screens?"},
        {ID_VEHICLE_DATABASE, "Exit TCA Data Screens?"},
    };
    // Only one global pointer is set after each step, so the chain just finds that one, whatever
    // its order.
    CTestSheet* current = g_pVehicleSheet;
    for (const Step& s : steps) {
        messages.setNextAnswer(IDYES);
        current->RunCommand(s.command);
        FlushDeletes();
        EXPECT_EQ(messages.last().text, s.question);
        // After the flush both counts must be 1: the old sheet is deleted and its pointer cleared.
        EXPECT_EQ(SheetPointersSet(), 1);
        EXPECT_EQ(LiveSheets(), 1);
        current = g_pVehicleSheet ? static_cast<CTestSheet*>(g_pVehicleSheet)
                  : g_pBioMechSheet ? static_cast<CTestSheet*>(g_pBioMechSheet)
                  : g_pComponentSheet ? static_cast<CTestSheet*>(g_pComponentSheet)
                  : g_pTcaSheet ? static_cast<CTestSheet*>(g_pTcaSheet)
                                : static_cast<CTestSheet*>(g_pSwgSheet);
    }
    ASSERT_NE(g_pVehicleSheet, nullptr);

    // The sheet's own kind does nothing.
    const int asked = messages.count();
    // Running the command for the sheet's own kind asks nothing, so the message count is
    // unchanged.
    g_pVehicleSheet->RunCommand(ID_VEHICLE_DATABASE);
    EXPECT_EQ(messages.count(), asked);

    // Exit declined, then confirmed.
    messages.setNextAnswer(IDNO);
    g_pVehicleSheet->RunCommand(ID_SHEET_EXIT);
    EXPECT_NE(g_pVehicleSheet, nullptr);
    EXPECT_EQ(messages.last().text, "Really exit Morvel?");
    messages.setNextAnswer(IDYES);
    // The close box asks the same question; confirmed, it deletes the sheet and ends the chooser
    // with IDOK.
    g_pVehicleSheet->close(); // the close box asks the same
    FlushDeletes();
    EXPECT_EQ(SheetPointersSet(), 0);
    EXPECT_EQ(LiveSheets(), 0);
    EXPECT_EQ(chooser.GetModalResult(), IDOK);
}

// The kinds the chooser offers are the kinds of the sheet tests' table (SheetHarness.h): each sheet
// the chooser opens has a row there by its class and caption, and each row is a sheet the chooser
// opens. A kind added to one and not the other fails here, not in silence.
TEST_F(StartupTest, TheSheetTestsHaveARowForEachKindTheChooserOffersAndNoOther)
{
    CopySampleDb();
    ASSERT_TRUE(CMorvelV5App().OpenCodeDatabase(m_dir.file("ncodes.mdb").c_str()));
    CChooseDB chooser;
    chooser.EnsureCreated();
    std::set<std::pair<std::string, std::string>> offered, rows;
    // Each OpenKind replaces the sheet the previous one opened, so one sheet is alive after each
    // flush and its kind must match the one asked for.
    for (const TestKind kind : CChooseDB::Kinds()) {
        chooser.OpenKind(kind);
        FlushDeletes();
        ASSERT_EQ(LiveSheets(), 1);
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* sheet = qobject_cast<CTestSheet*>(w)) {
                EXPECT_EQ(sheet->Kind(), kind);
                // Class name and window caption together identify a kind, the same pair the
                // harness rows give.
                offered.insert({typeid(*sheet).name(), sheet->windowTitle().toStdString()});
            }
        }
    }
    for (const sheettest::Kind& row : sheettest::Kinds())
        rows.insert({row.sheet.type->name(), row.name});
    EXPECT_EQ(offered, rows);
    // Closing and flushing here leaves no sheet for TearDown.
    chooser.CloseAllSheets();
    FlushDeletes();
}

} // namespace test_startup_and_chooser

#include "test_startup_and_chooser.moc"

namespace test_startup_and_chooser {

TEST_F(StartupTest, SwitchingKindsLeavesNoSheetOrPageBehind)
{
    CopySampleDb();
    ASSERT_TRUE(CMorvelV5App().OpenCodeDatabase(m_dir.file("ncodes.mdb").c_str()));
    CChooseDB chooser;
    chooser.EnsureCreated();
    platform::MessageRecorder messages;
    chooser.OpenKind(TestKind::Vehicle);
    FlushDeletes();
    auto switchTwice = [&] {
        messages.setNextAnswer(IDYES);
        g_pVehicleSheet->RunCommand(ID_COMPONENT_DATABASE);
        FlushDeletes();
        messages.setNextAnswer(IDYES);
        g_pComponentSheet->RunCommand(ID_VEHICLE_DATABASE);
        FlushDeletes();
    };
    // One round first, so widgets made on the first switch are in the baseline; the next ten
    // rounds must not add any.
    switchTwice();
    const qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 10; ++i)
        switchTwice();
    EXPECT_EQ(LiveSheets(), 1);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets) << "every widget of a switched-away sheet is deleted";
    chooser.CloseAllSheets();
    FlushDeletes();
    EXPECT_EQ(LiveSheets(), 0);
}

} // namespace test_startup_and_chooser
