// A text a file stores is shown as its file holds it, and a load then a save with no edit keeps
// whatever shape of it the files' readers and writers keep: a lone CR in a field, a tab ending it.

#include "common/ui/DateField.h"
#include "common/ui/HsvdPage.h"
#include "common/ui/HsvdTestSheet.h"

#include "FixtureFiles.h"
#include "SheetHarness.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace test_sheet_stored_texts {

using namespace fixturefiles;

namespace {

// A field of the first record of a section (by its number in the line), as the test held keeps it.
struct CrInField {
    const char* fixture;
    const char* section;
    int field;
    std::function<std::string(ITestFile&)> held;
};

template <class D> std::function<std::string(ITestFile&)> FirstOf(CStringArray D::*array)
{
    return [array](ITestFile& test) { return (dynamic_cast<D&>(test).*array)[1].str(); };
}

template <class D> std::function<std::string(ITestFile&)> TheOne(CString D::*member)
{
    return [member](ITestFile& test) { return (dynamic_cast<D&>(test).*member).str(); };
}

} // namespace

// A CR LF file whose record holds a lone CR inside a field (a hand edit, another program's
// value) keeps that CR in the field: the record is read whole, without a separator box, and
// the field holds the CR, also where the file's first line (its "# Source" comment) holds a lone
// CR too, until a page shows it: a page shows and stores it as its file holds it, without the
// CR. Saving drops the CR from the value, as every line break in a value, and writes the test as
// its twin without the CR, without a box.
TEST(SheetStoredTextsTest, ALoneCrInAFieldOfACrLfFileStaysInTheField)
{
    const CrInField rows[] = {
        {"vehicle/vtb_valid.mv5", "OCCUPANT", 11, FirstOf(&CVehData::m_saOccDummyDescription)},
        {"vehicle/vtb_full.mv4", "OCCUPANT", 12, FirstOf(&CVehData::m_saOccDummyDescription)},
        {"vehicle/vtb_valid.mv5", "VEHICLE", 80, FirstOf(&CVehData::m_saVehComments)},
        {"biomech/cadaver.mv5", "BIO OCCUPANT", 11, TheOne(&CBioData::m_strBioDeathCause)},
        {"biomech/bio.mv4", "BIO OCCUPANT", 12, TheOne(&CBioData::m_strBioDeathCause)},
        {"component/sheet/comp.mv5", "VEHICLE", 1, FirstOf(&CCompData::m_saVehMake)},
        {"component/comp_full.mv4", "VEHICLE", 2, FirstOf(&CCompData::m_saVehMake)},
        {"crashavoid/full.mv5", "TEST", 1,
         [](ITestFile& test) { return dynamic_cast<CTcaData&>(test).m_pTestRecord->m_strTitle; }},
        {"crashavoid/full.mv5", "VEHICLE", 18,
         [](ITestFile& test) { return dynamic_cast<CTcaData&>(test).m_VehicleRecords.at(0).m_strCommentary; }},
        {"swg/full.mv5", "TEST", 2, TheOne(&CSWGData::m_strTitle)},
        {"swg/full.mv4", "INSTRUMENTATION", 17, FirstOf(&CSWGData::m_saInstComments)},
    };
    testutil::TempDir dir;
    for (const CrInField& row : rows) {
        const Fixture& fixture = FixtureNamed(row.fixture);
        SCOPED_TRACE(fixture.name + ", " + row.section + " field " + std::to_string(row.field));
        size_t value = fixture.text.find(std::string("----- ") + row.section + " -----\r\n");
        ASSERT_NE(value, std::string::npos);
        do
            value = fixture.text.find('\n', value) + 1;
        while (fixture.text[value] == '#');
        for (int n = 0; n < row.field; ++n)
            value = fixture.text.find('|', value) + 1;
        const std::string withoutCr = fixture.text.substr(value, fixture.text.find_first_of("|\r\n", value) - value);
        std::string withCr = withoutCr;
        ASSERT_GE(withCr.size(), 3u);
        // Put together rather than inserted into: GCC 12's optimiser warns of an overlap that
        // cannot be in an insert of a short text.
        withCr = withCr.substr(0, 2) + "\r" + withCr.substr(2);
        const std::string text = fixture.text.substr(0, value + 2) + "\r" + fixture.text.substr(value + 2);
        const std::string path = dir.file(fixture.version == 5 ? "offered.mv5" : "offered.mv4");
        const std::vector<std::string> twin = LoadedAndSaved(fixture, path, fixture.text);
        ASSERT_TRUE(text.starts_with("# Source"));
        for (const std::string& offered : {text, "# Source\r" + text.substr(8)}) {
            SCOPED_TRACE(testing::PrintToString(offered.substr(0, offered.find('\n'))));
            const std::vector<std::string> seen = LoadedAndSaved(fixture, path, offered, [&](KindSheet& s) {
                EXPECT_EQ(Told(s), std::vector<std::string> {});
                const std::string held = row.held(s.Data());
                EXPECT_TRUE(held == withCr || held == withoutCr) << testing::PrintToString(held);
            });
            EXPECT_EQ(seen, twin);
        }
    }
}

