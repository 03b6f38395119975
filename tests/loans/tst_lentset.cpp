/*
 * Checks LentSet::reload against a real catalog file made with the default schema. Four entries
 * with different verliehen values, one with a large cover_thumb, are inserted; reload must keep
 * only the entries marked "Ja" with their texts, drop what the set held before and leave the text
 * of haupt's query as it was set.
 */
#include "loans/LentSet.h"
#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;

// The lent set as it is loaded whenever a catalog is opened.
class TestLentSet : public QObject
{
    Q_OBJECT

  private slots:
    void reloadReadsTheLentEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("movies.mdb"));
        store::CatalogSchema::createDefaultCatalogFile(path);
        store::CatalogStore s;
        s.database().setPath(path);
        s.database().connect();
        // Inserts one entry with a fixed title, date and remark; only the verliehen value, the
        // borrower and the thumbnail vary.
        const auto add = [&s](int nummer, const QString& lent, const QString& to,
                              const QVariant& thumb) {
            s.database().execute(
                QStringLiteral(
                    "insert into haupt (nummer, titel, verliehen, verliehen_an, verliehen_datum, "
                    "verliehen_kommentar, cover_thumb) values (:n, 'Film', :l, :a, '01.02.2026', "
                    "'bis Ostern', :t)"),
                {{QStringLiteral("n"), nummer},
                 {QStringLiteral("l"), lent},
                 {QStringLiteral("a"), to},
                 {QStringLiteral("t"), thumb}});
        };
        add(1, QStringLiteral("Nein"), QString(), QVariant());
        // Entry 2 carries a 20000-byte thumbnail, and its loan texts must still be read in full.
        add(2, QStringLiteral("Ja"), QStringLiteral("Eva"),
            QByteArray(20000, 'x')); // after a picture
        add(3, QStringLiteral("Ja"), QString(), QVariant());
        // Entry 4 has an empty verliehen and must not count as lent.
        add(4, QString(), QString(), QVariant());

        loans::LentSet lent;
        lent.insert(99, {}); // replaced, not added to
        // The query text ends in a space, and the last check requires it back exactly as set.
        s.haupt().setSql({QStringLiteral("select *from haupt "), QStringLiteral("order by titel")});
        lent.reload(s);
        // Only entries 2 and 3 ("Ja") remain; 1 and 4 are left out and 99 is dropped.
        QCOMPARE(lent.loans().size(), 2);
        QCOMPARE(lent.loans().value(2).borrower, QStringLiteral("Eva"));
        QCOMPARE(lent.loans().value(2).date, QStringLiteral("01.02.2026"));
        QCOMPARE(lent.loans().value(2).remark, QStringLiteral("bis Ostern"));
        QVERIFY(lent.contains(3));
        // Entry 3 is lent with no borrower and is still in the set, with an empty borrower.
        QCOMPARE(lent.loans().value(3).borrower, QString());
        QCOMPARE(s.haupt().sql(), (QStringList{u"select *from haupt "_s, u"order by titel"_s}));
    }
};

QTEST_GUILESS_MAIN(TestLentSet)
#include "tst_lentset.moc"
