#pragma once
// Starts the Qt application of a program whose windows need a display: Morvel and the launcher's
// box. Where none answers (no DISPLAY, no WAYLAND_DISPLAY that answers, and no platform of its own
// chosen in QT_QPA_PLATFORM), Qt tells why on standard error, lists its plug-ins, advises
// reinstalling the program and aborts. The program ends instead with status 1, after one line of
// its own, or none. Header-only, so that the box, which links nothing of Morvel's, has it too.

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace gui_start {

struct Held {
    QtMsgType type;
    const char* category;  // a logging category's name, which lives as long as the program
    QString text;
};
inline const char* noDisplayLine = nullptr;
inline std::vector<Held>* held = nullptr;

// While the application starts, its one fatal message is that no platform could be opened; what
// Qt says before it belongs to that and is held back.
inline void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        if (noDisplayLine)
            std::fprintf(stderr, "%s\n", noDisplayLine);
        std::_Exit(1);
    }
    held->push_back({type, context.category, text});
}

} // namespace gui_start

// noDisplayLine: what the program says on standard error where no display answers, or nullptr
// to say nothing. What Qt said while an application that started was starting is said after.
inline std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, const char* noDisplayLine)
{
    std::vector<gui_start::Held> held;
    gui_start::noDisplayLine = noDisplayLine;
    gui_start::held = &held;
    const QtMessageHandler previous = qInstallMessageHandler(gui_start::WhileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    gui_start::held = nullptr;
    for (const gui_start::Held& message : held)
        previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
    return app;
}

} // namespace platform
