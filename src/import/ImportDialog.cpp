/*
 * A dialog that reads a Tellico collection, a CSV file or a Windows Jet catalog into entries,
 * previews them and writes them to the catalog store. loadFile tells the file kind from its first
 * bytes and reads it. For CSV it keeps the raw bytes, so reparseCsv can reread them whenever the
 * separator or encoding changes, and fillMapping and readCsvEntries rebuild the entries whenever a
 * column assignment changes. m_running, m_cancelRequested and m_closeRequested are shared by the
 * read and import paths. setBusy resets the requests, the progress callbacks process events so
 * "Abbrechen" or closing can set them, and the running work checks them.
 */
#include "import/ImportDialog.h"

#include "entry/Thumbnail.h"
#include "import/CatalogReader.h"
#include "import/CollectionImport.h"
#include "import/ImportValues.h"
#include "import/TellicoReader.h"
#include "jet/JetConversion.h"
#include "store/CatalogLifecycle.h"
#include "store/CatalogStore.h"
#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace korvel::importing {

namespace {
// Only the first hundred entries go into the preview table, while the found count still reports
// all of them.
constexpr int kPreviewRows = 100;
// This is item 0 of every mapping combo. Index 0 is stored as an empty choice, so this text never
// enters the mapping.
const QString kNoTarget = QStringLiteral("(nicht übernehmen)");
// runImport looks for this caption in the mapping to tell whether any column fills the title.
const QString kTitleCaption = QStringLiteral("Titel");

// The order matches the separator combo's items: reparseCsv takes the character by combo index,
// and loadFile selects the index of the detected separator.
const QList<QPair<QString, QChar>> kSeparators{{QStringLiteral("Komma"), u','},
                                               {QStringLiteral("Semikolon"), u';'},
                                               {QStringLiteral("Tabulator"), u'\t'}};

// Files are named carelessly (a Tellico XML saved as ".csv", a spreadsheet's export as
// ".txt"), so the first bytes choose the reader. A file that cannot be opened goes to the CSV
// reader, which names the fault.
enum class FileKind
{
    Tellico,
    Csv,
    Jet,  // a catalog kept on Windows
    Other // a picture or another program's file, whatever its name
};

// Tellico is tested on the first 4096 bytes, then the Jet check looks at the path. Anything that
// is neither and looks binary is Other; the rest is read as CSV.
FileKind kindOf(const QString& path)
{
    constexpr qint64 kHeadBytes = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Csv;
    const QByteArray head = file.read(kHeadBytes);
    if (ImportValues::looksLikeTellico(head))
        return FileKind::Tellico;
    if (jet::isJetFile(path))
        return FileKind::Jet;
    return ImportValues::looksBinary(head) ? FileKind::Other : FileKind::Csv;
}

// "3 Filme wurden importiert, 2 übersprungen (...)."
QString outcomeText(const ImportOutcome& outcome, Duplicates duplicates)
{
    // The count chooses singular or plural: 0 gives "Kein Film…", 1 gives "1 Film…", and 3 gives
    // "3 Filme…".
    QString text = outcome.imported == 0 ? QStringLiteral("Kein Film wurde importiert")
                   : outcome.imported == 1
                       ? QStringLiteral("1 Film wurde importiert")
                       : QStringLiteral("%1 Filme wurden importiert").arg(outcome.imported);
    // The reason given for skipped entries follows the duplicate setting. With Import, only
    // entries without a title are named as skipped.
    if (outcome.skipped > 0)
        text += QStringLiteral(", %1 übersprungen (%2)")
                    .arg(outcome.skipped)
                    .arg(duplicates == Duplicates::Skip
                             ? QStringLiteral("Titel schon im Katalog oder ohne Titel")
                             : QStringLiteral("ohne Titel"));
    return text + u'.';
}
} // namespace

const QString ImportDialog::FileFilter =
    QStringLiteral("Tellico-Sammlung (*.tc *.xml);;CSV-Datei (*.csv *.tsv *.txt);;"
                   "Katalog aus Windows (*.mdb *.accdb);;Alle Dateien (*)");

