// The import dialog driven as a user: a file chosen, the CSV settings changed, the import run
// or cancelled, and what the catalog holds afterwards.
#include "import/ImportDialog.h"
#include "store/EntryNumbers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCatalog.h"
#include "ui/TaskPanel.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <zip.h>

using namespace korvel;
using namespace Qt::StringLiterals;
using Kind = ui::MessageBoxes::Kind;

namespace {
// Opens a throwaway record set called "probe" on the test catalog with one query and returns its
// row count; the tests use it to count what an import left in the table haupt.
int rows(testsupport::TempCatalog& cat, const QString& sql)
{
    store::RecordSet rs(cat.db(), u"probe"_s, {sql});
    rs.open();
    return rs.recordCount();
}

// Reads a fixture below the test data's import folder; a missing fixture stops the whole test run
// through qFatal rather than failing a single row.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(KORVEL_TEST_DATA "/import/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return file.readAll();
}

// Builds an 8×8 picture and saves it as PNG into memory, giving bytes that are neither a zip, XML
// nor text; the bad-input rows rename these bytes as a collection or as CSV.
QByteArray pngBytes()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A zip holding the members given, its bytes as a file holds them.
QByteArray zipBytes(const QList<std::pair<QString, QByteArray>>& members)
{
    // Collects libzip errors for every call below; it is released at the end once the bytes have
    // been copied out.
    zip_error_t error;
    zip_error_init(&error);
    // An empty, writable in-memory buffer source serves as the target, so the archive is built
    // without touching the disk; ZIP_TRUNCATE starts it as a new, empty archive.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive)
        qFatal("cannot make a zip");
    // The archive takes over its source and frees it on zip_close; the extra reference taken here
    // keeps the target alive after closing so the written bytes can still be read back from it.
    zip_source_keep(target);
    for (const auto& [name, data] : members) {
        // With freep 0, libzip neither copies nor frees the member's bytes; they must stay valid
        // until zip_close writes them, which holds because members outlives this function's use of
        // it.
        zip_source_t* member =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!member || zip_file_add(archive, name.toUtf8().constData(), member, 0) < 0)
            qFatal("cannot add to the zip");
    }
    // zip_close is the step that actually writes the archive into the target; the target is then
    // reopened for reading its finished contents.
    if (zip_close(archive) != 0 || zip_source_open(target) != 0)
        qFatal("cannot write the zip");
    // The size is taken by seeking to the end and asking for the position, then the target is
    // rewound so the read below starts at byte 0.
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    QByteArray bytes(qsizetype(size), '\0');
    zip_source_read(target, bytes.data(), zip_uint64_t(size));
    zip_source_close(target);
    // Drops the reference added by zip_source_keep, which frees the buffer source now that its
    // bytes sit in the QByteArray.
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}
} // namespace

