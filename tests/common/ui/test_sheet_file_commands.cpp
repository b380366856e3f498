// The test-file commands over every kind's sheet: a load that finds no test of the kind keeps
// the test held and says so once; the camera companions and the camera commands follow one rule.

#include "biomech/ui/BioMechPropertySheet.h"
#include "component/ui/ComponentPropertySheet.h"
#include "crashavoid/ui/TcaPropertySheet.h"
#include "swg/ui/SWGPropertySheet.h"
#include "vehicle/ui/VehiclePropertySheet.h"

#include "platform/Path.h"

#include "FuseMount.h"
#include "SheetHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_sheet_file_commands {

using sheettest::Kind;
using sheettest::KindRows;
using sheettest::KindSheet;
using sheettest::SaveAll;
using sheettest::TabTexts;
using testutil::ReadFile;
using testutil::WriteFile;

namespace {

using sheettest::kNoCamera;
using sheettest::kTwoCameras;

CHsvdTestSheet* CameraSheet(KindSheet& s) { return dynamic_cast<CHsvdTestSheet*>(s.sheet.get()); }

// The suites over every kind and over the kinds with cameras.
class SheetFileCommandsTest : public sheettest::KindTest {};
class CameraSheetFileCommandsTest : public sheettest::KindTest {};
class ReportSheetFileCommandsTest : public sheettest::KindTest {};

// The edits every page shows, by control id (a drop-down box's through its edit part), read
// without bringing the page to the front, which would reload it from the data.
std::vector<std::map<int, QString>> ShownEdits(KindSheet& s)
{
    std::vector<std::map<int, QString>> pages;
    for (int index = 0; index < s.sheet->PageCount(); ++index) {
        std::map<int, QString>& shown = pages.emplace_back();
        const CPropertyPage& page = *s.sheet->Page(index);
        for (int id = 1; id <= 0xFFFF; ++id) {
            QLineEdit* line = page.Item<QLineEdit>(id);
            if (auto* box = page.Item<QComboBox>(id))
                line = box->lineEdit();
            if (line)
                shown[id] = line->text();
            else if (auto* text = page.Item<QPlainTextEdit>(id))
                shown[id] = text->toPlainText();
        }
    }
    return pages;
}

} // namespace

// Every page, the ones added last included, shows after Clear All what it shows when a new
// sheet is cleared: nothing of the test held before.
TEST_P(SheetFileCommandsTest, ClearAllTakesTheTestOffEveryPage)
{
    KindSheet fresh(kind);
    ASSERT_TRUE(fresh.db.open());
    ASSERT_TRUE(fresh.VisitEveryPage());
    fresh.sheet->RunCommand(ID_CLEAR_ALL_PAGES);
    const auto empty = ShownEdits(fresh);

    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    ASSERT_TRUE(s.VisitEveryPage());
    ASSERT_TRUE(s.Load(s.WriteTest("t", CameraSheet(s) ? kTwoCameras : "")));
    ASSERT_TRUE(s.VisitEveryPage());
    ASSERT_NE(ShownEdits(s), empty);
    s.messages.setNextAnswer(IDYES);
    s.sheet->RunCommand(ID_CLEAR_ALL_PAGES);
    ASSERT_TRUE(s.sheet->m_bCleared);
    const auto cleared = ShownEdits(s);
    ASSERT_EQ(cleared.size(), empty.size());
    for (size_t index = 0; index < empty.size(); ++index) {
        SCOPED_TRACE(TabTexts(*s.sheet)[static_cast<int>(index)].toStdString());
        for (const auto& [id, text] : empty[index])
            EXPECT_EQ(cleared[index].at(id).toStdString(), text.toStdString()) << "control " << id;
    }
}

// ---- Every kind takes back what it writes, and no other kind takes it ----

