// A Qt plug-in the package test loads into the installed program (QT_QPA_GENERIC_PLUGINS): it
// writes each window the program shows to stderr, with the text of a message box and the size its
// window icon draws at, and closes the window. The program is then seen to come up without a
// display and ends by itself, the chooser's close ending it as the user's would.

#include <QApplication>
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
        std::fprintf(stderr, "shown: %s | icon %dx%d\n", qPrintable(text), icon.width(), icon.height());
        std::fflush(stderr);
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
