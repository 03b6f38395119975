// dvdkorvel --convert and --help: the built program, run without any display.

#include "JetFixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace jetfixtures;

namespace {

// Gives the absolute path with native separators, which is how the expected error texts below name
// the Jet file and the target once their placeholders are filled in.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// What one run of the program left behind; exitCode stays -1 and both texts stay empty when the
// program did not end normally, so every comparison of that row fails.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts dvdkorvel from the folder this test runs from and collects its exit code, standard output
// and standard error as UTF-8.
Run runProgram(const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // no window system at all: a program that starts one fails here
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    program.setProcessEnvironment(env);
    program.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dvdkorvel")),
        arguments);
    Run run;
    // A run that takes longer than 120 seconds, or that crashes, returns the untouched Run instead
    // of partial output.
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Hidden entries are listed too, so a scratch file left behind by a conversion shows up in the
// comparisons.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestJetCommandLine : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    // Counts the rows of convert, so each row works in its own numbered folder under m_dir and
    // sees no files from an earlier row.
    int m_folders = 0;

  private slots:
    void convert_data()
    {
        QTest::addColumn<QString>("fixture");
        // A non-zero value keeps only that many 4096-byte pages of the fixture, so 20 keeps the
        // first 81920 bytes.
        QTest::addColumn<int>("cutToPages"); // 0: the whole fixture
        QTest::addColumn<QByteArray>("existingTarget");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // %1: the Jet file, %2: the target

        QTest::newRow("today's layout")
            << QStringLiteral("catalog-current") << 0 << QByteArray() << 0
            << QStringLiteral("Übernommen wurden:\n8 Tabellen\n12 Filmeinträge\n18 Tonspuren\n"
                              "4 Untertitel\n3 verliehene Filme\n6 Vorschaubilder\n")
            << QString();
        QTest::newRow("oldest layout")
            << QStringLiteral("catalog-oldest") << 0 << QByteArray() << 0
            << QStringLiteral("Übernommen wurden:\n6 Tabellen\n6 Filmeinträge\n6 Tonspuren\n"
                              "0 Untertitel\n1 verliehene Filme\n0 Vorschaubilder\n")
            << QString();
        QTest::newRow("visible numbers as text")
            << QStringLiteral("catalog-textnr") << 0 << QByteArray() << 0
            << QStringLiteral("Übernommen wurden:\n7 Tabellen\n4 Filmeinträge\n0 Tonspuren\n"
                              "0 Untertitel\n0 verliehene Filme\n0 Vorschaubilder\n")
            << QString();
        // The same fixture as today's layout, cut after page 20, so its tables can no longer be
        // read completely.
        QTest::newRow("damaged")
            << QStringLiteral("catalog-current") << 20 << QByteArray() << 1 << QString()
            << QStringLiteral("Die Access-Datenbank \"%1\" ist beschädigt und kann nicht "
                              "vollständig gelesen werden. Es wurde nichts übernommen.\n");
        QTest::newRow("no catalog")
            << QStringLiteral("not-a-catalog") << 0 << QByteArray() << 1 << QString()
            << QStringLiteral("Die Access-Datenbank \"%1\" ist keine Filmdatenbank: Ihr fehlt "
                              "die Tabelle \"haupt\". Es wurde nichts übernommen.\n");
        // The target holds a few bytes before the run; the program must refuse and leave them as
        // they are.
        QTest::newRow("target exists")
            << QStringLiteral("catalog-current") << 0 << QByteArray("schon da") << 1 << QString()
            << QStringLiteral("Die Datei \"%2\" gibt es bereits. Sie wird nicht überschrieben.\n");
    }
    void convert()
    {
        QFETCH(QString, fixture);
        QFETCH(int, cutToPages);
        QFETCH(QByteArray, existingTarget);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QVERIFY(QDir().mkpath(folder));
        QByteArray bytes = readAll(dataDir() + QLatin1Char('/') + fixture + QStringLiteral(".mdb"));
        if (cutToPages)
            bytes.truncate(cutToPages * 4096);
        // The Jet file and the target get the names the usage text uses, ALT.mdb and NEU.mdb.
        const QString jet = QDir(folder).filePath(QStringLiteral("ALT.mdb"));
        QFile source(jet);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(bytes);
        source.close();
        const QString target = QDir(folder).filePath(QStringLiteral("NEU.mdb"));
        if (!existingTarget.isEmpty()) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(existingTarget);
        }

        const Run run = runProgram({QStringLiteral("--convert"), jet, target});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        // Uses replace rather than arg, so a message may hold only %1, only %2 or neither. For
        // "damaged", %1 becomes the shown path of folder/ALT.mdb.
        QCOMPARE(run.err, QString(err)
                              .replace(QStringLiteral("%1"), shown(jet))
                              .replace(QStringLiteral("%2"), shown(target)));
        // In every row the Jet file must still hold exactly the bytes written to it.
        QCOMPARE(readAll(jet), bytes);
        // Success leaves the source and a readable SQLite catalog that has a genres table.
        if (exitCode == 0) {
            QCOMPARE(entries(folder),
                     (QStringList{QStringLiteral("ALT.mdb"), QStringLiteral("NEU.mdb")}));
            Sqlite db(target);
            QVERIFY(db.tables().contains(QStringLiteral("genres")));
        } else if (existingTarget.isEmpty()) {
            QCOMPARE(entries(folder), QStringList{QStringLiteral("ALT.mdb")});
        } else {
            QCOMPARE(readAll(target), existingTarget);
            QCOMPARE(entries(folder),
                     (QStringList{QStringLiteral("ALT.mdb"), QStringLiteral("NEU.mdb")}));
        }
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The help text is expected on standard output, word for word and ending in a line feed;
        // --help and -h must print the same text.
        const QString help = QStringLiteral(
            "Aufruf:\n"
            "  dvdkorvel [opendb=KATALOG]\n"
            "  dvdkorvel --convert ALT.mdb NEU.mdb\n"
            "  dvdkorvel --help\n"
            "\n"
            "  opendb=KATALOG             öffnet diesen Katalog statt des zuletzt benutzten\n"
            "  --convert ALT.mdb NEU.mdb  wandelt einen Katalog im Access-Format (Jet) ohne\n"
            "                             Fenster in einen neuen Katalog NEU.mdb um; ALT.mdb\n"
            "                             bleibt unverändert, eine vorhandene NEU.mdb wird nicht\n"
            "                             überschrieben\n"
            "  --help                     zeigt diese Hilfe\n");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << help << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << help << QString();
        // A --convert with only the old file prints the short usage line on standard error and
        // exits with 1.
        QTest::newRow("--convert without the new file")
            << QStringList{QStringLiteral("--convert"), QStringLiteral("ALT.mdb")} << 1 << QString()
            << QStringLiteral("Aufruf: dvdkorvel --convert ALT.mdb NEU.mdb\n");
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }
};

QTEST_GUILESS_MAIN(TestJetCommandLine)
#include "tst_jetCommandLine.moc"
