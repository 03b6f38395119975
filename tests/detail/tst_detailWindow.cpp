/*
 * Drives the detail window through a temporary catalog and checks what it shows and how it answers
 * the mouse, the wheel and keys. Each test function gets a fresh environment, catalog, cover
 * viewer and window from init, and cleanup destroys them with the window first. The helper open
 * writes an entry, plus optional audio rows, into the catalog, loads it back as a detail record
 * and shows it. The reader helpers stars, badge, region and shown turn widgets into short strings
 * that the data-driven fillCases table compares. The remaining tests cover the bar code picture,
 * hover boxes for cut text, the extras list, scroll limits, the comment box, the cover viewer, the
 * stored position and the print and close shortcuts.
 */
#include "detail/CoverViewer.h"
#include "detail/DetailContent.h"
#include "detail/DetailPictures.h"
#include "detail/DetailWindow.h"
#include "detail/Ean13BarCode.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCatalog.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

using namespace korvel;
using namespace korvel::detail;

namespace {
// Compares the pixels of both pixmaps as QImage, so two pixmaps with equal content match even when
// they are separate objects; a label without a pixmap gives a null image, which matches only
// another null image.
bool samePicture(const QLabel* label, const QPixmap& expected)
{
    return label->pixmap().toImage() == expected.toImage();
}

// Encodes a solid dark blue picture of the given size as JPEG bytes in memory, for use as a stored
// cover thumbnail; the colour only has to differ from white so the thumbnail can be told apart
// from the white area around it.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}
} // namespace

