// What the user typed stays until a command replaces the test: typed through the keyboard on the
// page in front, then a command that keeps the test, then Save Test; the test saved holds what was
// typed, and the page still shows it where the command leaves the same record in front.

#include "biomech/ui/BioInstPage.h"
#include "biomech/ui/BioMechPropertySheet.h"
#include "component/ui/CompInstPage.h"
#include "component/ui/ComponentPropertySheet.h"
#include "crashavoid/ui/TcaPages.h"
#include "crashavoid/ui/TcaPropertySheet.h"
#include "doubles/ScriptedDialogs.h"
#include "doubles/ScriptedPrintDialogs.h"
#include "swg/ui/SWGInstPage.h"
#include "swg/ui/SWGPropertySheet.h"
#include "vehicle/ui/VehInstPage.h"
#include "vehicle/ui/VehIntrPage.h"
#include "vehicle/ui/VehiclePropertySheet.h"

#include "../../codes/ui/ChooseCode.h"
#include "SheetHarness.h"
#include "TestUtil.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_sheet_typed_entries {

using sheettest::Kind;
using sheettest::KindSheet;

namespace {

// A kind's instrumentation page: where the curve check and the X units search are.
struct Channels {
    const char* kind;
    int page;
    int comments;
    int timeStep;
    int xUnitsSearch;
    bool curveCheck;
    int firstPoint = 0;
    int lastPoint = 0;
};

const Channels kChannels[] = {
    {"Vehicle", CVehiclePropertySheet::kInstrumentation, CVehInstPage::IDC_COMMENTS, CVehInstPage::IDC_TIME_INCREMENT,
     CVehInstPage::IDC_SEARCH_XUNITS, true, CVehInstPage::IDC_FIRST_POINT, CVehInstPage::IDC_LAST_POINT},
    {"Biomechanics", CBioMechPropertySheet::kInstrumentation, CBioInstPage::IDC_COMMENTS,
     CBioInstPage::IDC_TIME_INCREMENT, CBioInstPage::IDC_SEARCH_XUNITS, true, CBioInstPage::IDC_FIRST_POINT,
     CBioInstPage::IDC_LAST_POINT},
    {"Component", CComponentPropertySheet::kInstrumentation, CCompInstPage::IDC_COMMENTS, CCompInstPage::IDC_TIME_STEP,
     CCompInstPage::IDC_SEARCH_XUNITS, true, CCompInstPage::IDC_FIRST_POINT, CCompInstPage::IDC_LAST_POINT},
    {"CrashAvoidance", CTcaPropertySheet::kInstPage, CTcaInstPage::IDC_COMMENTARY, CTcaInstPage::IDC_TIME_INTERVAL,
     CTcaInstPage::IDC_FIND_X_UNIT, false},
    {"Swg", CSWGPropertySheet::kInstrumentation, CSWGInstPage::IDC_COMMENTS, CSWGInstPage::IDC_TIME_INCREMENT,
     CSWGInstPage::IDC_SEARCH_X_UNITS, false},
};

const Channels& ChannelsOf(const Kind& kind)
{
    for (const Channels& c : kChannels) {
        if (std::string(c.kind) == kind.caseName)
            return c;
    }
    throw std::logic_error("no instrumentation page of the kind");
}

int HsvdIndex(KindSheet& s)
{
    return s.sheet->GetPageIndex(&dynamic_cast<CHsvdTestSheet&>(*s.sheet).m_HsvdPage);
}

// The code search of a page's button answered with `code`.
void PickCode(KindSheet& s, int page, int button, const char* code)
{
    platform::ScriptedDialogs dialogs;
    dialogs.then([code](CDialog& dialog) { codetest::ChooseCode(dialog, code); });
    KindSheet::Click(*s.sheet->Page(page), button);
}

// A camera file of its own test reference.
constexpr const char* kOtherCameras = "# Source: High Speed Video Data\r\n"
                                      "----- HSVD -----\r\n"
                                      "1|CAMFILE|0.75|Front|three\r\n"
                                      "----- END -----\r\n";

// A curve of seven points a millisecond apart, from point -3 to point 3.
constexpr const char* kSevenPoints = "-0.003 1\r\n-0.002 2\r\n-0.001 3\r\n0.0 4\r\n0.001 5\r\n0.002 6\r\n0.003 7\r\n";

// Where a row types: the page in front and its field (ids of the kind's page).
struct Where {
    int page;
    int field;
};

struct Row {
    const char* name;
    // The menu command the row runs, which a sheet without a handler for it does not offer; 0: a
    // button of a page, on the kinds `offered` says.
    int command;
    bool (*offered)(const Kind&);
    std::function<Where(KindSheet&)> where;
    const char* typed;
    // What the saved test holds of the field where that is not what was typed (nullptr: the typed).
    const char* saved;
    // Whether the command leaves the page in front, the field showing what was typed.
    bool stays;
    // Before the test is loaded (files beside it), and once the page is in front, before the typing.
    std::function<void(KindSheet&)> before;
    std::function<void(KindSheet&)> prepare;
    std::function<void(KindSheet&)> run;
};

bool Every(const Kind&) { return true; }
bool ChecksCurves(const Kind& kind) { return ChannelsOf(kind).curveCheck; }

Where Title(KindSheet& s) { return {0, s.kind.titleId}; }
Where TestReference(KindSheet& s) { return {0, s.kind.testReferenceId}; }
Where CameraReference(KindSheet& s) { return {HsvdIndex(s), CHsvdPage::IDC_TEST_REFERENCE}; }
Where Comments(KindSheet& s) { return {ChannelsOf(s.kind).page, ChannelsOf(s.kind).comments}; }
Where TimeStep(KindSheet& s) { return {ChannelsOf(s.kind).page, ChannelsOf(s.kind).timeStep}; }

void LoadCameras(KindSheet& s)
{
    testutil::WriteFile(s.dir.file("other.hs5"), kOtherCameras);
    s.Run(ID_LOAD_HSVD_ONLY, s.dir.file("other.hs5"));
}

std::function<void(KindSheet&)> SaveAlone(int command, const char* name)
{
    return [command, name](KindSheet& s) { s.Run(command, s.dir.file(name)); };
}

void PickSeconds(KindSheet& s) { PickCode(s, ChannelsOf(s.kind).page, ChannelsOf(s.kind).xUnitsSearch, "SEC"); }

const std::vector<Row>& Rows()
{
    constexpr const char* kTitle = "TYPED TITLE 84";
    static const std::vector<Row> rows = {
        {"Load HSVD Data Only, the title typed", ID_LOAD_HSVD_ONLY, Every, Title, kTitle, nullptr, true, {}, {},
         LoadCameras},
        {"Load HSVD Data Only, the test reference typed", ID_LOAD_HSVD_ONLY, Every, TestReference, "TYPEDREF",
         nullptr, true, {}, {}, LoadCameras},
        // A test left without a reference takes the camera file's.
        {"Load HSVD Data Only, the test reference emptied", ID_LOAD_HSVD_ONLY, Every, TestReference, "", "CAMFILE",
         true, {}, {}, LoadCameras},
        {"Load HSVD Data Only, the camera page's test reference typed", ID_LOAD_HSVD_ONLY, Every, CameraReference,
         "CAMTYPED", nullptr, true, {}, {}, LoadCameras},
        {"Load Intrusion Data Only, the title typed", ID_LOAD_INTRUSION_ONLY, Every, Title, kTitle, nullptr, true, {},
         {},
         [](KindSheet& s) {
             s.Run(ID_LOAD_INTRUSION_ONLY, s.Copy(std::string(s.kind.intrusionTest) + ".ip5", "other.ip5"));
         }},
        {"Save HSVD Data Only", ID_SAVE_HSVD_ONLY, Every, Title, kTitle, nullptr, true, {}, {},
         SaveAlone(ID_SAVE_HSVD_ONLY, "alone.hs5")},
        {"Save HSVD Report Only", ID_SAVE_HSVD_REPORT_ONLY, Every, Title, kTitle, nullptr, true, {}, {},
         SaveAlone(ID_SAVE_HSVD_REPORT_ONLY, "alone.hsr")},
        {"Save Intrusion Data Only", ID_SAVE_INTRUSION_ONLY, Every, Title, kTitle, nullptr, true, {}, {},
         SaveAlone(ID_SAVE_INTRUSION_ONLY, "alone.ip5")},
        {"Save Intrusion Report Only", ID_SAVE_INTRUSION_REPORT_ONLY, Every, Title, kTitle, nullptr, true, {}, {},
         SaveAlone(ID_SAVE_INTRUSION_REPORT_ONLY, "alone.ipr")},
        {"Save Report", ID_SAVE_REPORT, Every, Title, kTitle, nullptr, true, {}, {},
         SaveAlone(ID_SAVE_REPORT, "report.mvr")},
        {"Print", ID_FILE_PRINT, Every, Title, kTitle, nullptr, true, {}, {},
         [](KindSheet& s) {
             platform::ScriptedPrintDialogs printers;
             printers.answerPdf(QString::fromStdString(s.dir.file("printed.pdf")));
             s.Run(ID_FILE_PRINT, s.WriteTest("printed"));
         }},
        // Channel 1's curve file agrees with none of the tests: the check shows channel 1, whose
        // points the user then corrects so that the test can be saved.
        {"Check Curve Related Error", 0, ChecksCurves, Comments, "TYPED COMMENT 84", nullptr, false,
         [](KindSheet& s) { testutil::WriteFile(s.dir.file("src.001"), kSevenPoints); }, {},
         [](KindSheet& s) {
             const Channels& c = ChannelsOf(s.kind);
             CPropertyPage& page = *s.sheet->Page(c.page);
             KindSheet::Click(page, CVehInstPage::IDC_CHECK_CURVE);
             for (const auto& [id, text] : {std::pair {c.firstPoint, "-3"}, {c.lastPoint, "3"}, {c.timeStep, "1000"}})
                 KindSheet::Type(page, id, text);
         }},
        // The time step open (its curve over seconds), typed, then seconds chosen again.
        {"X units search choosing SEC again", 0, Every, TimeStep, "4321", nullptr, true, {}, PickSeconds, PickSeconds},
    };
    return rows;
}

class SheetTypedEntriesTest : public sheettest::KindTest {};

} // namespace