namespace {

// The text of a file with the line after its first line holding `marker` changed by `edit`.
std::string WithLineAfter(std::string bytes, const std::string& marker, const std::function<void(std::string&)>& edit)
{
    const size_t at = bytes.find(marker);
    const size_t begin = bytes.find('\n', at) + 1;
    const size_t end = bytes.find('\r', begin);
    std::string line = bytes.substr(begin, end - begin);
    edit(line);
    return bytes.replace(begin, end - begin, line);
}

// The file's head, then its TEST section alone, or everything but its TEST section.
std::string TestSectionAlone(const std::string& bytes, bool alone)
{
    const size_t marker = bytes.find("----- TEST -----");
    const size_t next = bytes.find("-----", bytes.find('\n', bytes.find('\n', marker) + 1));
    if (alone)
        return bytes.substr(0, next) + "----- END -----\r\n";
    return bytes.substr(0, marker) + bytes.substr(next);
}

std::string Fixture(const char* name) { return ReadFile(testutil::DataPath(name)); }

// What a row starts from: a file loaded (none: a fresh sheet, or one after Clear All Pages) and
// the boxes its load shows.
struct Start {
    std::string name;
    std::string bytes;
    const char* ext = ".mv5"; // nullptr: nothing loaded
    bool clear = false;
    std::vector<std::string> told {};
    // false: the kind's checks before a save stop Save Test (an untouched sheet, no occupant, no
    // component record, a version-4 test's pages that fail them); the row shows the load only.
    bool saves = true;
};

// The starts of a kind: a fresh sheet, Clear All Pages, every section full, the TEST section
// alone, records alone, and the version-4 files the kind's reader takes after a message.
std::vector<Start> StartsOf(const Kind& kind)
{
    const bool records = kind.savesWithoutRecords;
    const std::string full = Fixture(kind.fixture);
    std::vector<Start> starts = {
        {"fresh", "", nullptr, false, {}, kind.untouchedWrites},
        {"cleared", "", nullptr, true, {}, records},
        {"full", full},
        {"test alone", TestSectionAlone(full, true), ".mv5", false, {}, records},
    };
    if (kind.fixtureV4)
        starts.push_back({"version 4", Fixture(kind.fixtureV4), ".mv4", false, {}, kind.savesVersion4});
    if (kind.readsWithoutTestSection)
        starts.push_back({"curves alone", TestSectionAlone(full, false)});
    if (const auto& odd = kind.oddVersion4TestLine) {
        Start start {odd->name, WithLineAfter(Fixture(kind.fixtureV4), "----- TEST", odd->edit), ".mv4", false, {},
                     kind.savesVersion4};
        if (*odd->told)
            start.told.push_back(odd->told);
        starts.push_back(std::move(start));
    }
    return starts;
}

// What is typed on the test page before the save: the Version Number and the Title.
struct Typing {
    const char* name;
    const char* version; // nullptr: left as it is
    std::string title;   // "-": left as it is
};

const Typing kTypings[] = {
    {"nothing typed", nullptr, "-"},
    {"Version Number empty", "", "-"},
    {"Version Number typed", "Q7", "-"},
    {"Version Number of digits", "12", "-"},
    {"Title empty", nullptr, ""},
    {"Title of digits", nullptr, "0123456789"},
    {"Title at its longest", nullptr, std::string(70, 'W')},
};

void Type(KindSheet& s, int id, const std::string& text)
{
    auto* edit = s.sheet->GetPage(0)->Item<QLineEdit>(id);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// Boxes told, the clear question left out.
std::vector<std::string> Told(KindSheet& s)
{
    std::vector<std::string> told = s.messages.texts();
    std::erase(told, std::string("Really clear all entries?"));
    return told;
}

// Every row of the kind's round trip: the start, the typing, then Save Test; the file written is
// loaded with Load Test into the same sheet and saved again. Returns the files written first.
std::vector<std::pair<const Kind*, std::string>> RoundTrips(const Kind& kind, const testutil::TempDir& keep)
{
    std::vector<std::pair<const Kind*, std::string>> written;
    int row = 0;
    // The boxes every load of the kind shows are not this test's: it asserts what is left.
    const std::vector<std::string> everyLoad = sheettest::BoxesOfAValidLoad(kind);
    for (const Start& start : StartsOf(kind)) {
        for (const Typing& typing : kTypings) {
            if (std::string(typing.name) != "nothing typed" &&
                (!start.saves || (start.name != "full" && start.name != "cleared")))
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + start.name + ", " + typing.name);
            KindSheet s(kind);
            if (!s.db.open()) {
                ADD_FAILURE() << "no code tables";
                return written;
            }
            if (start.clear)
                s.sheet->RunCommand(ID_CLEAR_ALL_PAGES);
            if (start.ext) {
                const std::string path = s.dir.file(std::string("start") + start.ext);
                WriteFile(path, start.bytes);
                s.Run(ID_LOAD_TEST, path);
            }
            EXPECT_EQ(sheettest::Without(Told(s), start.ext ? everyLoad : std::vector<std::string> {}), start.told);
            s.messages.clear();
            s.sheet->SetActivePage(0);
            if (typing.version)
                Type(s, kind.versionId, typing.version);
            if (typing.title != "-")
                Type(s, kind.titleId, typing.title);
            const std::string first =
                keep.file(std::string(kind.caseName) + "-row" + std::to_string(++row) + ".mv5");
            s.Run(ID_SAVE_TEST, first);
            if (!start.saves) {
                EXPECT_FALSE(std::filesystem::exists(first));
                continue;
            }
            // A typed version its file would not hold is refused at the field (SheetVersionTest).
            if (typing.version && !std::filesystem::exists(first) &&
                dynamic_cast<ISheetPage&>(*s.sheet->Page(0)).ShowUnstorableField())
                continue;
            EXPECT_EQ(Told(s), std::vector<std::string> {});
            if (!std::filesystem::exists(first)) {
                ADD_FAILURE() << "not saved";
                continue;
            }
            written.emplace_back(&kind, first);
            s.messages.clear();
            s.Run(ID_LOAD_TEST, first);
            EXPECT_EQ(sheettest::Without(Told(s), everyLoad), std::vector<std::string> {});
            s.Run(ID_SAVE_TEST, s.dir.file("again.mv5"));
            EXPECT_EQ(s.Written("again.mv5"), sheettest::WithoutDate(ReadFile(first)));
        }
    }
    return written;
}

} // namespace

