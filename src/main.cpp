#include "core/ui/MainFrame.h"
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
    CMainFrame frame;
    frame.show();
    return app.exec();
}