TEST_P(SheetTypedEntriesTest, ACommandThatKeepsTheTestKeepsWhatWasTypedOnThePageAndInTheSave)
{
    for (const Row& row : Rows()) {
        if (!row.offered(kind))
            continue;
        SCOPED_TRACE(row.name);
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        if (row.command && !s.sheet->HasCommand(row.command))
            continue;
        if (row.before)
            row.before(s);
        s.LoadWithCompanions();
        const Where where = row.where(s);
        ASSERT_TRUE(s.Visit(where.page));
        CPropertyPage& page = *s.sheet->Page(where.page);
        if (row.prepare)
            row.prepare(s);
        ASSERT_TRUE(KindSheet::Line(page, where.field)->isEnabled());
        KindSheet::Type(page, where.field, row.typed);
        row.run(s);
        const std::string saved = row.saved ? row.saved : row.typed;
        if (row.stays) {
            EXPECT_EQ(s.sheet->GetActivePage(), &page);
            EXPECT_EQ(KindSheet::Text(page, where.field).toStdString(), saved);
        }
        s.Save(s.dir.file("typed.mv5"));
        // The field between its separators, or last on its line.
        const std::string bytes = testutil::ReadFile(s.dir.file("typed.mv5"));
        EXPECT_TRUE(bytes.find("|" + saved + "|") != std::string::npos ||
                    bytes.find("|" + saved + "\r\n") != std::string::npos)
            << sheettest::Texts(s.messages) << bytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetTypedEntriesTest, sheettest::EveryKind(), sheettest::KindCaseName);

namespace {

// A kind's field that takes several lines: the camera's View Description, or the crash-avoidance
// channel's commentary.
Where SeveralLines(KindSheet& s)
{
    if (s.kind.sheet.hasCameras)
        return {HsvdIndex(s), CHsvdPage::IDC_VIEW_DESCRIPTION};
    return {ChannelsOf(s.kind).page, ChannelsOf(s.kind).comments};
}
Where CameraView(KindSheet& s) { return {HsvdIndex(s), CHsvdPage::IDC_VIEW_DESCRIPTION}; }
Where AfterZ(KindSheet&) { return {CVehiclePropertySheet::kIntrusion, CVehIntrPage::IDC_AFTER_Z}; }

// What a file cannot hold, typed after a field's text: a character outside its code page (one
// key event carrying it, as an input method gives it), a '|', or Enter in a field of several lines.
enum class Unstorable { OutsideCodePage, Separator, LineBreak };

void TypeUnstorable(QWidget* field, Unstorable what)
{
    switch (what) {
    case Unstorable::OutsideCodePage:
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUtf8("\u4e2d"), Qt::NoModifier);
        break;
    case Unstorable::Separator:
        QTest::keyClick(field, Qt::Key_Bar, Qt::ShiftModifier);
        break;
    case Unstorable::LineBreak:
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, "8");
        break;
    }
}