ImportDialog::ImportDialog(ui::AppContext& context, store::CatalogStore& store,
                           store::EntryNumbers& numbers, QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("ImportForm"),
                      .caption = QStringLiteral("Sammlung importieren"),
                      .size = {720, 520},
                      .sizeable = true,
                      .panelWidth = 160,
                      .taskBox = QStringLiteral("ImportTasks")}),
      m_ctx(context), m_store(store), m_numbers(numbers)
{
    // The task links start the actions. Closing goes through reject, which only sets flags while
    // work runs.
    ui::TaskSection* import = addSection(QStringLiteral("Import"));
    addLink(import, QStringLiteral("ImportChooseFile"), QStringLiteral("Datei wählen"),
            [this] { chooseFile(); });
    addLink(import, QStringLiteral("ImportRun"), QStringLiteral("Importieren"),
            [this] { runImport(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("ImportClose"),
            QStringLiteral("Schließen"), [this] { close(); });

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 8, 0, 0);
    m_file = new QLabel(QStringLiteral("Keine Datei gewählt."), this);
    m_file->setObjectName(QStringLiteral("ImportFileLabel"));
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    right->addWidget(m_file);
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("ImportFoundLabel"));
    right->addWidget(m_found);

    m_preview = new QTableWidget(0, 3, this);
    m_preview->setObjectName(QStringLiteral("ImportPreview"));
    m_preview->setHorizontalHeaderLabels(
        {QStringLiteral("Titel"), QStringLiteral("Regie"), QStringLiteral("Jahr")});
    m_preview->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();
    // the preview fills the height the CSV settings leave, so the window has no empty band
    right->addWidget(m_preview, 1);

    auto* duplicates = m_duplicates = new QGroupBox(QStringLiteral("Titel schon im Katalog"), this);
    duplicates->setObjectName(QStringLiteral("ImportDuplicates"));
    auto* dupRow = new QHBoxLayout(duplicates);
    m_importAnyway = new QRadioButton(QStringLiteral("Trotzdem importieren"), duplicates);
    m_importAnyway->setObjectName(QStringLiteral("ImportAnyway"));
    m_skip = new QRadioButton(QStringLiteral("Überspringen"), duplicates);
    m_skip->setObjectName(QStringLiteral("ImportSkip"));
    // Importing duplicates is the default; runImport reads m_skip only when it starts.
    m_importAnyway->setChecked(true);
    dupRow->addWidget(m_importAnyway);
    dupRow->addWidget(m_skip);
    dupRow->addStretch();
    right->addWidget(duplicates);

    m_csvBox = new QGroupBox(QStringLiteral("CSV-Datei"), this);
    m_csvBox->setObjectName(QStringLiteral("ImportCsv"));
    auto* csvGrid = new QGridLayout(m_csvBox);
    csvGrid->addWidget(new QLabel(QStringLiteral("Trennzeichen:"), m_csvBox), 0, 0);
    m_separator = new QComboBox(m_csvBox);
    m_separator->setObjectName(QStringLiteral("ImportSeparator"));
    for (const auto& s : kSeparators)
        m_separator->addItem(s.first);
    csvGrid->addWidget(m_separator, 0, 1);
    csvGrid->addWidget(new QLabel(QStringLiteral("Zeichensatz:"), m_csvBox), 0, 2);
    m_encoding = new QComboBox(m_csvBox);
    m_encoding->setObjectName(QStringLiteral("ImportEncoding"));
    m_encoding->addItems({QStringLiteral("UTF-8"), QStringLiteral("Windows-1252")});
    csvGrid->addWidget(m_encoding, 0, 3);
    csvGrid->setColumnStretch(4, 1);
    m_mapping = new QTableWidget(0, 2, m_csvBox);
    m_mapping->setObjectName(QStringLiteral("ImportMapping"));
    m_mapping->setHorizontalHeaderLabels(
        {QStringLiteral("Spalte der Datei"), QStringLiteral("Feld")});
    m_mapping->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mapping->verticalHeader()->hide();
    csvGrid->addWidget(m_mapping, 1, 0, 1, 5);
    // The CSV box is shown only after loadFile has recognised a CSV file.
    m_csvBox->setVisible(false);
    right->addWidget(m_csvBox, 1);

    auto* progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->setRange(0, 100);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("ImportCancel"));
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cancel);
    m_progress->setVisible(false);
    m_cancel->setVisible(false);
    right->addLayout(progressRow);
    workRow()->addLayout(right, 1);

    // The cancel button only sets a flag, which the running reader or import checks through its
    // callback.
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_cancelRequested = true; }); });
    // A new separator or encoding reparses the kept bytes. loadFile blocks these signals while it
    // applies the detected format, so each file is parsed once.
    connect(m_separator, &QComboBox::currentIndexChanged, this,
            [this] { command([this] { reparseCsv(); }); });
    connect(m_encoding, &QComboBox::currentIndexChanged, this,
            [this] { command([this] { reparseCsv(); }); });
}

