/*
 * Runs updateto16 on catalogs of earlier layouts and on current ones, and checks the outcome
 * against the current layout. Each test builds a catalog file in the fixture's temporary
 * directory, either from an old layout's statements or as a default catalog. It opens the file in
 * a new CatalogStore held in m_store, fills rows through test::insertRow, and runs the upgrade. It
 * then compares the returned UpgradeResult, declared column types, column values and
 * whole-database dumps. open replaces any store still held and cleanup drops it, so db() and
 * column() act on the catalog opened last.
 */
#include "OldCatalogs.h"

#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "store/SchemaUpgrade.h"
#include "store/StoreError.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::store;
using korvel::test::OldLayout;

// Catalogs of earlier versions brought to the current layout.
class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

  private:
    // Holds every catalog file of the run; QTemporaryDir deletes the directory when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
    // The single store in use; open replaces it and cleanup resets it after each test function.
    std::unique_ptr<CatalogStore> m_store;

    // Prefixes the name with the running test function, so each data row of one function gets the
    // same path. currentCatalog deletes any file already at that path before creating the catalog.
    QString newPath(const QString& name)
    {
        return m_dir.filePath(QStringLiteral("%1-%2.mdb")
                                  .arg(QString::fromLatin1(QTest::currentTestFunction()), name));
    }

    // Builds a fresh store, points its database at path and connects it. The previous store in
    // m_store is destroyed only when the new one is assigned.
    CatalogStore& open(const QString& path)
    {
        m_store = std::make_unique<CatalogStore>();
        m_store->database().setPath(path);
        m_store->database().connect();
        return *m_store;
    }

    // Dereferences m_store, so it is valid only after open.
    CatalogDatabase& db() { return m_store->database(); }

    QString oldCatalog(OldLayout layout, const QString& name = QStringLiteral("old"))
    {
        const QString path = newPath(name);
        test::buildCatalog(path, test::oldLayoutStatements(layout));
        return path;
    }

    QString currentCatalog(const QString& name = QStringLiteral("current"))
    {
        const QString path = newPath(name);
        QFile::remove(path);
        CatalogSchema::createDefaultCatalogFile(path);
        return path;
    }

    // The entries of the old layouts that every test can rely on.
    void addEntries(const QStringList& dvdtyp, const QStringList& mastering = {})
    {
        // Entry numbers run 10, 20, 30 and so on, so the second entry is number 20, the one
        // fillFirstLayout lends out. mastering may be shorter than dvdtyp; rows past its end get
        // no mastering value.
        for (int i = 0; i < dvdtyp.size(); ++i) {
            QVariantMap row{{QStringLiteral("nummer"), (i + 1) * 10},
                            {QStringLiteral("titel"), QStringLiteral("Film %1").arg(i + 1)},
                            {QStringLiteral("dvdtyp"), dvdtyp[i]}};
            if (i < mastering.size())
                row[QStringLiteral("mastering")] = mastering[i];
            test::insertRow(db(), QStringLiteral("haupt"), row);
        }
    }

    QStringList column(const QString& name, const QString& order = QStringLiteral("nummer"))
    {
        // Reads the named column as text for every entry through a BorrowedQuery on haupt, sorted
        // by nummer unless another order is given.
        BorrowedQuery q(m_store->haupt(), {QStringLiteral("select *from haupt order by ") + order});
        QStringList out;
        for (; !q->atEnd(); q->next())
            out << q->text(name);
        return out;
    }

    QMap<QString, QString> declaredTypes(const QString& table)
    {
        QMap<QString, QString> out;
        // Keys are lowercased, so comparisons ignore whatever case a layout used for its column
        // names.
        for (const auto& c : db().columns(table))
            out[c.name.toLower()] = c.type.declaration();
        return out;
    }

    // The layout every catalog has after the upgrade (uploaddone comes only with a new
    // catalog, and nothing reads it).
    static QMap<QString, QString> currentHaupt()
    {
        const QStringList columns{u"nummer integer"_s,
                                  u"titel varchar(80)"_s,
                                  u"darsteller longtext"_s,
                                  u"regie varchar(80)"_s,
                                  u"musik varchar(80)"_s,
                                  u"genre varchar(40)"_s,
                                  u"datum varchar(12)"_s,
                                  u"cover varchar(255)"_s,
                                  u"laufzeit varchar(10)"_s,
                                  u"dvdtyp varchar(50)"_s,
                                  u"mastering varchar(25)"_s,
                                  u"bildtyp varchar(10)"_s,
                                  u"bildformat varchar(25)"_s,
                                  u"beschreibung longtext"_s,
                                  u"buch varchar(100)"_s,
                                  u"produzent varchar(100)"_s,
                                  u"visuelle_effekte varchar(100)"_s,
                                  u"kostueme varchar(100)"_s,
                                  u"fsk varchar(10)"_s,
                                  u"cover_thumb image"_s,
                                  u"wertung integer"_s,
                                  u"verliehen varchar(4)"_s,
                                  u"verliehen_an varchar(50)"_s,
                                  u"verliehen_datum varchar(10)"_s,
                                  u"verliehen_kommentar varchar(100)"_s,
                                  u"originaltitel varchar(80)"_s,
                                  u"ean varchar(12)"_s,
                                  u"kommentar longtext"_s,
                                  u"region varchar(1)"_s,
                                  u"dvdextras longtext"_s,
                                  u"preis double"_s,
                                  u"visiblenr integer"_s,
                                  u"eingabedatum date"_s,
                                  u"medienanzahl integer"_s};
        QMap<QString, QString> out;
        for (const QString& c : columns)
            out[c.section(QLatin1Char(' '), 0, 0)] = c.section(QLatin1Char(' '), 1);
        return out;
    }

    static QStringList genreStatements()
    {
        // The statements updateto16 is expected to report for a catalog without genres: the table,
        // its one column, then one insert per name, 41 statements in all.
        QStringList s{u"CREATE TABLE genres"_s,
                      u"ALTER TABLE genres ADD COLUMN genre_name varchar(40)"_s};
        for (const char* g : {"Abenteuer",
                              "Action",
                              "Actionkomödie",
                              "Actionthriller",
                              "Anime",
                              "Comedy",
                              "Doku",
                              "Drama",
                              "Epos",
                              "Erotik",
                              "Familie",
                              "Fantasy",
                              "Fantasyepos",
                              "Fantasykomödie",
                              "Historienfilm",
                              "Historiedrama",
                              "Horror",
                              "Horrorkomödie",
                              "Klassiker",
                              "Komödie",
                              "Krieg",
                              "Liebe",
                              "Liebesdrama",
                              "Liebeskomödie",
                              "Martial Arts",
                              "Musical",
                              "Musik",
                              "Parodie",
                              "Romantik",
                              "Science Fiction",
                              "Serie",
                              "Sport",
                              "Thriller",
                              "Tragikkomödie",
                              "TV",
                              "Western",
                              "Westernkomödie",
                              "Westernparodie",
                              "Zeichentrick"})
            s << QStringLiteral("INSERT INTO genres (genre_name) VALUES ('%1')")
                     .arg(QString::fromUtf8(g));
        return s;
    }

    // A first-layout catalog with everything there is to convert: numbered codes, loans,
    // no visible numbers, narrow columns.
    void fillFirstLayout()
    {
        // The first dvdtyp is a number, so the codes are converted. The loan points at entry 20
        // and the language row at entry 10, and both entries exist.
        addEntries({u"1"_s, u"8"_s, u"0"_s, u"7"_s}, {u"2"_s, u"0"_s, u"3"_s, u"9"_s});
        test::insertRow(db(), QStringLiteral("verleih"),
                        {{QStringLiteral("Nummer"), 20},
                         {QStringLiteral("Verliehen_An"), QStringLiteral("Jörg Müller")},
                         {QStringLiteral("Verleihdatum"), QStringLiteral("24.12.2003")},
                         {QStringLiteral("Bemerkungen"), QStringLiteral("mit Hülle")}});
        test::insertRow(db(), QStringLiteral("sprachen"),
                        {{QStringLiteral("nummer"), 10},
                         {QStringLiteral("sprache"), QStringLiteral("Deutsch")}});
    }

  private slots:
    // Runs after every test function, so no store outlives its test.
    void cleanup() { m_store.reset(); }

    void upToDateCatalogRunsNoStatement_data()
    {
        QTest::addColumn<bool>("upgradedBefore");
        QTest::newRow("new default catalog") << false;
        QTest::newRow("old catalog after one upgrade") << true;
    }
    void upToDateCatalogRunsNoStatement()
    {
        QFETCH(bool, upgradedBefore);
        // Both an old catalog that has already been upgraded once and a new default catalog must
        // count as up to date.
        const QString path = upgradedBefore ? oldCatalog(OldLayout::First) : currentCatalog();
        open(path);
        if (upgradedBefore) {
            fillFirstLayout();
            updateto16(*m_store);
        } else {
            addEntries({u"1"_s, u"DVD-5"_s}); // the first entry is converted once, never again
            updateto16(*m_store);
        }
        const QStringList before = test::dumpCatalog(db().handle());
        // sqlite3_total_changes counts every row inserted, updated or deleted on this connection.
        // An unchanged count therefore shows the second run wrote no row at all, not even a value
        // rewritten to itself.
        const int changes = sqlite3_total_changes(db().handle());
        // Queries set before the run must come back unchanged, with haupt left closed.
        m_store->haupt().setSql(
            {QStringLiteral("select *from haupt "), QStringLiteral("order by regie DESC")});
        m_store->sprachen().setSql({QStringLiteral("select *from sprachen where nummer = 10")});

        const UpgradeResult r = updateto16(*m_store);
        QCOMPARE(r.statements, QStringList());
        QCOMPARE(r.convertedEntries, 0);
        QCOMPARE(sqlite3_total_changes(db().handle()), changes); // not one row written
        QCOMPARE(test::dumpCatalog(db().handle()), before);
        QVERIFY(!m_store->haupt().isOpen());
        QCOMPARE(m_store->haupt().sql(),
                 (QStringList{u"select *from haupt "_s, u"order by regie DESC"_s}));
        QCOMPARE(m_store->sprachen().sql(),
                 QStringList{u"select *from sprachen where nummer = 10"_s});
    }

    void newCatalogGetsOnlyChannelsAndGenres()
    {
        const QString path = newPath(QStringLiteral("new"));
        // An empty file given the empty catalog layout, which has a wish list but neither a
        // kanaele column nor genres. The findings and statements show those two are all the
        // upgrade adds.
        CatalogDatabase::createEmptyFile(path);
        open(path);
        CatalogSchema::createEmptyCatalog(db());
        const UpgradeResult r = updateto16(*m_store);
        QCOMPARE(r.statements,
                 QStringList{u"ALTER TABLE sprachen ADD COLUMN kanaele varchar(12)"_s} +
                     genreStatements());
        QVERIFY(r.findings.hasWunschliste);
        QVERIFY(!r.findings.hasGenres);
        QVERIFY(r.findings.noKanaele);
        QVERIFY(!r.findings.noCoverThumb && !r.findings.noVisiblenr && !r.findings.visiblenrIsText);
        // the names land in the order of the list
        QStringList names = test::queryRows(
            db().handle(), QStringLiteral("select genre_name from genres order by rowid"));
        // 39 names in insert order; index 15 is Historiedrama, the sixteenth name in
        // genreStatements.
        QCOMPARE(names.size(), 39);
        QCOMPARE(names.first(), QStringLiteral("genre_name=text:Abenteuer"));
        QCOMPARE(names.at(15), QStringLiteral("genre_name=text:Historiedrama"));
        QCOMPARE(names.last(), QStringLiteral("genre_name=text:Zeichentrick"));
        QCOMPARE(declaredTypes(QStringLiteral("genres")),
                 (QMap<QString, QString>{{u"genre_name"_s, u"varchar(40)"_s}}));
    }

    void codesBecomeTexts_data()
    {
        QTest::addColumn<QStringList>("dvdtyp");
        QTest::addColumn<QStringList>("mastering");
        QTest::addColumn<QStringList>("expectedDvdtyp");
        QTest::addColumn<QStringList>("expectedMastering");
        // The first entry's dvdtyp decides. If it is a number, dvdtyp codes 0 to 7 and mastering
        // codes 0 to 3 become their texts in every entry, and any other value stays. Here 1
        // becomes DVD-9, 8 is out of range and stays as it is, and mastering 4 stays too.
        QTest::newRow("first entry a number: numbers in range become texts")
            << QStringList{u"1"_s, u"8"_s, u"0"_s, u"7"_s, u"DVD-9"_s}
            << QStringList{u"2"_s, u"0"_s, u"3"_s, u"4"_s, u"1"_s}
            << QStringList{u"DVD-9"_s, u"8"_s, u"DVD-5"_s, u"VHS"_s, u"DVD-9"_s}
            << QStringList{u"Kopie (reauthored)"_s, u"Original-DVD"_s, u"Eigene Aufnahme"_s, u"4"_s,
                           u"Kopie (1:1)"_s};
        QTest::newRow("every medium type and mastering code")
            << QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}
            << QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u""_s, u"x"_s, u"-1"_s, u"+1"_s}
            << QStringList{u"DVD-5"_s,    u"DVD-9"_s,     u"DVD-10"_s,     u"DVD-18"_s,
                           u"Video-CD"_s, u"SVideo-CD"_s, u"DivX-Video"_s, u"VHS"_s}
            << QStringList{u"Original-DVD"_s,
                           u"Kopie (1:1)"_s,
                           u"Kopie (reauthored)"_s,
                           u"Eigene Aufnahme"_s,
                           u""_s,
                           u"x"_s,
                           u"-1"_s,
                           u"Kopie (1:1)"_s};
        QTest::newRow("first entry already text: nothing converted")
            << QStringList{u"DVD-5"_s, u"1"_s, u"8"_s} << QStringList{u"0"_s, u"1"_s, u"2"_s}
            << QStringList{u"DVD-5"_s, u"1"_s, u"8"_s} << QStringList{u"0"_s, u"1"_s, u"2"_s};
        QTest::newRow("first entry empty: nothing converted")
            << QStringList{u""_s, u"1"_s} << QStringList{u"2"_s, u"2"_s}
            << QStringList{u""_s, u"1"_s} << QStringList{u"2"_s, u"2"_s};
        // 12 lies outside 0 to 7 and stays. It is still a number, though, so conversion starts and
        // the second entry's 3 becomes DVD-18.
        QTest::newRow("first entry a number out of range still starts the conversion")
            << QStringList{u"12"_s, u"3"_s} << QStringList{u""_s, u"1"_s}
            << QStringList{u"12"_s, u"DVD-18"_s} << QStringList{u""_s, u"Kopie (1:1)"_s};
        // The leading blank keeps " 1" from counting as a number, so the first entry does not
        // start any conversion.
        QTest::newRow("a number with blanks is not a number")
            << QStringList{u" 1"_s, u"2"_s} << QStringList{u"1"_s, u"1"_s}
            << QStringList{u" 1"_s, u"2"_s} << QStringList{u"1"_s, u"1"_s};
    }
    void codesBecomeTexts()
    {
        QFETCH(QStringList, dvdtyp);
        QFETCH(QStringList, mastering);
        QFETCH(QStringList, expectedDvdtyp);
        QFETCH(QStringList, expectedMastering);
        // A current catalog makes the code conversion the only change. The title count below
        // checks that no entry was dropped.
        open(currentCatalog());
        addEntries(dvdtyp, mastering);
        const UpgradeResult r = updateto16(*m_store);
        QCOMPARE(r.statements, QStringList()); // an up-to-date layout: only the codes change
        QCOMPARE(column(QStringLiteral("dvdtyp")), expectedDvdtyp);
        QCOMPARE(column(QStringLiteral("mastering")), expectedMastering);
        QCOMPARE(column(QStringLiteral("titel")).size(), dvdtyp.size());
    }

    void loansMoveIntoTheEntries()
    {
        open(oldCatalog(OldLayout::First));
        for (int n = 1; n <= 5; ++n)
            test::insertRow(db(), QStringLiteral("haupt"),
                            {{QStringLiteral("nummer"), n},
                             {QStringLiteral("titel"), QStringLiteral("Film %1").arg(n)},
                             {QStringLiteral("dvdtyp"), QStringLiteral("DVD-5")}});
        // Adds one verleih row with a fixed date and a remark that names the borrower.
        const auto loan = [this](const QVariant& nummer, const QString& who) {
            test::insertRow(
                db(), QStringLiteral("verleih"),
                {{QStringLiteral("Nummer"), nummer},
                 {QStringLiteral("Verliehen_An"), who},
                 {QStringLiteral("Verleihdatum"), QStringLiteral("01.02.2004")},
                 {QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkung zu ") + who}});
        };
        loan(3, QStringLiteral("Jörg Müller"));
        loan(99, QStringLiteral("gelöschter Eintrag")); // the entry is gone
        // A loan with a NULL Nummer. Like the loan for entry 99, it matches no entry, so only the
        // loan of entry 3 is moved.
        loan(QVariant(QMetaType(QMetaType::Int)), QStringLiteral("ohne Nummer"));
        const QStringList verleihBefore =
            test::queryRows(db().handle(), QStringLiteral("select * from verleih order by rowid"));

        const UpgradeResult r = updateto16(*m_store);
        QCOMPARE(r.movedLoans, 1);
        // Entries without a loan get Nein. Entry 3 gets Ja, along with the borrower, date and
        // remark copied from its loan.
        QCOMPARE(column(QStringLiteral("verliehen")),
                 (QStringList{u"Nein"_s, u"Nein"_s, u"Ja"_s, u"Nein"_s, u"Nein"_s}));
        QCOMPARE(column(QStringLiteral("verliehen_an")),
                 (QStringList{u""_s, u""_s, u"Jörg Müller"_s, u""_s, u""_s}));
        QCOMPARE(column(QStringLiteral("verliehen_datum")).at(2), QStringLiteral("01.02.2004"));
        QCOMPARE(column(QStringLiteral("verliehen_kommentar")).at(2),
                 QStringLiteral("Bemerkung zu Jörg Müller"));
        // the old table stays as it was; the only indexes are those of the entry key
        QCOMPARE(
            test::queryRows(db().handle(), QStringLiteral("select * from verleih order by rowid")),
            verleihBefore);
        QCOMPARE(test::queryRows(db().handle(),
                                 QStringLiteral("select name from sqlite_master where type = "
                                                "'index' order by name")),
                 (QStringList{u"name=text:haupt_nummer"_s, u"name=text:sprachen_nummer"_s,
                              u"name=text:untertitel_nummer"_s}));
    }

    void entriesGetVisibleNumbers_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("no visible number yet") << int(OldLayout::First);
        QTest::newRow("visible number held as text") << int(OldLayout::TextNumbers);
    }
    void entriesGetVisibleNumbers()
    {
        QFETCH(int, layout);
        open(oldCatalog(OldLayout(layout)));
        // Keys are inserted out of order. In the text layout the old visible numbers are 97, 93
        // and 912; the upgrade replaces each one with the entry's nummer.
        for (int n : {7, 3, 12}) {
            QVariantMap row{{QStringLiteral("nummer"), n},
                            {QStringLiteral("titel"), QString::number(n)}};
            if (OldLayout(layout) == OldLayout::TextNumbers)
                row[QStringLiteral("visiblenr")] = QStringLiteral("9%1").arg(n);
            test::insertRow(db(), QStringLiteral("haupt"), row);
        }
        const UpgradeResult r = updateto16(*m_store);
        // Each entry ends with visiblenr equal to its nummer, medienanzahl 1 and no eingabedatum,
        // and visiblenr is now declared integer.
        QCOMPARE(r.numberedEntries, 3);
        QCOMPARE(declaredTypes(QStringLiteral("haupt")).value(QStringLiteral("visiblenr")),
                 QStringLiteral("integer"));
        QCOMPARE(
            test::queryRows(db().handle(),
                            QStringLiteral("select nummer, visiblenr, medienanzahl, eingabedatum "
                                           "from haupt order by nummer")),
            (QStringList{
                u"nummer=int:3|visiblenr=int:3|medienanzahl=int:1|eingabedatum=null"_s,
                u"nummer=int:7|visiblenr=int:7|medienanzahl=int:1|eingabedatum=null"_s,
                u"nummer=int:12|visiblenr=int:12|medienanzahl=int:1|eingabedatum=null"_s}));
    }

    void oldLayoutsEndInTheCurrentOne_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("widthStatements");
        // The first layout needs 11 width changes on haupt; the text-number layout needs none.
        QTest::newRow("first layout (no thumbnail column)") << int(OldLayout::First) << 11;
        QTest::newRow("visible numbers as text") << int(OldLayout::TextNumbers) << 0;
    }
    void oldLayoutsEndInTheCurrentOne()
    {
        QFETCH(int, layout);
        QFETCH(int, widthStatements);
        open(oldCatalog(OldLayout(layout)));
        // Every old column filled with a value it must keep, to the last character of
        // its old width, NULLs and texts with umlauts included.
        const QMap<QString, QString> oldTypes = declaredTypes(QStringLiteral("haupt"));
        for (int n = 1; n <= 3; ++n) {
            QVariantMap row;
            // Every old column gets a value: fixed numbers, a binary thumbnail that contains a
            // zero byte, a NULL regie in the second entry, and texts filled to their declared
            // width. visiblenr and dvdtyp are skipped here.
            for (auto it = oldTypes.cbegin(); it != oldTypes.cend(); ++it) {
                const QString& c = it.key();
                if (c == u"nummer")
                    row[c] = n;
                else if (c == u"wertung")
                    row[c] = n + 4;
                else if (c == u"preis")
                    row[c] = 9.99 * n;
                else if (c == u"cover_thumb")
                    row[c] = QByteArray("\xff\xd8 jpeg \x00 bytes", 14);
                else if (c == u"visiblenr" || c == u"dvdtyp")
                    continue;
                else if (c == u"regie" && n == 2)
                    row[c] = QVariant(QMetaType(QMetaType::QString)); // NULL stays NULL
                else {
                    // varchar columns are filled exactly to their width and other columns get 300
                    // characters. For row 1, titel becomes "ä1-titel" padded with x up to the
                    // width, and a longer text would be cut at the width.
                    const int width = it.value().startsWith(u"varchar")
                                          ? ColumnType::parse(it.value()).width
                                          : 300;
                    row[c] = QStringLiteral("ä%1-%2").arg(n).arg(c).leftJustified(
                        width, QLatin1Char('x'), true);
                }
            }
            // A text value for dvdtyp means the first entry is not a number, so no code conversion
            // touches the compared values.
            row[QStringLiteral("dvdtyp")] = QStringLiteral("DVD-9");
            test::insertRow(db(), QStringLiteral("haupt"), row);
        }
        QStringList oldColumns = oldTypes.keys();
        oldColumns.removeAll(QStringLiteral("visiblenr")); // numbered anew
        const QString valuesQuery = QStringLiteral("select %1 from haupt order by nummer")
                                        .arg(oldColumns.join(QLatin1Char(',')));
        // Values of every old column except visiblenr, compared after the upgrade and again after
        // reopening.
        const QStringList valuesBefore = test::queryRows(db().handle(), valuesQuery);

        const UpgradeResult r = updateto16(*m_store);

        // Counts the statements that change a haupt column's width, recognised by their prefix
        // with CR LF between the parts.
        int dao = 0;
        for (const QString& s : r.statements)
            dao += s.startsWith(QLatin1String("alter table haupt\r\nalter column\r\n"));
        QCOMPARE(dao, widthStatements);
        if (widthStatements)
            QVERIFY(r.statements.contains(QStringLiteral(
                "alter table haupt\r\nalter column\r\nkostueme\r\nvarchar(100)\r\n")));
        QCOMPARE(test::queryRows(db().handle(), valuesQuery), valuesBefore);

        QMap<QString, QString> types = declaredTypes(QStringLiteral("haupt"));
        QCOMPARE(types, currentHaupt());
        QCOMPARE(declaredTypes(QStringLiteral("sprachen")),
                 (QMap<QString, QString>{{u"nummer"_s, u"integer"_s},
                                         {u"sprache"_s, u"varchar(25)"_s},
                                         {u"tonformat"_s, u"varchar(25)"_s},
                                         {u"kanaele"_s, u"varchar(12)"_s}}));
        QCOMPARE(declaredTypes(QStringLiteral("wunschliste")),
                 (QMap<QString, QString>{{u"nummer"_s, u"integer"_s},
                                         {u"titel"_s, u"varchar(80)"_s},
                                         {u"preis"_s, u"double"_s},
                                         {u"releasedatum"_s, u"varchar(10)"_s},
                                         {u"kauflink"_s, u"varchar(255)"_s},
                                         {u"internetlink"_s, u"varchar(255)"_s}}));
        // The 39 genre rows from genreStatements.
        QCOMPARE(test::queryRows(db().handle(), QStringLiteral("select count(*) from genres")),
                 QStringList{u"count(*)=int:39"_s});
        // nothing of the store's own machinery is left behind
        QCOMPARE(test::queryRows(
                     db().handle(),
                     QStringLiteral("select name from sqlite_master where name like '%korvel%'")),
                 QStringList());
        // and a second run has nothing left to do
        QCOMPARE(updateto16(*m_store).statements, QStringList());
        // a fresh connection sees the same sound file
        const QString path = db().path();
        // Reopens the same file in a new store, so the checks below see what reached the file, not
        // state held by the old connection.
        m_store.reset();
        open(path);
        QCOMPARE(declaredTypes(QStringLiteral("haupt")), types);
        QCOMPARE(test::queryRows(db().handle(), QStringLiteral("pragma integrity_check")),
                 QStringList{u"integrity_check=text:ok"_s});
        QCOMPARE(test::queryRows(db().handle(), valuesQuery), valuesBefore);
    }

    // Columns are only ever widened: a catalog whose title column is wider than today's and
    // holds a longer title keeps it whole.
    void widthChangesNeverCutAText()
    {
        QStringList ddl = test::oldLayoutStatements(OldLayout::First);
        // Widens titel and regie in the first layout's statements before the catalog is built.
        ddl.replaceInStrings(QStringLiteral("titel varchar(50)"),
                             QStringLiteral("titel varchar(120)"));
        ddl.replaceInStrings(QStringLiteral("regie varchar(50)"),
                             QStringLiteral("regie varchar(120)"));
        const QString path = newPath(QStringLiteral("wide"));
        test::buildCatalog(path, ddl);
        open(path);
        const QString longTitle = QString(100, QLatin1Char('T'));
        test::insertRow(db(), QStringLiteral("haupt"),
                        {{QStringLiteral("nummer"), 1},
                         {QStringLiteral("titel"), longTitle},
                         {QStringLiteral("regie"), QStringLiteral("kurz")}});
        updateto16(*m_store);
        // The 100-character title survives whole and titel keeps its varchar(120), wider than the
        // current varchar(80); regie ends at varchar(80).
        QCOMPARE(column(QStringLiteral("titel")), QStringList{longTitle});
        QCOMPARE(declaredTypes(QStringLiteral("haupt")).value(QStringLiteral("titel")),
                 QStringLiteral("varchar(120)"));
        QCOMPARE(declaredTypes(QStringLiteral("haupt")).value(QStringLiteral("regie")),
                 QStringLiteral("varchar(80)"));
    }

    void failurePartWayLeavesTheCatalogAsItWas_data()
    {
        // Each row picks the point of failure either by a step number seen by beforeStep or by the
        // exact text of a statement seen by beforeStatement.
        QTest::addColumn<int>("failStep");
        QTest::addColumn<QString>("failStatement");
        QTest::newRow("after the code conversion") << 5 << QString();
        QTest::newRow("after the first new columns") << 10 << QString();
        QTest::newRow("after the loans moved") << 11 << QString();
        QTest::newRow("in the middle of the genre names")
            << 0 << QStringLiteral("INSERT INTO genres (genre_name) VALUES ('Drama')");
        QTest::newRow("after the entries were numbered") << 16 << QString();
        QTest::newRow("at the third width change")
            << 0 << QStringLiteral("alter table haupt\r\nalter column\r\nmusik\r\nvarchar(80)\r\n");
        QTest::newRow("when all is done but the last step") << 18 << QString();
    }
    void failurePartWayLeavesTheCatalogAsItWas()
    {
        QFETCH(int, failStep);
        QFETCH(QString, failStatement);
        const QString path = oldCatalog(OldLayout::First);
        open(path);
        fillFirstLayout();
        // Opens haupt with its list query, so the test can check that a failed upgrade closes it
        // and puts that query back.
        m_store->haupt().open();
        const QStringList listQuery = m_store->haupt().sql();
        const QStringList before = test::dumpCatalog(db().handle());
        const QMap<QString, QString> typesBefore = declaredTypes(QStringLiteral("haupt"));

        UpgradeHooks hooks;
        bool failed = false;
        // Both hooks throw StoreError at the chosen point. failed shows the point was actually
        // reached before the upgrade stopped.
        hooks.beforeStep = [&](int step) {
            if (step == failStep) {
                failed = true;
                throw StoreError(QStringLiteral("eingeschleuster Fehler"));
            }
        };
        hooks.beforeStatement = [&](const QString& sql) {
            if (sql == failStatement) {
                failed = true;
                throw StoreError(QStringLiteral("eingeschleuster Fehler"));
            }
        };
        QVERIFY_THROWS_EXCEPTION(StoreError, updateto16(*m_store, hooks));
        QVERIFY(failed);
        QVERIFY(db().isConnected());
        QVERIFY(!m_store->haupt().isOpen());
        QCOMPARE(m_store->haupt().sql(), listQuery);
        // The dump through the connection, the declared types and then the file read on its own
        // must all match the state before the run, so everything done before the failure was
        // undone.
        QCOMPARE(test::dumpCatalog(db().handle()), before);
        // the connection itself sees the old layout again, too
        QCOMPARE(declaredTypes(QStringLiteral("haupt")), typesBefore);
        m_store->haupt().open();
        // haupt still treats titel as short text, as it did in the old layout.
        QCOMPARE(m_store->haupt().isShortText(QStringLiteral("titel")), true);
        m_store->haupt().close();
        // Compares the file itself once haupt is closed.
        QCOMPARE(test::dumpCatalogFile(path), before);

        // Running it again starts from the beginning and ends where a single run ends.
        updateto16(*m_store);
        const QStringList afterRetry = test::dumpCatalog(db().handle());
        // A second catalog, built and filled the same way and upgraded in one run, gives the
        // reference dump. open replaces the store, so db() now reads the reference.
        const QString reference = oldCatalog(OldLayout::First, QStringLiteral("reference"));
        open(reference);
        fillFirstLayout();
        updateto16(*m_store);
        QCOMPARE(afterRetry, test::dumpCatalog(db().handle()));
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