TEST_P(SheetFileCommandsTest, TakesBackEveryTestItSaves)
{
    testutil::TempDir keep;
    RoundTrips(kind, keep);
}

TEST_P(SheetFileCommandsTest, TakesNoOtherKindsTestAndTheHeldTestStays)
{
    testutil::TempDir keep;
    // What every other kind writes, every fixture of either version, files empty, of one byte and
    // without sections.
    std::vector<std::pair<const Kind*, std::string>> files;
    for (const Kind* other : KindRows()) {
        if (other == &kind)
            continue;
        SCOPED_TRACE(std::string("written by ") + other->name);
        const auto written = RoundTrips(*other, keep);
        files.insert(files.end(), written.begin(), written.end());
    }
    for (const Kind* of : KindRows()) {
        const std::filesystem::path folder =
            std::filesystem::path(testutil::DataPath(of->fixture)).parent_path();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".mv5" || ext == ".mv4")
                files.emplace_back(of, entry.path().string());
        }
    }
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>> {
             {"empty", ""}, {"one", "x"}, {"plain", "A text of no sections.\r\nIts second line.\r\n"}}) {
        for (const char* ext : {".mv5", ".mv4"}) {
            files.emplace_back(nullptr, keep.file(name + ext));
            WriteFile(files.back().second, bytes);
        }
    }
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.WriteTest("t", CameraSheet(s) ? kTwoCameras : ""));
    s.messages.clear();
    const std::vector<std::string> before = SaveAll(s, "before");
    ASSERT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& file) { return file.starts_with(".mv5: "); }))
        << "no test file written";
    // Beside each, a camera file that cannot be read (a folder of its name): a file refused says
    // only that, and nothing of companions it read for a test it does not load.
    std::filesystem::create_directory(s.dir.file("offered.hs5"));
    for (const auto& [of, file] : files) {
        if (of == &kind || (!kind.fixtureV4 && file.ends_with(".mv4")))
            continue;
        SCOPED_TRACE(file);
        // Offered under a name of the sheet's own: the name says nothing of the kind.
        const std::string path = s.dir.file(std::string("offered") + std::filesystem::path(file).extension().string());
        WriteFile(path, ReadFile(file));
        s.messages.clear();
        s.messages.setNextAnswer(IDYES);
        s.Run(ID_LOAD_TEST, path);
        EXPECT_EQ(Told(s), std::vector<std::string> {sheettest::Refusal(kind, path)});
    }
    s.messages.clear();
    EXPECT_EQ(SaveAll(s, "after"), before);
    EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
}

TEST(SheetFileOperationsTest, AKindWithoutAFileOrReportSaysSo)
{
    CTcaData data;
    EXPECT_EQ(data.ReadVersion4("t.mv4").message, "Crash Avoidance tests have no version-4 file.");
    EXPECT_EQ(data.WriteReport("t.mvr").message, "Crash Avoidance tests have no report.");
    EXPECT_EQ(data.ImportGR('1', "t.gr1").message, "Crash Avoidance tests have no GR file.");
    EXPECT_FALSE(CVehData().ImportGR('9', "t.gr9"));
}

TEST_P(SheetFileCommandsTest, AFailedLoadNamesTheFileReadablyAndTheCause)
{
    KindSheet s(kind);
    std::filesystem::create_directory(s.dir.file("Prüfung é"));
    const std::string junk = s.dir.file("Prüfung é/junk.mv5");
    WriteFile(junk, "junk\r\n");
    s.Run(ID_LOAD_TEST, junk);
    ASSERT_EQ(s.messages.count(), 1);
    EXPECT_EQ(s.messages.last().text, sheettest::Refusal(kind, PathForMessage(junk.c_str()).str()));
    auto cannotOpen = [this](const std::string& path, const std::string& cause) {
        return kind.openFailureNamesNoCause ? "File " + path + " cannot open" : "Can't open file " + path + cause;
    };
    // A file that is not there: the cause, as the readers name it.
    s.messages.clear();
    const std::string gone = s.dir.file("gone.mv5");
    s.Run(ID_LOAD_TEST, gone);
    ASSERT_GE(s.messages.count(), 1);
    EXPECT_EQ(s.messages.messages().front().text, cannotOpen(gone, ", error = 2\n"));
    // A pipe named like a test: not the access-denied cause, what it is.
    s.messages.clear();
    const std::string pipe = s.dir.file("pipe.mv5");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    s.Run(ID_LOAD_TEST, pipe);
    ASSERT_GE(s.messages.count(), 1);
    EXPECT_EQ(s.messages.messages().front().text,
              cannotOpen(pipe, ": it is a folder, pipe or device, not a plain file.\n"));
}