namespace {

// Whether a reader of numbers takes the whole field as one (an infinite or odd one too).
bool IsNumberText(const std::string& field)
{
    const std::string trimmed = CString(field).Trim(' ').str();
    char* end = nullptr;
    std::strtod(trimmed.c_str(), &end);
    return !trimmed.empty() && *end == '\0';
}

// The fields of a record line a change is made to: those that hold a text (no number, which a
// reader of numbers would change, which is no page's doing), or the empty ones.
enum class Fields { Texts, Empty };

// The file with `change` made to every field of every record line that `fields` names, but not
// the field at position `untouched` of a line.
std::string WithEvery(Fields fields, const std::string& text,
                      const std::function<void(std::string& field, size_t first)>& change, int untouched = -1)
{
    std::vector<Line> lines = Lines(text);
    bool records = false;
    for (Line& line : lines) {
        if (line.text.starts_with("-----")) {
            records = IsSectionMarker(line.text);
            continue;
        }
        if (!records || line.text.starts_with("#") || line.text.find('|') == std::string::npos)
            continue;
        std::string out;
        size_t from = 0;
        for (int position = 0; from <= line.text.size(); ++position) {
            size_t end = line.text.find('|', from);
            if (end == std::string::npos)
                end = line.text.size();
            std::string field = line.text.substr(from, end - from);
            const size_t first = field.find_first_not_of(' ');
            const bool named = fields == Fields::Empty ? first == std::string::npos
                                                       : first != std::string::npos && field.size() - first >= 2 &&
                                                             !IsNumberText(field);
            if (named && position != untouched)
                change(field, first);
            out += field;
            if (end < line.text.size())
                out += '|';
            from = end + 1;
        }
        line.text = out;
    }
    return Joined(lines);
}

std::string WithEveryText(const std::string& text, const std::function<void(std::string& field, size_t first)>& change,
                          int untouched = -1)
{
    return WithEvery(Fields::Texts, text, change, untouched);
}

// A lone CR after the first character of every text.
std::string WithCrInEveryText(const std::string& text)
{
    return WithEveryText(text, [](std::string& field, size_t first) { field.insert(first + 1, "\r"); });
}

} // namespace