// Drives the import dialog as a user would and checks the message boxes, the preview and the
// catalog afterwards. For every test, init builds a fresh environment, a catalog holding one entry
// and a shown dialog, and cleanup destroys them again.
class TestImportDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // Temporary catalog; it starts each test with a single entry titled "Schöne Grüße" under
    // number 1.
    std::unique_ptr<testsupport::TempCatalog> m_cat;
    // Entry numbers handed to the dialog; tests check that it grows to {1, 2} after an import and
    // stays {1} when a run is refused or cancelled.
    store::EntryNumbers m_numbers;
    std::unique_ptr<importing::ImportDialog> m_dialog;

    // Writes the bytes into the environment's program folder, truncating any earlier file of that
    // name, and returns the path so it can go straight into choose().
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_env->programDir() + u'/' + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
    // Finds the hover link by its object name and clicks its centre, so the dialog reacts as it
    // would to a real click.
    void click(const char* link)
    {
        auto* l = test::child<ui::HoverLink>(*m_dialog, QString::fromLatin1(link));
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
    }
    // The scripted file dialog hands back queued answers, so the path must be enqueued before the
    // choose link is clicked; the dialog then reads that path without a real file window opening.
    void choose(const QString& path)
    {
        m_env->files.answers.enqueue(path);
        click("ImportChooseFile");
    }
    // Text of the label that counts the entries read; it is empty while no file has been read
    // successfully.
    QString found() const { return test::child<QLabel>(*m_dialog, u"ImportFoundLabel"_s)->text(); }
    // A missing preview cell comes out as an empty string, so a column the mapping leaves out
    // compares equal to a list of empty strings.
    QStringList previewColumn(int column) const
    {
        auto* t = test::child<QTableWidget>(*m_dialog, u"ImportPreview"_s);
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << (t->item(r, column) ? t->item(r, column)->text() : QString());
        return out;
    }
    // The mapping table's choice for file column row, picked with the keyboard.
    void selectTarget(int row, const QString& target)
    {
        // Column 1 of the mapping table holds one target combo box for each file column.
        auto* table = test::child<QTableWidget>(*m_dialog, u"ImportMapping"_s);
        auto* combo = qobject_cast<QComboBox*>(table->cellWidget(row, 1));
        QVERIFY(combo);
        const int at = combo->findText(target);
        QVERIFY(at >= 0);
        // The choice is made with keys, starting from Home and stepping down, so the combo box
        // changes through user interaction rather than through a programmatic setter; a failed
        // QVERIFY here returns from this helper only, though the failure is still recorded.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < at; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), target);
    }
    // Current target of every mapping row in order, with an empty string for a row that has no
    // combo box.
    QStringList targets() const
    {
        auto* table = test::child<QTableWidget>(*m_dialog, u"ImportMapping"_s);
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r) {
            auto* combo = qobject_cast<QComboBox*>(table->cellWidget(r, 1));
            out << (combo ? combo->currentText() : QString());
        }
        return out;
    }
    // Texts of all message boxes of one kind shown since init, in the order they appeared; the
    // list keeps growing across one test because the environment is only rebuilt between tests.
    QStringList boxTexts(Kind kind) const
    {
        QStringList out;
        for (const auto& b : m_env->boxes.shown)
            if (b.kind == kind)
                out << b.text;
        return out;
    }

  private slots:
    // Every test starts from the same state, so the row counts in the checks can always start from
    // 1.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_cat = std::make_unique<testsupport::TempCatalog>();
        // The single existing title is what the duplicate-skipping checks collide with.
        m_cat->insertEntry(1, 1, {{u"titel"_s, u"Schöne Grüße"_s}});
        // The numbers are cleared and 1 registered so they match the one inserted entry; an
        // imported entry should then receive 2.
        m_numbers = {};
        m_numbers.addnumber(1);
        m_dialog =
            std::make_unique<importing::ImportDialog>(m_env->context, m_cat->store(), m_numbers);
        // The dialog is shown and exposed so that visibility, geometry and mouse clicks refer to a
        // real window.
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // The dialog goes first because it was built on the catalog's store, the numbers and the
    // environment's context, so it must not outlive them.
    void cleanup()
    {
        m_dialog.reset();
        m_cat.reset();
        m_env.reset();
    }

    // The window is filled: before a file is chosen and with a CSV file, the preview and the
    // CSV settings reach down to the bottom edge, with no empty band below them.
    void noEmptyBandAtTheBottom()
    {
        // Lowest bottom edge, in dialog coordinates, among the preview, the duplicates box and the
        // CSV settings; hidden widgets are ignored, so the measure also works before a file is
        // chosen.
        const auto lowestEdge = [this] {
            int bottom = 0;
            for (const QString& name :
                 {u"ImportPreview"_s, u"ImportDuplicates"_s, u"ImportCsv"_s}) {
                const QWidget* w = test::child<QWidget>(*m_dialog, name);
                if (w->isVisible())
                    bottom = std::max(bottom, w->mapTo(m_dialog.get(), QPoint(0, w->height())).y());
            }
            return bottom;
        };
        // At most 20 pixels may stay free below the lowest widget; on failure the message shows
        // the edge and the dialog height.
        QVERIFY2(m_dialog->height() - lowestEdge() <= 20,
                 qPrintable(u"%1 of %2"_s.arg(lowestEdge()).arg(m_dialog->height())));
        choose(writeFile(u"filme.csv"_s, "Titel;Regie\nAlien;Ridley Scott\n"));
        QVERIFY(test::child<QWidget>(*m_dialog, u"ImportCsv"_s)->isVisible());
        // Gives the layout time to settle after the CSV group appeared before measuring again.
        QTest::qWait(20);
        QVERIFY2(m_dialog->height() - lowestEdge() <= 20,
                 qPrintable(u"%1 of %2"_s.arg(lowestEdge()).arg(m_dialog->height())));
    }

    // A semicolon file read as detected, misread with commas, read right again, imported.
    void csvSeparatorChangedAndImported()
    {
        // The first title holds a comma, which only stays inside the field while semicolons
        // separate; the second title matches the catalog's existing entry.
        const QString path = writeFile(u"filme.csv"_s, "Titel;Regie;Datum;Verliehen an\n"
                                                       "Zwei, drei;Anna Ölsen;1999;\n"
                                                       "Schöne Grüße;B;2001;Jörg\n");
        choose(path);
        // Exactly one file dialog was opened, and it carried this title.
        QCOMPARE(m_env->files.titles, QStringList{u"Sammlung importieren"_s});
        auto* separator = test::child<QComboBox>(*m_dialog, u"ImportSeparator"_s);
        auto* encoding = test::child<QComboBox>(*m_dialog, u"ImportEncoding"_s);
        QCOMPARE(separator->currentText(), u"Semikolon"_s);
        QCOMPARE(encoding->currentText(), u"UTF-8"_s);
        QCOMPARE(found(), u"2 Einträge gefunden."_s);
        QCOMPARE(previewColumn(0), (QStringList{u"Zwei, drei"_s, u"Schöne Grüße"_s}));
        QCOMPARE(previewColumn(1), (QStringList{u"Anna Ölsen"_s, u"B"_s}));
        QCOMPARE(previewColumn(2), (QStringList{u"1999"_s, u"2001"_s}));
        // ImportMapping0 is the combo box for the first file column; the heading "Titel" is
        // proposed to the title field.
        auto* firstMapping = test::child<QComboBox>(*m_dialog, u"ImportMapping0"_s);
        QCOMPARE(firstMapping->currentText(), u"Titel"_s);

        // commas: one heading no field takes, so nothing to import
        separator->setFocus();
        // Home picks the first separator, Komma; the heading line then becomes one column that no
        // field takes, so an error box appears, the found label empties and a run only warns and
        // writes nothing.
        QTest::keyClick(separator, Qt::Key_Home);
        QCOMPARE(separator->currentText(), u"Komma"_s);
        QCOMPARE(boxTexts(Kind::Error),
                 QStringList{u"Die CSV-Datei hat keine Überschriftenzeile: keine Spalte lässt "
                             u"sich einem Feld zuordnen."_s});
        QCOMPARE(found(), QString());
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Warning),
                 QStringList{u"Es wurden keine Einträge zum Importieren gefunden."_s});
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1);

        // One step down from Komma is Semikolon again, and the file is read as detected.
        QTest::keyClick(separator, Qt::Key_Down);
        QCOMPARE(separator->currentText(), u"Semikolon"_s);
        QCOMPARE(found(), u"2 Einträge gefunden."_s);

        // skip the title the catalog holds already
        QTest::mouseClick(test::child<QRadioButton>(*m_dialog, u"ImportSkip"_s), Qt::LeftButton);
        // With skipping chosen, the row "Schöne Grüße" is passed over and only "Zwei, drei" is
        // written, which gives 2 rows in haupt and the new entry number 2.
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information),
                 QStringList{u"1 Film wurde importiert, 1 übersprungen (Titel schon im Katalog "
                             u"oder ohne Titel)."_s});
        QCOMPARE(m_dialog->importedCount(), 1);
        // A successful import closes the dialog.
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Zwei, drei'"_s), 1);
        QCOMPARE(rows(*m_cat, u"select *from haupt where regie = 'Anna Ölsen'"_s), 1);
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 2);
        QCOMPARE(m_numbers.numbers(), (QList<int>{1, 2}));
    }

    // Windows-1252 bytes read as detected; a changed mapping shows in the preview.
    void csvEncodingAndMapping()
    {
        // Comma-separated with CRLF line ends; the single high bytes do not form UTF-8, and the
        // expected preview shows them read as Windows-1252.
        choose(writeFile(u"alt.txt"_s, "Titel,Regie\r\nM\xe4nner,\xd6tzi\r\n"));
        auto* encoding = test::child<QComboBox>(*m_dialog, u"ImportEncoding"_s);
        QCOMPARE(encoding->currentText(), u"Windows-1252"_s);
        QCOMPARE(previewColumn(0), QStringList{u"Männer"_s});
        QCOMPARE(previewColumn(1), QStringList{u"Ötzi"_s});
        // ImportMapping1 belongs to the second file column; Home picks the first target, "(nicht
        // übernehmen)", after which the preview shows that column empty, since the preview shows
        // mapped values.
        auto* director = test::child<QComboBox>(*m_dialog, u"ImportMapping1"_s);
        QCOMPARE(director->currentText(), u"Regie"_s);
        director->setFocus();
        QTest::keyClick(director, Qt::Key_Home);
        QCOMPARE(director->currentText(), u"(nicht übernehmen)"_s);
        QCOMPARE(previewColumn(1), QStringList{QString()});
        // Neither the detection nor the remapping may show any message box.
        QVERIFY(m_env->boxes.shown.isEmpty());
    }

    // The Tellico fixture is chosen in place; the CSV settings stay hidden, two entries are
    // written next to the existing one, and their covers are copied.
    void tellicoFileImported()
    {
        choose(QStringLiteral(KORVEL_TEST_DATA "/import/video.xml"));
        QVERIFY(!test::child<QWidget>(*m_dialog, u"ImportCsv"_s)->isVisible());
        QCOMPARE(found(), u"2 Einträge gefunden."_s);
        QCOMPARE(previewColumn(0).value(0), u"Männer & Mörder"_s);
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{u"2 Filme wurden importiert."_s});
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 3);
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Männer & Mörder'"_s), 1);
        // the embedded cover and the one the file points to, beside the catalog with thumbnails
        const QDir covers(QFileInfo(m_cat->path()).absolutePath() + u"/Cover"_s);
        QCOMPARE(covers.entryList(QDir::Files, QDir::Name),
                 (QStringList{u"abc123.png"_s, u"linked.png"_s}));
        QCOMPARE(rows(*m_cat, u"select *from haupt where cover_thumb is not null and "
                              u"length(cover_thumb) > 0"_s),
                 2);
    }

    // Each row gives a file name, its bytes and the one error text expected; every case must leave
    // the catalog and the dialog as they were.
    void badInputImportsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The XML stops inside the collection element on its third line, and the error names that
        // line.
        QTest::newRow("broken xml")
            << u"kaputt.xml"_s << QByteArray("<?xml version=\"1.0\"?>\n<tellico>\n<collection")
            << u"Die Tellico-Datei enthält fehlerhaftes XML (Zeile 3)."_s;
        // neither a zip nor XML nor text, whatever its name
        const QString neither =
            u"Die Datei ist weder eine Tellico-Sammlung noch eine CSV-Datei noch ein Katalog aus Windows."_s;
        // The same PNG bytes get the same "neither" message whether they are named as a collection
        // or as CSV, because the content decides.
        QTest::newRow("picture named as a collection") << u"bild.tc"_s << pngBytes() << neither;
        QTest::newRow("picture named as CSV") << u"bild.csv"_s << pngBytes() << neither;
        // Valid CSV text of 12 bytes followed by 600 NUL bytes puts NULs inside the first 1024
        // bytes, which makes the file count as neither format.
        QTest::newRow("NUL bytes in the first kilobyte")
            << u"liste.csv"_s << QByteArray("Titel\nAlien\n") + QByteArray(600, '\0') << neither;
        // text, but no table: read as CSV, which finds no heading
        QTest::newRow("text that is no table")
            << u"notiz.tc"_s << QByteArray("GIF89a")
            << u"Die CSV-Datei hat keine Überschriftenzeile: keine Spalte lässt sich einem Feld "
               "zuordnen."_s;
        QTest::newRow("quote left open")
            << u"offen.csv"_s << QByteArray("Titel;Kommentar\nAlien;\"gut\nBrazil;x\n")
            << u"Die CSV-Datei ist fehlerhaft: das Anführungszeichen in Zeile 2 wird nicht "
               u"geschlossen."_s;
        // A zip named .csv is still opened as a zip, and it fails for lacking tellico.xml, not as
        // CSV.
        QTest::newRow("zip without collection named as CSV")
            << u"liste.csv"_s << zipBytes({{u"notiz.txt"_s, "Titel\nAlien\n"}})
            << u"Das Zip-Archiv enthält keine Datei tellico.xml."_s;
        QTest::newRow("empty csv") << u"leer.csv"_s << QByteArray() << u"Die CSV-Datei ist leer."_s;
    }
    // After the error the found label is empty, a run shows no information box, haupt still holds
    // one row and the dialog stays open.
    void badInputImportsNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        choose(writeFile(name, bytes));
        QCOMPARE(boxTexts(Kind::Error), QStringList{message});
        QCOMPARE(found(), QString());
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList());
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1);
        QVERIFY(m_dialog->isVisible());
    }

    // The first bytes choose the reader, not the file's name.
    void readerIsChosenByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("separator"); // as the CSV settings show it
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("message");
        // Expected success texts: singular for one film, plural for two.
        const QString two = u"2 Filme wurden importiert."_s;
        const QString one = u"1 Film wurde importiert."_s;
        // The Tellico fixture's bytes are reused below under other names, behind a byte order
        // mark, with blank lines or inside a zip.
        const QByteArray xml = fixture(u"video.xml"_s);
        const QStringList tellicoTitles{u"Männer & Mörder"_s, u"Zweiter Film"_s};
        QTest::newRow("Tellico XML named x.csv")
            << u"x.csv"_s << xml << false << QString() << tellicoTitles << two;
        // A UTF-8 byte order mark before the XML must not stop it from being read as Tellico.
        QTest::newRow("Tellico XML after a byte order mark")
            << u"x.txt"_s << "\xEF\xBB\xBF" + xml << false << QString() << tellicoTitles << two;
        // blanks may stand before the document type, not before the XML declaration
        QTest::newRow("Tellico XML after blank lines")
            << u"x.txt"_s << " \r\n\t\n" + xml.mid(xml.indexOf("<!DOCTYPE")) << false << QString()
            << tellicoTitles << two;
        // A zip holding tellico.xml is read as a Tellico collection even though it is named .csv.
        QTest::newRow("Tellico zip named x.csv")
            << u"x.csv"_s << zipBytes({{u"tellico.xml"_s, xml}}) << false << QString()
            << tellicoTitles << two;
        // CSV text named .tc is read as CSV, with the semicolon detected.
        QTest::newRow("CSV named x.tc") << u"x.tc"_s << QByteArray("Titel;Regie\nAlien;Scott\n")
                                        << true << u"Semikolon"_s << QStringList{u"Alien"_s} << one;
        // A quoted cell that starts with "<" does not turn the file into XML, because the file's
        // first bytes are plain CSV text.
        QTest::newRow("CSV named x.xml")
            << u"x.xml"_s << QByteArray("Titel,Regie\n\"<Alien>\",Scott\n") << true << u"Komma"_s
            << QStringList{u"<Alien>"_s} << one;
        // Tabs are detected as the separator of a .tsv file.
        QTest::newRow("tab-separated x.tsv")
            << u"x.tsv"_s << QByteArray("Titel\tRegie\tJahr\nDie Brücke\tWicki\t1959\n") << true
            << u"Tabulator"_s << QStringList{u"Die Brücke"_s} << one;
    }
    void readerIsChosenByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, csv);
        QFETCH(QString, separator);
        QFETCH(QStringList, titles);
        QFETCH(QString, message);
        // The file chooser's filter offers names by format, yet the rows below check that the
        // content alone picks the reader.
        QCOMPARE(importing::ImportDialog::FileFilter,
                 u"Tellico-Sammlung (*.tc *.xml);;CSV-Datei (*.csv *.tsv *.txt);;"
                 u"Katalog aus Windows (*.mdb *.accdb);;Alle Dateien (*)"_s);
        choose(writeFile(name, bytes));
        QCOMPARE(boxTexts(Kind::Error), QStringList());
        // The CSV settings are visible only when the CSV reader was chosen, and only then is the
        // separator shown compared.
        QCOMPARE(test::child<QWidget>(*m_dialog, u"ImportCsv"_s)->isVisible(), csv);
        if (csv)
            QCOMPARE(test::child<QComboBox>(*m_dialog, u"ImportSeparator"_s)->currentText(),
                     separator);
        QCOMPARE(previewColumn(0), titles);
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{message});
        // Every title of the row is added to the one entry already in the catalog; the last title
        // is checked by name.
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1 + titles.size());
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = '%1'"_s.arg(titles.last())), 1);
    }

    // A comment is stored as the comment editor would store it: plain text from another
    // program with its line breaks as "<br>" and a "<" that would start a tag escaped, this
    // program's own tagged export as it is.
    void commentsAreStoredAsTheCommentEditorStoresThem_data()
    {
        // Each cell is written raw after "Alien;", so a quoted cell keeps its CSV quoting and its
        // doubled quotes.
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("stored");
        // The "<" of "<3" could start a tag, so it is escaped, while the "&" stays as it is.
        QTest::newRow("plain with markup characters")
            << QByteArray("Tom & Jerry <3") << u"Tom & Jerry &lt;3"_s;
        // A quoted cell that spans two lines is stored with "<br>" in place of the line break.
        QTest::newRow("plain on two lines")
            << QByteArray("\"Erste Zeile\nZweite\"") << u"Erste Zeile<br>Zweite"_s;
        // Text that already carries this program's tags is stored unchanged.
        QTest::newRow("tagged by this program")
            << QByteArray("Erste<br><b>fett</b> & mehr") << u"Erste<br><b>fett</b> & mehr"_s;
        // Doubled quotes inside the quoted cell become single quotes, and the link is kept as
        // markup.
        QTest::newRow("a link of the comment editor")
            << QByteArray("\"<a href=\"\"http://x.de\"\">x</a>\"")
            << u"<a href=\"http://x.de\">x</a>"_s;
    }
    // Imports one film with the given comment and reads back the kommentar column of the row
    // titled "Alien".
    void commentsAreStoredAsTheCommentEditorStoresThem()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QString, stored);
        choose(writeFile(u"kommentare.csv"_s, "Titel;Kommentar\nAlien;" + cell + "\n"));
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{u"1 Film wurde importiert."_s});
        store::RecordSet rs(m_cat->db(), u"probe"_s,
                            {u"select kommentar from haupt where titel = 'Alien'"_s});
        rs.open();
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(u"kommentar"_s), stored);
    }

    // A collector's spreadsheet: its values land in the catalog as a typed entry's would.
    void collectorsValuesAreStoredAsTheProgramStoresThem()
    {
        // The first two rows write each value in a different notation the program understands, and
        // the third row, Heat, has values it cannot read.
        choose(writeFile(u"sammlung.csv"_s,
                         "Titel;Kaufpreis;UPC;Altersfreigabe;Bewertung;Laufzeit;"
                         "Erscheinungsjahr\n"
                         "Alien;EUR 12,99;036000291452;freigegeben ab 16 Jahren;4/5;1h 57m;"
                         "01.05.1979\n"
                         "Brazil;1.299,00;4-006381-333931;ohne Altersbeschränkung;★★★☆☆;2:22;"
                         "1985-02-20\n"
                         "Heat;Ramsch;12345;PG-13;Meisterwerk;lang;irgendwann\n"));
        QCOMPARE(found(), u"3 Einträge gefunden."_s);
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{u"3 Filme wurden importiert."_s});
        // the EAN is stored without its check digit, like a typed one
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Alien' and preis = 12.99 and "
                              u"ean = '003600029145' and fsk = '16' and wertung = 8 and "
                              u"laufzeit = '117' and datum = '1979'"_s),
                 1);
        // The dots of "1.299,00" group thousands, giving 1299; the digits of "4-006381-333931"
        // lose their last one, leaving "400638133393"; three of five stars become 6, "2:22"
        // becomes 142, and "ohne Altersbeschränkung" becomes "o. A.".
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Brazil' and preis = 1299 and "
                              u"ean = '400638133393' and fsk = 'o. A.' and wertung = 6 and "
                              u"laufzeit = '142' and datum = '1985'"_s),
                 1);
        // Unreadable values come out as 0 or empty, while "PG-13" is kept as written.
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Heat' and preis = 0 and "
                              u"ean = '' and fsk = 'PG-13' and wertung = 0 and laufzeit = '' and "
                              u"datum = ''"_s),
                 1);
    }

    // What the import did, in words: one film or several, and what it passed over.
    void outcomeIsReported_data()
    {
        // Each row gives the CSV text, whether duplicates are skipped, the expected report and how
        // many films are written.
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<bool>("skipDuplicates");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("imported");
        QTest::newRow("one film") << QByteArray("Titel\nAlien\n") << false
                                  << u"1 Film wurde importiert."_s << 1;
        // Without skipping, a title the catalog already holds is imported again.
        QTest::newRow("a film already there imported anyway")
            << QByteArray("Titel\nSchöne Grüße\nAlien\n") << false
            << u"2 Filme wurden importiert."_s << 2;
        // One row with an empty title and one whose title is only blanks are both skipped as "ohne
        // Titel".
        QTest::newRow("rows without a title")
            << QByteArray("Titel;Regie\nAlien;Scott\n;Gilliam\nHeat;Mann\n  ;Lynch\n") << false
            << u"2 Filme wurden importiert, 2 übersprungen (ohne Titel)."_s << 2;
        // "Schöne Grüße" appears twice and both rows are skipped, so 3 of the 5 rows are imported.
        QTest::newRow("films already there skipped")
            << QByteArray("Titel\nSchöne Grüße\nAlien\nBrazil\nHeat\nSchöne Grüße\n") << true
            << u"3 Filme wurden importiert, 2 übersprungen (Titel schon im Katalog oder ohne "
               u"Titel)."_s
            << 3;
        // With zero films imported, the report begins with "Kein Film".
        QTest::newRow("every film skipped")
            << QByteArray("Titel\nSchöne Grüße\n") << true
            << u"Kein Film wurde importiert, 1 übersprungen (Titel schon im Katalog oder ohne "
               u"Titel)."_s
            << 0;
    }
    void outcomeIsReported()
    {
        QFETCH(QByteArray, csv);
        QFETCH(bool, skipDuplicates);
        QFETCH(QString, message);
        QFETCH(int, imported);
        choose(writeFile(u"filme.csv"_s, csv));
        if (skipDuplicates)
            QTest::mouseClick(test::child<QRadioButton>(*m_dialog, u"ImportSkip"_s),
                              Qt::LeftButton);
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{message});
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1 + imported);
    }

    // The separator, the encoding, the mapping and the duplicates choice were read when the
    // import began: while the entries are written they cannot be changed.
    void settingsAreLockedWhileWriting()
    {
        // 300 rows keep the writing busy long enough for the queued timer below to fire while it
        // is still running.
        QByteArray csv = "Titel;Regie\n";
        for (int i = 1; i <= 300; ++i)
            csv += "Film " + QByteArray::number(i) + ";Ana\n";
        choose(writeFile(u"viele.csv"_s, csv));
        QCOMPARE(found(), u"300 Einträge gefunden."_s);
        auto* separator = test::child<QComboBox>(*m_dialog, u"ImportSeparator"_s);
        auto* encoding = test::child<QComboBox>(*m_dialog, u"ImportEncoding"_s);
        auto* director = test::child<QComboBox>(*m_dialog, u"ImportMapping1"_s);
        auto* skip = test::child<QRadioButton>(*m_dialog, u"ImportSkip"_s);
        // Both group boxes and the single controls inside them are checked, so disabling only the
        // groups or only the controls would not hide a gap.
        const QList<QWidget*> settings{
            test::child<QGroupBox>(*m_dialog, u"ImportCsv"_s),        separator, encoding, director,
            test::child<QGroupBox>(*m_dialog, u"ImportDuplicates"_s), skip};
        for (QWidget* w : settings)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QList<bool> enabledMeanwhile;
        // The zero-delay timer fires only once the running import lets the event loop turn, which
        // is while entries are being written; it records each widget's state there and then tries
        // to change every setting.
        QTimer::singleShot(0, m_dialog.get(), [&] {
            for (QWidget* w : settings)
                enabledMeanwhile << w->isEnabled();
            // the user tries anyway
            separator->setFocus();
            QTest::keyClick(separator, Qt::Key_Home);
            QTest::keyClick(encoding, Qt::Key_End);
            QTest::keyClick(director, Qt::Key_Home);
            QTest::mouseClick(skip, Qt::LeftButton);
        });
        click("ImportRun");
        // Every listed widget was disabled during the writing, and afterwards none of the
        // attempted changes had taken effect.
        QCOMPARE(enabledMeanwhile, QList<bool>(settings.size(), false));
        QCOMPARE(separator->currentText(), u"Semikolon"_s);
        QCOMPARE(encoding->currentText(), u"UTF-8"_s);
        QCOMPARE(director->currentText(), u"Regie"_s);
        QVERIFY(!skip->isChecked());
        QCOMPARE(boxTexts(Kind::Error), QStringList());
        QCOMPARE(boxTexts(Kind::Information), QStringList{u"300 Filme wurden importiert."_s});
        QCOMPARE(rows(*m_cat, u"select *from haupt where regie = 'Ana'"_s), 300);
    }

    // A loan date the program cannot read is kept as it was written: in the date column when
    // it fits there, else whole in front of the loan remark, never cut into a wrong date.
    void loanDatesReachTheLoanColumns()
    {
        // Alien's "7.3.24" is a readable date; Brazil's text is too long for the date column and
        // goes whole into the loan remark; Heat's text goes in front of its existing remark,
        // joined by "; "; Solaris's "Ostern 23" fits and stays in the date column as written.
        choose(writeFile(u"verliehen.csv"_s, "Titel;Verliehen an;Verleihdatum;Verleihkommentar\n"
                                             "Alien;Jörg;7.3.24;\n"
                                             "Brazil;Ute;Ostern 2023 oder so;\n"
                                             "Heat;Ana;Weihnachten 2022;mit Hülle\n"
                                             "Solaris;Eva;Ostern 23;\n"));
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{u"4 Filme wurden importiert."_s});
        // "7.3.24" is stored as "07.03.2024", and a name in "Verliehen an" marks the film as lent
        // with "Ja".
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Alien' and verliehen = 'Ja' "
                              u"and verliehen_an = 'Jörg' and verliehen_datum = '07.03.2024'"_s),
                 1);
        // coalesce treats a NULL date column and an empty one alike.
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Brazil' and verliehen = 'Ja' "
                              u"and verliehen_an = 'Ute' and coalesce(verliehen_datum, '') = '' "
                              u"and verliehen_kommentar = 'Ostern 2023 oder so'"_s),
                 1);
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Heat' and verliehen = 'Ja' "
                              u"and coalesce(verliehen_datum, '') = '' "
                              u"and verliehen_kommentar = 'Weihnachten 2022; mit Hülle'"_s),
                 1);
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Solaris' and verliehen = 'Ja' "
                              u"and verliehen_datum = 'Ostern 23' "
                              u"and coalesce(verliehen_kommentar, '') = ''"_s),
                 1);
    }

    // Without a column for the title every row would be passed over: the run is refused until
    // the user maps one, and nothing is written meanwhile.
    void importWithoutTitleColumnIsRefused()
    {
        // "Bezeichnung" maps to no field, while "Regie" still does, so the file reads as 1 entry
        // that would have no title.
        choose(writeFile(u"liste.csv"_s, "Bezeichnung;Regie\nAlien;Scott\n"));
        QCOMPARE(found(), u"1 Einträge gefunden."_s);
        // The run is refused with a warning, nothing is written and the dialog stays open for the
        // user to fix the mapping.
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Warning),
                 QStringList{u"Keine Spalte ist dem Titel zugeordnet. Bitte wählen Sie in der "
                             u"Zuordnung die Spalte mit den Titeln."_s});
        QVERIFY(boxTexts(Kind::Information).isEmpty());
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1);
        QVERIFY(m_dialog->isVisible());

        // Once the first column is mapped by hand to the title, the same run goes through.
        selectTarget(0, u"Titel"_s);
        click("ImportRun");
        QCOMPARE(boxTexts(Kind::Information), QStringList{u"1 Film wurde importiert."_s});
        QCOMPARE(rows(*m_cat, u"select *from haupt where titel = 'Alien' and regie = 'Scott'"_s),
                 1);
    }

    // Another encoding or separator re-reads the file; what the user mapped by hand stays with
    // the headings read again, a heading that changed gets the proposal.
    void handMadeMappingSurvivesARead()
    {
        // The hand-made choices, first column to the title and second column to nothing, differ
        // from what the dialog proposes for these headings.
        choose(writeFile(u"liste.csv"_s, "Bezeichnung;Regie;Jahr\nAlien;Scott;1979\n"));
        selectTarget(0, u"Titel"_s);
        selectTarget(1, u"(nicht übernehmen)"_s);
        QCOMPARE(previewColumn(0), QStringList{u"Alien"_s});
        QCOMPARE(previewColumn(1), QStringList{QString()});

        auto* encoding = test::child<QComboBox>(*m_dialog, u"ImportEncoding"_s);
        encoding->setFocus();
        // End picks the last encoding, Windows-1252; the file is read again, and the hand-made
        // choices stay with their headings while "Jahr" keeps its proposal, Datum.
        QTest::keyClick(encoding, Qt::Key_End);
        QCOMPARE(encoding->currentText(), u"Windows-1252"_s);
        QCOMPARE(targets(), (QStringList{u"Titel"_s, u"(nicht übernehmen)"_s, u"Datum"_s}));
        QCOMPARE(found(), u"1 Einträge gefunden."_s);
        QCOMPARE(previewColumn(0), QStringList{u"Alien"_s});
        QCOMPARE(previewColumn(1), QStringList{QString()});

        // commas make one heading of all three: it is new and gets what is proposed for it
        auto* separator = test::child<QComboBox>(*m_dialog, u"ImportSeparator"_s);
        separator->setFocus();
        // Commas join the three headings into one new heading, which gets its proposal, no field.
        QTest::keyClick(separator, Qt::Key_Home);
        QCOMPARE(targets(), QStringList{u"(nicht übernehmen)"_s});
        // back to semicolons: the three headings come back with what the user chose for them
        QTest::keyClick(separator, Qt::Key_Down);
        QCOMPARE(separator->currentText(), u"Semikolon"_s);
        QCOMPARE(targets(), (QStringList{u"Titel"_s, u"(nicht übernehmen)"_s, u"Datum"_s}));
        QCOMPARE(previewColumn(0), QStringList{u"Alien"_s});
        QVERIFY(boxTexts(Kind::Information).isEmpty());

        // another file starts again from what is proposed
        choose(writeFile(u"andere.csv"_s, "Bezeichnung;Regie;Jahr\nBrazil;Gilliam;1985\n"));
        QCOMPARE(targets(), (QStringList{u"(nicht übernehmen)"_s, u"Regie"_s, u"Datum"_s}));
    }

    // A catalog that can only be read refuses the import before anything is tried, with the
    // words the program uses for such a catalog.
    void readOnlyCatalogIsRefused()
    {
        // The connection is closed before the rights change, so the reconnect below opens the
        // catalog as it is then.
        const QString folder = QFileInfo(m_cat->path()).absolutePath();
        m_cat->db().disconnect();
        // Owner rights are restored when the test leaves, even through a failed check or a skip,
        // so the temporary catalog can be removed afterwards.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
            QFile::setPermissions(m_cat->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        // The file itself is left readable only, and its folder loses its write right.
        QFile::setPermissions(m_cat->path(), QFileDevice::ReadOwner);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Where the running user can still write despite these rights, the test cannot show the
        // refusal and is skipped.
        if (QFileInfo(m_cat->path()).isWritable())
            QSKIP("this machine cannot make a file read-only for the running user");
        m_cat->db().connect();
        QVERIFY(!m_cat->db().isWritable());

        choose(writeFile(u"filme.csv"_s, "Titel\nAlien\n"));
        QCOMPARE(found(), u"1 Einträge gefunden."_s);
        click("ImportRun");
        // The refusal names the catalog path with the platform's native separators, and the entry
        // numbers stay unchanged.
        QCOMPARE(boxTexts(Kind::Error),
                 QStringList{u"Die Datenbank \""_s + QDir::toNativeSeparators(m_cat->path()) +
                             u"\" kann nicht geändert werden, weil die Datei oder ihr Ordner "
                             u"schreibgeschützt ist. Sie können Ihre Filme ansehen, aber keine "
                             u"Änderungen speichern."_s});
        QVERIFY(boxTexts(Kind::Information).isEmpty());
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1);
        QCOMPARE(m_numbers.numbers(), QList<int>{1});
    }

    // "Abbrechen" while the entries are written: nothing lands.
    void cancelLeavesCatalogUnchanged()
    {
        // 300 rows with a loan column make a run long enough to be cancelled.
        QByteArray csv = "Titel;Verliehen an\n";
        for (int i = 1; i <= 300; ++i)
            csv += "Film " + QByteArray::number(i) + ";Ana\n";
        choose(writeFile(u"viele.csv"_s, csv));
        QCOMPARE(found(), u"300 Einträge gefunden."_s);
        auto* cancel = test::child<QPushButton>(*m_dialog, u"ImportCancel"_s);
        // The cancel button exists only while entries are being written.
        QVERIFY(!cancel->isVisible());
        bool wasVisible = false;
        // clicked as soon as the import lets events through
        QTimer::singleShot(0, cancel, [&] {
            wasVisible = cancel->isVisible();
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        click("ImportRun");
        QVERIFY(wasVisible);
        // Cancelling rolls the writing back: haupt keeps one row, the numbers stay {1}, the dialog
        // stays open with nothing counted, and the cancel button is hidden again.
        QCOMPARE(boxTexts(Kind::Information),
                 QStringList{u"Der Import wurde abgebrochen. Es wurde nichts importiert."_s});
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1);
        QCOMPARE(m_numbers.numbers(), QList<int>{1});
        QCOMPARE(m_dialog->importedCount(), 0);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!cancel->isVisible());
    }

    // Escape or the close box while the entries are written cancels; the dialog closes once
    // the rolled-back import was reported.
    void closingWhileWritingCancelsAndCloses_data()
    {
        // One row presses Escape and the other closes the window as its close box would.
        QTest::addColumn<bool>("escape"); // else the close box
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    void closingWhileWritingCancelsAndCloses()
    {
        QFETCH(bool, escape);
        QByteArray csv = "Titel\n";
        for (int i = 1; i <= 300; ++i)
            csv += "Film " + QByteArray::number(i) + "\n";
        choose(writeFile(u"viele.csv"_s, csv));
        bool openMeanwhile = false;
        // Either way of closing is tried while the entries are written; the dialog must still be
        // open right after, because the rollback has not been reported yet.
        QTimer::singleShot(0, m_dialog.get(), [&] {
            if (escape)
                QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
            else
                m_dialog->close(); // what the window's close box does
            openMeanwhile = m_dialog->isVisible();
        });
        click("ImportRun");
        QVERIFY(openMeanwhile);
        QCOMPARE(boxTexts(Kind::Information),
                 QStringList{u"Der Import wurde abgebrochen. Es wurde nichts importiert."_s});
        // Once the cancellation has been reported, the dialog closes as rejected and the catalog
        // and numbers are as before.
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(rows(*m_cat, u"select *from haupt"_s), 1);
        QCOMPARE(m_numbers.numbers(), QList<int>{1});
    }
};

// Creates the application and runs every private slot as a test, with init before each test and
// cleanup after it.
QTEST_MAIN(TestImportDialog)
#include "tst_importDialog.moc"
