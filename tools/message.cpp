// Shows one message in a box on the desktop, for the menu's launcher (morvel-desktop), whose own
// output reaches no terminal when the menu starts it: morvel-message TEXT. It ends when the box is
// closed, with status 0; where no box can be shown it ends with status 1, saying nothing: the
// launcher has written the message on standard error already. Given no text, it shows nothing and
// ends with status 0 where a display answers, 1 where none does: the launcher asks so before it
// makes anything, since the program could not start.
#include "platform/ui/GuiStart.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char** argv)
{
    if (argc > 2)
        return 2;
    const bool probe = argc == 1;
    // The box is Morvel's to the desktop, as the program's windows are: the same window class
    // (instance and class name under X11) and menu entry (Wayland), so a taskbar shows Morvel's
    // name and icon. A name the user gave the program's windows is kept.
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", "morvel");
    QApplication::setApplicationName(QStringLiteral("Morvel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("morvel"));
    const auto app = platform::StartApplication(argc, argv, nullptr);
    if (probe)
        return 0;
    QApplication::setWindowIcon(QIcon(":/morvel.svg"));
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(argv[1]));
    return 0;
}
