#pragma once

#include <QString>
#include <QUrl>

namespace korvel::ui {

// Hands addresses, files and folders to the desktop, and starts programs. Tests replace it.
class Desktop
{
  public:
    virtual ~Desktop() = default;
    // False when the address or file could not be handed over. A desktop that starts its
    // opener without waiting for it may say true for a file that is not there.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts a program in its own folder; false when it could not be started.
    virtual bool startProgram(const QString& path) = 0;
};

class SystemDesktop : public Desktop
{
  public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& path) override;
};

} // namespace korvel::ui