QString FieldText(QWidget* field)
{
    if (auto* multi = qobject_cast<QPlainTextEdit*>(field))
        return multi->toPlainText();
    return qobject_cast<QLineEdit*>(field)->text();
}

void Retype(QWidget* field, const char* text)
{
    if (auto* multi = qobject_cast<QPlainTextEdit*>(field))
        multi->clear();
    else
        qobject_cast<QLineEdit*>(field)->clear();
    QTest::keyClicks(field, text);
}

struct WritingCommand {
    int command;
    const char* file;
    const char* notSaved; // the first sentence of its refusal
    // Where the value typed is written by the command, and how the file written shows it.
    std::function<Where(KindSheet&)> where;
    const char* written; // "%s": the value
    bool cameras = false; // the field is the camera page's
};

// Every command that writes a file, with a field whose value it writes.
const WritingCommand kWritingCommands[] = {
    {ID_SAVE_TEST, "t.mv5", "The test was not saved.", Title, "|%s|"},
    {ID_SAVE_TEST, "t.mv5", "The test was not saved.", SeveralLines, "|%s"},
    {ID_SAVE_REPORT, "t.mvr", "The report was not saved.", Title, "\t%s\r\n"},
    {ID_SAVE_REPORT, "t.mvr", "The report was not saved.", CameraView, "\t%s\r\n", true},
    {ID_SAVE_HSVD_ONLY, "t.hs5", "The high-speed video file was not saved.", CameraView, "|%s|", true},
    {ID_SAVE_HSVD_REPORT_ONLY, "t.hsr", "The high-speed video report was not saved.", CameraView, "\t%s\r\n", true},
    {ID_SAVE_INTRUSION_ONLY, "t.ip5", "The intrusion file was not saved.", AfterZ, "|%s|"},
    {ID_SAVE_INTRUSION_REPORT_ONLY, "t.ipr", "The intrusion report was not saved.", AfterZ, "\t%s\r\n"},
};

