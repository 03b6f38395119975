// Taking a DVD over from the partner's pages into the wishlist, against a local HTTP server
// standing in for the partner. Works the same with and without the browser window.
#include "WishlistFixture.h"

#include "common/Cp1252.h"
#include "wishlist/PartnerWindow.h"

#include <QTcpServer>
#include <QTimer>

using namespace korvel;
using test::WishlistFixture;
using Kind = ui::MessageBoxes::Kind;

namespace {
// Path of the partner script a take-over posts to; the requests the server received are compared
// against it.
const QByteArray kPartnerScript = "/partner/quarnsite/dvdkorvel_221.php";

// %1 is the title and %2 the price. A title such as "Alien &amp; Co" is stored as "Alien & Co",
// and an empty price gives an empty tag.
QByteArray detailReply(const QString& title, const QString& price)
{
    return Cp1252::encode(
        QStringLiteral("<Filmtitel>%1</Filmtitel><Originaltitel>Alien</Originaltitel>"
                       "<KaufDVD>20.11.2004</KaufDVD>"
                       "<Amazonlink>https://shop.example/dvd/4711</Amazonlink>"
                       "<Amazonpreis>%2</Amazonpreis>")
            .arg(title, price));
}

} // namespace

class TestPartnerTakeOver : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<WishlistFixture> m_f;

    // The session belongs to the dialog, so it exists only after start().
    wishlist::BrowserSession& session() { return m_f->dialog->browserSession(); }
    // Reports the URL to the session as if the browser had gone there; no page loads, but the
    // session takes its id from this URL.
    void open(const QString& path) { session().navigating(QUrl(m_f->server.address() + path)); }
    void answer(const QByteArray& body, int status = 200)
    {
        // Body and status are captured by value, so the handler still has them after answer()
        // returns.
        m_f->server.setHandler([body, status](const RecordedRequest&) {
            return CannedResponse{status, body, {}, 0};
        });
    }

  private slots:
    // init runs before each data row too, so each row starts with a fresh fixture.
    void init() { m_f = std::make_unique<WishlistFixture>(); }
    void cleanup() { m_f.reset(); }

    void detailReplyBecomesAnEntry_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // Empty and non-numeric prices are both stored as 0 and shown as "0.00 €", like an
        // explicit "0".
        QTest::newRow("price 0 arrives as 0.00")
            << QStringLiteral("0") << 0.0 << QStringLiteral("0.00 €");
        QTest::newRow("shop price")
            << QStringLiteral("13.99") << 13.99 << QStringLiteral("13.99 €");
        QTest::newRow("no price in the shop") << QString() << 0.0 << QStringLiteral("0.00 €");
        QTest::newRow("a price that is no number")
            << QStringLiteral("k.A.") << 0.0 << QStringLiteral("0.00 €");
    }
    void detailReplyBecomesAnEntry()
    {
        QFETCH(QString, price);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        // One row exists already, so the taken-over entry must get nummer 2.
        m_f->addRow(1, QStringLiteral("Brazil"));
        m_f->start();
        answer(detailReply(QStringLiteral("Alien &amp; Co"), price));
        open(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        QCOMPARE(session().capturedId(), QStringLiteral("4711"));
        // The results are checked as soon as takeOver returns, so by then the request has been
        // answered and the row stored.
        session().takeOver(m_f->dialog.get());

        QVERIFY(m_f->env.boxes.shown.isEmpty());
        QCOMPARE(m_f->server.requests().size(), 1);
        QCOMPARE(m_f->server.requests()[0].path(), kPartnerScript);
        // The form body ends with a trailing "&".
        QCOMPARE(m_f->server.requests()[0].body, QByteArray("action=get&dvdid=4711&"));
        QVERIFY(!m_f->lookup->source()); // the lookup dialogs find it off again
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), 2);
        const wishlist::WishEntry& e = rows[1];
        QCOMPARE(e.nummer, 2);
        QCOMPARE(e.titel, QStringLiteral("Alien & Co"));
        QCOMPARE(e.releasedatum, QStringLiteral("20.11.2004"));
        QCOMPARE(e.preis, stored);
        QCOMPARE(e.internetlink,
                 m_f->server.address() + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        QCOMPARE(e.kauflink, QStringLiteral("https://shop.example/dvd/4711"));
        QTreeWidgetItem* last = m_f->list()->topLevelItem(1);
        QCOMPARE(last->text(1), QStringLiteral("Alien & Co"));
        QCOMPARE(last->text(3), shown);
        QCOMPARE(last->background(1).color(), QColor(Qt::white));
    }

    void theListShowsWhatWasStored()
    {
        // The phrase is 26 characters, so four of them make 104, and the store keeps the first 80.
        // The release "20.11.2004 (Neuauflage)" keeps its first 10 characters.
        const QString title = QStringLiteral("Die unendliche Geschichte ").repeated(4);
        m_f->start();
        m_f->server.setHandler([title](const RecordedRequest&) {
            return CannedResponse{200,
                                  Cp1252::encode(QStringLiteral("<Filmtitel>%1</Filmtitel>"
                                                                "<KaufDVD>20.11.2004 (Neuauflage)"
                                                                "</KaufDVD>")
                                                     .arg(title)),
                                  {},
                                  0};
        });
        open(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        session().takeOver(m_f->dialog.get());
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].titel, title.left(80)); // the store cuts to the columns' widths
        QCOMPARE(rows[0].releasedatum, QStringLiteral("20.11.2004"));
        QTreeWidgetItem* row = m_f->list()->topLevelItem(0);
        QCOMPARE(row->text(1), rows[0].titel);
        QCOMPARE(row->text(2), rows[0].releasedatum);
    }

    void withARowSelectedATakeOverAddsANewEntry()
    {
        m_f->addRow(1, QStringLiteral("Brazil"), 5.0, QStringLiteral("https://info/brazil"));
        m_f->start();
        // The selected row's price field is edited with a comma but not saved. The take-over must
        // append a new row and leave both the stored row and the typed text untouched.
        m_f->selectRows({0});
        m_f->type(m_f->field("preis"), QStringLiteral("4,50")); // typed, not saved yet
        answer(detailReply(QStringLiteral("Alien"), QStringLiteral("9.99")));
        open(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        session().takeOver(m_f->dialog.get());
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].titel, QStringLiteral("Brazil"));
        QCOMPARE(rows[0].preis, 5.0);
        QCOMPARE(rows[0].internetlink, QStringLiteral("https://info/brazil"));
        QCOMPARE(rows[1].titel, QStringLiteral("Alien"));
        QCOMPARE(rows[1].preis, 9.99);
        // the user's edit of the selected row is still there to be saved
        QCOMPARE(m_f->field("preis")->text(), QStringLiteral("4,50"));
        // Saving afterwards turns "4,50" into 4.5 on row 0 and adds no row.
        m_f->clickLink("XPHoverLabel1");
        QCOMPARE(m_f->stored()[0].preis, 4.5);
        QCOMPARE(m_f->stored().size(), 2);
    }

    void secondClickWhileWaitingAddsNothing()
    {
        m_f->start();
        m_f->server.setHandler([](const RecordedRequest&) {
            return CannedResponse{
                200, detailReply(QStringLiteral("Alien"), QStringLiteral("1")), {}, 400};
        });
        open(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        bool clickedWhileWaiting = false;
        // The timer fires while the first takeOver is still waiting, so takeOver must keep the
        // event loop running. A second takeOver while the session is busy sends nothing, stores
        // nothing and shows no box.
        QTimer::singleShot(100, m_f->dialog.get(), [&] {
            clickedWhileWaiting = session().busy();
            session().takeOver(m_f->dialog.get());
        });
        session().takeOver(m_f->dialog.get());
        QVERIFY(clickedWhileWaiting);
        QCOMPARE(m_f->server.requests().size(), 1);
        QCOMPARE(m_f->stored().size(), 1);
        QVERIFY(m_f->env.boxes.shown.isEmpty());
        // The captured id survives a take-over, so a later click adds a second copy and sends a
        // second request.
        session().takeOver(m_f->dialog.get()); // afterwards it works again
        QCOMPARE(m_f->stored().size(), 2);
    }

    void pagesChangedWhileWaitingKeepTheClickedDvd_data()
    {
        QTest::addColumn<QString>("during");
        QTest::newRow("another DVD opened")
            << QStringLiteral("/dvddatabase/getinfo.php?dvdid=9999");
        QTest::newRow("a page not taken over")
            << QStringLiteral("/dvddatabase/getinfo.php?dvdcode=1");
        // An empty string selects the shown() branch below instead of a navigation.
        QTest::newRow("window shown again") << QString();
    }
    void pagesChangedWhileWaitingKeepTheClickedDvd()
    {
        QFETCH(QString, during);
        m_f->start();
        m_f->server.setHandler([](const RecordedRequest&) {
            return CannedResponse{
                200, detailReply(QStringLiteral("Alien"), QStringLiteral("1")), {}, 400};
        });
        open(QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
        bool changedWhileWaiting = false;
        QTimer::singleShot(100, m_f->dialog.get(), [&] {
            changedWhileWaiting = session().busy();
            if (during.isEmpty())
                session().shown();
            else
                open(during);
        });
        // Whatever happens during the wait, the take-over keeps the DVD captured when it was
        // clicked: one request for 4711, one row with that DVD's link.
        session().takeOver(m_f->dialog.get());
        QVERIFY(changedWhileWaiting);
        QCOMPARE(m_f->server.requests().size(), 1);
        QCOMPARE(m_f->server.requests()[0].body, QByteArray("action=get&dvdid=4711&"));
        const QList<wishlist::WishEntry> rows = m_f->stored();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].titel, QStringLiteral("Alien"));
        QCOMPARE(rows[0].internetlink,
                 m_f->server.address() + QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"));
    }

    void pageNotRecognised_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("nothing opened") << QStringList{};
        // The later dvdcode page clears the id taken from the dvdid page before it.
        QTest::newRow("the same DVD by dvdcode")
            << QStringList{QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711"),
                           QStringLiteral("/dvddatabase/getinfo.php?dvdcode=4711")};
        // The id part "4711&ref=startseite" is 19 characters, more than 12, so no id is captured.
        QTest::newRow("id part longer than 12 characters")
            << QStringList{QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711&ref=startseite")};
    }
    void pageNotRecognised()
    {
        QFETCH(QStringList, pages);
        m_f->start();
        answer(detailReply(QStringLiteral("Alien"), QStringLiteral("1")));
        for (const QString& p : pages)
            open(p);
        QVERIFY(session().capturedId().isEmpty());
        session().takeOver(m_f->dialog.get());
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Der aktuelle Film wurde nicht erkannt. Fügen Sie den Eintrag bei "
                                "Bedarf manuell in die Liste hinzu."));
        // When nothing was recognised, no request reaches the server at all.
        QVERIFY(m_f->server.requests().isEmpty());
        QVERIFY(m_f->stored().isEmpty());
    }

    void failedTakeOverSavesNothing_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The refused case points the partner at closedPort(). The 500 case fails even though its
        // body holds a title, and the 200 case fails because its reply has no Filmtitel.
        QTest::newRow("connection refused") << true << 200 << QByteArray();
        QTest::newRow("server error with a title in the page")
            << false << 500 << detailReply(QStringLiteral("Alien"), QStringLiteral("1"));
        QTest::newRow("reply without title")
            << false << 200 << QByteArray("<KaufDVD>2004</KaufDVD>");
    }
    void failedTakeOverSavesNothing()
    {
        QFETCH(bool, refused);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_f->start(refused ? QStringLiteral("http://127.0.0.1:%1").arg(closedPort()) : QString());
        answer(body, status);
        // The page URL is built from the configured partner address, so even in the refused case
        // the id is captured from it before the request fails.
        session().navigating(QUrl(m_f->lookup->partnerAddress() +
                                  QStringLiteral("/dvddatabase/getinfo.php?dvdid=4711")));
        QCOMPARE(session().capturedId(), QStringLiteral("4711"));
        session().takeOver(m_f->dialog.get());
        QCOMPARE(m_f->env.boxes.shown.size(), 1);
        QCOMPARE(m_f->env.boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_f->env.boxes.shown[0].text,
                 QStringLiteral("Der gewählte Film kann nicht übernommen werden, da der Server "
                                "nicht erreichbar ist."));
        // All three failures show the same error box, not under the wait cursor, and leave the
        // lookup's source cleared.
        QVERIFY(!m_f->env.boxes.shown[0].underWaitCursor);
        QVERIFY(!m_f->lookup->source());
        QVERIFY(m_f->stored().isEmpty());
        QCOMPARE(m_f->list()->topLevelItemCount(), 0);
    }

    void withoutTheBrowserThePagesOpenInTheDefaultBrowser()
    {
        // With the browser built in, the partner link opens that window instead, and
        // tst_partnerbrowser covers it.
        if (wishlist::hasPartnerBrowser())
            QSKIP("built with the partner browser (tst_partnerbrowser covers it)");
        m_f->addRow(1, QStringLiteral("Alien"), 1, QStringLiteral("https://info.example/alien"));
        m_f->start();
        m_f->selectRows({0});
        // Opening the partner clears the selection. The double click then hands the row's link to
        // the desktop, which records the home page and then the info link, in that order.
        m_f->clickLink("XPHoverLabel9");
        QVERIFY(m_f->list()->selectedItems().isEmpty());
        m_f->doubleClickRow(0);
        QCOMPARE(m_f->env.desktop.urls,
                 (QList<QUrl>{QUrl(m_f->server.address() + QStringLiteral("/")),
                              QUrl(QStringLiteral("https://info.example/alien"))}));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order, with init and
// cleanup around each one.
QTEST_MAIN(TestPartnerTakeOver)
#include "tst_partnertakeover.moc"
