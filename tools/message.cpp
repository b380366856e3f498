// Shows one message in a box on the desktop, for the menu's launcher (morvel-desktop), whose own
// output reaches no terminal when the menu starts it: morvel-message TEXT. It ends when the box is
// closed, with status 0; where no box can be shown it ends with status 1.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(":/morvel.svg"));
    QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(argv[1]));
    return 0;
}