// The file a command writes where the value typed stands: the test's own, or its companion's.
std::string FileOf(KindSheet& s, const WritingCommand& row, const Where& where)
{
    const std::string name = row.file;
    if (s.kind.sheet.hasCameras && where.page == HsvdIndex(s) &&
        (row.command == ID_SAVE_TEST || row.command == ID_SAVE_REPORT))
        return name.substr(0, name.size() - 3) + (row.command == ID_SAVE_TEST ? "hs5" : "hsr");
    return name;
}

class SheetUnstorableTest : public sheettest::KindTest {};

} // namespace

// Every command that writes refuses a field showing what its file cannot hold, typed as keys: it
// writes nothing, its box says what was not saved, and the page shows the field, focused, as
// typed. Once the field holds what a file can, the same command writes just what the page shows.
TEST_P(SheetUnstorableTest, EveryCommandThatWritesRefusesWhatItsFileCannotHold)
{
    int rows = 0;
    for (const WritingCommand& row : kWritingCommands) {
        for (Unstorable what : {Unstorable::OutsideCodePage, Unstorable::Separator, Unstorable::LineBreak}) {
            KindSheet s(kind);
            ASSERT_TRUE(s.db.open());
            if (!s.sheet->HasCommand(row.command) || (row.cameras && !kind.sheet.hasCameras))
                continue;
            s.LoadWithCompanions();
            const Where where = row.where(s);
            ASSERT_TRUE(s.Visit(where.page));
            QWidget* field = s.sheet->Page(where.page)->GetDlgItem(where.field);
            if (what == Unstorable::LineBreak && !qobject_cast<QPlainTextEdit*>(field))
                continue;
            SCOPED_TRACE(std::string(row.file) + " " + std::to_string(where.field) + " " + std::to_string(int(what)));
            ++rows;
            const bool point = row.command == ID_SAVE_INTRUSION_ONLY || row.command == ID_SAVE_INTRUSION_REPORT_ONLY;
            const char* value = point ? "281" : "TYPED"; // a coordinate of the point, or a text
            Retype(field, value);
            TypeUnstorable(field, what);
            const QString typed = FieldText(field);
            ASSERT_NE(typed, QString::fromLatin1(value));
            s.messages.clear();
            s.Run(row.command, s.dir.file(row.file));
            EXPECT_FALSE(std::filesystem::exists(s.dir.file(FileOf(s, row, where))));
            EXPECT_EQ(sheettest::Texts(s.messages),
                      std::string(row.notSaved) + " The page shown holds an entry that is missing or not valid.\n");
            EXPECT_EQ(s.sheet->GetActiveIndex(), where.page);
            EXPECT_EQ(FieldText(field), typed);
            EXPECT_EQ(field->window()->focusWidget(), field);

            Retype(field, value);
            s.messages.clear();
            s.Run(row.command, s.dir.file(row.file));
            EXPECT_EQ(FieldText(field).toStdString(), value);
            char written[64];
            std::snprintf(written, sizeof written, row.written, value);
            const std::string path = s.dir.file(FileOf(s, row, where));
            ASSERT_TRUE(std::filesystem::exists(path)) << sheettest::Texts(s.messages);
            EXPECT_NE(testutil::ReadFile(path).find(written), std::string::npos) << testutil::ReadFile(path);
        }
    }
    EXPECT_GT(rows, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetUnstorableTest, sheettest::EveryKind(), sheettest::KindCaseName);

} // namespace test_sheet_typed_entries

