// A Qt plug-in the package test loads into the installed program (QT_QPA_GENERIC_PLUGINS): it
// writes each window the program shows to the file MORVEL_WINDOW_PROBE_LOG names, apart from the
// program's standard error, which the test reads on its own, with the text of a message box, the size its
// window icon draws at and what the desktop knows the program by, and closes the window. The program is then seen to come up without a
// display and ends by itself, the chooser's close ending it as the user's would.

#include <QApplication>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace {

class WindowProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return false;
        QString text = window->windowTitle();
        if (const auto* box = qobject_cast<QMessageBox*>(window))
            text += ": " + box->text();
        const QPixmap icon = window->windowIcon().pixmap(32, 32);
        // The window class as Qt's X11 platform gives it (instance and class name), and the menu
        // entry Wayland and the X11 desktops are told.
        const QString instance = qEnvironmentVariable(
            "RESOURCE_NAME", QFileInfo(QCoreApplication::arguments().value(0)).fileName());
        if (std::FILE* log = std::fopen(qgetenv("MORVEL_WINDOW_PROBE_LOG").constData(), "a")) {
            std::fprintf(log, "shown: %s | icon %dx%d | class %s %s | entry %s\n", qPrintable(text),
                         icon.width(), icon.height(), qPrintable(instance),
                         qPrintable(QCoreApplication::applicationName()),
                         qPrintable(QGuiApplication::desktopFileName()));
            std::fclose(log);
        }
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe.json")
public:
    QObject* create(const QString&, const QString&) override
    {
        auto* probe = new WindowProbe;
        qApp->installEventFilter(probe);
        return probe;
    }
};

#include "WindowProbe.moc"
