/*
 * Connects the Desktop seam to the real system through QDesktopServices and QProcess.
 */
#include "ui/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace korvel::ui {

bool SystemDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startProgram(const QString& path)
{
    // Starts the program without arguments and without waiting.
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

} // namespace korvel::ui