TEST_P(CameraSheetFileCommandsTest, EveryLoadSetsTheCameraItemsAndTheTouchedState)
{
    {
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        CHsvdTestSheet& sheet = *CameraSheet(s);
        s.Run(ID_LOAD_TEST, s.WriteTest("t", kTwoCameras));
        EXPECT_TRUE(sheet.m_bHsvdValid);
        // A version-4 test has no camera: the camera items follow it.
        s.messages.setNextAnswer(IDYES);
        s.Run(ID_LOAD_TEST, testutil::DataPath(kind.fixtureV4));
        EXPECT_EQ(s.Data().Cameras()->CameraCount(), 0);
        EXPECT_FALSE(sheet.m_bHsvdValid);
    }
    // A GR file merged into a new sheet: Clear All Pages now asks.
    {
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        s.Run(ID_LOAD_TEST, testutil::DataPath(kind.gr));
        EXPECT_FALSE(s.sheet->m_bUntouched);
        s.messages.clear();
        s.messages.setNextAnswer(IDNO);
        s.sheet->RunCommand(ID_CLEAR_ALL_PAGES);
        EXPECT_EQ(sheettest::Texts(s.messages), "Really clear all entries?\n");
    }
}

TEST_P(CameraSheetFileCommandsTest, CameraCompanionsKeepTheTestReferenceAndACameraFileWithoutCamerasKeepsThem)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.WriteTest("plain"));
    const CString reference = s.Data().Cameras()->m_strTestReference;
    ASSERT_FALSE(reference.IsEmpty());
    s.messages.setNextAnswer(IDYES);
    s.Run(ID_LOAD_TEST, s.WriteTest("t", kTwoCameras));
    EXPECT_EQ(s.Data().Cameras()->CameraCount(), 2);
    EXPECT_EQ(s.Data().Cameras()->m_strTestReference, reference);
    // Saved, the test and its cameras carry the test's reference: the camera file's is gone.
    s.Run(ID_SAVE_TEST, s.dir.file("saved.mv5"));
    const std::string field = "|" + reference.str() + "|";
    EXPECT_NE(ReadFile(s.dir.file("saved.mv5")).find(field), std::string::npos);
    EXPECT_EQ(s.Written("saved.hs5"), "# Source: High Speed Video Data\r\n----- HSVD -----\r\n"
                                      "1" + field + "0.25|Left|one\r\n2" + field + "0.5|Right|two\r\n"
                                      "----- END -----\r\n");
    s.Run(ID_LOAD_HSVD_ONLY, testutil::DataPath("hsvd/three.hs5"));
    EXPECT_EQ(s.Data().Cameras()->CameraCount(), 3);
    EXPECT_EQ(s.Data().Cameras()->m_strTestReference, reference);

    WriteFile(s.dir.file("none.hs5"), "# Source: High Speed Video Data\r\n----- HSVD -----\r\n----- END -----\r\n");
    WriteFile(s.dir.file("text.hs5"), "no cameras here\r\n");
    for (const char* name : {"none.hs5", "text.hs5"}) {
        s.messages.clear();
        s.Run(ID_LOAD_HSVD_ONLY, s.dir.file(name));
        EXPECT_EQ(sheettest::Texts(s.messages),
                  "File " + s.dir.file(name) + " holds no high-speed video camera.\n");
        EXPECT_EQ(s.Data().Cameras()->CameraCount(), 3);
    }
}

// Save Report writes the camera shown as typed; a kind whose report checks the cameras writes no
// report of them while one is bad, the vehicle's writes them as they are.
TEST_P(CameraSheetFileCommandsTest, AReportWritesTheShownCameraOnceItPassesWhereTheKindChecksIt)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    CHsvdTestSheet& sheet = *CameraSheet(s);
    s.Run(ID_LOAD_TEST, s.WriteTest("t", kTwoCameras));
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageIndex(&sheet.m_HsvdPage)));
    auto* scale = sheet.m_HsvdPage.Item<QLineEdit>(CHsvdPage::IDC_SCALE_FACTOR);
    scale->clear();
    QTest::keyClicks(scale, "abc-9");
    s.messages.clear();
    s.Run(ID_SAVE_REPORT, s.dir.file("bad.mvr"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("bad.mvr")));
    if (kind.reportChecksCameras) {
        EXPECT_EQ(sheettest::Texts(s.messages), "Illegal data found. No file output.\n");
        EXPECT_FALSE(std::filesystem::exists(s.dir.file("bad.hsr")));
    } else {
        EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
        EXPECT_NE(ReadFile(s.dir.file("bad.hsr")).find("Video Frame Scale Factor:\tabc-9\r\n"), std::string::npos);
    }

    scale->clear();
    QTest::keyClicks(scale, "0.75");
    s.messages.clear();
    s.Run(ID_SAVE_REPORT, s.dir.file("good.mvr"));
    EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
    EXPECT_NE(ReadFile(s.dir.file("good.hsr")).find("0.75"), std::string::npos);
}

