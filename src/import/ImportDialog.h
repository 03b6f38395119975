#pragma once

#include "import/CsvReader.h"
#include "import/ImportedEntry.h"

#include "ui/TaskDialog.h"

#include <QByteArray>
#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace korvel::store {
class CatalogStore;
class EntryNumbers;
} // namespace korvel::store

namespace korvel::importing {

// "Sammlung importieren": a Tellico collection or a CSV file read, previewed and written into
// the open catalog in one go. For CSV the separator, the encoding and the column mapping can
// be changed before importing.
class ImportDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    ImportDialog(ui::AppContext& context, store::CatalogStore& store, store::EntryNumbers& numbers,
                 QWidget* parent = nullptr);

    // Entries written by the last import of this dialog (0 when none landed).
    int importedCount() const { return m_importedCount; }

    static const QString FileFilter;

  public slots:
    // Escape or the close box while entries are written asks to cancel instead.
    void reject() override;

  private:
    void chooseFile();
    void loadFile(const QString& path);
    void reparseCsv();
    void readCsvEntries();
    void fillMapping();
    QString mappingKey(int column) const; // the column's place and heading
    void showEntries();
    void clearEntries();
    void runImport();
    // Locks the settings and shows the progress bar with "Abbrechen" while the dialog works.
    void setBusy(bool busy);
    // A catalog from Windows, converted first under the progress bar.
    ReadResult readJetCatalog(const QString& path);
    QStringList mapping() const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    store::EntryNumbers& m_numbers;
    QLabel* m_file = nullptr;
    QLabel* m_found = nullptr;
    QTableWidget* m_preview = nullptr;
    QRadioButton* m_importAnyway = nullptr;
    QRadioButton* m_skip = nullptr;
    QGroupBox* m_duplicates = nullptr;
    QGroupBox* m_csvBox = nullptr;
    QComboBox* m_separator = nullptr;
    QComboBox* m_encoding = nullptr;
    QTableWidget* m_mapping = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;

    bool m_isCsv = false; // a CSV file was read: the separator and encoding re-read it
    QByteArray m_csvBytes;
    CsvReader::Table m_table;
    QList<ImportedEntry> m_entries;
    // the field chosen for a heading at a place, by hand or as proposed, while this file is open
    QHash<QString, QString> m_chosen;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_closeRequested = false; // Escape or the close box while writing
    int m_importedCount = 0;
};

} // namespace korvel::importing
