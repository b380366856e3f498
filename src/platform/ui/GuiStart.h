#pragma once
// Starts the Qt application of a program whose windows need a display: Morvel and the launcher's
// box. Where Qt can open no platform, it tells why on standard error, lists its plug-ins, advises
// reinstalling the program and aborts. The program ends instead with status 1, after one line of
// its own naming what stopped it, or none. Header-only, so that the box, which links nothing of
// Morvel's, has it too.
//
// Qt's abort reads the same whatever stopped it; what it said before tells the two cases apart. A
// platform it does not have it names in a warning of its category "qt.qpa.plugin" ("Could not find
// the Qt platform plugin "NAME" ..."). A platform it has that cannot open a display (xcb with no X
// server, wayland with no compositor) is said otherwise, and is the case of no display: so is a
// missing platform that Qt chose itself (wayland in a Wayland session, where xcb is tried next).

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace gui_start {

struct Held {
    QtMsgType type;
    const char* category;  // a logging category's name, which lives as long as the program
    QString text;
};

struct Start {
    std::FILE* to = nullptr;
    const char* who = nullptr;
    // Where the user chose the platforms, as Qt takes them: the last -platform among the
    // arguments, else QT_QPA_PLATFORM; nullptr where Qt chooses.
    const char* chosenBy = nullptr;
    std::vector<Held> held;
};
inline Start* starting = nullptr;

inline const char* PlatformChosenBy(int argc, char** argv)
{
    for (int i = argc - 2; i >= 1; --i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return "-platform";
    }
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? nullptr : "QT_QPA_PLATFORM";
}

// The line that says what stopped the start, from what Qt said before it aborted.
inline QByteArray WhyNotStarted(const Start& start)
{
    const QString notFound = QStringLiteral("Could not find the Qt platform plugin \"");
    QStringList missing;
    for (const Held& message : start.held) {
        if (message.type != QtWarningMsg || !message.category ||
            std::strcmp(message.category, "qt.qpa.plugin") != 0 || !message.text.startsWith(notFound))
            continue;
        const qsizetype end = message.text.indexOf(u'"', notFound.size());
        if (end > notFound.size())
            missing.append(message.text.mid(notFound.size(), end - notFound.size()));
    }
    if (!start.chosenBy || missing.isEmpty())
        return "Morvel needs a graphical session, and no display answers here (DISPLAY, WAYLAND_DISPLAY). "
               "Start Morvel on the desktop.";
    const bool byArgument = std::strcmp(start.chosenBy, "-platform") == 0;
    return QStringLiteral("Morvel cannot start on the platform \"%1\": Qt has no such platform (%2). %3, and "
                          "start Morvel again.")
        .arg(missing.join(QStringLiteral("\" or \"")), QString::fromLatin1(start.chosenBy),
            byArgument ? QStringLiteral("Leave out -platform, or give it a platform Qt has")
                       : QStringLiteral("Unset QT_QPA_PLATFORM, or set it to a platform Qt has"))
        .toLocal8Bit();
}

// While the application starts, its one fatal message is that no platform could be opened; what
// Qt says before it belongs to that and is held back.
inline void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (starting->to) {
            std::fprintf(starting->to, "%s%s%s\n", starting->who ? starting->who : "", starting->who ? ": " : "",
                WhyNotStarted(*starting).constData());
            std::fflush(starting->to);
        }
        std::_Exit(1);
    }
    starting->held.push_back({type, context.category, text});
}

} // namespace gui_start

// to: where the program says what stopped it (no display, or a platform the user chose that Qt
// does not have), or nullptr to say nothing; who: the program's name that begins the line, or
// nullptr for none. What Qt said while an application that started was starting is said after.
inline std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, std::FILE* to, const char* who)
{
    // Qt takes its own arguments out of argv as it starts: -platform is looked for before.
    gui_start::Start start{to, who, gui_start::PlatformChosenBy(argc, argv), {}};
    gui_start::starting = &start;
    const QtMessageHandler previous = qInstallMessageHandler(gui_start::WhileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    gui_start::starting = nullptr;
    for (const gui_start::Held& message : start.held)
        previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
    return app;
}

} // namespace platform