namespace test_sheet_typed_entries {

namespace {

class SheetMultiLineTabTest : public sheettest::KindTest {};

} // namespace

// Tab leaves every box of several lines as it leaves a line, and Shift+Tab comes back: a user
// working by keyboard is never held in one, and no tab is typed into a text. The boxes are found
// on the pages themselves, so a page that gains one is asked too.
TEST_P(SheetMultiLineTabTest, TabLeavesEveryBoxOfSeveralLines)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.LoadWithCompanions();
    s.sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.sheet.get()));
    int boxes = 0;
    for (int index = 0; index < s.sheet->PageCount(); ++index) {
        ASSERT_TRUE(s.Visit(index));
        for (QPlainTextEdit* box : s.sheet->Page(index)->findChildren<QPlainTextEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            SCOPED_TRACE(s.sheet->Page(index)->windowTitle().toStdString());
            ++boxes;
            box->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            const QString before = box->toPlainText();
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->toPlainText(), before);
            QWidget* next = QApplication::focusWidget();
            EXPECT_NE(next, box);
            ASSERT_NE(next, nullptr);
            QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->toPlainText(), before);
        }
    }
    EXPECT_GT(boxes, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetMultiLineTabTest, sheettest::EveryKind(), sheettest::KindCaseName);

} // namespace test_sheet_typed_entries