// The camera check after a load sets the menu items only: the camera page it makes for the check
// is not left in front (a kind's own page checks after a load may bring their pages to the front).
TEST_P(CameraSheetFileCommandsTest, TheCameraCheckAfterALoadLeavesTheCameraPageBehind)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    CHsvdTestSheet& sheet = *CameraSheet(s);
    const int cameras = sheet.GetPageIndex(&sheet.m_HsvdPage);
    for (const std::string& path : {testutil::DataPath(kind.fixtureV4), testutil::DataPath(kind.gr),
                                    s.WriteTest("t", kTwoCameras), s.WriteTest("u", kTwoCameras)}) {
        SCOPED_TRACE(path);
        sheet.SetActivePage(0);
        s.Run(ID_LOAD_TEST, path);
        EXPECT_NE(sheet.GetActiveIndex(), cameras);
        if (kind.loadKeepsFirstPage) {
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
        }
    }
    EXPECT_TRUE(sheet.m_bHsvdValid) << "the cameras of the last test were checked";
}

// A field showing a character its file cannot hold stops Save Report as it stops Save Test: the
// field is brought forward and nothing is written that differs from the page.
TEST_P(ReportSheetFileCommandsTest, AReportRefusesAFieldItsFileCannotHold)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    ASSERT_TRUE(s.sheet->HasCommand(ID_SAVE_REPORT));
    s.Run(ID_LOAD_TEST, s.WriteTest("t"));
    ASSERT_TRUE(s.sheet->SetActivePage(0));
    QLineEdit* field = nullptr;
    for (auto* line : s.sheet->GetPage(0)->findChildren<QLineEdit*>()) {
        if (line->isEnabled() && !line->isReadOnly() && !line->text().isEmpty() && line->maxLength() > 10) {
            field = line;
            break;
        }
    }
    ASSERT_NE(field, nullptr);
    field->setText(field->text() + QString::fromUtf8(" \u03a9")); // as pasted
    ASSERT_TRUE(s.sheet->SetActivePage(1) || s.sheet->GetActiveIndex() == 0);
    for (int command : {ID_SAVE_REPORT, ID_SAVE_TEST}) {
        const std::string name = command == ID_SAVE_REPORT ? "bad.mvr" : "bad.mv5";
        s.Run(command, s.dir.file(name));
        EXPECT_FALSE(std::filesystem::exists(s.dir.file(name))) << name;
        EXPECT_EQ(s.sheet->GetActiveIndex(), 0) << name;
        EXPECT_EQ(field->window()->focusWidget(), field) << name;
        EXPECT_TRUE(field->text().endsWith(QString::fromUtf8("\u03a9"))) << name;
    }
}

// Save Test's check, one sequence for every kind, with each kind's departures: what an untouched
// sheet does (nothing, or the kind's box), and the page in front after a valid test is saved
// from the first page (that page again, or the page the kind's check ends on).
TEST_P(SheetFileCommandsTest, SaveTestsCheckEndsWhereTheKindSays)
{
    {
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        s.Save(s.dir.file("untouched.mv5"));
        EXPECT_EQ(sheettest::Texts(s.messages), kind.untouchedTells);
        EXPECT_EQ(std::filesystem::exists(s.dir.file("untouched.mv5")), kind.untouchedWrites);
    }
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    ASSERT_TRUE(s.Load(s.WriteTest("t", CameraSheet(s) ? kTwoCameras : "")));
    ASSERT_TRUE(s.Visit(0));
    s.messages.clear();
    s.Save(s.dir.file("saved.mv5"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("saved.mv5")));
    EXPECT_EQ(sheettest::Texts(s.messages), "");
    EXPECT_EQ(s.sheet->GetActiveIndex(), kind.frontAfterSave);
}

namespace {

class CameraFileSaveTest : public sheettest::KindTest {};

// How a case begins: the sheet, its scratch folder and the camera file of three cameras it lays
// where the case says. It returns the test the case saves; the camera file beside it is checked,
// and what the next Load Test of the test saved shows.
struct CameraFileCase {
    const char* name;
    bool applies;     // the kind has what the case needs
    bool saves;       // Save Test writes the test (else the kind's checks stop it)
    bool emptiesFile; // the camera file is one without cameras after the save; else as it stood
    std::function<std::string(KindSheet& s, const std::string& cameras)> start;
};

// Another program's save of `path`: a new file of `bytes` put in place of the old one.
void ReplaceFile(const std::string& path, const std::string& bytes)
{
    WriteFile(path + ".new", bytes);
    std::filesystem::rename(path + ".new", path);
}

} // namespace

