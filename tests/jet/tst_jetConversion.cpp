// Converting Jet catalogs: what the reading program copies, what the conversion makes of each
// layout, and how damaged, foreign and unreadable files are refused without leaving anything.

#include "JetFixtures.h"

#include "common/Error.h"
#include "jet/JetConversion.h"
#include "store/CatalogSchema.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace jetfixtures;
using korvel::jet::ConversionSummary;

Q_DECLARE_METATYPE(ConversionSummary)

namespace {

using Facts = QList<QPair<QString, QString>>; // query, its rows as Sqlite::text gives them

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString readerProgram()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("dvdkorvel-jetread"));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Damage made from a fixture's bytes.
enum class Damage
{
    None,
    CutMidPage,
    CutAtPage,
    ZeroedDefinitions,
    ZeroedEntryPage,
    ZeroedObjectTable,
    ZeroedMemoPage,
    ZeroedThumbnailPage,
    DuplicateColumn,
    NotJetText,
    Empty,
    AceName
};

constexpr qsizetype kPage = 4096;

QByteArray damaged(QByteArray bytes, Damage damage)
{
    switch (damage) {
    case Damage::None:
        break;
    case Damage::CutMidPage:
        bytes.truncate(bytes.size() / 2 + 100);
        break;
    case Damage::CutAtPage: // the size still fits; the tables' pages are gone
        bytes.truncate(20 * kPage);
        break;
    case Damage::ZeroedDefinitions: // among them those of haupt, sprachen and untertitel
        bytes.replace(20 * kPage, 10 * kPage, QByteArray(10 * kPage, '\0'));
        break;
    case Damage::ZeroedEntryPage: {
        // The last data page of haupt: a data page (01 01) pointing at the definition page of
        // the table with the column "beschreibung". Only the row count tells it is gone.
        const qsizetype definition =
            bytes.indexOf(QByteArray("b\0e\0s\0c\0h\0r\0e\0i\0b\0u\0n\0g\0", 24)) / kPage;
        for (qsizetype page = bytes.size() / kPage - 1; page > definition; --page) {
            const char* at = bytes.constData() + page * kPage;
            if (at[0] == 1 && at[1] == 1 && qFromLittleEndian<qint32>(at + 4) == definition) {
                bytes.replace(page * kPage, kPage, QByteArray(kPage, '\0'));
                break;
            }
        }
        break;
    }
    case Damage::ZeroedObjectTable:
        bytes.replace(2 * kPage, kPage, QByteArray(kPage, '\0'));
        break;
    case Damage::ZeroedMemoPage:
    case Damage::ZeroedThumbnailPage: {
        // The long-value page that holds every entry's description (UTF-16), or every
        // thumbnail (a JPEG's first bytes). The rows and their counts stay intact.
        const QString memo = QStringLiteral("Erste Zeile der Beschreibung");
        const QByteArray needle =
            damage == Damage::ZeroedMemoPage
                ? QByteArray(reinterpret_cast<const char*>(memo.utf16()), memo.size() * 2)
                : QByteArray::fromHex("ffd8ffe000104a464946");
        const qsizetype at = bytes.indexOf(needle);
        if (at >= 0)
            bytes.replace(at / kPage * kPage, kPage, QByteArray(kPage, '\0'));
        break;
    }
    case Damage::DuplicateColumn: {
        // a column of haupt named like another one (names are UTF-16, of the same length)
        const auto utf16 = [](const char16_t* text) {
            const QString s = QString::fromUtf16(text);
            return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        };
        if (bytes.count(utf16(u"region")) == 1)
            bytes.replace(utf16(u"region"), utf16(u"nummer"));
        break;
    }
    case Damage::NotJetText:
        bytes = "Standard-Liste meiner Filme\r\n";
        break;
    case Damage::Empty:
        bytes.clear();
        break;
    case Damage::AceName: // the newer format's first page
        bytes.replace(4, 15, "Standard ACE DB");
        break;
    }
    return bytes;
}

} // namespace

