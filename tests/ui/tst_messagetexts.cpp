/*
 * Pins the exact wording of each message the program either keeps as a constant or builds with a
 * text function, using one data-driven Qt test. The _data slot adds one row per message, pairing
 * the value the program produces with the literal the user must read. The test slot then compares
 * each pair, so a failing row names the message whose wording drifted. Text functions are called
 * here with sample arguments, which also pins where the argument lands in the sentence.
 */
#include "app/MainWindow.h"
#include "app/QuicklinksDialog.h"
#include "app/ViewSetupDialog.h"
#include "entry/AddDialog.h"
#include "entry/EditDialog.h"
#include "entry/EntryRules.h"
#include "entry/MovieEntry.h"
#include "store/CatalogLifecycle.h"

#include <QTest>

using namespace korvel;
namespace L = store::CatalogLifecycle::Text;

// Every message the program keeps as a named text, pinned letter for letter as the user
// must read it. Window tests compare shown boxes with these names; this table makes sure
// the names still say the right thing.
class TestMessageTexts : public QObject
{
    Q_OBJECT

  private slots:
    void textsAsTheUserReadsThem_data()
    {
        // Holds the value the program produces: a constant, or the result of a text function
        // called with a sample argument.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Expected texts are written as UTF-8 byte literals and decoded with fromUtf8, so umlauts
        // and ß only match the QString constants while the source file stays UTF-8.
        const auto row = [](const char* name, const QString& text, const char* expected) {
            QTest::newRow(name) << text << QString::fromUtf8(expected);
        };
        row("start failed", app::MainWindow::StartFailedText,
            "MOVIES.MDB wurde nicht gefunden. Bitte installieren Sie das Programm neu.");
        row("quicklink without name", app::QuicklinksDialog::NoNameText,
            "Bitte geben Sie zunächst einen Namen für den neuen Eintrag an.");
        row("quicklink without target", app::QuicklinksDialog::NoTargetText,
            "Bitte legen Sie die Aktion fest, welche mit dem Eintrag verknüpft werden soll.");
        row("quicklink removal", app::QuicklinksDialog::RemoveText,
            "Der markierte Eintrag wird gelöscht.");
        // Adjacent literals join with nothing in between, so the split is only for line length;
        // the blank before the question mark is part of the pinned text.
        row("view setup changed", app::ViewSetupDialog::ChangedQuestion,
            "Die Ansichtseinstellungen wurden geändert, aber noch nicht gespeichert. Sollen die "
            "Änderungen "
            "übernommen werden ?");
        row("price", entry::EntryRules::kPriceError,
            "Ein ungültiges Währungsformat wurde angegeben. Das korrekte Format ist \"1000,00\" "
            "oder \"1000.00\"");
        row("EAN", entry::EntryRules::kEanError,
            "Der eingegebene EAN-Code ist ungültig. Bitte geben Sie einen gültigen 13-stelligen "
            "Code ein.");
        // 2147483647 is the largest signed 32-bit int, the upper bound this text names for the
        // Nummer field.
        row("number no whole number", entry::EntryRules::kNumberError,
            "Die angegebene Nummer ist ungültig. Bitte geben Sie im Feld \"Nummer\" eine ganze "
            "Zahl bis 2147483647 ein.");
        row("cover after clearing", entry::kCoverAfterClearing, "Cover durch Klicken hinzufügen");
        row("cover on opening", entry::kCoverOnOpening, "Cover hinzufügen - hier klicken");
        row("lookup without title", entry::EntryDialog::NoTitleText,
            "Bitte füllen Sie das Feld TITEL aus.");
        row("lookup with short title", entry::EntryDialog::ShortTitleText,
            "Der Suchbegriff ist zu kurz. Geben Sie mindestens 3 Zeichen ein. Auch der "
            "Originaltitel oder der "
            "EAN-Code werden als Eingabe akzeptiert.");
        row("audio incomplete", entry::EntryDialog::AudioIncompleteText,
            "Bitte wählen Sie eine Sprache, das dazugehörende Tonformat und die Anzahl der "
            "Tonkanäle.");
        // The add and edit dialogs each have their own constant, and the two pinned strings are
        // not identical, so each gets a row of its own.
        row("add: subtitle incomplete", entry::AddDialog::SubtitleIncompleteText,
            "Bitte wählen Sie eine Sprache und das dazugehörenden Attribut.");
        row("edit: subtitle incomplete", entry::EditDialog::SubtitleIncompleteText,
            "Bitte wählen Sie eine Sprache und das dazugehörende Attribut.");
        row("add: duplicate title", entry::AddDialog::DuplicateQuestion,
            "Ein Film mit dem gleichen Titel ist bereits vorhanden. Trotzdem speichern?");
        row("add: closing unsaved", entry::AddDialog::CloseWarning,
            "Sie haben Ihre Eingaben noch nicht gespeichert. Mit dem Schließen des Fensters gehen "
            "diese "
            "Informationen unwiderbringlich verloren.");
        row("edit: changed", entry::EditDialog::ChangedQuestion,
            "Informationen zum aktuellen Film wurden verändert. Möchten Sie die Änderungen "
            "speichern ?");
        row("create refused", L::createRefused,
            "Die aktuelle Datenbank kann nicht überschrieben werden. Bitte wählen Sie ein anderes "
            "Ausgabeziel.");
        row("create overwrite", L::overwriteQuestion,
            "Eine Datei mit dem gewünschten Namen existiert bereits. Soll diese überschrieben "
            "werden?");
        row("create failed", L::createFailed,
            "Ein Fehler ist aufgetreten. Die Datenbank konnte nicht erstellt werden.");
        // created inserts the file name into the sentence: neu.mdb lands between "Die Datenbank"
        // and "wurde erfolgreich erstellt."
        row("created", L::created(QStringLiteral("neu.mdb")),
            "Die Datenbank neu.mdb wurde erfolgreich erstellt.");
        row("unknown format", L::unknownFormat,
            "Das Dateiformat ist unbekannt. Die Datei kann nicht importiert werden.");
        row("backup into own folder", L::backupOwnFolder,
            "Die Datenbank kann nicht in den gewählten Ordner kopiert werden, da dieser die "
            "aktuell "
            "verwendete MOVIES.MDB enthält.");
        row("backup without space", L::backupNoSpace,
            "Das Ziellaufwerk bietet nicht genug freien Speicher für die Operation.");
        row("backup copy error", L::backupCopyError,
            "Während des Kopiervorganges ist ein Fehler aufgetreten.");
        row("backup done", L::backupDone, "Der Vorgang wurde erfolgreich abgeschlossen.");
        row("compact failed", L::compactFailed,
            "Beim Bereinigen der Datenbank ist ein Fehler aufgetreten.");
        row("compact without gain", L::compactNoGain,
            "Die Datenbank wurde bereinigt. Allerdings konnte dadurch kein zusätzlicher "
            "Speicherplatz "
            "gewonnen werden.");
        // 3000 bytes is shown as 2 KByte: 3000 / 1024 is 2.93, and the result shows the fraction
        // dropped rather than rounded.
        row("compact gained KByte", L::compactGained(3000),
            "Die Datenbank wurde bereinigt. 2 KByte Speicherplatz konnten dadurch gewonnen "
            "werden.");
        // 1023 is below one KByte, so the amount stays in bytes with its exact count.
        row("compact gained bytes", L::compactGained(1023),
            "Die Datenbank wurde bereinigt. 1023 Bytes Speicherplatz konnten dadurch gewonnen "
            "werden.");
        // connectedPrefix is only the text before the file name, so the caller appends the name:
        // "Verbunden mit " plus "x.mdb".
        row("connected", L::connectedPrefix + QStringLiteral("x.mdb"), "Verbunden mit x.mdb");
    }
    // Runs once for each row added in the _data slot above, fetching that row's pair.
    void textsAsTheUserReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

// Only strings are compared, so a QCoreApplication without a window system is enough.
QTEST_GUILESS_MAIN(TestMessageTexts)
#include "tst_messagetexts.moc"