// A lone CR in any text field of a file, shown on any page or record, is shown as its file holds
// it: every page visited, the test loads, saves and reports as its twin without the CRs, with the
// boxes its twin shows and no other (no date is told bad, no field refused).
TEST(SheetStoredTextsTest, ALoneCrInAnyTextIsShownAsItsFileHoldsIt)
{
    testutil::TempDir dir;
    for (const Fixture& fixture : Fixtures()) {
        {
            SCOPED_TRACE(fixture.name);
            const std::string path = dir.file(fixture.version == 5 ? "offered.mv5" : "offered.mv4");
            const auto everyPage = [](KindSheet& s) { s.VisitEveryPage(); };
            const std::vector<std::string> twin = LoadedAndSaved(fixture, path, fixture.text, everyPage);
            const std::string damaged = WithCrInEveryText(fixture.text);
            EXPECT_GT(std::count(damaged.begin(), damaged.end(), '\r'), std::count(fixture.text.begin(), fixture.text.end(), '\r'));
            EXPECT_EQ(LoadedAndSaved(fixture, path, damaged, everyPage), twin);
        }
    }
}

namespace {

// A shape a stored text may have that the readers keep (they trim blanks alone).
struct StoredShape {
    const char* name;
    Fields fields;
    std::function<void(std::string& field, size_t first)> change;
    bool read; // a reader keeps it (blanks at the ends it trims)
    // The shape as a file that keeps it is written again.
    std::function<void(std::string& field, size_t first)> written;
};

const auto kTabEnding = [](std::string& field, size_t) { field += '\t'; };
const auto kTabAlone = [](std::string& field, size_t) { field = "\t"; };

const StoredShape kStoredShapes[] = {
    {"a tab ending every text", Fields::Texts, kTabEnding, true, kTabEnding},
    {"a tab and blanks ending every text", Fields::Texts, [](std::string& field, size_t) { field += "\t  "; }, true,
     kTabEnding},
    {"blanks around every text", Fields::Texts,
     [](std::string& field, size_t first) { field = "  " + field.substr(first) + "  "; }, false, {}},
    {"a tab alone in every empty field", Fields::Empty, kTabAlone, true, kTabAlone},
};

// What a load and a save with no edit keep of the shapes the readers keep, by kind and file. The
// vehicle, biomechanics and component test files are written trimmed of white space, the others as
// held; the test reference is one value of the test on every file, so a companion holds it as the
// test file does (field 1 of a camera line, 9 of an intrusion point).
struct KeptShapes {
    const char* kind;
    const char* ext;
    bool kept;
    int asTheTestFile = -1;
};

const KeptShapes kKeptShapes[] = {
    {"Vehicle", ".mv5", false},       {"Vehicle", ".hs5", true, 1},      {"Vehicle", ".ip5", true, 9},
    {"Biomechanics", ".mv5", false},  {"Biomechanics", ".hs5", true, 1}, {"Component", ".mv5", false},
    {"Component", ".hs5", true, 1},   {"CrashAvoidance", ".mv5", true},  {"CrashAvoidance", ".hs5", true},
    {"Swg", ".mv5", true},            {"Swg", ".hs5", true},
};

const KeptShapes* KeptIn(const Kind& kind, const std::string& file)
{
    for (const KeptShapes& row : kKeptShapes) {
        if (kind.caseName == std::string(row.kind) && file.ends_with(row.ext))
            return &row;
    }
    return nullptr;
}

// Load Test of a kind's valid test with its companions, `shape` (where given) made to each file.
void LoadShaped(KindSheet& s, const StoredShape* shape)
{
    const auto shaped = [shape](const std::string& text) {
        return shape ? WithEvery(shape->fields, text, shape->change) : text;
    };
    const Kind& kind = s.kind;
    const std::string test = kind.intrusionTest ? s.Fixture(std::string(kind.intrusionTest) + ".mv5")
                                                : testutil::DataPath(kind.fixture);
    WriteFile(s.dir.file("src.mv5"), shaped(ReadFile(test)));
    if (kind.sheet.hasCameras)
        WriteFile(s.dir.file("src.hs5"), shaped(sheettest::kTwoCameras));
    if (kind.intrusionTest)
        WriteFile(s.dir.file("src.ip5"), shaped(ReadFile(s.Fixture(std::string(kind.intrusionTest) + ".ip5"))));
    EXPECT_TRUE(s.Load(s.dir.file("src.mv5")));
}

// Load Test of a kind's valid test with its companions (`shape` made to each file), every page
// visited where `visit` says so, then Save Test with no edit, all of which tells nothing: each file
// written, by extension, date line left out.
std::map<std::string, std::string> SavedWithCompanions(const Kind& kind, const StoredShape* shape, bool visit)
{
    KindSheet s(kind);
    EXPECT_TRUE(s.db.open());
    LoadShaped(s, shape);
    if (visit) {
        EXPECT_TRUE(s.VisitEveryPage()) << sheettest::Texts(s.messages);
    }
    std::filesystem::create_directory(s.dir.file("out"));
    s.Save(s.dir.file("out/saved.mv5"));
    EXPECT_EQ(sheettest::Texts(s.messages), "");
    std::map<std::string, std::string> saved;
    for (const std::string& file : testutil::FolderNames(s.dir.file("out")))
        saved[file] = sheettest::WithoutDate(ReadFile(s.dir.file("out/" + file)));
    EXPECT_EQ(saved.count("saved.mv5"), 1u) << sheettest::Texts(s.messages);
    return saved;
}

} // namespace

