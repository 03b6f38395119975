/*
 * Checks that rows come back in German, case-insensitive text order for many shapes of query,
 * while numeric columns keep their numeric order. Each data row passes its SQL as a list of pieces
 * to RecordSet, names the column to read and gives the expected values from top to bottom. Byte
 * order would give Brazil, Zeichentrick, abenteuer, Ärger for the ascending rows, so any such
 * fallback shows up as a mismatch.
 */
#include "store/CatalogStore.h"

#include "support/TempCatalog.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using testsupport::TempCatalog;

// Text order in the catalog is German and case-insensitive whatever the query looks like:
// the engine must not fall back to comparing bytes for short records.
class TestTextOrder : public QObject
{
    Q_OBJECT

  private slots:
    void orderClauses_data();
    void orderClauses();
};

void TestTextOrder::orderClauses_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("expected");
    // Lower-case abenteuer comes before upper-case Brazil, with Ärger between them, which shows
    // that case is ignored and the umlaut sorts with A.
    const QStringList up{u"abenteuer"_s, u"Ärger"_s, u"Brazil"_s, u"Zeichentrick"_s};
    const QStringList down{u"Zeichentrick"_s, u"Brazil"_s, u"Ärger"_s, u"abenteuer"_s};
    QTest::newRow("genres, one column")
        << QStringList{u"select *from genres order by genre_name"_s} << "genre_name" << up;
    QTest::newRow("genres, descending")
        << QStringList{u"select *from genres order by genre_name DESC"_s} << "genre_name" << down;
    QTest::newRow("haupt, whole rows")
        << QStringList{u"select *from haupt"_s, u"order by titel"_s} << "titel" << up;
    QTest::newRow("haupt, few columns")
        << QStringList{u"select nummer, titel from haupt"_s, u"order by titel"_s} << "titel" << up;
    // Every entry has the same darsteller, so trim(darsteller) ties and the order falls through to
    // titel DESC.
    QTest::newRow("haupt, trim and secondary key")
        << QStringList{u"select nummer, titel, darsteller from haupt"_s,
                       u"order by trim(darsteller) DESC, titel DESC"_s}
        << "titel" << down;
    QTest::newRow("haupt, key without blank")
        << QStringList{u"select titel, genre from haupt"_s, u"order by genre,titel"_s} << "titel"
        << up;
    // Entries are numbered 1 to 4 in insertion order, so nummer DESC reverses that order instead
    // of sorting the titles.
    QTest::newRow("numbers stay numbers")
        << QStringList{u"select *from haupt"_s, u"order by nummer DESC"_s} << "titel"
        << QStringList{u"Ärger"_s, u"Brazil"_s, u"abenteuer"_s, u"Zeichentrick"_s};
    QTest::newRow("order by inside a text literal")
        << QStringList{u"select titel from haupt where titel <> 'x order by titel, nummer'"_s,
                       u"order by titel"_s}
        << "titel" << up;
    QTest::newRow("upper-case clause")
        << QStringList{u"SELECT titel FROM haupt ORDER BY titel ASC"_s} << "titel" << up;
}

void TestTextOrder::orderClauses()
{
    QFETCH(QStringList, sql);
    QFETCH(QString, column);
    QFETCH(QStringList, expected);
    TempCatalog cat;
    // Cleared so that the genre rows are exactly the four inserted below.
    cat.db().execute(QStringLiteral("delete from genres"));
    int n = 0;
    for (const QString& t : {u"Zeichentrick"_s, u"abenteuer"_s, u"Brazil"_s, u"Ärger"_s}) {
        cat.insert(QStringLiteral("genres"), {{u"genre_name"_s, t}});
        ++n;
        cat.insertEntry(n, n,
                        {{u"titel"_s, t}, {u"genre"_s, u"Drama"_s}, {u"darsteller"_s, u"x"_s}});
    }
    store::RecordSet rs(cat.db(), QStringLiteral("probe"), sql);
    rs.open();
    QStringList got;
    for (; !rs.atEnd(); rs.next())
        got << rs.text(column);
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestTextOrder)
#include "tst_textorder.moc"
