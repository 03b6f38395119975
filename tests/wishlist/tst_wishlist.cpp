// The wishlist table and the partner's page addresses, without a window.
#include "support/TempCatalog.h"
#include "wishlist/PartnerPages.h"
#include "wishlist/Wishlist.h"

#include <QTest>

#include <sqlite3.h>

using namespace korvel;
using namespace korvel::wishlist;

namespace {
// Partner base address handed to PartnerPages in every capture row; only pages under it are read,
// as the row with another host shows.
const QString P = QStringLiteral("https://partner.example");

// Builds one wishlist row as a column-to-value map for TempCatalog::insert; the price defaults to
// 0.0, so rows made here always carry a price, unlike the third row of loadsInTheClickedOrder,
// which leaves it out.
QVariantMap row(int nummer, const QString& titel, const QVariant& preis = 0.0)
{
    return {{QStringLiteral("nummer"), nummer},
            {QStringLiteral("titel"), titel},
            {QStringLiteral("preis"), preis}};
}
} // namespace

class TestWishlist : public QObject
{
    Q_OBJECT

  private slots:
    // Each row gives the typed text, whether parsePrice must accept it and the value then
    // expected; empty or blank-only text counts as a readable 0, while a euro sign, a thousands
    // point beside a decimal comma, a second comma, inf or nan make it unreadable.
    void prices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal point") << QStringLiteral("12.99") << true << 12.99;
        QTest::newRow("German decimal comma") << QStringLiteral("12,99") << true << 12.99;
        QTest::newRow("whole euros, blanks around") << QStringLiteral("  7 ") << true << 7.0;
        QTest::newRow("empty is nothing to pay") << QString() << true << 0.0;
        QTest::newRow("only blanks") << QStringLiteral("   ") << true << 0.0;
        QTest::newRow("a word") << QStringLiteral("zwölf") << false << 0.0;
        QTest::newRow("number with euro sign") << QStringLiteral("12,99 €") << false << 0.0;
        QTest::newRow("thousands and decimals") << QStringLiteral("1.299,00") << false << 0.0;
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << false << 0.0;
        QTest::newRow("not finite") << QStringLiteral("inf") << false << 0.0;
        QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    }
    void prices()
    {
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        QFETCH(double, value);
        const std::optional<double> price = Wishlist::parsePrice(typed);
        QCOMPARE(price.has_value(), readable);
        // The value is compared only for readable rows, because dereferencing an empty
        // std::optional is undefined behaviour.
        if (readable)
            QCOMPARE(*price, value);
    }

    // priceText always writes two decimals with a point, then a space and the euro sign, whatever
    // separator was typed; 1299.0 gives "1299.00 €" with no grouping.
    void priceTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("12.50 €");
        QTest::newRow("0") << 0.0 << QStringLiteral("0.00 €");
        QTest::newRow("12.99") << 12.99 << QStringLiteral("12.99 €");
        QTest::newRow("thousands without separator") << 1299.0 << QStringLiteral("1299.00 €");
    }
    void priceTexts()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(Wishlist::priceText(price), text);
    }

    // before is the id held so far and after is what capture must return. On getinfo.php, dvdid=
    // takes the rest of the query only up to 12 characters, so "4711&sort=asc", 13 long, leaves
    // "99"; dvdcode= empties it. preischeck.php takes all that follows dvdid=, here 15 characters.
    // Every other page, another host and the home page return before unchanged.
    void capture_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("detail page by dvdid")
            << P + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711") << QString()
            << QStringLiteral("4711");
        QTest::newRow("detail page by dvdcode empties it")
            << P + QStringLiteral("/dvddatabase/getinfo.php?dvdcode=4711") << QStringLiteral("4711")
            << QString();
        QTest::newRow("id part of 12 characters")
            << P + QStringLiteral("/dvddatabase/getinfo.php?dvdid=123456789012") << QString()
            << QStringLiteral("123456789012");
        QTest::newRow("id part of 13 characters is not taken")
            << P + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711&sort=asc")
            << QStringLiteral("99") << QStringLiteral("99");
        QTest::newRow("price check takes everything after dvdid=")
            << P + QStringLiteral("/dvddatabase/realtimepreis/preischeck.php?dvdid=4711&shop=2&x=1")
            << QString() << QStringLiteral("4711&shop=2&x=1");
        QTest::newRow("other page of the partner keeps it")
            << P + QStringLiteral("/dvddatabase/suche.php?q=Alien") << QStringLiteral("4711")
            << QStringLiteral("4711");
        QTest::newRow("another host's detail page keeps it")
            << QStringLiteral("https://elsewhere.example/dvddatabase/getinfo.php?dvdid=1")
            << QStringLiteral("4711") << QStringLiteral("4711");
        QTest::newRow("home page keeps it")
            << P + QStringLiteral("/") << QStringLiteral("4711") << QStringLiteral("4711");
    }
    void capture()
    {
        QFETCH(QString, address);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // P is passed as the partner address, so the host comparison is made against the same base
        // that built the addresses.
        QCOMPARE(PartnerPages::capture(address, P, before), after);
    }

    // infoPage builds the detail address that capture reads back, so an id taken over from a page
    // leads to that page again.
    void infoPageOfATakenOverDvd()
    {
        QCOMPARE(PartnerPages::infoPage(P, QStringLiteral("4711")),
                 P + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
    }

    // nextNumber is the highest number plus one, not the count plus one: rows 1, 2 and 5 give 6,
    // not 4, and an empty table gives 1.
    void numbersFollowTheHighest()
    {
        testsupport::TempCatalog c;
        QCOMPARE(Wishlist::nextNumber(c.store()), 1);
        for (int n : {1, 2, 5})
            c.insert(QStringLiteral("wunschliste"), row(n, QStringLiteral("Film %1").arg(n)));
        QCOMPARE(Wishlist::nextNumber(c.store()), 6);
        // The entry's number 0 is not what gets stored; add returns the number it assigned, 6, and
        // the next call moves on to 7.
        QCOMPARE(Wishlist::add(c.store(), {0, QStringLiteral("Neu"), {}, 3.5, {}, {}}), 6);
        QCOMPARE(Wishlist::nextNumber(c.store()), 7);
    }

    void loadsInTheClickedOrder()
    {
        testsupport::TempCatalog c;
        c.insert(QStringLiteral("wunschliste"),
                 {{QStringLiteral("nummer"), 1},
                  {QStringLiteral("titel"), QStringLiteral("Brazil")},
                  {QStringLiteral("releasedatum"), QStringLiteral("2005-03-01")},
                  {QStringLiteral("preis"), 9.99},
                  {QStringLiteral("internetlink"), QStringLiteral("https://info/1")},
                  {QStringLiteral("kauflink"), QStringLiteral("https://shop/1")}});
        c.insert(QStringLiteral("wunschliste"),
                 {{QStringLiteral("nummer"), 2},
                  {QStringLiteral("titel"), QStringLiteral("alien")},
                  {QStringLiteral("releasedatum"), QStringLiteral("2004-11-20")},
                  {QStringLiteral("preis"), 24.5}});
        c.insert(QStringLiteral("wunschliste"),
                 {{QStringLiteral("nummer"), 3},
                  {QStringLiteral("titel"), QStringLiteral("Ödipus")},
                  {QStringLiteral("releasedatum"), QString()}});
        // Loads the whole table in the given column order and keeps just the titles, so each
        // comparison below checks order only.
        const auto titles = [&](Wishlist::Column order) {
            QStringList t;
            for (const WishEntry& e : Wishlist::load(c.store(), order))
                t << e.titel;
            return t;
        };
        // The empty release date of Ödipus comes before the two dates, which follow in ascending
        // order.
        QCOMPARE(titles(Wishlist::Column::Release),
                 (QStringList{QStringLiteral("Ödipus"), QStringLiteral("alien"),
                              QStringLiteral("Brazil")}));
        // German, without regard to case: Ö after B
        QCOMPARE(titles(Wishlist::Column::Titel),
                 (QStringList{QStringLiteral("alien"), QStringLiteral("Brazil"),
                              QStringLiteral("Ödipus")}));
        // a price never given reads as 0
        QCOMPARE(titles(Wishlist::Column::Preis),
                 (QStringList{QStringLiteral("Ödipus"), QStringLiteral("Brazil"),
                              QStringLiteral("alien")}));
        // Number order puts number 1 first, and its price and both links come back as inserted.
        const WishEntry brazil = Wishlist::load(c.store(), Wishlist::Column::Nummer).first();
        QCOMPARE(brazil.nummer, 1);
        QCOMPARE(brazil.preis, 9.99);
        QCOMPARE(brazil.internetlink, QStringLiteral("https://info/1"));
        QCOMPARE(brazil.kauflink, QStringLiteral("https://shop/1"));
    }

    // change finds the row by its number and rewrites the other fields; a number no row has yields
    // false and inserts nothing, so the count stays 1.
    void changingKeepsTheNumber()
    {
        testsupport::TempCatalog c;
        c.insert(QStringLiteral("wunschliste"), row(4, QStringLiteral("Dune"), 10.0));
        QVERIFY(Wishlist::change(c.store(),
                                 {4, QStringLiteral("Dune"), QStringLiteral("2006"), 15.0,
                                  QStringLiteral("https://i"), QStringLiteral("https://s")}));
        const QList<WishEntry> rows = Wishlist::load(c.store());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].nummer, 4);
        QCOMPARE(rows[0].preis, 15.0);
        QCOMPARE(rows[0].releasedatum, QStringLiteral("2006"));
        QVERIFY(!Wishlist::change(c.store(), {9, QStringLiteral("weg"), {}, 1.0, {}, {}}));
        QCOMPARE(Wishlist::load(c.store()).size(), 1);
    }

    // remove must delete every given number that exists, or none of them; an unknown number such
    // as 77 does not count as a failure.
    void removingIsAllOrNothing()
    {
        testsupport::TempCatalog c;
        for (int n : {1, 2, 3, 4})
            c.insert(QStringLiteral("wunschliste"), row(n, QStringLiteral("Film %1").arg(n)));
        // a number no entry has is skipped
        Wishlist::remove(c.store(), {2, 77});
        // Number 2 goes and 77 is skipped: four rows minus one leaves three.
        QCOMPARE(Wishlist::load(c.store(), Wishlist::Column::Nummer).size(), 3);
        // the engine refuses the third of three: none of them goes
        QCOMPARE(sqlite3_exec(c.db().handle(),
                              "create trigger keep_four before delete on wunschliste when "
                              "old.nummer = 4 begin select raise(abort, 'gesperrt'); end",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // The trigger aborts the delete of number 4, so remove throws, and the count staying at 3
        // shows that numbers 1 and 3 are still there as well.
        QVERIFY_THROWS_EXCEPTION(std::exception, Wishlist::remove(c.store(), {1, 3, 4}));
        QCOMPARE(Wishlist::load(c.store(), Wishlist::Column::Nummer).size(), 3);
        // Without number 4 the same call succeeds, leaving only the row the trigger guards.
        Wishlist::remove(c.store(), {1, 3});
        QCOMPARE(Wishlist::load(c.store(), Wishlist::Column::Nummer).first().nummer, 4);
    }
};

// No window is made, so a non-GUI application object is enough.
QTEST_GUILESS_MAIN(TestWishlist)
#include "tst_wishlist.moc"
