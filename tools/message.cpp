// Shows one message in a box on the desktop, for the menu's launcher (morvel-desktop), whose own
// output reaches no terminal when the menu starts it: morvel-message TEXT. It ends when the box is
// closed, with status 0; where no box can be shown it ends with status 1, saying nothing: the
// launcher has written the message on standard error already. Asked with --probe and the
// program's arguments (-platform among them), it shows nothing and ends with status 0 where the
// program's windows could be shown, else with status 1 after one line on standard output saying
// what stops them: the launcher asks so before it makes anything, since the program could not
// start.
#include "platform/ui/GuiStart.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool probe = argc >= 2 && std::strcmp(argv[1], "--probe") == 0;
    if (!probe && argc != 2)
        return 2;
    // The box is Morvel's to the desktop, as the program's windows are: the same window class
    // (instance and class name under X11) and menu entry (Wayland), so a taskbar shows Morvel's
    // name and icon. A name the user gave the program's windows is kept.
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", "morvel");
    QApplication::setApplicationName(QStringLiteral("Morvel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("morvel"));
    const auto app = platform::StartApplication(argc, argv, probe ? stdout : nullptr, nullptr);
    if (probe)
        return 0;
    QApplication::setWindowIcon(QIcon(":/morvel.svg"));
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(argv[1]));
    return 0;
}