// A load then a save with no edit keeps every shape of a stored text that the files' readers and
// writers keep, whether the pages were shown or not, and is never refused: a page changes none (a
// field left as shown keeps its stored text where its file keeps it).
TEST(SheetStoredTextsTest, ALoadAndASaveKeepTheStoredShapesOfTheTexts)
{
    // A date is put in its date form where its page shows it with a picker, white space and all:
    // whether its tab stays is the page's.
    const auto withoutDateTabs = [](const std::string& bytes) {
        return WithEveryText(bytes, [](std::string& field, size_t first) {
            CString date(field.substr(first));
            if (field.ends_with('\t') && ReadDateQuietly(date, "TEST") && !date.IsEmpty())
                field.pop_back();
        });
    };
    for (const Kind& kind : Kinds()) {
        for (const bool visit : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (visit ? ", every page visited" : ""));
            const std::map<std::string, std::string> plain = SavedWithCompanions(kind, nullptr, visit);
            for (const StoredShape& shape : kStoredShapes) {
                SCOPED_TRACE(shape.name);
                const std::map<std::string, std::string> saved = SavedWithCompanions(kind, &shape, visit);
                EXPECT_EQ(saved.size(), plain.size());
                for (const auto& [file, bytes] : plain) {
                    SCOPED_TRACE(file);
                    if (!saved.count(file))
                        continue;
                    const KeptShapes* row = KeptIn(kind, file);
                    ASSERT_NE(row, nullptr) << "a file the table does not name";
                    const bool kept = shape.read && row->kept;
                    const std::string expected =
                        kept ? WithEvery(shape.fields, bytes, shape.written, row->asTheTestFile) : bytes;
                    EXPECT_EQ(withoutDateTabs(saved.at(file)), withoutDateTabs(expected));
                }
            }
        }
    }
}

namespace {

// A field a command writes: the test page's title (a line) on every kind, a camera's view (a box
// of several lines) where there are cameras; the files that hold it, its data file and report.
struct Written {
    const char* name;
    bool (*has)(const Kind&);
    std::function<std::pair<int, int>(KindSheet&)> where; // page index, control id
    const char* data;
    const char* report;
};

const Written kWrittenFields[] = {
    {"title", [](const Kind&) { return true; }, [](KindSheet& s) { return std::pair {0, s.kind.titleId}; }, "mv5",
     "mvr"},
    {"camera view", [](const Kind& kind) { return kind.sheet.hasCameras; },
     [](KindSheet& s) {
         auto& cameras = dynamic_cast<CHsvdTestSheet&>(*s.sheet);
         return std::pair {s.sheet->GetPageIndex(&cameras.m_HsvdPage), int(CHsvdPage::IDC_VIEW_DESCRIPTION)};
     },
     "hs5", "hsr"},
};

QString Shown(QWidget* field)
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(field))
        return box->toPlainText();
    return qobject_cast<QLineEdit*>(field)->text();
}

