/*
 * Hands a local path to the desktop and returns openUrl's success flag.
 */
#include "platform/ui/QtShellOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool CQtShellOpen::OpenFile(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
