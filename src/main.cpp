#include "core/AppSettings.h"
#include "core/ui/MainFrame.h"
#include "platform/DebugOutput.h"
#include "platform/ui/QtPromptHandler.h"

#include <QApplication>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt sets the C library's locale from the environment; number texts in files and on screen must
    // not take a decimal comma from it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Quarlint");

    CQtPromptHandler prompts;
    if (const auto loaded = AppSettings().LoadSettings(); !loaded.ok()) {
        DebugOutput(loaded.error() + "\n");
    }
    CMainFrame frame;
    frame.show();
    const int exitCode = app.exec();
    if (const Status saved = AppSettings().SaveSettings(); !saved.ok()) {
        DebugOutput(saved.error() + "\n");
    }
    return exitCode;
}