// A line break after the field's text, as the user types it: Enter in a box of several lines,
// pasted into a line (which shows it as a blank).
void BreakAfter(QWidget* field)
{
    field->setFocus();
    if (auto* box = qobject_cast<QPlainTextEdit*>(field)) {
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        auto* line = qobject_cast<QLineEdit*>(field);
        line->end(false);
        line->insert("\n");
    }
}

} // namespace

// After any command that writes, a field it writes shows what its file holds, whatever the file
// keeps of the white space at a text's ends: a stored tab ending the field, and a line break typed
// after it, which no field takes. Where the file keeps a text's ends (SWG, crash avoidance,
// cameras) the field left as shown keeps its tab; where it trims them (the vehicle, biomechanics and
// component test files) it holds the text alone; either way the page shows the text as a load of
// that file shows it.
TEST(SheetStoredTextsTest, AfterACommandThatWritesAFieldShowsWhatItsFileHolds)
{
    const StoredShape& tabs = kStoredShapes[0];
    int checked = 0;
    for (const Kind& kind : Kinds()) {
        const size_t commands = KindSheet(kind).sheet->WritingCommands().size();
        for (size_t n = 0; n < commands; ++n) {
            KindSheet s(kind);
            ASSERT_TRUE(s.db.open());
            LoadShaped(s, &tabs);
            const WritingCommand command = s.sheet->WritingCommands()[n];
            SCOPED_TRACE(std::string(kind.name) + ", " + command.ext);
            std::vector<std::pair<const Written*, QString>> typed;
            for (const Written& row : kWrittenFields) {
                if (!row.has(kind))
                    continue;
                const auto [page, id] = row.where(s);
                if (!command.holds(page))
                    continue;
                ASSERT_TRUE(s.Visit(page));
                QWidget* field = s.sheet->Page(page)->GetDlgItem(id);
                const QString stored = Shown(field);
                ASSERT_FALSE(stored.isEmpty());
                ASSERT_FALSE(stored.endsWith('\t'));
                BreakAfter(field);
                ASSERT_EQ(Shown(field), stored + "\n");
                typed.emplace_back(&row, stored);
            }
            if (typed.empty())
                continue;
            s.messages.clear();
            s.Run(command.id, s.dir.file("t." + std::string(command.ext)));
            const bool report = std::string(command.ext).ends_with('r');
            for (const auto& [row, stored] : typed) {
                SCOPED_TRACE(row->name);
                ++checked;
                const std::string file = std::string("t.") + (report ? row->report : row->data);
                ASSERT_TRUE(std::filesystem::exists(s.dir.file(file))) << sheettest::Texts(s.messages);
                const std::string bytes = ReadFile(s.dir.file(file));
                const auto [page, id] = row->where(s);
                EXPECT_EQ(Shown(s.sheet->Page(page)->GetDlgItem(id)), stored);
                const std::string text = stored.toStdString();
                if (const KeptShapes* kept = KeptIn(kind, file)) {
                    const std::string held = "|" + text + (kept->kept ? "\t" : "");
                    EXPECT_TRUE(bytes.find(held + "|") != std::string::npos ||
                                bytes.find(held + "\r\n") != std::string::npos)
                        << bytes;
                } else {
                    EXPECT_NE(bytes.find("\t" + text), std::string::npos) << bytes; // a report
                }
                EXPECT_EQ(bytes.find(text + "\n"), std::string::npos) << "the line break is no part of it";
            }
        }
    }
    // The title and the view by Save Test (five kinds, four with cameras), Save Report (the four
    // that report it) and the two camera commands.
    EXPECT_EQ(checked, (5 + 4) + (4 + 4) + 4 * 2);
}

} // namespace test_sheet_stored_texts
