// Every box that names a file or a folder names it readably. A folder "Résultats" is spelled in
// UTF-8 on the disk; the box's text is Windows-1252, where the same name is "R\xe9sultats": a box
// that holds the path's own bytes reads "RÃ©sultats" instead. Each row makes the program show its
// box over a path in such a folder, the way a user meets it where that is a sheet's command.
#include "app/MorvelApp.h"
#include "commit/CommitStepHook.h"
#include "commit/SetCommit.h"
#include "common/WholeFile.h"
#include "doubles/MessageRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "doubles/ScriptedFileDialogs.h"
#include "doubles/ScriptedHelp.h"
#include "doubles/ScriptedPrintDialogs.h"
#include "platform/StdioFile.h"
#include "platform/ui/Screen.h"

#include "SheetHarness.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test_box_paths {

using FileStep = filecommit::SaveStep;
using sheettest::KindOf;
using sheettest::KindSheet;
using sheettest::VehicleSheet;
using testutil::WriteFile;

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

// The scratch folder of a row, with the accented name, under the test's temporary folder.
struct Place {
    testutil::TempDir dir;
    fs::path folder = dir.path() / "R\xC3\xA9sultats";
    Place() { fs::create_directory(folder); }
    std::string In(const std::string& name) const { return (folder / name).string(); }
};

// The boxes of Load Test of `path` on a sheet of the kind whose sheet is `Sheet`.
template <class Sheet> Texts LoadOn(const std::string& path)
{
    KindSheet s(KindOf<Sheet>());
    s.Run(ID_LOAD_TEST, path);
    return s.messages.texts();
}

// The boxes of Load Test of a file `name` holding no test, on a sheet of the kind whose sheet is
// `Sheet`.
template <class Sheet> Texts LoadJunk(const Place& p, const char* name)
{
    WriteFile(p.In(name), "junk\r\n");
    return LoadOn<Sheet>(p.In(name));
}

// A vehicle sheet holding a valid test with two cameras, loaded from outside the row's folder.
struct LoadedVehicleSheet : VehicleSheet {
    LoadedVehicleSheet()
    {
        Run(ID_LOAD_TEST, WriteTest("src", sheettest::kTwoCameras));
        messages.clear();
    }
};