namespace test_sheet_typed_entries {

namespace {

class SheetVersionTest : public sheettest::KindTest {};

// The Version Number a saved test file holds: the first field of its TEST line.
std::string SavedVersion(const std::string& bytes)
{
    const size_t line = bytes.find("----- TEST -----\r\n");
    if (line == std::string::npos)
        return "(no TEST line)";
    const size_t from = line + 18;
    return bytes.substr(from, bytes.find_first_of("|\r", from) - from);
}

} // namespace

// Whatever Version Number is typed, Save Test leaves the page showing what the file holds, or is
// refused at the field, which keeps what was typed; a version its file holds is saved as shown.
TEST_P(SheetVersionTest, AfterSaveTestThePageShowsTheVersionTheFileHolds)
{
    std::string own; // the version a new sheet shows
    {
        KindSheet fresh(kind);
        own = KindSheet::Text(*fresh.sheet->Page(0), kind.versionId).toStdString();
    }
    ASSERT_EQ(own.size(), 2u);
    for (const std::string& typed : {own, own.substr(0, 1) + "X", std::string("XX"), std::string()}) {
        SCOPED_TRACE("typed " + typed);
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        s.Run(ID_LOAD_TEST, s.WriteTest("src"));
        ASSERT_TRUE(s.Visit(0));
        CPropertyPage& page = *s.sheet->Page(0);
        KindSheet::Type(page, kind.versionId, typed.c_str());
        s.messages.clear();
        s.Save(s.dir.file("saved.mv5"));
        const QString shown = KindSheet::Text(page, kind.versionId);
        if (std::filesystem::exists(s.dir.file("saved.mv5"))) {
            EXPECT_EQ(SavedVersion(testutil::ReadFile(s.dir.file("saved.mv5"))), shown.toStdString());
        } else {
            EXPECT_EQ(shown.toStdString(), typed);
            EXPECT_EQ(s.sheet->GetActiveIndex(), 0);
            EXPECT_EQ(page.window()->focusWidget(), KindSheet::Line(page, kind.versionId));
            EXPECT_NE(typed, own) << "the kind's own version is saved";
        }
    }
    // A stored version of another second letter (a hand edit, an older file) is no refusal: the
    // page shows it as its file will hold it, and a save with no edit writes just that.
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    std::string stored = testutil::ReadFile(testutil::DataPath(kind.fixture));
    const size_t at = stored.find("----- TEST -----\r\n") + 19;
    ASSERT_EQ(stored.substr(at - 1, 2), own);
    stored[at] = 'X';
    testutil::WriteFile(s.dir.file("stored.mv5"), stored);
    ASSERT_TRUE(s.Load(s.dir.file("stored.mv5")));
    ASSERT_TRUE(s.Visit(0));
    s.Save(s.dir.file("saved.mv5"));
    ASSERT_TRUE(std::filesystem::exists(s.dir.file("saved.mv5"))) << sheettest::Texts(s.messages);
    EXPECT_EQ(SavedVersion(testutil::ReadFile(s.dir.file("saved.mv5"))),
              KindSheet::Text(*s.sheet->Page(0), kind.versionId).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetVersionTest, sheettest::EveryKind(), sheettest::KindCaseName);

} // namespace test_sheet_typed_entries

namespace test_sheet_typed_entries {

namespace {

// The controls of `parent` a user can type a text into: a line (the edit part of a date picker,
// which takes a date alone, aside) or a box of several lines.
std::vector<QWidget*> TypedInto(QWidget& parent)
{
    std::vector<QWidget*> typed;
    for (QWidget* w : parent.findChildren<QWidget*>()) {
        auto* line = qobject_cast<QLineEdit*>(w);
        auto* box = qobject_cast<QPlainTextEdit*>(w);
        const bool editable = (line && !line->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(line->parentWidget())) ||
                              (box && !box->isReadOnly());
        if (editable && w->isVisible() && w->isEnabled())
            typed.push_back(w);
    }
    return typed;
}

// A control as a failure names it: its window and its id there (a drop-down box's, for its edit).
std::string Named(const QWidget* window, const CDlgControls& controls, const QWidget* field)
{
    for (int id = 0; id < 0x10000; ++id) {
        if (controls.GetDlgItem(id) == field || controls.GetDlgItem(id) == field->parentWidget())
            return window->windowTitle().toStdString() + ", control " + std::to_string(id);
    }
    return window->windowTitle().toStdString() + ", a control of no id";
}

// What no file holds, typed at the end of a control's text: `check` is asked while the control
// shows it (or what it made of it), then the control is given its text back. What the control
// will not show (a digits-only field) needs no check.
void TypeWhatNoFileHolds(QWidget* field, Unstorable what, const std::function<void(const std::string& what)>& check)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    const QString before = FieldText(field);
    TypeUnstorable(field, what);
    const QString typed = FieldText(field);
    if (typed == before)
        return;
    check(what == Unstorable::Separator ? "a '|'" : "a character outside the code page");
    if (FieldText(field) == typed) {
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    } else if (FieldText(field) != before) {
        Retype(field, FromQString(before).GetString());
    }
}

// A dialog a page's button opens to edit the test, on the kind's valid test or on the kind's
// fixture named.
struct EditingDialog {
    const char* kind;
    int page;
    int button;
    const char* fixture = nullptr;
};

const EditingDialog kEditingDialogs[] = {
    {"Component", CComponentPropertySheet::kVehicle, CCompVehPage::IDC_MORE_INFO, "sheet/rollover.mv5"},
    {"Component", CComponentPropertySheet::kVehicle, CCompVehPage::IDC_EDIT_KAVRO},
    {"Vehicle", CVehiclePropertySheet::kVehicle, CVehVehPage::IDC_EDIT_KAVRO},
    {"Vehicle", CVehiclePropertySheet::kVehicle, CVehVehPage::IDC_PRETEST},
};

class SheetEveryTypedControlTest : public sheettest::KindTest {};

} // namespace

// Every control a user can type a text into, on every page and in every dialog that edits the
// test, refuses what no file holds ('|', a character outside the code page) as every field does,
// or keeps it from every file: while a page shows it, Save Test writes nothing, or writes the test
// as it was and leaves the page showing so; a dialog's OK keeps the dialog open, or gives the test
// nothing of it. The controls are found on the pages and dialogs themselves, so one that a page
// gains is asked too.
TEST_P(SheetEveryTypedControlTest, RefusesWhatNoFileHoldsOrKeepsItFromEveryFile)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.LoadWithCompanions();
    const auto saved = [&s] {
        std::filesystem::remove(s.dir.file("saved.mv5"));
        s.Save(s.dir.file("saved.mv5"));
        return std::filesystem::exists(s.dir.file("saved.mv5")) ? s.Written("saved.mv5") : std::string();
    };
    const std::string before = saved();
    ASSERT_FALSE(before.empty()) << sheettest::Texts(s.messages);
    int controls = 0;
    for (int index = 0; index < s.sheet->PageCount(); ++index) {
        ASSERT_TRUE(s.Visit(index)) << index << sheettest::Texts(s.messages);
        CPropertyPage& page = *s.sheet->Page(index);
        for (QWidget* field : TypedInto(page)) {
            ++controls;
            for (Unstorable unstorable : {Unstorable::Separator, Unstorable::OutsideCodePage}) {
                TypeWhatNoFileHolds(field, unstorable, [&](const std::string& what) {
                    const QString shown = FieldText(field);
                    const std::string bytes = saved();
                    if (!bytes.empty()) {
                        EXPECT_EQ(bytes, before) << Named(&page, page, field) << ": " << what << " saved";
                        EXPECT_NE(FieldText(field), shown) << Named(&page, page, field) << ": " << what;
                    }
                    ASSERT_TRUE(s.Visit(index));
                });
            }
        }
    }
    EXPECT_GT(controls, 10);
    EXPECT_EQ(saved(), before) << "every control shows its text again";

