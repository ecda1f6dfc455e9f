#include "app/MainFrame.h"
#include "document/QuarlintDoc.h"
#include "platform/GpoDriver.h"
#include "platform/HandheldModelQuery.h"
#include "platform/ui/LogindResumeListener.h"
#include "platform/ui/QtPromptHandler.h"
#include "platform/ui/QtWakeRequest.h"
#include "sensors/ui/QtSensorDialogs.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QEventLoop>
#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt sets the C library's locale from the environment; number texts in files and on screen must
    // not take a decimal comma from it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Quarlint");

    // The one settings object, with its file in the application folder; the document reads the
    // file at the end of its reset and hands the object to the logger link.
    CAppSettings settings;
    // The machine is asked once; whoever depends on it is handed the answer.
    const HandheldModelFlags model = QueryHandheldModelFlags();

    CMainFrame frame(settings);
    CQtPromptHandler prompts(&frame);
    CGpoStandIn gpo;
    CLogindResumeListener resumes;
    CQtSensorDialogs sensorDialogs(&frame);
    CQuarlintDoc* document = nullptr;
    DocumentServices services;
    services.settings = &settings;
    services.model = model;
    services.gpo = &gpo;
    services.power = &resumes;
    services.frame = &frame;
    services.sensorDialogs = &sensorDialogs;
    services.wake = MakeQtWakeRequest(&frame, [&document] {
        if (document != nullptr) {
            document->PollTimedSteps();
        }
    });
    CQuarlintDoc doc(std::move(services));
    document = &doc;

    // Until the settings are read at the end of the power-up wait, a command that saves them would put
    // the defaults over the user's file: the window takes no input until then.
    frame.setEnabled(false);
    frame.show();
    // The timers that drive the logger start once the document stands, as the main view's first
    // update starts them.
    doc.OnNewDocument([&frame, &doc] {
        frame.setEnabled(true);
        frame.StartLinkTimers(doc.m_session, doc, doc.m_bSearchStarted);
    });
    const int exitCode = app.exec();
    frame.StopLinkTimers();

    // The logger's power goes off and gets its pause before the port closes; the window is gone, so
    // nothing waits on it.
    QEventLoop closing;
    doc.Close([&closing] { closing.quit(); });
    closing.exec();
    return exitCode;
}
