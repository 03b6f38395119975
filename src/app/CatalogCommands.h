#pragma once

#include "app/WindowPart.h"
#include "store/CatalogLifecycle.h"

#include <QObject>

namespace korvel::app {

// The catalog file as a whole ("Datei" and "Extras" > "Optionen"): create, switch, back up,
// compact and upgrade. The work is the store's; here the user is asked and told.
class CatalogCommands : public QObject
{
    Q_OBJECT

  public:
    explicit CatalogCommands(const WindowPart& part);

    void addFileEntries(QMenu* file);
    void addOptionEntries(QMenu* options);

    void createCatalog();
    void switchCatalog();
    void backupCatalog();
    void compactCatalog();
    void upgradeCatalog();
    // A catalog that can only be read is told once it is open.
    void warnIfReadOnly();

  signals:
    // Another catalog is open and its views have followed: the window takes the new
    // catalog's place and size.
    void switched();

  private:
    void showMessage(const store::CatalogLifecycle::Message& message);

    const WindowPart& m_w;
};

} // namespace korvel::app