// Another program's commit in `folder`: it holds the folder's commit lock while it lives, and a
// save gives up after one try.
class OtherProgramsCommit {
public:
    explicit OtherProgramsCommit(const fs::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_wait(filecommit::SetLockWait({1, std::chrono::milliseconds(0)}))
    {
        EXPECT_EQ(::flock(m_fd, LOCK_EX), 0);
    }
    ~OtherProgramsCommit()
    {
        ::close(m_fd);
        filecommit::SetLockWait(m_wait);
    }

private:
    int m_fd;
    filecommit::LockWait m_wait;
};

// The boxes of the save `command` of a loaded vehicle sheet, saving `name` in the folder while
// another program's commit holds it.
Texts SaveInBusyFolder(const Place& p, int command, const char* name)
{
    LoadedVehicleSheet s;
    const OtherProgramsCommit other(p.folder);
    s.Run(command, p.In(name));
    return s.messages.texts();
}

// A step of the file layer failed for the life of the object.
class FailingSteps {
public:
    explicit FailingSteps(filecommit::StepHook hook) { filecommit::SetStepHook(std::move(hook)); }
    ~FailingSteps() { filecommit::SetStepHook(nullptr); }
};

// A save of `test` (its new text `testText`) and `cameras` as one set, killed in a child process
// between its two renames: the test then holds the new text, the cameras the old one.
bool KillSaveBetweenRenames(const std::string& test, const std::string& testText, const std::string& cameras)
{
    constexpr int kKilled = 77;
    const pid_t pid = ::fork();
    if (pid == 0) {
        int renames = 0;
        filecommit::SetStepHook([&renames](FileStep step, const std::string&) {
            if (step == FileStep::Rename && ++renames == 2)
                ::_exit(kKilled);
            return 0;
        });
        platform::MessageRecorder quiet;
        CFileSet set;
        for (const std::string& path : {test, cameras}) {
            std::string text = path == test ? testText : "new\n";
            std::erase(text, '\r'); // the writer puts it back
            WriteWholeFile(path.c_str(), [&text](CStdioFile& file) { file.WriteString(text.c_str()); }, &set);
        }
        set.Commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
}

// The boxes of `show` run by a user whom the files' modes bind: as root, in a child process with
// nobody's ids, whose boxes' texts come back through a pipe.
Texts AsUserModesBind(const std::function<Texts()>& show)
{
    if (::geteuid() != 0)
        return show();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {"no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        std::string all;
        for (const std::string& text : show())
            all += text + '\0';
        const bool written = ::write(pipeFds[1], all.data(), all.size()) == static_cast<ssize_t>(all.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"the child as another user failed"};
    Texts texts;
    for (size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1)
        texts.push_back(all.substr(at, end - at));
    return texts;
}

// The boxes start-up shows when the code tables at `path` do not open; the connection is dropped.
Texts OpenCodeTables(const std::string& path)
{
    platform::MessageRecorder messages;
    CMorvelV5App app;
    app.OpenCodeDatabase(path.c_str());
    app.ExitInstance();
    return messages.texts();
}

// The boxes of the Help command, the front page looked for at `index`.
Texts Help(const std::string& index, bool browserOpens)
{
    sheettest::NoOwner owner;
    sheettest::ShellSheet sheet("Test", &owner, 0, TestKind::Vehicle, "Exit?");
    platform::MessageRecorder messages;
    platform::ScriptedHelp help(QString::fromUtf8(index.c_str()), browserOpens);
    sheet.RunCommand(ID_HELP_FINDER);
    return messages.texts();
}

// The boxes of the Print command over `file`, printed into the PDF file `pdf`.
Texts Print(const std::string& file, const std::string& pdf)
{
    sheettest::NoOwner owner;
    sheettest::ShellSheet sheet("Test", &owner, 0, TestKind::Vehicle, "Exit?");
    platform::MessageRecorder messages;
    platform::ScriptedFileDialogs files;
    platform::ScriptedPrintDialogs printers;
    files.answer(file.c_str());
    printers.answerPdf(QString::fromUtf8(pdf.c_str()));
    sheet.PrintFileCommand();
    return messages.texts();
}

// The boxes of Load Test of a valid vehicle test whose camera file is a link that leads nowhere.
Texts LoadBesideUnreadableCameras(const Place& p)
{
    VehicleSheet s;
    WriteFile(p.In("t.mv5"), testutil::ReadFile(testutil::DataPath(s.kind.fixture)));
    fs::create_symlink(p.In("gone.hs5"), p.In("t.hs5"));
    s.Run(ID_LOAD_TEST, p.In("t.mv5"));
    return s.messages.texts();
}

// The boxes of Load HSVD Data Only of a camera file whose records are `bad` lines that are no
// camera record.
Texts LoadCameraFile(const Place& p, int bad)
{
    std::string text = "----- HSVD -----\r\n";
    for (int i = 0; i < bad; ++i)
        text += "bad|line " + std::to_string(i) + "\r\n";
    WriteFile(p.In("c.hs5"), text + "----- END -----\r\n");
    VehicleSheet s;
    s.Run(ID_LOAD_HSVD_ONLY, p.In("c.hs5"));
    return s.messages.texts();
}

struct Row {
    const char* name;
    const char* box; // words of the box the row is about
    std::function<Texts(const Place&)> show;
};

} // namespace

TEST(BoxPathTest, EveryBoxNamesAPathInItsWindows1252Spelling)
{
    const Row rows[] = {
        {"a test that is not there", ", error = 2\n",
         [](const Place& p) { return LoadOn<CVehiclePropertySheet>(p.In("gone.mv5")); }},
        {"a file larger than any test", "it is larger than",
         [](const Place& p) {
             WriteFile(p.In("huge.mv5"), "----- MV5 -----\r\n");
             fs::resize_file(p.In("huge.mv5"), 1ull << 30); // sparse: costs no disk
             return LoadOn<CVehiclePropertySheet>(p.In("huge.mv5"));
         }},
        {"a folder named as a test", "it is a folder, pipe or device",
         [](const Place& p) {
             fs::create_directory(p.In("folder.mv5"));
             return LoadOn<CVehiclePropertySheet>(p.In("folder.mv5"));
         }},
        {"a crash-avoidance test that is not there", " cannot open",
         [](const Place& p) { return LoadOn<CTcaPropertySheet>(p.In("gone.mv5")); }},
        {"a file that is no test of the kind", " is not a Vehicle test.",
         [](const Place& p) { return LoadJunk<CVehiclePropertySheet>(p, "junk.mv5"); }},
        {"a biomechanics load that fails", "File import fails:",
         [](const Place& p) { return LoadJunk<CBioMechPropertySheet>(p, "junk.mv5"); }},
        {"a GR file out of its format", " is not in proper GR1 format.",
         [](const Place& p) { return LoadJunk<CVehiclePropertySheet>(p, "junk.gr1"); }},
        {"a camera file without a camera", " holds no high-speed video camera.",
         [](const Place& p) { return LoadCameraFile(p, 0); }},
        {"the message cap's last box", " more problems were found in ",
         [](const Place& p) { return LoadCameraFile(p, 30); }},
        {"a companion that cannot be read", "These files could not be read",
         [](const Place& p) { return LoadBesideUnreadableCameras(p); }},
        {"Save Test over a folder", "not a plain file.\nThe test was not saved.",
         [](const Place& p) {
             LoadedVehicleSheet s;
             fs::create_directory(p.In("t.mv5"));
             s.Save(p.In("t.mv5"));
             return s.messages.texts();
         }},
        {"Save Test while another program saves in the folder", "Another program is saving files in the folder ",
         [](const Place& p) { return SaveInBusyFolder(p, ID_SAVE_TEST, "t.mv5"); }},
        {"a camera file saved alone while another program saves in the folder", "\nThe file ",
         [](const Place& p) { return SaveInBusyFolder(p, ID_SAVE_HSVD_ONLY, "c.hs5"); }},
        {"a save that cannot be undone", "The save could not be undone",
         [](const Place& p) {
             LoadedVehicleSheet s;
             s.Save(p.In("t.mv5"));
             const std::string test = p.In("t.mv5"), cameras = p.In("t.hs5");
             // Other bytes than the save's, so that the test file holds the new text, not both.
             WriteFile(test, "old\r\n");
             const FailingSteps failing([&](FileStep step, const std::string& path) {
                 return (step == FileStep::Rename && path == cameras) || (step == FileStep::PutBack && path == test)
                            ? EIO
                            : 0;
             });
             s.messages.clear();
             s.Save(test);
             return s.messages.texts();
         }},
        {"a test whose files come from two saves", "they do not all hold one save",
         [](const Place& p) {
             WriteFile(p.In("t.mv5"), "old\r\n");
             WriteFile(p.In("t.hs5"), "old\r\n");
             // A test the sheet reads: the files of two saves are told with it.
             if (!KillSaveBetweenRenames(p.In("t.mv5"), testutil::ReadFile(testutil::DataPath("vehicle/vtb_valid.mv5")),
                                         p.In("t.hs5")))
                 return Texts {"the save was not killed between its renames"};
             VehicleSheet s;
             // A folder that takes no change now: the interrupted save can be neither finished
             // nor undone.
             const FailingSteps failing([](FileStep step, const std::string&) {
                 return step == FileStep::Rename || step == FileStep::PutBack ? EROFS : 0;
             });
             s.Run(ID_LOAD_TEST, p.In("t.mv5"));
             return s.messages.texts();
         }},
        {"a file to print that is not there", "Can't open file ",
         [](const Place& p) { return Print(p.In("gone.mvr"), p.In("gone.pdf")); }},
        {"a PDF file that cannot be written", "Nothing was printed: the PDF file ",
         [](const Place& p) {
             WriteFile(p.In("t.mvr"), "REPORT\r\n");
             return Print(p.In("t.mvr"), p.In("no such folder/t.pdf"));
         }},
        {"help that is not installed", "The help for Morvel is not installed.",
         [](const Place& p) { return Help(p.In("help/index.html"), true); }},
        {"help without a browser", "no web browser opened",
         [](const Place& p) {
             WriteFile(p.In("index.html"), "<html></html>");
             return Help(p.In("index.html"), false);
         }},
        {"start-up over code tables that are no database", "Unrecognized database format '",
         [](const Place& p) {
             WriteFile(p.In("ncodes.mdb"), "Standard text, not an Access file\r\n");
             const fs::path cwd = fs::current_path();
             fs::current_path(p.folder);
             platform::SetDesktopSize(QSize(1280, 1024));
             platform::MessageRecorder messages;
             platform::ScriptedDialogs dialogs;
             CMorvelV5App app;
             app.InitInstance();
             app.ExitInstance();
             platform::SetDesktopSize(std::nullopt);
             fs::current_path(cwd);
             return messages.texts();
         }},
        {"code tables that are not there", "Could not find file '",
         [](const Place& p) { return OpenCodeTables(p.In("ncodes.mdb")); }},
        {"code tables in a folder that may not be searched", "You need permission to view its data.",
         [](const Place& p) {
             fs::create_directory(p.In("closed"));
             fs::copy_file(MORVEL_SAMPLE_DB, p.In("closed/ncodes.mdb"));
             fs::permissions(p.In("closed"), fs::perms::none);
             const Texts texts = AsUserModesBind([&p] { return OpenCodeTables(p.In("closed/ncodes.mdb")); });
             fs::permissions(p.In("closed"), fs::perms::owner_all);
             return texts;
         }},
        {"damaged Access code tables", "' is damaged and cannot be read.",
         [](const Place& p) {
             const testutil::ScopedCacheHome cache;
             WriteFile(p.In("ncodes.mdb"), std::string(4, '\0') + "Standard Jet DB" + std::string(4096, '\x5a'));
             return OpenCodeTables(p.In("ncodes.mdb"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Place place;
        const Texts texts = row.show(place);
        std::string all;
        for (const std::string& text : texts)
            all += text + "\n----\n";
        const auto box = std::find_if(texts.begin(), texts.end(),
                                      [&row](const std::string& text) { return text.find(row.box) != std::string::npos; });
        if (box == texts.end()) {
            ADD_FAILURE() << "no box with \"" << row.box << "\" among:\n" << all;
            continue;
        }
        EXPECT_NE(box->find("R\xE9sultats"), std::string::npos) << *box;
        EXPECT_EQ(all.find("R\xC3\xA9sultats"), std::string::npos) << all;
    }
}

} // namespace test_box_paths