class TestJetConversion : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    QString m_sourceDir; // read-only copies of the fixtures
    QString m_todayLayout;

    // A fixture (or bytes made from one) as a read-only file of its own.
    QString source(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_sourceDir).filePath(name);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path);
        if (!writeFile(path, bytes))
            return {};
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        return path;
    }
    QString fixture(const QString& name)
    {
        return source(name + QStringLiteral(".mdb"),
                      readAll(dataDir() + QLatin1Char('/') + name + QStringLiteral(".mdb")));
    }
    // A fresh empty folder for a target.
    QString targetFolder()
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("out%1").arg(++n));
        QDir().mkpath(path);
        return path;
    }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_sourceDir = m_dir.filePath(QStringLiteral("sources"));
        QVERIFY(QDir().mkpath(m_sourceDir));
        QVERIFY2(QFileInfo(readerProgram()).isExecutable(), qPrintable(readerProgram()));
        // today's layout: an empty catalog as the program makes one
        m_todayLayout = m_dir.filePath(QStringLiteral("today.mdb"));
        korvel::store::CatalogSchema::createDefaultCatalogFile(m_todayLayout);
        QVERIFY(QFileInfo::exists(m_todayLayout));
    }

    // The reading program's copy, before any upgrade: every table, column and value as the
    // dumps give them, with the declared types in the catalog's dialect.
    void rawCopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("firstBuffer"); // bytes; empty: as the program reads
        QTest::newRow("today's layout") << QStringLiteral("catalog-current") << QByteArray();
        QTest::newRow("oldest layout") << QStringLiteral("catalog-oldest") << QByteArray();
        QTest::newRow("visible numbers as text")
            << QStringLiteral("catalog-textnr") << QByteArray();
        // values longer than the reader's buffers: read again, whole, and only once
        QTest::newRow("today's layout, values longer than the first buffers")
            << QStringLiteral("catalog-current") << QByteArray("40");
    }
    void rawCopy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, firstBuffer);
        const QString jet = fixture(name);
        const QString out = m_dir.filePath(name + QStringLiteral("-raw.db"));
        QFile::remove(out);
        QProcess reader;
        if (!firstBuffer.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KORVEL_JETREAD_BUFFER"), QString::fromLatin1(firstBuffer));
            reader.setProcessEnvironment(env);
        }
        reader.start(readerProgram(), {jet, out});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 0);
        QVERIFY(reader.readAllStandardOutput().endsWith("done\n"));

        Sqlite db(out);
        const QStringList tables = dumpedTables(name);
        QStringList have = db.tables();
        QStringList want = tables;
        have.sort();
        want.sort();
        QCOMPARE(have, want);
        const auto schema =
            readSchema(dataDir() + QStringLiteral("/expected/%1/schema.txt").arg(name));
        QCOMPARE(QStringList(schema.keys()), want);
        for (const QString& table : tables) {
            const QList<DeclaredColumn> got = db.columns(table);
            const QList<DeclaredColumn>& declared = schema[table];
            QCOMPARE(got.size(), declared.size());
            for (qsizetype i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].name, declared[i].name);
                QCOMPARE(got[i].type, declared[i].type);
            }
            const QString problem = compareWithDump(
                db, table, dataDir() + QStringLiteral("/expected/%1/%2.csv").arg(name, table));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    // A fixed binary column arrives with all its bytes, zeros included. The fixtures hold
    // none: haupt's first column (the long integer "nummer") is declared binary instead.
    void binaryColumnWhole()
    {
        QByteArray bytes = readAll(dataDir() + QStringLiteral("/catalog-current.mdb"));
        const QString name = QStringLiteral("beschreibung");
        const qsizetype page = bytes.indexOf(QByteArray(reinterpret_cast<const char*>(name.utf16()),
                                                        name.size() * 2)) /
                               kPage;
        const char* definition = bytes.constData() + page * kPage;
        QCOMPARE(definition[0], char(2)); // a table's definition
        // the column descriptors follow the header and the indexes' entries
        const qsizetype column =
            page * kPage + 63 + qFromLittleEndian<qint32>(definition + 51) * 12;
        QCOMPARE(int(bytes[column]), 4);                                         // long integer
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + column + 5), 0); // first column
        bytes[column] = 9;                                                       // binary

        const QString jet = source(QStringLiteral("binary.mdb"), bytes);
        const QString out = m_dir.filePath(QStringLiteral("binary-raw.db"));
        QFile::remove(out);
        QProcess reader;
        reader.start(readerProgram(), {jet, out});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);

        QStringList want; // each number's four bytes, least significant first
        const QList<Row> dump =
            readCsv(dataDir() + QStringLiteral("/expected/catalog-current/haupt.csv"));
        for (qsizetype r = 1; r < dump.size(); ++r) {
            const qint32 number = qToLittleEndian(dump[r][0].text.toInt());
            want << QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(&number), 4).toHex().toUpper());
        }
        QCOMPARE(Sqlite(out).text(QStringLiteral("select hex(nummer) from haupt order by rowid")),
                 want.join(u';'));
    }

    // The conversion: the same values, then what the upgrade makes of the layout; every
    // table and column of today's layout with today's types.
    void converted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("changedByUpgrade"); // haupt columns checked by the facts
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<ConversionSummary>("summary");

        const QString byKey = QStringLiteral(" from (select * from haupt order by nummer)");
        QTest::newRow("today's layout: nothing to change")
            << QStringLiteral("catalog-current") << QStringList()
            << Facts{{QStringLiteral("select count(*), sum(genre_name = 'Heimatfilm') from genres"),
                      QStringLiteral("40|1")},
                     {QStringLiteral("select group_concat(nummer || ' ' || verliehen_an, ', ')") +
                          byKey + QStringLiteral(" where verliehen = 'Ja'"),
                      QStringLiteral("13 Jürgen Weiß, 28 Jürgen Weiß, 43 Jürgen Weiß")}}
            << ConversionSummary{8, 12, 18, 4, 3, 6};
        QTest::newRow("oldest layout: codes, loans, numbers, new columns and tables")
            << QStringLiteral("catalog-oldest")
            << QStringList{QStringLiteral("dvdtyp"), QStringLiteral("mastering")}
            << Facts{
                   // codes become texts; 8 is no known medium and stays
                   {QStringLiteral("select dvdtyp, mastering") + byKey,
                    QStringLiteral("SVideo-CD|Kopie (1:1);8|Eigene Aufnahme;DVD-5|Kopie (1:1);"
                                   "DivX-Video|Eigene Aufnahme;DVD-5|Eigene Aufnahme;"
                                   "VHS|Eigene Aufnahme")},
                   // the loan moves from verleih into its entry
                   {QStringLiteral("select nummer, verliehen, verliehen_an, verliehen_datum, "
                                   "verliehen_kommentar") +
                        byKey,
                    QStringLiteral("1|Nein|NULL|NULL|NULL;2|Nein|NULL|NULL|NULL;"
                                   "3|Ja|Max Müller|24.12.2005|mit Hülle;4|Nein|NULL|NULL|NULL;"
                                   "5|Nein|NULL|NULL|NULL;6|Nein|NULL|NULL|NULL")},
                   {QStringLiteral("select count(*) from verleih"), QStringLiteral("1")},
                   // visible numbers given, one disc each, no date of entry
                   {QStringLiteral("select visiblenr, medienanzahl, eingabedatum") + byKey,
                    QStringLiteral("1|1|NULL;2|1|NULL;3|1|NULL;4|1|NULL;5|1|NULL;6|1|NULL")},
                   {QStringLiteral("select count(*), count(kanaele) from sprachen"),
                    QStringLiteral("6|0")},
                   {QStringLiteral("select count(*) from genres"), QStringLiteral("39")},
                   {QStringLiteral("select count(*) from wunschliste"), QStringLiteral("0")}}
            << ConversionSummary{6, 6, 6, 0, 1, 0};
        QTest::newRow("visible numbers as text: numbered again, memo columns")
            << QStringLiteral("catalog-textnr") << QStringList{QStringLiteral("visiblenr")}
            << Facts{{QStringLiteral("select visiblenr, typeof(visiblenr), medienanzahl, "
                                     "eingabedatum") +
                          byKey,
                      QStringLiteral("1|integer|1|NULL;2|integer|1|NULL;3|integer|1|NULL;"
                                     "4|integer|1|NULL")},
                     {QStringLiteral("select count(*) from wunschliste"), QStringLiteral("0")}}
            << ConversionSummary{7, 4, 0, 0, 0, 0};
    }
    void converted()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, changedByUpgrade);
        QFETCH(Facts, facts);
        QFETCH(ConversionSummary, summary);

        const QString jet = fixture(name);
        const QByteArray before = readAll(jet);
        const QString target = QDir(targetFolder()).filePath(QStringLiteral("neu.mdb"));
        qint64 lastDone = -1, lastTotal = -1;
        const ConversionSummary got =
            korvel::jet::convertJetCatalog(jet, target, [&](qint64 done, qint64 total) {
                lastDone = done;
                lastTotal = total;
                return true;
            });
        QCOMPARE(entries(QFileInfo(target).absolutePath()), QStringList{QStringLiteral("neu.mdb")});
        QCOMPARE(readAll(jet), before);
        QVERIFY(lastTotal > 0);
        QCOMPARE(lastDone, lastTotal);
        QCOMPARE(got.tables, summary.tables);
        QCOMPARE(got.entries, summary.entries);
        QCOMPARE(got.audioRows, summary.audioRows);
        QCOMPARE(got.subtitleRows, summary.subtitleRows);
        QCOMPARE(got.loans, summary.loans);
        QCOMPARE(got.thumbnails, summary.thumbnails);

        Sqlite db(target);
        for (const QString& table : dumpedTables(name)) {
            const QString problem = compareWithDump(
                db, table, dataDir() + QStringLiteral("/expected/%1/%2.csv").arg(name, table),
                table == u"haupt" ? changedByUpgrade : QStringList());
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        for (const auto& [query, rows] : facts)
            QCOMPARE(db.text(query), rows);

        // every table and column of today's layout, declared as today (but the one column a new
        // catalog receives that the program never uses, which no upgrade adds)
        Sqlite today(m_todayLayout);
        for (const QString& table : today.tables()) {
            const QList<DeclaredColumn> have = db.columns(table);
            for (const DeclaredColumn& column : today.columns(table)) {
                if (column.name == u"uploaddone")
                    continue;
                const auto found = std::find_if(have.cbegin(), have.cend(), [&](const auto& c) {
                    return c.name.compare(column.name, Qt::CaseInsensitive) == 0;
                });
                QVERIFY2(found != have.cend(), qPrintable(table + u'.' + column.name));
                QCOMPARE(table + u'.' + found->type, table + u'.' + column.type);
            }
        }

        // thumbnails exactly as stored
        const QByteArray thumbnail = readAll(dataDir() + QStringLiteral("/expected/thumbnail.jpg"));
        QCOMPARE(thumbnail.size(), 506);
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db.handle(),
                                    "select cover_thumb from haupt where cover_thumb is not null",
                                    -1, &st, nullptr),
                 SQLITE_OK);
        int thumbnails = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++thumbnails;
            QCOMPARE(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                sqlite3_column_bytes(st, 0)),
                     thumbnail);
        }
        sqlite3_finalize(st);
        QCOMPARE(thumbnails, summary.thumbnails);
    }

    // What a collector may have done in Access: a column of his own, an audio or subtitle row
    // whose entry he deleted. Both arrive as they are, also through the upgrade's rebuilds of
    // haupt.
    void collectorsEditsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("column"); // of haupt, renamed to an unknown one
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QByteArray>("trackRow"); // column count and key that start the row
        QTest::addColumn<QByteArray>("orphanRow");
        QTest::addColumn<QString>("tracksQuery"); // or what else the layout's upgrade shows
        QTest::addColumn<QString>("tracks");
        QTest::newRow("today's layout: a subtitle row without its entry")
            << QStringLiteral("catalog-current") << QStringLiteral("region")
            << QStringLiteral("regiox") << QByteArray("\x03\x00\x2b\x00\x00\x00", 6)
            << QByteArray("\x03\x00\x63\x00\x00\x00", 6)
            << QStringLiteral("select nummer, sprache, attribute from untertitel order by rowid")
            << QStringLiteral("16|Deutsch|für Hörgeschädigte;25|Deutsch|für Hörgeschädigte;"
                              "34|Deutsch|für Hörgeschädigte;99|Deutsch|für Hörgeschädigte");
        QTest::newRow("oldest layout: an audio row without its entry")
            << QStringLiteral("catalog-oldest") << QStringLiteral("bildtyp")
            << QStringLiteral("bildtyx") << QByteArray("\x03\x00\x06\x00\x00\x00", 6)
            << QByteArray("\x03\x00\x63\x00\x00\x00", 6)
            << QStringLiteral("select nummer, sprache from sprachen order by rowid")
            << QStringLiteral("1|Deutsch;2|Deutsch;3|Deutsch;4|Deutsch;5|Deutsch;99|Deutsch");
        // the visible number changes from text to integer: haupt is built anew around it
        QTest::newRow("visible numbers as text: haupt rebuilt")
            << QStringLiteral("catalog-textnr") << QStringLiteral("wertung")
            << QStringLiteral("wertunx") << QByteArray() << QByteArray()
            << QStringLiteral("select typeof(visiblenr), count(*) from haupt group by 1")
            << QStringLiteral("integer|4");
    }
    void collectorsEditsKept()
    {
        QFETCH(QString, name);
        QFETCH(QString, column);
        QFETCH(QString, renamed);
        QFETCH(QByteArray, trackRow);
        QFETCH(QByteArray, orphanRow);
        QFETCH(QString, tracksQuery);
        QFETCH(QString, tracks);

        QByteArray bytes = readAll(dataDir() + QLatin1Char('/') + name + QStringLiteral(".mdb"));
        // the column renamed in the table's definition (Jet 4 keeps names in UTF-16)
        const auto utf16 = [](const QString& text) {
            return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        };
        QCOMPARE(bytes.count(utf16(column)), 1);
        bytes.replace(utf16(column), utf16(renamed));
        // the track row's key changed to one no entry has
        if (!trackRow.isEmpty()) {
            QCOMPARE(bytes.count(trackRow), 1);
            bytes.replace(trackRow, orphanRow);
        }

        const QString jet = source(QStringLiteral("edited.mdb"), bytes);
        const QString target = QDir(targetFolder()).filePath(QStringLiteral("neu.mdb"));
        korvel::jet::convertJetCatalog(jet, target);
        Sqlite db(target);
        QVERIFY(!db.text(QStringLiteral("select type from pragma_table_info('haupt') where name "
                                        "= '%1'")
                             .arg(renamed))
                     .isEmpty());
        const QList<Row> dump =
            readCsv(dataDir() + QStringLiteral("/expected/%1/haupt.csv").arg(name));
        qsizetype at = -1;
        for (qsizetype i = 0; i < dump.first().size(); ++i)
            if (dump.first()[i].text == column)
                at = i;
        QVERIFY(at >= 0);
        QStringList values;
        for (qsizetype r = 1; r < dump.size(); ++r)
            values << dump[r][at].text;
        QCOMPARE(db.text(QStringLiteral("select \"%1\" from haupt order by nummer").arg(renamed)),
                 values.join(u';'));
        QCOMPARE(db.text(tracksQuery), tracks);
    }

    // Files that are refused: the message names the file; no catalog and no scratch file is
    // left, the file itself is unchanged.
    void refused_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message"); // %1: the file

        const QString isDamaged = QStringLiteral(
            "Die Access-Datenbank \"%1\" ist beschädigt und kann nicht vollständig gelesen "
            "werden. Es wurde nichts übernommen.");
        const QString current = QStringLiteral("catalog-current");
        QTest::newRow("cut inside a page") << current << Damage::CutMidPage << isDamaged;
        QTest::newRow("cut at a page: tables read empty")
            << current << Damage::CutAtPage << isDamaged;
        QTest::newRow("table definitions overwritten")
            << current << Damage::ZeroedDefinitions << isDamaged;
        QTest::newRow("a page of entries overwritten: rows missing")
            << current << Damage::ZeroedEntryPage << isDamaged;
        QTest::newRow("table of objects overwritten")
            << current << Damage::ZeroedObjectTable << isDamaged;
        QTest::newRow("page of memo texts overwritten: rows all there")
            << current << Damage::ZeroedMemoPage << isDamaged;
        QTest::newRow("page of thumbnails overwritten: rows all there")
            << current << Damage::ZeroedThumbnailPage << isDamaged;
        QTest::newRow("definition with a column name twice")
            << current << Damage::DuplicateColumn << isDamaged;
        QTest::newRow("Jet file of another program")
            << QStringLiteral("not-a-catalog") << Damage::None
            << QStringLiteral("Die Access-Datenbank \"%1\" ist keine Filmdatenbank: Ihr fehlt die "
                              "Tabelle \"haupt\". Es wurde nichts übernommen.");
        const QString notJet = QStringLiteral("Die Datei \"%1\" ist keine Access-Datenbank.");
        QTest::newRow("text file") << current << Damage::NotJetText << notJet;
        QTest::newRow("empty file") << current << Damage::Empty << notJet;
    }
    void refused()
    {
        QFETCH(QString, fixture);
        QFETCH(Damage, damage);
        QFETCH(QString, message);

        const QByteArray original =
            readAll(dataDir() + QLatin1Char('/') + fixture + QStringLiteral(".mdb"));
        const QByteArray bytes = damaged(original, damage);
        QCOMPARE(bytes != original, damage != Damage::None); // the damage found its place
        const QString jet = source(QStringLiteral("refused.mdb"), bytes);
        const QString folder = targetFolder();
        const QString target = QDir(folder).filePath(QStringLiteral("neu.mdb"));
        try {
            korvel::jet::convertJetCatalog(jet, target);
            QFAIL("converted");
        } catch (const korvel::Error& e) {
            QCOMPARE(e.message(), message.arg(shown(jet)));
        }
        QCOMPARE(entries(folder), QStringList());
        QCOMPARE(readAll(jet), bytes);
    }

    // A reader that crashes, hangs or claims success without a result: the damaged-file
    // message, in bounded time, and this process goes on.
    void readerFails_data()
    {
        QTest::addColumn<QByteArray>("behaviour");
        QTest::newRow("crash") << QByteArray("crash");
        QTest::newRow("hang") << QByteArray("hang");
        QTest::newRow("done without a result") << QByteArray("garbage");
    }
    void readerFails()
    {
        QFETCH(QByteArray, behaviour);
        const QString jet = fixture(QStringLiteral("catalog-current"));
        const QString folder = targetFolder();
        qputenv("KORVEL_JETREAD_TEST", behaviour);
        korvel::jet::setReaderTimeout(1500);
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            korvel::jet::convertJetCatalog(jet, QDir(folder).filePath(QStringLiteral("neu.mdb")));
        } catch (const korvel::Error& e) {
            message = e.message();
        }
        qunsetenv("KORVEL_JETREAD_TEST");
        korvel::jet::setReaderTimeout(30000);
        QCOMPARE(message, QStringLiteral("Die Access-Datenbank \"%1\" ist beschädigt und kann "
                                         "nicht vollständig gelesen werden. Es wurde nichts "
                                         "übernommen.")
                              .arg(shown(jet)));
        QVERIFY(clock.elapsed() < 20000);
        QCOMPARE(entries(folder), QStringList());
    }

    // A disk that takes no more: the message names the catalog the user asked for (not the
    // scratch file it is written to first), and nothing is left.
    void readerCannotWrite()
    {
#ifdef Q_OS_UNIX
        const QString jet = fixture(QStringLiteral("catalog-current"));
        const QString folder = targetFolder();
        const QString target = QDir(folder).filePath(QStringLiteral("neu.mdb"));
        // The reader inherits both: a write beyond the limit then fails as on a full disk.
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        small.rlim_cur = 16 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            korvel::jet::convertJetCatalog(jet, target);
        } catch (const korvel::Error& e) {
            message = e.message();
        }
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(message, QStringLiteral("Die neue Datenbank \"%1\" kann nicht geschrieben werden.")
                              .arg(shown(target)));
        QCOMPARE(entries(folder), QStringList());
