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
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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
Where AfterZ(KindSheet&) { return {CVehiclePropertySheet::kIntrusion, CVehIntrPage::IDC_AFTER_Z}; }

// What is typed after a field's text, as keys: a character outside its code page (one key event
// carrying it, as an input method gives it), a '|', or in a field of several lines Enter and more
// text (none of which a file holds), or Enter last (which a save leaves out).
enum class Typed { OutsideCodePage, Separator, LineBreak, LineBreakLast };

void TypeAfter(QWidget* field, Typed what)
{
    switch (what) {
    case Typed::OutsideCodePage:
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUtf8("\u4e2d"), Qt::NoModifier);
        break;
    case Typed::Separator:
        QTest::keyClick(field, Qt::Key_Bar, Qt::ShiftModifier);
        break;
    case Typed::LineBreak:
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, "8");
        break;
    case Typed::LineBreakLast:
        QTest::keyClick(field, Qt::Key_Return);
        break;
    }
}

// Why a field holding what was typed is refused, in the box's words.
const char* CauseOf(Typed what)
{
    switch (what) {
    case Typed::OutsideCodePage:
        return "holds a character the file cannot hold (U+4E2D).";
    case Typed::Separator:
        return "holds a '|', which the file uses to separate its fields.";
    default:
        return "holds a line break, which the file cannot hold in this field.";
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

// A field whose value files hold: where it is, what is typed into it and after it, and how the
// test's data file and report (or its companion's, for a field of a companion's page) show it ("%s").
struct Probe {
    const char* name;
    bool (*has)(const Kind&);
    std::function<Where(KindSheet&)> where;
    const char* value;
    std::vector<Typed> typed;
    const char* data;
    const char* dataForm;
    const char* report;
    const char* reportForm;
};

bool HasCameras(const Kind& kind) { return kind.sheet.hasCameras; }
bool HasIntrusion(const Kind& kind) { return kind.intrusionTest != nullptr; }

const std::vector<Typed> kOneLine {Typed::OutsideCodePage, Typed::Separator};
const std::vector<Typed> kLines {Typed::Separator, Typed::LineBreak, Typed::LineBreakLast};

const Probe kProbes[] = {
    {"title", Every, Title, "TYPED", kOneLine, "mv5", "|%s|", "mvr", "\t%s\r\n"},
    {"camera view", HasCameras, SeveralLines, "TYPED", kLines, "hs5", "|%s|", "hsr", "\t%s\r\n"},
    {"channel commentary", [](const Kind& kind) { return !HasCameras(kind); }, SeveralLines, "TYPED", kLines, "mv5",
     "|%s", "mvr", "\t%s\r\n"},
    {"intrusion point", HasIntrusion, AfterZ, "281", {Typed::Separator}, "ip5", "|%s|", "ipr", "\t%s\r\n"},
};

bool IsReport(const WritingCommand& command)
{
    const std::string ext = command.ext;
    return ext == "mvr" || ext == "hsr" || ext == "ipr";
}

class SheetUnstorableTest : public sheettest::KindTest {};

} // namespace

// Every command the sheet declares as writing files refuses a field of the pages its files hold
// that shows what a file cannot hold, typed as keys: it writes nothing, its box says what was not
// saved and names the field and why, and the page shows the field, focused, as typed. Once the
// field holds what a file can, the same command writes just what the page shows. A field its
// files do not hold stops nothing. A line break ending a field of several lines is left out of
// the file, and the page then shows what the file holds.
TEST_P(SheetUnstorableTest, EachCommandThatWritesRefusesWhatItsOwnFilesCannotHoldAndNamesIt)
{
    // A declaration speaks of its own sheet: each case takes it from the sheet it runs on.
    const size_t count = KindSheet(kind).sheet->WritingCommands().size();
    ASSERT_GT(count, 0u);
    int refused = 0, passed = 0;
    for (size_t n = 0; n < count; ++n) {
        for (const Probe& probe : kProbes) {
            if (!probe.has(kind))
                continue;
            for (Typed what : probe.typed) {
                KindSheet s(kind);
                ASSERT_TRUE(s.db.open());
                s.LoadWithCompanions();
                const WritingCommand command = s.sheet->WritingCommands()[n];
                const Where where = probe.where(s);
                const bool held = command.holds(where.page);
                const bool multiLine = what == Typed::LineBreak || what == Typed::LineBreakLast;
                ASSERT_TRUE(s.Visit(where.page));
                QWidget* field = s.sheet->Page(where.page)->GetDlgItem(where.field);
                ASSERT_TRUE(!multiLine || qobject_cast<QPlainTextEdit*>(field));
                if (!held && what != Typed::Separator)
                    continue;
                SCOPED_TRACE(std::string(command.ext) + " " + probe.name + " " + std::to_string(int(what)));
                const std::string file = std::string("t.") + (IsReport(command) ? probe.report : probe.data);
                const std::string own = std::string("t.") + command.ext;
                Retype(field, probe.value);
                TypeAfter(field, what);
                const QString typed = FieldText(field);
                s.messages.clear();
                s.Run(command.id, s.dir.file(own));
                if (!held) {
                    ++passed;
                    EXPECT_TRUE(std::filesystem::exists(s.dir.file(own))) << sheettest::Texts(s.messages);
                    EXPECT_EQ(s.Naming(command.notSaved), 0) << sheettest::Texts(s.messages);
                    continue;
                }
                char written[64];
                const char* form = IsReport(command) ? probe.reportForm : probe.dataForm;
                std::snprintf(written, sizeof written, form, probe.value);
                if (what == Typed::LineBreakLast) {
                    EXPECT_EQ(FieldText(field).toStdString(), probe.value) << "the page shows what the file holds";
                    ASSERT_TRUE(std::filesystem::exists(s.dir.file(file))) << sheettest::Texts(s.messages);
                    EXPECT_NE(testutil::ReadFile(s.dir.file(file)).find(written), std::string::npos);
                    continue;
                }
                ++refused;
                EXPECT_FALSE(std::filesystem::exists(s.dir.file(file)));
                EXPECT_FALSE(std::filesystem::exists(s.dir.file(own)));
                const std::string named = sheettest::FieldNamed(*s.sheet, where.page, where.field);
                EXPECT_EQ(sheettest::Texts(s.messages),
                          std::string(command.notSaved) + "\n" + named + CauseOf(what) + "\n");
                EXPECT_EQ(s.sheet->GetActiveIndex(), where.page);
                EXPECT_EQ(FieldText(field), typed);
                EXPECT_EQ(field->window()->focusWidget(), field);

                Retype(field, probe.value);
                s.messages.clear();
                s.Run(command.id, s.dir.file(own));
                EXPECT_EQ(FieldText(field).toStdString(), probe.value);
                ASSERT_TRUE(std::filesystem::exists(s.dir.file(file))) << sheettest::Texts(s.messages);
                EXPECT_NE(testutil::ReadFile(s.dir.file(file)).find(written), std::string::npos)
                    << testutil::ReadFile(s.dir.file(file));
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(passed > 0, count > 2) << "the commands of a companion alone";
}

// A File menu item that saves is a command the sheet declares as writing: none can skip the check.
TEST_P(SheetUnstorableTest, EverySaveOfTheFileMenuIsDeclaredAsWriting)
{
    KindSheet s(kind);
    std::vector<int> declared;
    for (const WritingCommand& command : s.sheet->WritingCommands())
        declared.push_back(command.id);
    auto* file = qobject_cast<QMenu*>(s.sheet->MenuAction(ID_LOAD_TEST)->parent());
    ASSERT_NE(file, nullptr);
    for (QAction* action : file->actions()) {
        const int id = s.sheet->CommandOf(action);
        if (action->text().startsWith("Save") && s.sheet->HasCommand(id)) {
            EXPECT_NE(std::find(declared.begin(), declared.end(), id), declared.end()) << action->text().toStdString();
        }
    }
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
// refused at the field, which keeps what was typed, and a box names it and the version the file
// writes; a version its file holds is saved as shown.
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
            EXPECT_EQ(sheettest::Texts(s.messages), "The test was not saved.\n" +
                                                        sheettest::FieldNamed(*s.sheet, 0, kind.versionId) +
                                                        "holds no version the file will hold: it writes '" + own +
                                                        "' there.\n");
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

// A control's id in its window (a drop-down box's, for its edit); -1 for none.
int ControlId(const CDlgControls& controls, const QWidget* field)
{
    for (int id = 0; id < 0x10000; ++id) {
        if (controls.GetDlgItem(id) == field || controls.GetDlgItem(id) == field->parentWidget())
            return id;
    }
    return -1;
}

// A control as a failure names it: its window and its id there.
std::string Named(const QWidget* window, const CDlgControls& controls, const QWidget* field)
{
    const int id = ControlId(controls, field);
    return window->windowTitle().toStdString() + (id < 0 ? ", a control of no id" : ", control " + std::to_string(id));
}

// What no file holds, typed at the end of a control's text: `check` is asked while the control
// shows it (or what it made of it), then the control is given its text back. What the control
// will not show (a digits-only field) needs no check.
void TypeWhatNoFileHolds(QWidget* field, Typed what, const std::function<void(const std::string& what)>& check)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    const QString before = FieldText(field);
    TypeAfter(field, what);
    const QString typed = FieldText(field);
    if (typed == before)
        return;
    check(what == Typed::Separator ? "a '|'" : "a character outside the code page");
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
// or keeps it from every file: while a page shows it, Save Test writes nothing and its box names
// the control and why, or writes the test as it was and leaves the page showing so; a dialog's OK
// keeps the dialog open, or gives the test nothing of it. The controls are found on the pages and
// dialogs themselves, so one that a page gains is asked too.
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
            for (Typed unstorable : {Typed::Separator, Typed::OutsideCodePage}) {
                TypeWhatNoFileHolds(field, unstorable, [&](const std::string& what) {
                    const QString shown = FieldText(field);
                    s.messages.clear();
                    const std::string bytes = saved();
                    if (!bytes.empty()) {
                        EXPECT_EQ(bytes, before) << Named(&page, page, field) << ": " << what << " saved";
                        EXPECT_NE(FieldText(field), shown) << Named(&page, page, field) << ": " << what;
                    } else {
                        // The box names the control and why, as it names every field.
                        EXPECT_EQ(sheettest::Texts(s.messages),
                                  "The test was not saved.\n" +
                                      sheettest::FieldNamed(*s.sheet, index, ControlId(page, field)) +
                                      CauseOf(unstorable) + "\n")
                            << Named(&page, page, field);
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
            for (Typed unstorable : {Typed::Separator, Typed::OutsideCodePage}) {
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