void ImportDialog::reject()
{
    if (m_running) {
        // the dialog closes once the rolled-back import was reported
        m_cancelRequested = true;
        m_closeRequested = true;
        return;
    }
    QDialog::reject();
}

void ImportDialog::chooseFile()
{
    if (m_running)
        return;
    const QString path =
        m_ctx.files->openFile(this, QStringLiteral("Sammlung importieren"), FileFilter);
    if (!path.isEmpty())
        loadFile(path);
}

void ImportDialog::clearEntries()
{
    m_entries.clear();
    m_found->clear();
    m_preview->setRowCount(0);
}

void ImportDialog::loadFile(const QString& path)
{
    // Everything from the previous file is dropped first, m_chosen included, so mapping choices
    // never carry over to another file.
    clearEntries();
    m_csvBytes.clear();
    m_table = {};
    m_chosen.clear();
    m_mapping->setRowCount(0);
    m_file->setText(QDir::toNativeSeparators(path));
    const FileKind kind = kindOf(path);
    m_isCsv = kind == FileKind::Csv;
    m_csvBox->setVisible(m_isCsv);
    // An unrecognised file leaves the CSV box hidden and no entries loaded.
    if (kind == FileKind::Other) {
        m_ctx.boxes->error(this, QStringLiteral("Die Datei ist weder eine Tellico-Sammlung noch "
                                                "eine CSV-Datei noch ein Katalog aus Windows."));
        return;
    }
    if (!m_isCsv) {
        // a request left from an earlier run is not this read's
        m_cancelRequested = false;
        m_closeRequested = false;
        // The read runs synchronously. For a Jet file, readJetCatalog sets busy and processes
        // events, so the flags checked below may be set while it runs.
        ReadResult read =
            kind == FileKind::Jet ? readJetCatalog(path) : TellicoReader::readFile(path);
        // only the conversion of a Jet file can be cancelled or closed while it reads
        if (m_closeRequested) {
            QDialog::reject();
            return;
        }
        if (m_cancelRequested) {
            m_ctx.boxes->information(this,
                                     QStringLiteral("Das Lesen der Datei wurde abgebrochen."));
            return;
        }
        if (!read.error.isEmpty()) {
            m_ctx.boxes->error(this, read.error);
            return;
        }
        m_entries = std::move(read.entries);
        showEntries();
        return;
    }
    QString error;
    if (!CsvReader::readBytes(path, m_csvBytes, error)) {
        // Clearing m_isCsv stops reparseCsv from parsing unread bytes when a combo changes
        // afterwards.
        m_isCsv = false;
        m_ctx.boxes->error(this, error);
        return;
    }
    const CsvReader::Format format = CsvReader::detectFormat(m_csvBytes);
    {
        const QSignalBlocker a(m_separator), b(m_encoding);
        // A separator that is not in the list leaves the combo's index as it was.
        for (int i = 0; i < kSeparators.size(); ++i)
            if (kSeparators[i].second == format.separator)
                m_separator->setCurrentIndex(i);
        m_encoding->setCurrentIndex(format.encoding == CsvReader::Encoding::Utf8 ? 0 : 1);
    }
    reparseCsv();
}