// Save Test of a test without cameras beside a camera file that holds cameras: the vehicle sheet
// writes its ".hs5" without cameras all the same; the others write none and leave the file as it
// stands, unless the sheet showed its cameras from that very file (read with the test or alone, or
// written there by a save of either kind), however its folder was reached, and the user deleted
// them (on the camera page, or with every entry by Clear All Pages): then one without cameras
// replaces it, so they stay deleted. A file another program put there or changed since is not the
// one shown.
TEST_P(CameraFileSaveTest, ATestWithoutCamerasLeavesACameraFileItNeverShowed)
{
    const bool cameras = kind.sheet.hasCameras;
    const bool always = kind.savesEmptyCameraFile;
    // A folder seen through a second path, which shows its files under a device of its own.
    std::optional<fusemount::FuseMount> fuse;
    if (cameras)
        fuse.emplace();
    const bool viewed = fuse && fuse->Why().empty();
    std::vector<CameraFileCase> cases = {
        {"a version-4 test loaded beside it", kind.fixtureV4 != nullptr, kind.savesVersion4, always,
         [this](KindSheet& s, const std::string& camerasFile) {
             // The sheet read cameras from that file with a test before: the new test forgets it.
             if (kind.sheet.hasCameras) {
                 WriteFile(s.dir.file("x.hs5"), kTwoCameras);
                 s.Run(ID_LOAD_TEST, s.WriteTest("x"));
                 if (kind.loadAsksToClear)
                     s.messages.setNextAnswer(IDYES);
             }
             WriteFile(s.dir.file("x.hs5"), camerasFile);
             s.Run(ID_LOAD_TEST, s.Copy(std::filesystem::path(kind.fixtureV4).filename().string(), "x.mv4"));
             return s.dir.file("x.mv5");
         }},
        {"a GR file imported beside it", kind.gr != nullptr, kind.savesAfterGrImport, always,
         [this](KindSheet& s, const std::string& camerasFile) {
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             WriteFile(s.dir.file("g.hs5"), camerasFile);
             s.Run(ID_LOAD_TEST, s.Copy(std::filesystem::path(kind.gr).filename().string(), "g.gr1"));
             return s.dir.file("g.mv5");
         }},
        {"a test saved under the name of another's", true, true, always,
         [](KindSheet& s, const std::string& camerasFile) {
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             WriteFile(s.dir.file("u.hs5"), camerasFile);
             return s.dir.file("u.mv5");
         }},
        {"a test loaded with its cameras saved under another name", cameras, true, always,
         [](KindSheet& s, const std::string& camerasFile) {
             s.Run(ID_LOAD_TEST, s.WriteTest("t", kTwoCameras));
             s.DeleteEveryCamera();
             WriteFile(s.dir.file("u.hs5"), camerasFile);
             return s.dir.file("u.mv5");
         }},
        {"its cameras deleted after they came with the test", cameras, true, true,
         [](KindSheet& s, const std::string& camerasFile) {
             WriteFile(s.dir.file("t.hs5"), camerasFile);
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             s.DeleteEveryCamera();
             return s.dir.file("t.mv5");
         }},
        {"its cameras cleared with every page after they came with the test", cameras && kind.savesWithoutRecords,
         true, true,
         [](KindSheet& s, const std::string& camerasFile) {
             WriteFile(s.dir.file("t.hs5"), camerasFile);
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             s.messages.setNextAnswer(IDYES);
             s.sheet->RunCommand(ID_CLEAR_ALL_PAGES);
             return s.dir.file("t.mv5");
         }},
        {"its cameras deleted after the sheet saved them there", cameras, true, true,
         [](KindSheet& s, const std::string& camerasFile) {
             s.Run(ID_LOAD_TEST, s.WriteTest("t", camerasFile.c_str()));
             s.Run(ID_SAVE_TEST, s.dir.file("y.mv5"));
             s.DeleteEveryCamera();
             return s.dir.file("y.mv5");
         }},
        {"its cameras deleted after the sheet saved them there alone", cameras, true, true,
         [](KindSheet& s, const std::string& camerasFile) {
             WriteFile(s.dir.file("c.hs5"), camerasFile);
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             s.Run(ID_LOAD_HSVD_ONLY, s.dir.file("c.hs5"));
             s.Run(ID_SAVE_HSVD_ONLY, s.dir.file("t.hs5"));
             s.DeleteEveryCamera();
             return s.dir.file("t.mv5");
         }},
        {"its cameras deleted after the sheet read them alone from there", cameras, true, true,
         [](KindSheet& s, const std::string& camerasFile) {
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             WriteFile(s.dir.file("t.hs5"), camerasFile);
             s.Run(ID_LOAD_HSVD_ONLY, s.dir.file("t.hs5"));
             s.DeleteEveryCamera();
             return s.dir.file("t.mv5");
         }},
        {"its cameras deleted after they came with the test through a link to its folder", cameras, true, true,
         [](KindSheet& s, const std::string& camerasFile) {
             const std::filesystem::path folder = s.dir.path() / "sl";
             std::filesystem::create_directory(folder);
             std::filesystem::create_directory_symlink("sl", s.dir.path() / "slink");
             WriteFile((folder / "x.hs5").string(), camerasFile);
             std::filesystem::rename(s.WriteTest("x"), folder / "x.mv5");
             s.Run(ID_LOAD_TEST, s.dir.file("slink/x.mv5"));
             s.DeleteEveryCamera();
             return (folder / "x.mv5").string();
         }},
        {"its cameras deleted after they came with the test through a FUSE view of its folder", viewed, true, true,
         [&fuse](KindSheet& s, const std::string& camerasFile) {
             WriteFile((fuse->Disk() / "x.hs5").string(), camerasFile);
             WriteFile((fuse->Disk() / "x.mv5").string(), ReadFile(s.WriteTest("x")));
             s.Run(ID_LOAD_TEST, (fuse->Via() / "x.mv5").string());
             s.DeleteEveryCamera();
             return (fuse->Disk() / "x.mv5").string();
         }},
        {"the camera file the sheet saved replaced by another program's save", cameras, true, always,
         [](KindSheet& s, const std::string& camerasFile) {
             s.Run(ID_LOAD_TEST, s.WriteTest("t", camerasFile.c_str()));
             s.Run(ID_SAVE_TEST, s.dir.file("y.mv5"));
             ReplaceFile(s.dir.file("y.hs5"), kTwoCameras);
             s.DeleteEveryCamera();
             return s.dir.file("y.mv5");
         }},
        {"a camera file beside a test of a kind without cameras, saved over it", !cameras, true, false,
         [](KindSheet& s, const std::string& camerasFile) {
             WriteFile(s.dir.file("t.hs5"), camerasFile);
             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
             return s.dir.file("t.mv5");
         }},
    };
    // The camera file shown with the test changed by another program before the save: a new file
    // put in its place, or the same file rewritten.
    using Change = void (*)(const std::string& path, const std::string& bytes);
    const std::pair<const char*, Change> changes[] = {
        {"the camera file shown replaced by another program's save", ReplaceFile},
        {"the camera file shown rewritten in place by another program", WriteFile},
    };
    for (const auto& [how, change] : changes) {
        cases.push_back({how, cameras, true, always, [change](KindSheet& s, const std::string& camerasFile) {
                             WriteFile(s.dir.file("t.hs5"), camerasFile);
                             s.Run(ID_LOAD_TEST, s.WriteTest("t"));
                             change(s.dir.file("t.hs5"), kTwoCameras);
                             s.DeleteEveryCamera();
                             return s.dir.file("t.mv5");
                         }});
    }
    const std::string three = ReadFile(testutil::DataPath("hsvd/three.hs5"));
    for (const CameraFileCase& c : cases) {
        if (!c.applies)
            continue;
        SCOPED_TRACE(c.name);
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        const std::string test = c.start(s, three);
        const std::string camerasFile = test.substr(0, test.size() - 3) + "hs5";
        if (cameras) {
            ASSERT_FALSE(s.Data().Cameras()->HasHsvd());
        }
        const std::string before = ReadFile(camerasFile);
        std::filesystem::remove(test);
        s.messages.clear();
        s.Run(ID_SAVE_TEST, test);
        EXPECT_EQ(std::filesystem::exists(test), c.saves);
        const bool emptied = c.saves && c.emptiesFile;
        if (emptied) {
            EXPECT_EQ(sheettest::WithoutDate(ReadFile(camerasFile)), kNoCamera);
        } else {
            EXPECT_EQ(ReadFile(camerasFile), before);
        }
        if (!c.saves)
            continue;
        EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
        // The next Load Test of the test saved shows the cameras its file holds, and only those.
        if (cameras) {
            if (kind.loadAsksToClear)
                s.messages.setNextAnswer(IDYES);
            ASSERT_TRUE(s.Load(test));
            EXPECT_EQ(s.Data().Cameras()->CameraCount(),
                      emptied ? 0 : static_cast<int>(testutil::SectionLines(before, "HSVD").size()));
        }
    }
    // Without a camera file at the name, only the vehicle sheet makes one.
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    s.Run(ID_LOAD_TEST, s.WriteTest("t"));
    s.Run(ID_SAVE_TEST, s.dir.file("new.mv5"));
    ASSERT_TRUE(std::filesystem::exists(s.dir.file("new.mv5")));
    EXPECT_EQ(std::filesystem::exists(s.dir.file("new.hs5")), always);
}