    for (const EditingDialog& row : kEditingDialogs) {
        if (kind.caseName != std::string(row.kind))
            continue;
        KindSheet d(kind);
        ASSERT_TRUE(d.db.open());
        d.Run(ID_LOAD_TEST, row.fixture ? d.Copy(row.fixture, "dialog.mv5") : d.WriteTest("dialog"));
        ASSERT_TRUE(d.Visit(row.page));
        d.Save(d.dir.file("before.mv5"));
        // The dialog is opened again for each control and what is typed: an OK it takes ends it.
        for (size_t control = 0;; ++control) {
            bool last = false;
            for (Unstorable unstorable : {Unstorable::Separator, Unstorable::OutsideCodePage}) {
                platform::ScriptedDialogs dialogs;
                std::string typed;
                dialogs.then([&](CDialog& dialog) {
                    const std::vector<QWidget*> fields = TypedInto(dialog);
                    last = control + 1 >= fields.size();
                    if (control >= fields.size())
                        return;
                    TypeWhatNoFileHolds(fields[control], unstorable, [&](const std::string& what) {
                        typed = Named(&dialog, dialog, fields[control]) + ": " + what;
                        dialog.OnOK();
                    });
                });
                KindSheet::Click(*d.sheet->Page(row.page), row.button);
                ASSERT_EQ(dialogs.run(), 1);
                if (typed.empty())
                    continue;
                SCOPED_TRACE(typed);
                d.Save(d.dir.file("after.mv5"));
                EXPECT_EQ(d.Written("after.mv5"), d.Written("before.mv5"));
            }
            if (last)
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SheetEveryTypedControlTest, sheettest::EveryKind(), sheettest::KindCaseName);

} // namespace test_sheet_typed_entries