void ImportDialog::reparseCsv()
{
    if (!m_isCsv || m_running)
        return;
    clearEntries();
    CsvReader::Format format;
    // value() gives a default pair for an index out of range, such as -1, and that pair's
    // separator is a null QChar.
    format.separator = kSeparators.value(m_separator->currentIndex()).second;
    format.encoding = m_encoding->currentIndex() == 1 ? CsvReader::Encoding::Windows1252
                                                      : CsvReader::Encoding::Utf8;
    m_table = CsvReader::parse(m_csvBytes, format);
    // The mapping is filled even when parsing failed. A failed table has an empty heading, so the
    // mapping is then emptied.
    fillMapping();
    if (!m_table.error.isEmpty()) {
        m_ctx.boxes->error(this, m_table.error);
        return;
    }
    readCsvEntries();
}

void ImportDialog::fillMapping()
{
    m_mapping->setRowCount(0);
    const QStringList proposed = CsvReader::proposeMapping(m_table.heading);
    m_mapping->setRowCount(int(m_table.heading.size()));
    for (int i = 0; i < m_table.heading.size(); ++i) {
        m_mapping->setItem(i, 0, new QTableWidgetItem(m_table.heading[i]));
        auto* combo = new QComboBox(m_mapping);
        combo->setObjectName(QStringLiteral("ImportMapping%1").arg(i));
        combo->addItem(kNoTarget);
        combo->addItems(CsvReader::targetCaptions());
        // a heading read before at the same place keeps its choice, even when another
        // separator tried in between read other headings; a new one gets the proposal
        const QString key = mappingKey(i);
        // For example, column 0 headed "Titel" and chosen as "Titel" keeps that choice after a
        // switch to semicolon and back, because its key is still in m_chosen. A column whose
        // heading changed gets a new key and therefore the proposal.
        const QString target = m_chosen.contains(key) ? m_chosen.value(key) : proposed.value(i);
        const int at = combo->findText(target);
        // A proposal or earlier choice that is not among the captions falls back to "(nicht
        // übernehmen)".
        combo->setCurrentIndex(target.isEmpty() || at < 0 ? 0 : at);
        // The choice is stored at once, so mapping() sees it before any combo change happens.
        m_chosen.insert(key, combo->currentIndex() > 0 ? combo->currentText() : QString());
        // Each change stores the new choice and rereads the entries from the table already parsed,
        // without parsing the bytes again.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, key] {
            command([this, combo, key] {
                m_chosen.insert(key, combo->currentIndex() > 0 ? combo->currentText() : QString());
                readCsvEntries();
            });
        });
        m_mapping->setCellWidget(i, 1, combo);
    }
}

QString ImportDialog::mappingKey(int column) const
{
    // The key joins the column index and its heading with the 0x1F unit separator. The same
    // heading at another place, or another heading at the same place, is therefore a separate
    // choice.
    return QString::number(column) + u'\x1f' + m_table.heading.value(column);
}

// The entries line up with the heading's columns. A column with no stored choice gives an empty
// text, which means it is left out.
QStringList ImportDialog::mapping() const
{
    // the choices are kept per column as they are made; the combo boxes only show them
    QStringList out;
    for (int i = 0; i < m_table.heading.size(); ++i)
        out << m_chosen.value(mappingKey(i));
    return out;
}

void ImportDialog::readCsvEntries()
{
    if (m_running)
        return;
    clearEntries();
    // readEntries fails when the mapping uses no column, so "(nicht übernehmen)" everywhere shows
    // an error and leaves no entries.
    ReadResult read = CsvReader::readEntries(m_table, mapping());
    if (!read.error.isEmpty()) {
        m_ctx.boxes->error(this, read.error);
        return;
    }
    m_entries = std::move(read.entries);
    showEntries();
}