namespace {

// The kinds that write a test's camera file only where it has cameras, or over a file they showed.
class CameraFileReadTest : public sheettest::KindTest {};

// Whether a file was opened or read while it was watched, by anyone: the kernel tells every open
// and read of it, so the product needs no hook for a test to tell that it left a file unread.
class FileReads {
public:
    explicit FileReads(const std::string& path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_watch(m_fd < 0 ? -1 : ::inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_ACCESS))
    {
    }
    ~FileReads()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    bool Watching() const { return m_watch >= 0; }
    // IN_OPEN and IN_ACCESS as they were seen since the watch began.
    uint32_t Seen()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                m_seen |= event->mask;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_seen & (IN_OPEN | IN_ACCESS);
    }

private:
    int m_fd;
    int m_watch;
    uint32_t m_seen = 0;
};

} // namespace

// Save Test of a test without cameras beside a camera file reads that file only where it may be one
// the sheet showed: of the inode and size of one it noted. Any other, however large, is left
// unopened, so that a save beside it costs no read of it; one that may be the file shown is read
// whole to tell.
TEST_P(CameraFileReadTest, ASaveWithoutCamerasReadsACameraFileOnlyWhereItMayBeOneShown)
{
    const std::string three = ReadFile(testutil::DataPath("hsvd/three.hs5"));
    std::string otherThree = three;
    otherThree.replace(otherThree.find("Top"), 3, "Low");
    const auto writes = [](const std::string& bytes) {
        return [bytes](const std::string& path) { WriteFile(path, bytes); };
    };
    // The test "t" loaded with the camera file `loaded` ("": none), its cameras deleted; then
    // `change` to the camera file beside the test `saved`, which Save Test writes.
    const struct {
        const char* name;
        const char* loaded;
        const char* saved;
        std::function<void(const std::string& camerasFile)> change;
        bool read;
        bool emptied;
    } cases[] = {
        {"never shown, nothing noted", "", "u", writes(three), false, false},
        {"never shown, of the bytes of the one noted", three.c_str(), "u", writes(three), false, false},
        {"shown, then replaced by another program's file of the same bytes", three.c_str(), "t",
         [&](const std::string& path) { ReplaceFile(path, three); }, false, false},
        {"shown, then rewritten in place at another size", three.c_str(), "t", writes(kTwoCameras), false, false},
        {"shown, then rewritten in place at its size", three.c_str(), "t", writes(otherThree), true, false},
        {"shown as it stands", three.c_str(), "t", [](const std::string&) {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KindSheet s(kind);
        ASSERT_TRUE(s.db.open());
        s.Run(ID_LOAD_TEST, s.WriteTest("t", c.loaded));
        if (*c.loaded)
            s.DeleteEveryCamera();
        const std::string test = s.dir.file(std::string(c.saved) + ".mv5");
        const std::string camerasFile = s.dir.file(std::string(c.saved) + ".hs5");
        c.change(camerasFile);
        const std::string before = ReadFile(camerasFile);
        FileReads reads(camerasFile);
        ASSERT_TRUE(reads.Watching());
        s.messages.clear();
        s.Run(ID_SAVE_TEST, test);
        EXPECT_TRUE(std::filesystem::exists(test));
        EXPECT_EQ(s.messages.count(), 0) << sheettest::Texts(s.messages);
        if (c.read)
            EXPECT_TRUE(reads.Seen() & IN_ACCESS);
        else
            EXPECT_EQ(reads.Seen(), 0u) << "neither opened nor read";
        if (c.emptied)
            EXPECT_EQ(sheettest::WithoutDate(ReadFile(camerasFile)), kNoCamera);
        else
            EXPECT_EQ(ReadFile(camerasFile), before);
    }
}

// A camera file that cannot be read (a folder of its name) beside a test loaded: the vehicle's
// Save Test, which writes its camera file always, stops naming it; the others save a test without
// cameras and leave it; with cameras added since, every kind's save stops naming it.
TEST_P(CameraSheetFileCommandsTest, AnUnreadableCameraFileStopsOnlyASaveThatWritesIt)
{
    KindSheet s(kind);
    ASSERT_TRUE(s.db.open());
    const std::string test = s.WriteTest("t");
    const std::string original = ReadFile(test);
    std::filesystem::create_directory(s.dir.file("t.hs5"));
    s.Run(ID_LOAD_TEST, test);
    EXPECT_EQ(s.Naming("t.hs5"), 1) << sheettest::Texts(s.messages);
    for (const bool cameras : {false, true}) {
        SCOPED_TRACE(cameras ? "with cameras added" : "without cameras");
        if (cameras)
            s.Run(ID_LOAD_HSVD_ONLY, testutil::DataPath("hsvd/three.hs5"));
        ASSERT_EQ(s.Data().Cameras()->HasHsvd(), cameras);
        WriteFile(test, original);
        s.messages.clear();
        s.Save(test);
        const bool stops = cameras || kind.savesEmptyCameraFile;
        EXPECT_EQ(s.Naming("t.hs5"), stops ? 1 : 0) << sheettest::Texts(s.messages);
        EXPECT_EQ(ReadFile(test) == original, stops);
        EXPECT_TRUE(std::filesystem::is_directory(s.dir.file("t.hs5")));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraFileSaveTest, sheettest::EveryKind(), sheettest::KindCaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, CameraFileReadTest, ::testing::ValuesIn(KindRows([](const Kind& kind) {
                             return kind.sheet.hasCameras && !kind.savesEmptyCameraFile;
                         })),
                         sheettest::KindCaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, SheetFileCommandsTest, sheettest::EveryKind(), sheettest::KindCaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, CameraSheetFileCommandsTest, sheettest::CameraKinds(), sheettest::KindCaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, ReportSheetFileCommandsTest, sheettest::ReportKinds(), sheettest::KindCaseName);

} // namespace test_sheet_file_commands