// The detail window TForm4 filled from a fixture catalog and used as a user does.
class TestDetailWindow : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<testsupport::TempCatalog> m_cat;
    std::unique_ptr<CoverViewer> m_viewer;
    std::unique_ptr<DetailWindow> m_window;
    // init does not reset this counter, so keys keep counting across test functions; within one
    // test, each call to open gets a key that no earlier entry used.
    int m_nextKey = 1;

    // Looks up a window child by object name through test::child; QLabel is the default type
    // because most checks read a label's text or pixmap.
    template <typename T = QLabel> T* child(const char* name) const
    {
        return test::child<T>(*m_window, QString::fromLatin1(name));
    }

    // Adds an entry (values may carry "@audio": a list of [sprache, tonformat, kanaele])
    // and opens the window on it.
    void open(QVariantMap values)
    {
        // Reopening within a test therefore shows a new entry rather than the one opened before.
        const int key = m_nextKey++;
        // take removes "@audio" from the map, so it is never written as an entry column; a missing
        // key gives an empty list and no audio rows.
        const QVariantList audio = values.take(QStringLiteral("@audio")).toList();
        // Every entry has a title; the caption rows in the table rely on this default to expect
        // "[Alien]".
        if (!values.contains(QStringLiteral("titel")))
            values.insert(QStringLiteral("titel"), QStringLiteral("Alien"));
        // take removes the key, and a missing value converts to 0, so the visible number falls
        // back to the key: an entry with key 3 and no visiblenr shows as #3.
        const int visible = values.take(QStringLiteral("visiblenr")).toInt();
        m_cat->insertEntry(key, visible ? visible : key, values);
        // Each audio row is a string list indexed 0 to 2 as language, format and channels, so it
        // needs at least three items.
        for (const QVariant& row : audio) {
            const QStringList t = row.toStringList();
            m_cat->insert(QStringLiteral("sprachen"), {{QStringLiteral("nummer"), key},
                                                       {QStringLiteral("sprache"), t[0]},
                                                       {QStringLiteral("tonformat"), t[1]},
                                                       {QStringLiteral("kanaele"), t[2]}});
        }
        // QVERIFY leaves only this helper on failure; the failure is still recorded, but the
        // calling test function goes on.
        const auto record = loadDetailRecord(m_cat->store(), key);
        QVERIFY(record);
        m_window->showEntry(detailContent(*record, {}));
        // Waiting until the window is exposed makes the later geometry, visibility and hover
        // checks meaningful.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Reads the labels stern1 to stern5 as one letter each: F, H or E for a full, half or empty
    // star picture, and '?' when none matches. For example, rating 7 reads FFFHE.
    QString stars() const
    {
        QString s;
        for (int i = 1; i <= 5; ++i) {
            const auto* star = test::child<QLabel>(*m_window, QStringLiteral("stern%1").arg(i));
            s += samePicture(star, picture(Picture::StarFull))    ? QLatin1Char('F')
                 : samePicture(star, picture(Picture::StarHalf))  ? QLatin1Char('H')
                 : samePicture(star, picture(Picture::StarEmpty)) ? QLatin1Char('E')
                                                                  : QLatin1Char('?');
        }
        return s;
    }

    // Returns "kein Bild" when the badge label is hidden. Otherwise it returns the name of the
    // badge picture shown, or '?' when none matches, followed by " | " and the overlay label's
    // text when that label is visible, as in "Verbot | 14 Jahre".
    QString badge() const
    {
        const auto* b = child("fskbadge");
        if (!b->isVisibleTo(m_window.get()))
            return QStringLiteral("kein Bild");
        const std::pair<AgeBadge, const char*> names[] = {
            {AgeBadge::Fsk0, "FSK 0"},          {AgeBadge::Fsk6, "FSK 6"},
            {AgeBadge::Fsk12, "FSK 12"},        {AgeBadge::Fsk16, "FSK 16"},
            {AgeBadge::Fsk18, "FSK 18"},        {AgeBadge::JK, "JK"},
            {AgeBadge::Unchecked, "ungeprüft"}, {AgeBadge::Prohibited, "Verbot"},
            {AgeBadge::Allowed, "Haken"}};
        QString s = QStringLiteral("?");
        // The loop does not stop at a hit, so if two badges shared one picture the later name in
        // the table would win.
        for (const auto& [which, name] : names)
            if (samePicture(b, badgePicture(which)))
                s = QString::fromUtf8(name);
        const auto* overlay = child("fsk");
        if (overlay->isVisibleTo(m_window.get()))
            s += QStringLiteral(" | ") + overlay->text();
        return s;
    }

    // Checks the seven labels r0 to r6 and lists the visible ones joined by commas; "keins" means
    // none is shown.
    QString region() const
    {
        QStringList shown;
        for (int i = 0; i < 7; ++i)
            if (test::child<QLabel>(*m_window, QStringLiteral("r%1").arg(i))
                    ->isVisibleTo(m_window.get()))
                shown << QStringLiteral("r%1").arg(i);
        return shown.isEmpty() ? QStringLiteral("keins") : shown.join(QLatin1Char(','));
    }

    // What the window shows for one aspect, as the test table names it.
    QString shown(const QString& what) const
    {
        if (what == QLatin1String("stars"))
            return stars();
        if (what == QLatin1String("badge"))
            return badge();
        if (what == QLatin1String("region"))
            return region();
        if (what == QLatin1String("caption"))
            return m_window->windowTitle();
        // These two are read as "sichtbar" or "verborgen", so their type only has to be QWidget.
        if (what == QLatin1String("kommentar") || what == QLatin1String("pfeilrechts"))
            return test::child<QWidget>(*m_window, what)->isVisibleTo(m_window.get())
                       ? QStringLiteral("sichtbar")
                       : QStringLiteral("verborgen");
        // The tooltip carries the extra audio rows, so it is read only while the label is visible.
        if (what == QLatin1String("weitereSprachen")) {
            const auto* more = child("weitereSprachen");
            return more->isVisibleTo(m_window.get()) ? more->toolTip()
                                                     : QStringLiteral("verborgen");
        }
        return test::child<QLabel>(*m_window, what)->text();
    }

    // The wheel turned with the mouse over the middle of a control. Qt hands a wheel event
    // on to the parents only when it comes from the window system, so it goes to the window.
    void wheel(QWidget* over, int notchesDown)
    {
        // The event position is the control's centre mapped into window coordinates. One notch is
        // 120 units, and the y delta is negative for positive notchesDown, so positive counts
        // scroll towards the end.
        const QPoint centre(over->width() / 2, over->height() / 2);
        const QPointF at = over->mapTo(m_window.get(), centre);
        QWheelEvent e(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, -120 * notchesDown),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event synchronously, so callers can read scroll offsets right
        // after this returns.
        QApplication::sendEvent(m_window.get(), &e);
    }

  private slots:
    // Runs before every test function, so each test starts with an empty catalog and a window that
    // has never been shown.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_cat = std::make_unique<testsupport::TempCatalog>();
        m_viewer = std::make_unique<CoverViewer>();
        // The window holds the viewer as a raw pointer and reads the catalog store, so both have
        // to outlive it.
        m_window = std::make_unique<DetailWindow>(m_env->context, m_cat->store(), m_viewer.get());
    }
    // Resets run in reverse order of creation, so the window goes before the viewer and the
    // catalog it uses.
    void cleanup()
    {
        m_window.reset();
        m_viewer.reset();
        m_cat.reset();
        m_env.reset();
    }

    // Each row gives the values of one entry, the aspect to read through shown and the text
    // expected. Rows that give an empty map test the defaults for a missing column.
    void fillCases_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, QVariantMap values, const char* what,
                            const QString& expected) {
            QTest::newRow(name) << values << QString::fromLatin1(what) << expected;
        };
        const QString w = QStringLiteral("wertung");
        // The rating rows imply two points per star: 5 gives two full stars and a half, 10 gives
        // five full stars.
        row("wertung 0", {{w, 0}}, "stars", QStringLiteral("EEEEE"));
        row("wertung 5", {{w, 5}}, "stars", QStringLiteral("FFHEE"));
        row("wertung 7", {{w, 7}}, "stars", QStringLiteral("FFFHE"));
        row("wertung 10", {{w, 10}}, "stars", QStringLiteral("FFFFF"));
        row("wertung empty", {}, "stars", QStringLiteral("EEEEE"));
        const QString p = QStringLiteral("preis");
        // A missing price still shows an amount, with a decimal comma and two places.
        row("preis empty", {}, "preislabel", QStringLiteral("0,00 €"));
        row("preis 9.9", {{p, 9.9}}, "preislabel", QStringLiteral("9,90 €"));
        row("preis 12.5", {{p, 12.5}}, "preislabel", QStringLiteral("12,50 €"));
        const QString f = QStringLiteral("fsk");
        // A missing FSK value shows the same badge as "0" and "o. A.".
        row("fsk empty", {}, "badge", QStringLiteral("FSK 0"));
        row("fsk 0", {{f, QStringLiteral("0")}}, "badge", QStringLiteral("FSK 0"));
        row("fsk 16", {{f, QStringLiteral("16")}}, "badge", QStringLiteral("FSK 16"));
        // Ages without a badge picture of their own get the prohibition picture (14) or the tick
        // picture (10), with the age written on the overlay.
        row("fsk 14", {{f, QStringLiteral("14")}}, "badge", QStringLiteral("Verbot | 14 Jahre"));
        row("fsk 10", {{f, QStringLiteral("10")}}, "badge", QStringLiteral("Haken | 10 Jahre"));
        row("fsk o. A.", {{f, QStringLiteral("o. A.")}}, "badge", QStringLiteral("FSK 0"));
        row("fsk JK/SPIO", {{f, QStringLiteral("JK/SPIO")}}, "badge", QStringLiteral("JK"));
        row("fsk ungeprüft", {{f, QStringLiteral("ungeprüft")}}, "badge",
            QStringLiteral("ungeprüft"));
        // Unrecognised text hides the badge completely.
        row("fsk abc", {{f, QStringLiteral("abc")}}, "badge", QStringLiteral("kein Bild"));
        const QString m = QStringLiteral("medienanzahl");
        // The caption uses the visible number, not the key. A media count above 1 adds "- 3er
        // Set".
        row("medienanzahl 1", {{m, 1}, {QStringLiteral("visiblenr"), 12}}, "caption",
            QStringLiteral("Details zur DVD #12 [Alien]"));
        row("medienanzahl 3", {{m, 3}, {QStringLiteral("visiblenr"), 12}}, "caption",
            QStringLiteral("Details zur DVD #12 [Alien] - 3er Set"));
        const QString r = QStringLiteral("region");
        // A missing region lights r0, while a value outside r0 to r6 lights none.
        row("region empty", {}, "region", QStringLiteral("r0"));
        row("region 0", {{r, QStringLiteral("0")}}, "region", QStringLiteral("r0"));
        row("region 4", {{r, QStringLiteral("4")}}, "region", QStringLiteral("r4"));
        row("region 9", {{r, QStringLiteral("9")}}, "region", QStringLiteral("keins"));
        row("bildformat 0", {{QStringLiteral("bildformat"), QStringLiteral("0")}}, "bildformat",
            QStringLiteral("4:3 Fullscreen"));
        row("bildformat 1", {{QStringLiteral("bildformat"), QStringLiteral("1")}}, "bildformat",
            QStringLiteral("16:9 Widesrceen"));
        row("bildtyp 0", {{QStringLiteral("bildtyp"), QStringLiteral("0")}}, "Label8",
            QStringLiteral("PAL"));
        row("bildtyp 1", {{QStringLiteral("bildtyp"), QStringLiteral("1")}}, "Label8",
            QStringLiteral("NTSC"));
        const QString d = QStringLiteral("dvdtyp");
        const QString ma = QStringLiteral("mastering");
        // The sentence in Label10 takes a different form for both, for either one alone and for
        // neither of dvdtyp and mastering.
        row("dvdtyp and mastering",
            {{d, QStringLiteral("DVD-9")}, {ma, QStringLiteral("Original-DVD")}}, "Label10",
            QStringLiteral("Dieses Medium ist eine Original-DVD entsprechend dem DVD-9 Standard"));
        row("dvdtyp only", {{d, QStringLiteral("DVD-5")}}, "Label10",
            QStringLiteral("Dieses Medium ist eine DVD-5"));
        row("mastering only", {{ma, QStringLiteral("Kopie")}}, "Label10",
            QStringLiteral("Dieses Medium ist eine Kopie"));
        row("neither", {}, "Label10", QStringLiteral("Nicht näher spezifiziertes Medium"));
        row("divx shown short", {{d, QStringLiteral("DivX-Video")}}, "dvdformat",
            QStringLiteral("DivX"));
        // The third row has no channel value; the rows read only the first, third and fourth
        // entries.
        const QVariantList four = {
            QStringList{QStringLiteral("Deutsch"), QStringLiteral("DTS"), QStringLiteral("5.1")},
            QStringList{QStringLiteral("Englisch"), QStringLiteral("AC3"), QStringLiteral("5.1")},
            QStringList{QStringLiteral("Französisch"), QStringLiteral("AC3"), QString()},
            QStringList{QStringLiteral("Spanisch"), QStringLiteral("AC3"), QStringLiteral("2.0")}};
        // The first three rows fill the labels sprache1 to sprache3 and tonformat1 to tonformat3;
        // a fourth row shows the weitereSprachen label, whose tooltip lists it as "language
        // (format [channels])".
        row("four audio rows: third", {{QStringLiteral("@audio"), four}}, "sprache3",
            QStringLiteral("Französisch"));
        row("four audio rows: format", {{QStringLiteral("@audio"), four}}, "tonformat1",
            QStringLiteral("DTS (5.1)"));
        row("four audio rows: fourth", {{QStringLiteral("@audio"), four}}, "weitereSprachen",
            QStringLiteral("Spanisch (AC3 [2.0])"));
        row("three audio rows", {{QStringLiteral("@audio"), four.mid(0, 3)}}, "weitereSprachen",
            QStringLiteral("verborgen"));
        row("no comment", {}, "kommentar", QStringLiteral("verborgen"));
        row("a comment", {{QStringLiteral("kommentar"), QStringLiteral("<b>gut</b>")}}, "kommentar",
            QStringLiteral("sichtbar"));
        row("no extras", {}, "pfeilrechts", QStringLiteral("verborgen"));
        row("extras", {{QStringLiteral("dvdextras"), QStringLiteral("Trailer")}}, "pfeilrechts",
            QStringLiteral("sichtbar"));
        row("running time", {{QStringLiteral("laufzeit"), QStringLiteral("117")}}, "laufzeit",
            QStringLiteral("ca. 117 Minuten"));
        // A stored value of 13 digits is rejected even though its last digit is the right check
        // digit, as tst_ean13BarCode also checks.
        row("invalid ean", {{QStringLiteral("ean"), QStringLiteral("4006381333931")}}, "eancode",
            QStringLiteral("Ungültiger EAN"));
    }
    // A fresh window per row comes from init, so each row sees only its own entry.
    void fillCases()
    {
        QFETCH(QVariantMap, values);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        open(values);
        QCOMPARE(shown(what), expected);
    }

    void barCodePixels()
    {
        // The stored value has twelve digits; the label adds the check digit 1.
        open({{QStringLiteral("ean"), QStringLiteral("400638133393")}});
        QCOMPARE(child("eancode")->text(), QStringLiteral("4006381333931"));
        const QLabel* bar = child("barimage");
        QVERIFY(bar->isVisibleTo(m_window.get()));
        const QImage img = bar->pixmap().toImage();
        QCOMPARE(img.size(), QSize(105, 46));
        const auto black = [&](int x, int y) { return img.pixel(x, y) == qRgb(0, 0, 0); };
        // Columns 46, 48, 92 and 94 are guard bars and must be black over all 46 rows.
        for (int x : {46, 48, 92, 94})
            for (int y = 0; y <= 45; ++y)
                QVERIFY2(black(x, y), qPrintable(QStringLiteral("guard x=%1 y=%2").arg(x).arg(y)));
        // Finds the first black column in the left data area on the top row; that data bar must
        // stay black to row 39 and leave rows 40 to 45 white, so data bars stop short of the guard
        // bars.
        int dataBar = -1;
        for (int x = 3; x < 45 && dataBar < 0; ++x)
            if (black(x, 0))
                dataBar = x;
        QVERIFY(dataBar > 0);
        QVERIFY(black(dataBar, 39));
        for (int y = 40; y <= 45; ++y)
            QVERIFY(!black(dataBar, y));
        // The ten columns right of the symbol, 95 to 104, stay white.
        for (int x = 95; x <= 104; ++x)
            for (int y = 0; y <= 45; ++y)
                QCOMPARE(img.pixel(x, y), qRgb(255, 255, 255));

        // An empty value hides the bar picture and shows the rejection text in the label.
        open({{QStringLiteral("ean"), QString()}});
        QVERIFY(!child("barimage")->isVisibleTo(m_window.get()));
        QCOMPARE(child("eancode")->text(), QStringLiteral("Ungültiger EAN"));
    }

    void titleThatFitsArmsNoBox()
    {
        open({{QStringLiteral("titel"), QStringLiteral("Alien")}});
        // A title that fits is shown with four trailing blanks added.
        QCOMPARE(child("titel")->text(), QStringLiteral("Alien    "));
        // No hover box is armed for it, so even after the full delay panel3 stays hidden.
        QVERIFY(!m_window->titleBoxArmed());
        QTest::mouseMove(child("titel"), QPoint(20, 10));
        QTest::qWait(DetailWindow::kHoverDelayMs + 200);
        QVERIFY(!child<QWidget>("panel3")->isVisible());
    }

    void longTitleIsCutAndShownWholeAfterTheDelay()
    {
        const QString title = QStringLiteral(
            "Die unglaublich lange Geschichte vom Mann, der auszog, das Fürchten zu lernen");
        open({{QStringLiteral("titel"), title}});
        const QString shortened = child("titel")->text();
        QVERIFY(shortened.endsWith(QStringLiteral("...")));
        QVERIFY(title.startsWith(shortened.chopped(3)));
        QVERIFY(m_window->titleBoxArmed());
        QVERIFY(m_window->windowTitle().endsWith(QStringLiteral("[") + title + QLatin1Char(']')));

        auto* box = child<QWidget>("panel3");
        // The timer starts before the mouse moves, so the elapsed time bounds the hover delay from
        // below; 20 ms of slack covers timer granularity.
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(child("titel"), QPoint(30, 10));
        // The box must not appear at once; QTRY then waits up to two seconds for it.
        QVERIFY(!box->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 2000);
        QVERIFY(clock.elapsed() >= DetailWindow::kHoverDelayMs - 20);
        // The box shows the full title HTML-escaped, since the box text is rich text.
        QCOMPARE(child("panel3Text")->text(), title.toHtmlEscaped());
        QCOMPARE(child("panel3Title")->text(), QStringLiteral("Titel"));
        // beside the mouse, below the line
        QCOMPARE(box->y(), child("titel")->y() + 20);
        // leaving the line hides the box
        QTest::mouseMove(m_window.get(), QPoint(400, 470));
        QTRY_VERIFY(!box->isVisible());
    }

    // The director line is long enough to be cut and the actor line is not; only cut lines get a
    // toolong marker and a hover box.
    void castHoverOnlyWhenCut()
    {
        QString cast;
        for (int i = 0; i < 12; ++i)
            cast += QStringLiteral("Schauspielerin Nummer %1, ").arg(i);
        open({{QStringLiteral("darsteller"), QStringLiteral("Sigourney Weaver")},
              {QStringLiteral("regie"), cast}});
        QVERIFY(!child("darsteller_toolong")->isVisibleTo(m_window.get()));
        QVERIFY(child("regie_toolong")->isVisibleTo(m_window.get()));
        QTest::mouseMove(child("darsteller"), QPoint(10, 8));
        QTest::qWait(DetailWindow::kHoverDelayMs + 200);
        QVERIFY(!child<QWidget>("panel1")->isVisible());
        // the director's box comes at once, beside the mouse, and follows it along the line
        auto* box = child<QWidget>("panel1");
        QLabel* regie = child("regie");
        QTest::mouseMove(regie, QPoint(10, 8));
        // Unlike the title box, this box appears with no delay, 20 pixels right of and below the
        // mouse, at a width of 398 + 18.
        QVERIFY(box->isVisible());
        QCOMPARE(child("panel1Title")->text(), QStringLiteral("Regie"));
        QCOMPARE(box->x(), regie->x() + 10 + 20);
        QCOMPARE(box->y(), regie->y() + 20);
        QCOMPARE(box->width(), 398 + 18);
        QTest::mouseMove(regie, QPoint(25, 8)); // 5 pixels from the box's edge: it stays
        QCOMPARE(box->x(), regie->x() + 10 + 20);
        // Moving 110 pixels does move it, keeping the same 20-pixel offset from the mouse.
        QTest::mouseMove(regie, QPoint(120, 8));
        QCOMPARE(box->x(), regie->x() + 120 + 20);
    }

    void otherCreditsBoxWithDefaults()
    {
        // 200 characters of "buch" make the anderes line too long; the box then lists each credit,
        // with "unbekannt" for those not set.
        open({{QStringLiteral("buch"), QString(200, QLatin1Char('x'))},
              {QStringLiteral("kostueme"), QStringLiteral("Eva")}});
        QVERIFY(child("anderes_toolong")->isVisibleTo(m_window.get()));
        QTest::mouseMove(child("anderes"), QPoint(10, 8));
        QTRY_VERIFY(child<QWidget>("panel2")->isVisible());
        QCOMPARE(child("panel2Title")->text(), QStringLiteral("Zusatzinfos"));
        const QString text = child("panel2Text")->text();
        QVERIFY(text.contains(QStringLiteral("<b>Visuelle Effekte</b><br>unbekannt<br><br>")));
        QVERIFY(text.contains(QStringLiteral("<b>Kostümdesign</b><br>Eva<br><br>")));
    }

    void extrasWrapWithOneBulletAndAGap()
    {
        const QString wrapping = QStringLiteral(
            "Audiokommentar des Regisseurs und der Hauptdarstellerin mit vielen Anekdoten "
            "von den Dreharbeiten in der Wüste und im Studio");
        open({{QStringLiteral("dvdextras"),
               QStringLiteral("Trailer\r\n") + wrapping + QStringLiteral("\r\nBild & Ton")}});
        // The right arrow switches Notebook1 to its second page, which holds the extras list.
        QTest::mouseClick(child("pfeilrechts"), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>("Notebook1")->currentIndex(), 1);
        auto* list = child<QWidget>("ExtrasList");
        QList<int> lineTops, bulletTops;
        QStringList texts;
        // Each extras entry becomes one or more 14-pixel line labels centred on x = 128, with a
        // bullet label only beside an entry's first line.
        for (QLabel* l : list->findChildren<QLabel*>()) {
            if (l->objectName() == QLatin1String("ExtrasLine")) {
                lineTops << l->y();
                texts << l->text();
                QCOMPARE(l->height(), 14);
                QCOMPARE(l->x() + l->width() / 2, 128);
            } else if (l->objectName() == QLatin1String("ExtrasBullet")) {
                bulletTops << l->y();
            }
        }
        std::sort(lineTops.begin(), lineTops.end());
        std::sort(bulletTops.begin(), bulletTops.end());
        // The long entry wraps over three lines at 30, 44 and 58, 14 apart; entries start 24 apart
        // (6, 30, 82), which leaves a 10-pixel gap after the last line of each entry.
        QCOMPARE(lineTops, (QList<int>{6, 30, 44, 58, 82}));
        QCOMPARE(bulletTops, (QList<int>{6, 30, 82}));
        QVERIFY(texts.contains(QStringLiteral("Bild & Ton")));

        // scrolling holds at both ends: arrows and wheel
        QCOMPARE(m_window->extrasLimit(), 82 + 14 - 40);
        // Five clicks on the down arrow go past the limit, and the offset stops there; the list is
        // moved up by the offset.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(child("Image12"), Qt::LeftButton);
        QCOMPARE(m_window->extrasOffset(), m_window->extrasLimit());
        QCOMPARE(list->y(), -m_window->extrasLimit());
        // One wheel notch up moves the extras list back by 22 pixels, a different step from the
        // arrows.
        wheel(child<QWidget>("ScrollBox3"), -1);
        QCOMPARE(m_window->extrasOffset(), m_window->extrasLimit() - 22);
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(child("Image11"), Qt::LeftButton);
        QCOMPARE(m_window->extrasOffset(), 0);
        QCOMPARE(list->y(), 0);
    }

    void descriptionAndCommentScrollWithinLimits()
    {
        QString text;
        // Sixty long sentences make both texts taller than their boxes, so both can scroll.
        for (int i = 0; i < 60; ++i)
            text += QStringLiteral("Ein Satz der Beschreibung, der die Zeile füllt. ");
        open(
            {{QStringLiteral("beschreibung"), text},
             {QStringLiteral("kommentar"), QStringLiteral("<p>") + text + QStringLiteral("</p>")}});
        auto* description = child<QWidget>("beschreibung");
        auto* descriptionBox = child<QWidget>("ScrollBox1");
        QVERIFY(m_window->descriptionLimit() > 14);
        // Turning up at offset 0 stays at 0; one notch down moves 14 pixels, and the widget moves
        // up by the same amount.
        wheel(descriptionBox, -1);
        QCOMPARE(m_window->descriptionOffset(), 0);
        wheel(descriptionBox, 1);
        QCOMPARE(m_window->descriptionOffset(), 14);
        QCOMPARE(description->y(), -14);
        // 1000 notches in either direction are clamped to 0 and to the limit.
        wheel(descriptionBox, 1000);
        QCOMPARE(m_window->descriptionOffset(), m_window->descriptionLimit());
        wheel(descriptionBox, -1000);
        QCOMPARE(m_window->descriptionOffset(), 0);

        // the comment box: the link shows it, the arrows and the wheel scroll it
        auto* panel = child<QWidget>("XPTask1");
        QVERIFY(!panel->isVisible());
        QTest::mouseClick(child("kommentar"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QVERIFY(child("pfeilunten")->isVisible());
        const int limit = m_window->commentLimit();
        QVERIFY(limit > 0);
        auto* view = child<QWidget>("HTMLLabel1");
        // 145 is the visible height of the comment box, so at the limit the view's bottom meets
        // the box's bottom.
        QCOMPARE(view->height() - limit, 145); // its end reaches the bottom of the box
        QTest::mouseClick(child("pfeilunten"), Qt::LeftButton);
        QCOMPARE(m_window->commentOffset(), 14);
        auto* commentBox = child<QWidget>("ScrollBox2");
        wheel(commentBox, 1000);
        QCOMPARE(m_window->commentOffset(), limit);
        // The wheel goes to the box under the mouse, so scrolling the comment leaves the
        // description where it was.
        QCOMPARE(m_window->descriptionOffset(), 0); // the description stayed
        QTest::mouseClick(child("pfeiloben"), Qt::LeftButton);
        QCOMPARE(m_window->commentOffset(), limit - 14);
        wheel(commentBox, -1000);
        QCOMPARE(m_window->commentOffset(), 0);
        // Image10 closes the comment panel again.
        QTest::mouseClick(child("Image10"), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
    }

    void shortCommentShrinksTheBox()
    {
        open({{QStringLiteral("kommentar"),
               QStringLiteral("Kurz und <a href=\"https://example.org/\">gut</a>.")}});
        QTest::mouseClick(child("kommentar"), Qt::LeftButton);
        auto* box = child<QWidget>("ScrollBox2");
        auto* view = child<QWidget>("HTMLLabel1");
        // A comment that fits needs no down arrow and has a limit of 0. The box shrinks to the
        // view plus 8, the panel to the box plus 40, and the close image sits 10 below the box.
        QVERIFY(!child("pfeilunten")->isVisibleTo(m_window.get()));
        QCOMPARE(box->height(), view->height() + 8);
        QCOMPARE(child<QWidget>("XPTask1")->height(), box->height() + 40);
        QCOMPARE(child("Image10")->y(), box->height() + 10);
        QCOMPARE(m_window->commentLimit(), 0);
        // a link opens through the desktop: click along the first line until it is hit
        for (int x = 0; x < view->width() && m_env->desktop.urls.isEmpty(); x += 3)
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, 6));
        QCOMPARE(m_env->desktop.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
    }

    void coverOpensTheViewer()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("front.png"));
        QImage picture(400, 600, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(file));
        // The full cover is a 400 by 600 PNG file, and the thumbnail a 100 by 150 JPEG stored in
        // the entry.
        open({{QStringLiteral("cover"), file}, {QStringLiteral("cover_thumb"), jpeg({100, 150})}});
        // a narrow thumbnail sits at the right edge, centred from top to bottom
        const QImage area = child("cover")->pixmap().toImage();
        // In the cover label, a white pixel at x 100 and a coloured one at x 264 on row 84, but
        // white at row 5 on x 264, show that the narrow thumbnail sits right and is centred
        // vertically.
        QCOMPARE(area.pixel(100, 84), qRgb(255, 255, 255));
        QVERIFY(area.pixel(264, 84) != qRgb(255, 255, 255));
        QCOMPARE(area.pixel(264, 5), qRgb(255, 255, 255));
        QTest::mouseClick(child("cover"), Qt::LeftButton);
        QVERIFY(m_viewer->isVisible());
        QCOMPARE(m_viewer->windowTitle(), QStringLiteral("DVD Cover Betrachter"));
        // The viewer opens in scaled mode at the file's own size.
        QVERIFY(m_viewer->scaleAction()->isChecked());
        QCOMPARE(m_viewer->image()->size(), QSize(400, 600));
        QCOMPARE(m_viewer->size(), QSize(400, 600));
        // "Drucken" asks for the file shown to be printed, from its menu item and its key
        QVERIFY(m_viewer->printAction()->isEnabled());
        QVERIFY(m_viewer->actions().contains(m_viewer->printAction()));
        QSignalSpy print(m_viewer.get(), &CoverViewer::coverPrintRequested);
        // The viewer has to be the active window for Ctrl+P to reach its shortcut; both the key
        // and the menu action emit the file path.
        QVERIFY(QTest::qWaitForWindowActive(m_viewer.get()));
        QTest::keyClick(m_viewer.get(), Qt::Key_P, Qt::ControlModifier);
        m_viewer->printAction()->trigger();
        QCOMPARE(print.size(), 2);
        QCOMPARE(print[0][0].toString(), file);
        QCOMPARE(print[1][0].toString(), file);
        // Turning scaling off leaves the image at 400 by 600.
        m_viewer->scaleAction()->trigger();
        QVERIFY(!m_viewer->scaled());
        QCOMPARE(m_viewer->image()->size(), QSize(400, 600));
        m_viewer->closeAction()->trigger();
        QVERIFY(!m_viewer->isVisible());
    }

    void coverWithoutThumbnailDoesNothing()
    {
        // The file does not exist and no thumbnail is stored, so the label shows the placeholder
        // and a click opens nothing.
        open({{QStringLiteral("cover"), QStringLiteral("/nirgends/front.jpg")}});
        QVERIFY(samePicture(child("cover"), picture(Picture::CoverPlaceholder)));
        QTest::mouseClick(child("cover"), Qt::LeftButton);
        QVERIFY(!m_viewer->isVisible());
    }

    void positionIsStoredAndCentredWithoutOne()
    {
        // Without a stored position, the 815 by 490 window is centred on its screen.
        open({});
        const QSize desktop = m_window->screen()->geometry().size();
        QCOMPARE(m_window->pos(),
                 QPoint(desktop.width() / 2 - 815 / 2, desktop.height() / 2 - 490 / 2));
        QCOMPARE(m_window->size(), QSize(815, 490));
        // Escape hides the window and stores where it was; the next open on the same window reuses
        // that position instead of centring.
        m_window->move(31, 17);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        open({});
        QCOMPARE(m_window->pos(), QPoint(31, 17));
        m_window->close();
    }

    void printAsksForTheShownCover()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("front.png"));
        QVERIFY(QImage(20, 30, QImage::Format_RGB32).save(file));
        open({{QStringLiteral("cover"), file}, {QStringLiteral("cover_thumb"), jpeg({20, 30})}});
        // Print and edit are window actions, so their shortcuts work while the window is active.
        QVERIFY(m_window->printAction()->isEnabled());
        QVERIFY(m_window->actions().contains(m_window->printAction()));
        QVERIFY(m_window->actions().contains(m_window->editAction()));
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QSignalSpy print(m_window.get(), &DetailWindow::coverPrintRequested);
        // Ctrl+P emits the path of the cover file shown and leaves the window open.
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(print.size(), 1);
        QCOMPARE(print[0][0].toString(), file);
        QVERIFY(m_window->isVisible());
        m_window->close();

        // an entry without a cover asks with no file, which prints nothing
        open({});
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(print.size(), 2);
        QCOMPARE(print[1][0].toString(), QString());
        QSignalSpy closed(m_window.get(), &DetailWindow::closedWith);
        // Ctrl+B closes the window and emits closedWith(true).
        QTest::keyClick(m_window.get(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed[0][0].toBool(), true);
        // the next opening starts without the request
        open({});
        m_window->close();
        QCOMPARE(closed.size(), 2);
        QCOMPARE(closed[1][0].toBool(), false);
    }
};

// QTEST_MAIN creates the application object this test needs, since it shows widgets and sends them
// events.
QTEST_MAIN(TestDetailWindow)
#include "tst_detailWindow.moc"
