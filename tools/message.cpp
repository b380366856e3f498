// Shows one message in a box on the desktop, for the menu's launcher (morvel-desktop), whose own
// output reaches no terminal when the menu starts it: morvel-message TEXT. It ends when the box is
// closed, with status 0; where no box can be shown it ends with status 1, saying nothing: the
// launcher has written the message on standard error already.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdlib>

namespace {

// Qt tells on standard error why no display could be opened, then aborts: while the application
// starts, that ends the box quietly instead.
void QuietStart(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // The box is Morvel's to the desktop, as the program's windows are: the same window class
    // (instance and class name under X11) and menu entry (Wayland), so a taskbar shows Morvel's
    // name and icon. A name the user gave the program's windows is kept.
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", "morvel");
    QApplication::setApplicationName(QStringLiteral("Morvel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("morvel"));
    const QtMessageHandler previous = qInstallMessageHandler(QuietStart);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setWindowIcon(QIcon(":/morvel.svg"));
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(argv[1]));
    return 0;
}
