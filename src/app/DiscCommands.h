#pragma once

#include "app/WindowPart.h"

#include <QObject>

namespace korvel::disc {
class DiscInsertedDialog;
class MountWatcher;
} // namespace korvel::disc

namespace korvel::entry {
class AddDialog;
}

namespace korvel::app {

// Disc detection: a disc mounted while "Discwacht" is checked, or found by the drive scan
// (Ctrl+Alt+A), leads through the disc-inserted dialog into the add dialog.
class DiscCommands : public QObject
{
    Q_OBJECT

  public:
    DiscCommands(const WindowPart& part, entry::AddDialog& addDialog);

    // "Discwacht" (DVDCheck1) in the options menu.
    void addOptionEntry(QMenu* options);
    void addKeys(ui::WindowShortcuts& keys);
    bool discCheck() const;
    void setDiscCheck(bool on);

    // The handling of one disc; drive is the mount point.
    void shell1MediaInserted(const QString& drive);
    // Every mounted disc holding VIDEO_TS, in mount-table order.
    void driveScan();

  private:
    bool discBlockingWindowShowing() const;

    const WindowPart& m_w;
    entry::AddDialog& m_addDialog;
    QAction* m_discCheck = nullptr;
    disc::DiscInsertedDialog* m_discDialog = nullptr;
    disc::MountWatcher* m_mountWatcher = nullptr;
};

} // namespace korvel::app
