/*
 * Starts and ends the program. RunMorvel sets up the Qt application. InitInstance then finds
 * ncodes.mdb in the working directory, requires a desktop of at least 1024x768, opens the code
 * database and runs the chooser modally for the whole session. ExitInstance closes the connection
 * if it opened and turns m_bStartFailed into the exit code, so any startup failure exits with 1.
 */
#include "app/MorvelApp.h"

#include "app/About.h"
#include "app/ChooseDB.h"
#include "platform/CodeDb.h"
#include "platform/ui/GuiStart.h"
#include "platform/ui/MessageBoxQt.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QIcon>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

CString CMorvelV5App::FindCodeDatabase()
{
    char cwd[4096];
    // If the working directory's path does not fit the buffer, getcwd fails and the empty result
    // is reported as not found.
    if (!::getcwd(cwd, sizeof cwd))
        return CString();
    const std::string dir(cwd);
    auto isFile = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    const std::string exact = dir + "/ncodes.mdb";
    // An exact-name hit skips the directory scan.
    if (isFile(exact))
        return CString(exact);
    // A database copied from Windows may carry its name in another case; Windows finds it.
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            // The first case-insensitive match in readdir order wins, and a directory of that name
            // is passed over.
            if (::strcasecmp(e->d_name, "ncodes.mdb") == 0 && isFile(dir + "/" + e->d_name)) {
                found = dir + "/" + e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    // Empty when nothing matched.
    return CString(found);
}

bool CMorvelV5App::OpenCodeDatabase(CString path)
{
    // Each call replaces the shared connection, and g_bCodeDbOpen is set only on success.
    g_pCodeDbConnection = std::make_shared<CodeDbConnection>();
    if (g_pCodeDbConnection->Open(path)) {
        g_bCodeDbOpen = 1;
        return true;
    }
    const auto& errors = g_pCodeDbConnection->Errors();
    // A failed open shows one box per reported error, or a generic box when none was reported.
    if (errors.empty()) {
        AfxMessageBox("Code MDB connetion fails!");
    } else {
        for (const CString& description : errors)
            AfxMessageBox(description);
    }
    return false;
}

BOOL CMorvelV5App::InitInstance()
{
    // This stays true on every early return, so ExitInstance gives 1.
    m_bStartFailed = true;
    const CString path = FindCodeDatabase();
    if (path.IsEmpty()) {
        MessageBoxA(nullptr, "ncodes.mdb was not found in the path.", "Error", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    const QSize desktop = platform::DesktopSize();
    // Either dimension below the minimum fails the start. For example, 1280x720 fails on its
    // height.
    if (desktop.width() < 1024 || desktop.height() < 768) {
        MessageBoxA(nullptr, "Your screen resolution must be at least 1024x768 to use Morvel v5.0", "Error",
                    MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!OpenCodeDatabase(path))
        return FALSE;
    m_bStartFailed = false;
    CChooseDB chooser(nullptr);
    // Blocks until the chooser ends, for example through CloseAllSheets.
    chooser.DoModal();
    // Returns FALSE even after a normal session. RunMorvel ignores this value and returns
    // ExitInstance's code.
    return FALSE;
}

int CMorvelV5App::ExitInstance()
{
    if (g_bCodeDbOpen) {
        g_bCodeDbOpen = 0;
        if (g_pCodeDbConnection)
            g_pCodeDbConnection->Close();
    }
    g_pCodeDbConnection.reset();
    return m_bStartFailed ? 1 : 0;
}

void CMorvelV5App::OnAppAbout()
{
    CAbout about(nullptr);
    about.DoModal();
}

int RunMorvel(int argc, char** argv)
{
    const auto app = platform::StartApplication(argc, argv, stderr, "morvel");
    QApplication::setApplicationName("Morvel");
    QApplication::setApplicationVersion(MORVEL_PRODUCT_VERSION);
    // The chooser, the sheets and the boxes carry Morvel's icon; under Wayland the desktop finds
    // it through the menu entry of this name.
    QApplication::setWindowIcon(QIcon(":/morvel.svg"));
    QGuiApplication::setDesktopFileName("morvel");
    platform::InstallQtMessageHandler();
    CMorvelV5App theApp;
    theApp.InitInstance();
    return theApp.ExitInstance();
}
