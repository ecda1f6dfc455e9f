#include "app/QuarlintApp.h"
#include "app/TerminationSignals.h"
#include "platform/GpoDriver.h"
#include "platform/HandheldModelQuery.h"
#include "platform/ui/LogindResumeListener.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QStringList>

#include <clocale>
#include <optional>
#include <string>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Qt sets the C library's locale from the environment; number texts in files and on screen must
    // not take a decimal comma from it.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Quarlint");

    // The one settings object, with its file in the application folder; the document reads the
    // file at the end of its reset and hands the object to the logger link.
    CAppSettings settings;
    CGpoStandIn gpo;
    CLogindResumeListener resumes;

    AppServices services;
    services.settings = &settings;
    // The machine is asked once; whoever depends on it is handed the answer.
    services.model = QueryHandheldModelFlags();
    services.gpo = &gpo;
    services.power = &resumes;
    CQuarlintApp theApp(std::move(services));

    // A session's end or a kill goes through the window's close path, so the settings are written
    // and the logger's power goes off.
    CTerminationSignals termination;
    QObject::connect(&termination, &CTerminationSignals::Requested, &theApp,
                     [&theApp] { theApp.OnTerminationRequest(); });

    // Qt has taken its own options out of the arguments; the first one left names a project file.
    const QStringList arguments = QApplication::arguments();
    std::optional<std::string> file;
    if (arguments.size() > 1) {
        file = arguments[1].toStdString();
    }
    if (!theApp.InitInstance(file)) {
        return theApp.ExitCode();
    }
    const int exitCode = QApplication::exec();
    theApp.ExitInstance();
    return exitCode;
}
