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

#include <QMenu>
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