#else
        QSKIP("file size limits are a Unix facility");
#endif
    }

    // Cancelling, and a target that is there already: nothing new, nothing replaced.
    void stoppedBeforeDone_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message"); // %1: the target
        QTest::newRow("cancelled") << true << QStringLiteral("Die Umwandlung wurde abgebrochen.");
        QTest::newRow("target exists")
            << false
            << QStringLiteral("Die Datei \"%1\" gibt es bereits. Sie wird nicht überschrieben.");
    }
    void stoppedBeforeDone()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        const QString jet = fixture(QStringLiteral("catalog-current"));
        const QString folder = targetFolder();
        const QString target = QDir(folder).filePath(QStringLiteral("neu.mdb"));
        if (!cancel)
            QVERIFY(writeFile(target, "mein Katalog"));
        try {
            korvel::jet::convertJetCatalog(jet, target, [&](qint64, qint64) { return !cancel; });
            QFAIL("converted");
        } catch (const korvel::Error& e) {
            QCOMPARE(e.message(), message.contains(u"%1") ? message.arg(shown(target)) : message);
        }
        if (cancel) {
            QCOMPARE(entries(folder), QStringList());
        } else {
            QCOMPARE(entries(folder), QStringList{QStringLiteral("neu.mdb")});
            QCOMPARE(readAll(target), QByteArray("mein Katalog"));
        }
    }

    void recognisedByContent_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("jet");
        QTest::newRow("catalog under another name")
            << QStringLiteral("catalog-oldest") << Damage::None << QStringLiteral("filme.dat")
            << true;
        QTest::newRow("ACE database") << QStringLiteral("catalog-oldest") << Damage::AceName
                                      << QStringLiteral("filme.accdb") << true;
        QTest::newRow("other program's Jet file")
            << QStringLiteral("not-a-catalog") << Damage::None << QStringLiteral("x.mdb") << true;
        QTest::newRow("text named .mdb") << QStringLiteral("catalog-oldest") << Damage::NotJetText
                                         << QStringLiteral("movies.mdb") << false;
        QTest::newRow("empty") << QStringLiteral("catalog-oldest") << Damage::Empty
                               << QStringLiteral("leer.mdb") << false;
    }
    void recognisedByContent()
    {
        QFETCH(QString, fixture);
        QFETCH(Damage, damage);
        QFETCH(QString, fileName);
        QFETCH(bool, jet);
        const QString path =
            source(fileName,
                   damaged(readAll(dataDir() + QLatin1Char('/') + fixture + QStringLiteral(".mdb")),
                           damage));
        QCOMPARE(korvel::jet::isJetFile(path), jet);
        QVERIFY(!korvel::jet::isJetFile(m_todayLayout)); // ours, SQLite
    }

    void summaryText()
    {
        QCOMPARE(korvel::jet::summaryText(ConversionSummary{8, 12, 18, 4, 3, 6}),
                 QStringLiteral("Übernommen wurden:\n8 Tabellen\n12 Filmeinträge\n18 Tonspuren\n"
                                "4 Untertitel\n3 verliehene Filme\n6 Vorschaubilder"));
    }
};

QTEST_GUILESS_MAIN(TestJetConversion)
#include "tst_jetConversion.moc"