void ImportDialog::showEntries()
{
    m_found->setText(QStringLiteral("%1 Einträge gefunden.").arg(m_entries.size()));
    // For example, 250 entries give 100 preview rows and "250 Einträge gefunden.".
    const int n = int(qMin<qsizetype>(m_entries.size(), kPreviewRows));
    m_preview->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const entry::MovieEntry& e = m_entries[i].entry;
        m_preview->setItem(i, 0, new QTableWidgetItem(e.titel));
        m_preview->setItem(i, 1, new QTableWidgetItem(e.regie));
        m_preview->setItem(i, 2, new QTableWidgetItem(e.datum));
    }
}

void ImportDialog::setBusy(bool busy)
{
    m_running = busy;
    if (busy) {
        m_cancelRequested = false;
        m_closeRequested = false;
        // Requests left from an earlier run are reset so that they cannot stop this one.
        m_progress->setValue(0);
    }
    // what the settings would change is read already: they stay as the entries were read
    taskPanel()->setEnabled(!busy);
    m_duplicates->setEnabled(!busy);
    m_csvBox->setEnabled(!busy);
    m_progress->setVisible(busy);
    m_cancel->setVisible(busy);
}

ReadResult ImportDialog::readJetCatalog(const QString& path)
{
    setBusy(true);
    // The guard clears busy on every way out of this function, an exception included.
    const auto done = qScopeGuard([this] { setBusy(false); });
    // the conversion takes a while on a large catalog: it shows its progress and can be
    // cancelled like the import itself
    return CatalogReader::readJetCatalog(path, [this](qint64 read, qint64 total) {
        // A total of zero leaves the bar as it is rather than dividing by zero. For example, 30 of
        // 120 bytes read gives 25.
        if (total > 0)
            m_progress->setValue(int(read * 100 / total));
        QApplication::processEvents();
        // Returning false asks the conversion to stop.
        return !m_cancelRequested;
    });
}

void ImportDialog::runImport()
{
    if (m_running)
        return;
    // refused before anything is written: every entry would fail on the first write
    if (!m_store.database().isWritable()) {
        m_ctx.boxes->error(this,
                           store::CatalogLifecycle::Text::readOnly(m_store.database().path()));
        return;
    }
    if (m_entries.isEmpty()) {
        m_ctx.boxes->warning(this,
                             QStringLiteral("Es wurden keine Einträge zum Importieren gefunden."));
        return;
    }
    // without a title every entry would be passed over, so nothing would land without a word
    if (m_isCsv && !mapping().contains(kTitleCaption)) {
        m_ctx.boxes->warning(this, QStringLiteral("Keine Spalte ist dem Titel zugeordnet. Bitte "
                                                  "wählen Sie in der Zuordnung die Spalte mit "
                                                  "den Titeln."));
        return;
    }
    setBusy(true);
    const auto done = qScopeGuard([this] { setBusy(false); });

    ImportOptions options;
    options.duplicates = m_skip->isChecked() ? Duplicates::Skip : Duplicates::Import;
    options.today = m_ctx.today();
    options.thumbnail = entry::Thumbnail::fromFile;
    options.progress = [this](int percent) {
        m_progress->setValue(percent);
        // lets "Abbrechen" be clicked while the entries are written
        QApplication::processEvents();
    };
    // importEntries polls this. When it reports cancelled, the message tells the user that nothing
    // was imported.
    options.cancelled = [this] { return m_cancelRequested; };

    const ImportOutcome outcome = importEntries(m_store, m_numbers, m_entries, options);
    if (outcome.cancelled) {
        m_ctx.boxes->information(
            this, QStringLiteral("Der Import wurde abgebrochen. Es wurde nichts importiert."));
        // A close requested during the import is carried out only now. QDialog::reject is called
        // directly, so this class's reject, which would only set the flags again, is bypassed.
        if (m_closeRequested) {
            m_running = false;
            QDialog::reject();
        }
        return;
    }
    // The count is kept past accept() so that it can still be read after the dialog has closed.
    m_importedCount = outcome.imported;
    m_ctx.boxes->information(this, outcomeText(outcome, options.duplicates));
    // Only a finished import closes the dialog. A cancelled one returns above and leaves the
    // dialog open with its entries.
    accept();
}

} // namespace korvel::importing
