/*
 * Tests the rules that fill the detail window and its layout arithmetic, without opening a window.
 * Pure functions map single fields to stars, prices, age badges, region pictures and footer texts,
 * and detailContent builds the whole window's text from a DetailRecord. Widths are measured with
 * tenPerChar, so each wrap and cut can be counted by hand. Store-backed cases run on a
 * TempCatalog: they load records, rewrite cover paths, and check that the shared haupt query's SQL
 * and open state survive both success and a failed write.
 */
#include "detail/CoverRelocation.h"
#include "detail/DetailContent.h"
#include "detail/DetailLayout.h"
#include "detail/LocalHtmlDocument.h"
#include "entry/CoverFiles.h"
#include "store/StoreError.h"
#include "support/TempCatalog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;
using namespace korvel::detail;
using namespace Qt::StringLiterals;

// Needed so that AgeBadge can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(korvel::detail::AgeBadge)

namespace {
// Ten pixels per character: widths a test can count.
int tenPerChar(const QString& s)
{
    return int(s.size()) * 10;
}

// Turns the five stars into F, H and E letters, so a whole row compares as one string.
QString starRow(const std::array<Star, 5>& stars)
{
    QString s;
    for (Star st : stars)
        s += st == Star::Full   ? QLatin1Char('F')
             : st == Star::Half ? QLatin1Char('H')
                                : QLatin1Char('E');
    return s;
}
} // namespace

// The detail window's fill rules and layout arithmetic, without a window.
class TestDetailContent : public QObject
{
    Q_OBJECT

  private slots:
    void stars_data()
    {
        QTest::addColumn<QVariant>("wertung");
        QTest::addColumn<QString>("row");
        // Two points per full star on a 0 to 10 scale, with an odd value adding a half: 5 gives
        // FFH, 7 gives FFFH. Values outside the scale are clamped.
        QTest::newRow("no value") << QVariant() << QStringLiteral("EEEEE");
        QTest::newRow("0") << QVariant(0) << QStringLiteral("EEEEE");
        QTest::newRow("5") << QVariant(5) << QStringLiteral("FFHEE");
        QTest::newRow("7") << QVariant(7) << QStringLiteral("FFFHE");
        QTest::newRow("10") << QVariant(10) << QStringLiteral("FFFFF");
        QTest::newRow("above the scale") << QVariant(14) << QStringLiteral("FFFFF");
        QTest::newRow("below the scale") << QVariant(-3) << QStringLiteral("EEEEE");
    }
    void stars()
    {
        QFETCH(QVariant, wertung);
        QFETCH(QString, row);
        // An invalid variant becomes nullopt, which gives the same empty row as 0.
        const std::optional<qint64> w =
            wertung.isValid() ? std::optional<qint64>(wertung.toLongLong()) : std::nullopt;
        QCOMPARE(starRow(starsFor(w)), row);
    }

    void price_data()
    {
        QTest::addColumn<QVariant>("preis");
        QTest::addColumn<QString>("text");
        // A missing price prints as zero. A comma separates the decimals and there is never a
        // thousands separator.
        QTest::newRow("no value") << QVariant() << QStringLiteral("0,00 €");
        QTest::newRow("9.9") << QVariant(9.9) << QStringLiteral("9,90 €");
        QTest::newRow("12.5") << QVariant(12.5) << QStringLiteral("12,50 €");
        QTest::newRow("no thousands separator") << QVariant(1234.5) << QStringLiteral("1234,50 €");
    }
    void price()
    {
        QFETCH(QVariant, preis);
        QFETCH(QString, text);
        QCOMPARE(
            priceText(preis.isValid() ? std::optional<double>(preis.toDouble()) : std::nullopt),
            text);
    }

    void ageRating_data()
    {
        QTest::addColumn<QString>("fsk");
        QTest::addColumn<AgeBadge>("badge");
        QTest::addColumn<QString>("overlay");
        // The overlay appends " Jahre" to the raw text, so empty input gives " Jahre". Only "00"
        // is replaced, by "o. A.".
        QTest::newRow("empty") << QString() << AgeBadge::Fsk0 << QStringLiteral(" Jahre");
        QTest::newRow("0") << QStringLiteral("0") << AgeBadge::Fsk0 << QStringLiteral("0 Jahre");
        QTest::newRow("6") << QStringLiteral("6") << AgeBadge::Fsk6 << QStringLiteral("6 Jahre");
        QTest::newRow("12") << QStringLiteral("12") << AgeBadge::Fsk12
                            << QStringLiteral("12 Jahre");
        QTest::newRow("16") << QStringLiteral("16") << AgeBadge::Fsk16
                            << QStringLiteral("16 Jahre");
        QTest::newRow("18") << QStringLiteral("18") << AgeBadge::Fsk18
                            << QStringLiteral("18 Jahre");
        QTest::newRow("14: prohibited")
            << QStringLiteral("14") << AgeBadge::Prohibited << QStringLiteral("14 Jahre");
        QTest::newRow("10: allowed")
            << QStringLiteral("10") << AgeBadge::Allowed << QStringLiteral("10 Jahre");
        QTest::newRow("00: allowed, o. A.")
            << QStringLiteral("00") << AgeBadge::Allowed << QStringLiteral("o. A.");
        QTest::newRow("o. A.") << QStringLiteral("o. A.") << AgeBadge::Fsk0
                               << QStringLiteral("o. A. Jahre");
        QTest::newRow("JK/SPIO") << QStringLiteral("JK/SPIO") << AgeBadge::JK
                                 << QStringLiteral("JK/SPIO Jahre");
        QTest::newRow("ungeprüft") << QStringLiteral("ungeprüft") << AgeBadge::Unchecked
                                   << QStringLiteral("ungeprüft Jahre");
        QTest::newRow("abc") << QStringLiteral("abc") << AgeBadge::None
                             << QStringLiteral("abc Jahre");
    }
    void ageRating()
    {
        QFETCH(QString, fsk);
        QFETCH(AgeBadge, badge);
        QFETCH(QString, overlay);
        QCOMPARE(ageBadge(fsk), badge);
        QCOMPARE(ageOverlay(fsk), overlay);
    }

    void region_data()
    {
        QTest::addColumn<QString>("region");
        // value_or(-1) lets "no picture" compare as an int.
        QTest::addColumn<int>("picture"); // -1: none
        // Empty falls back to picture 0, while 9 or a letter give no picture.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("0") << QStringLiteral("0") << 0;
        QTest::newRow("4") << QStringLiteral("4") << 4;
        QTest::newRow("6") << QStringLiteral("6") << 6;
        QTest::newRow("9") << QStringLiteral("9") << -1;
        QTest::newRow("text") << QStringLiteral("B") << -1;
    }
    void region()
    {
        QFETCH(QString, region);
        QFETCH(int, picture);
        QCOMPARE(regionPicture(region).value_or(-1), picture);
    }

    void footer_data()
    {
        QTest::addColumn<QString>("dvdtyp");
        QTest::addColumn<QString>("mastering");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QStringLiteral("DVD-9") << QStringLiteral("Original-DVD")
                              << QStringLiteral(
                                     "Dieses Medium ist eine Original-DVD entsprechend dem "
                                     "DVD-9 Standard");
        // Each part is used alone when the other is empty, and a fixed sentence is used when both
        // are empty.
        QTest::newRow("disc type only") << QStringLiteral("DVD-5") << QString()
                                        << QStringLiteral("Dieses Medium ist eine DVD-5");
        QTest::newRow("mastering only") << QString() << QStringLiteral("Kopie")
                                        << QStringLiteral("Dieses Medium ist eine Kopie");
        QTest::newRow("neither") << QString() << QString()
                                 << QStringLiteral("Nicht näher spezifiziertes Medium");
    }
    void footer()
    {
        QFETCH(QString, dvdtyp);
        QFETCH(QString, mastering);
        QFETCH(QString, text);
        QCOMPARE(mediumText(dvdtyp, mastering), text);
    }

    void wholeRecord()
    {
        DetailRecord r;
        r.visiblenr = QStringLiteral("12");
        r.titel = QStringLiteral("  Alien ");
        r.medienanzahl = 3;
        r.darsteller = QStringLiteral("Sigourney");
        r.laufzeit = QStringLiteral("117");
        r.bildformat = QStringLiteral("0");
        r.bildtyp = QStringLiteral("1");
        r.dvdtyp = QStringLiteral("SVideo-CD");
        r.buch = QStringLiteral("Dan <O'Bannon>");
        r.kostueme = QStringLiteral("John");
        r.datum = QStringLiteral("1979");
        r.dvdextras = QStringLiteral("Trailer\r\n\r\nMaking-of");
        r.audio = {{QStringLiteral("Deutsch"), QStringLiteral("DTS"), QStringLiteral("5.1")},
                   {QStringLiteral("Englisch"), QStringLiteral("AC3"), QString()},
                   {QStringLiteral("Französisch"), QStringLiteral("AC3"), QStringLiteral("2.0")},
                   {QStringLiteral("Spanisch"), QStringLiteral("AC3"), QStringLiteral("2.0")},
                   {QStringLiteral("Italienisch"), QStringLiteral("Mono"), QString()}};
        r.subtitles = {{QStringLiteral("Deutsch"), QString()},
                       {QStringLiteral("Englisch"), QString()}};
        const DetailContent c = detailContent(r, {});
        // medienanzahl 3 adds " - 3er Set". With 1, the suffix is dropped (see the second half).
        QCOMPARE(c.caption, QStringLiteral("Details zur DVD #12 [Alien] - 3er Set"));
        QCOMPARE(c.titleLine, QStringLiteral("  Alien     "));
        QCOMPARE(c.fullTitle, QStringLiteral("Alien"));
        QCOMPARE(c.darsteller, QStringLiteral("Sigourney        "));
        // Padding is appended even to an empty value: the empty Regie is eight spaces.
        QCOMPARE(c.regie, QString(8, QLatin1Char(' ')));
        QCOMPARE(c.laufzeit, QStringLiteral("ca. 117 Minuten"));
        // bildformat "0" gives 4:3 and "1" gives 16:9. bildtyp "1" gives NTSC, and an empty
        // bildtyp gives PAL.
        QCOMPARE(c.bildformat, QStringLiteral("4:3 Fullscreen"));
        QCOMPARE(c.tvStandard, QStringLiteral("NTSC"));
        QCOMPARE(c.dvdformat, QStringLiteral("SVCD"));
        QCOMPARE(c.footerLeft, QStringLiteral("Copyright (c) 1979"));
        // a name that looks like a tag is shown as written, not taken as markup
        QCOMPARE(c.anderes, QStringLiteral("<b>Drehbuch:</b> Dan &lt;O'Bannon&gt;  "
                                           "<b>Kostüme:</b> John"));
        // Visuelle Effekte has no field in the record, so it reads "unbekannt".
        QCOMPARE(c.extraCredits, QStringLiteral("<b>Drehbuch</b><br>Dan &lt;O'Bannon&gt;<br><br>"
                                                "<b>Visuelle Effekte</b><br>unbekannt<br><br>"
                                                "<b>Kostümdesign</b><br>John<br><br>"));
        // The CR LF-separated extras drop the blank line between them.
        QCOMPARE(c.extras, (QStringList{QStringLiteral("Trailer"), QStringLiteral("Making-of")}));
        QVERIFY(c.hasExtras);
        // The channel count is added in brackets only when present, so the second track is just
        // "AC3".
        QCOMPARE(c.tonformate[0], QStringLiteral("DTS (5.1)"));
        QCOMPARE(c.tonformate[1], QStringLiteral("AC3"));
        QVERIFY(c.moreLanguages);
        // Five tracks exceed the three shown. The tip lists tracks four and five, with format and
        // channels, and a track without channels shows only its format.
        QCOMPARE(c.moreLanguagesTip, QStringLiteral("Spanisch (AC3 [2.0]), Italienisch (Mono)"));
        QCOMPARE(c.untertitel, QStringLiteral("Deutsch, Englisch"));
        QVERIFY(!c.hasComment);
        // A record without an EAN gets this label instead of a bar code.
        QCOMPARE(c.barCode.label, QStringLiteral("Ungültiger EAN"));

        r.medienanzahl = 1;
        r.bildformat = QStringLiteral("1");
        r.bildtyp = QString();
        // With three tracks everything fits, so moreLanguages turns off.
        r.audio.resize(3);
        r.buch.clear();
        r.kostueme.clear();
        const DetailContent d = detailContent(r, {});
        QCOMPARE(d.caption, QStringLiteral("Details zur DVD #12 [Alien]"));
        QCOMPARE(d.bildformat, QStringLiteral("16:9 Widesrceen"));
        QCOMPARE(d.tvStandard, QStringLiteral("PAL"));
        QVERIFY(!d.moreLanguages);
        QVERIFY(d.anderes.isEmpty());
        // Without Drehbuch and Kostüme, the credits name the missing people generically.
        QVERIFY(d.extraCredits.contains(QStringLiteral("unbekannter Autor")));
        QVERIFY(d.extraCredits.contains(QStringLiteral("unbekannter Designer")));
    }

    // A cover file that has moved is found by its name in the cover folders, in their order;
    // a path written on Windows is found by the name after its last backslash.
    void coverFallsBackToTheCoverFolders()
    {
        QTemporaryDir dir;
        // front.jpg exists in both folders, so the folder order alone decides which one is found.
        for (const char* folder : {"neu", "Cover"}) {
            QDir(dir.path()).mkdir(QString::fromLatin1(folder));
            QFile f(dir.filePath(QStringLiteral("%1/front.jpg").arg(QLatin1String(folder))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString neu = dir.filePath(QStringLiteral("neu"));
        const QString cover = dir.filePath(QStringLiteral("Cover"));
        const QString moved = dir.filePath(QStringLiteral("neu/front.jpg"));
        const QString stored = dir.filePath(QStringLiteral("alt/front.jpg"));
        const QString windows = u"C:\\Programme\\DVD Korvel\\Cover\\front.jpg"_s;
        // The stored folder "alt" does not exist, so the first folder, neu, wins.
        QCOMPARE(coverFile(stored, {neu, cover}), moved);
        // An empty folder entry is skipped.
        QCOMPARE(coverFile(stored, {QString(), cover}), dir.filePath(u"Cover/front.jpg"_s));
        QCOMPARE(coverFile(windows, {cover, neu}), dir.filePath(u"Cover/front.jpg"_s));
        // a name written on Windows in another case
        QCOMPARE(coverFile(u"C:\\Cover\\FRONT.JPG"_s, {cover}), dir.filePath(u"Cover/front.jpg"_s));
        // When the name is found nowhere, the stored path is returned unchanged.
        QCOMPARE(coverFile(stored, {dir.path()}), stored); // not there either: as stored
        // With no folders, nothing is looked up, even for a path that does not exist.
        QCOMPARE(coverFile(windows, {}), windows);
        QCOMPARE(coverFile(moved, {}), moved);
        QCOMPARE(coverFile(QString(), {dir.path()}), QString());
    }

    void titleShortening()
    {
        // 40 characters fit into 401 pixels at ten each
        const QString fits(40, QLatin1Char('a'));
        const ShortTitle a = shortenTitle(fits, kTitleWidth, tenPerChar);
        QVERIFY(!a.cut);
        QCOMPARE(a.text, fits);
        // 41 characters (410 px) are too wide. 37 characters plus "..." are 40 characters, 400 px,
        // which fits.
        const ShortTitle b = shortenTitle(fits + QLatin1Char('b'), kTitleWidth, tenPerChar);
        QVERIFY(b.cut);
        QCOMPARE(b.text, QString(37, QLatin1Char('a')) + QStringLiteral("..."));
        QVERIFY(tenPerChar(b.text) <= kTitleWidth);
    }

    void extrasLayout()
    {
        // 24 characters fit into 241 pixels: "aaaa bbbb" words of 4 wrap after 4 words
        const QString threeLines =
            QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll");
        // "aaaa bbbb cccc dddd eeee" is 24 characters, so the 59-character entry wraps into three
        // lines.
        const ExtrasLayout l = layoutExtras(
            {QStringLiteral("Trailer"), threeLines, QStringLiteral("Galerie")}, tenPerChar);
        QCOMPARE(l.lines.size(), 5);
        QList<int> tops;
        QList<bool> bullets;
        for (const ExtrasLine& line : l.lines) {
            tops << line.top;
            bullets << line.bullet;
            QVERIFY(tenPerChar(line.text) <= ExtrasLayout::kWrapWidth);
        }
        // The first entry starts at 6 and each new entry 24 below the previous line, while wrapped
        // lines follow 14 apart: 58 + 24 = 82.
        QCOMPARE(tops, (QList<int>{6, 30, 44, 58, 82}));
        // Only the first line of each entry gets a bullet.
        QCOMPARE(bullets, (QList<bool>{true, true, false, false, true}));
        // The limit is the last top plus one line height, minus 40: 82 + 14 - 40 = 56.
        QCOMPARE(l.scrollLimit, 82 + 14 - 40);
        // an ampersand is text like any other
        QCOMPARE(layoutExtras({QStringLiteral("Bild & Ton")}, tenPerChar).lines[0].text,
                 QStringLiteral("Bild & Ton"));
        // a short list does not scroll at all
        QCOMPARE(layoutExtras({QStringLiteral("Trailer")}, tenPerChar).scrollLimit, 0);
        // a word longer than the line is broken rather than running out of the box
        const QStringList broken = wrapText(QString(30, QLatin1Char('x')), 241, tenPerChar);
        // At 10 px each, 24 characters (240 px) fit in 241 px, and the other 6 go on a second
        // line.
        QCOMPARE(broken,
                 (QStringList{QString(24, QLatin1Char('x')), QString(6, QLatin1Char('x'))}));
    }

    void scrollRangeHoldsBothEnds()
    {
        // A limit of 50 and a step of 22. scroll returns whether the offset changed.
        ScrollRange r(50, 22);
        QVERIFY(!r.scroll(-1));
        QCOMPARE(r.offset(), 0);
        QVERIFY(r.scroll(1));
        QVERIFY(r.scroll(1));
        // Two steps reach 44. A third would reach 66, so it stops at the limit of 50.
        QCOMPARE(r.offset(), 44);
        QVERIFY(r.scroll(1));
        QCOMPARE(r.offset(), 50);
        QVERIFY(!r.scroll(5));
        QCOMPARE(r.offset(), 50);
        // A negative limit is raised to 0.
        QCOMPARE(ScrollRange(-30, 14).limit(), 0);
    }

    void commentPicturesComeFromLocalFilesOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bild.png"));
        // The 7 by 5 size shows that the loaded image is this file.
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
        LocalHtmlDocument doc;
        doc.setHtml(QStringLiteral("<img src=\"%1\"><img src=\"%2\">"
                                   "<img src=\"http://127.0.0.1:9/x.png\">")
                        .arg(path, QUrl::fromLocalFile(path).toString()));
        // A plain path and a file URL both load. The http source yields no resource.
        QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(path)).value<QImage>().size(),
                 QSize(7, 5));
        QVERIFY(doc.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isValid());
        QVERIFY(!doc.resource(QTextDocument::ImageResource,
                              QUrl(QStringLiteral("http://127.0.0.1:9/x.png")))
                     .isValid());
        QVERIFY(!isLocalPicture(QUrl(QStringLiteral("https://example.org/a.jpg"))));
    }

    void readsTheStoredRecord()
    {
        testsupport::TempCatalog cat;
        // Entry number 5 is shown as 12, which loadDetailRecord(…, 5) returns as visiblenr.
        cat.insertEntry(5, 12,
                        {{QStringLiteral("titel"), QStringLiteral("Alien")},
                         {QStringLiteral("region"), QStringLiteral("0")},
                         {QStringLiteral("fsk"), QStringLiteral("16")},
                         {QStringLiteral("preis"), 12.5},
                         {QStringLiteral("ean"), QStringLiteral("400638133393")}});
        cat.insertEntry(6, 13, {{QStringLiteral("titel"), QStringLiteral("Leer")}});
        // One sprachen row for entry 5 gives exactly one audio track.
        cat.insert(QStringLiteral("sprachen"),
                   {{QStringLiteral("nummer"), 5},
                    {QStringLiteral("sprache"), QStringLiteral("Deutsch")},
                    {QStringLiteral("tonformat"), QStringLiteral("DTS")}});
        // The list's query is set beforehand so the loader has to put it back.
        cat.store().haupt().setSql({QStringLiteral("select *from haupt order by titel")});
        const auto r = loadDetailRecord(cat.store(), 5);
        QVERIFY(r);
        QCOMPARE(r->visiblenr, QStringLiteral("12"));
        QCOMPARE(r->region, QStringLiteral("0"));
        QCOMPARE(r->preis, std::optional<double>(12.5));
        QCOMPARE(r->audio.size(), 1);
        QCOMPARE(r->audio[0].sprache, QStringLiteral("Deutsch"));
        // The 12-digit EAN gets its check digit. Weighting the digits 1, 3, 1, … sums to 89, and
        // (10 - 89 % 10) % 10 = 1.
        QCOMPARE(detailContent(*r, {}).barCode.label, QStringLiteral("4006381333931"));
        // the list's query is put back
        QCOMPARE(cat.store().haupt().sql(),
                 QStringList{QStringLiteral("select *from haupt order by titel")});
        // no value stays apart from 0
        const auto empty = loadDetailRecord(cat.store(), 6);
        QVERIFY(empty);
        // Missing price and rating stay empty optionals rather than 0.
        QVERIFY(!empty->preis);
        QVERIFY(!empty->wertung);
        // An empty region still maps to picture 0.
        QCOMPARE(detailContent(*empty, {}).region, std::optional<int>(0));
        // An entry number that does not exist gives no record.
        QVERIFY(!loadDetailRecord(cat.store(), 99));
    }

    void coverPaths()
    {
        // The name is taken after the last backslash, slash or drive colon. A path ending in a
        // separator gives an empty name.
        QCOMPARE(entry::coverFileName(QStringLiteral("C:\\Alt\\front.jpg")),
                 QStringLiteral("front.jpg"));
        QCOMPARE(entry::coverFileName(QStringLiteral("/home/eva/cover/back.JPG")),
                 QStringLiteral("back.JPG"));
        QCOMPARE(entry::coverFileName(QStringLiteral("D:front.jpg")), QStringLiteral("front.jpg"));
        QCOMPARE(entry::coverFileName(QStringLiteral("C:\\Alt\\")), QString());
        // A slash is added only when the folder lacks one.
        QCOMPARE(coverFolderPrefix(QStringLiteral("/srv/cover")), QStringLiteral("/srv/cover/"));
        QCOMPARE(coverFolderPrefix(QStringLiteral("/srv/cover/")), QStringLiteral("/srv/cover/"));
    }

    void relocation()
    {
        testsupport::TempCatalog cat;
        cat.insertEntry(1, 1,
                        {{QStringLiteral("cover"), QStringLiteral("C:\\Alt\\front.jpg")},
                         {QStringLiteral("cover_thumb"), QByteArray("jpeg")}});
        cat.insertEntry(2, 2, {{QStringLiteral("cover"), QString()}});
        cat.insertEntry(3, 3, {});
        cat.insertEntry(4, 4, {{QStringLiteral("cover"), QStringLiteral("/alt/b.jpg")}});
        // Only the two non-empty paths are rewritten, as prefix plus file name. The empty and NULL
        // covers are left alone, and 2 is returned.
        QCOMPARE(relocateCovers(cat.store(), QStringLiteral("/neu/")), 2);
        QCOMPARE(covers(cat),
                 (QStringList{QStringLiteral("/neu/front.jpg"), QString(), QStringLiteral("<null>"),
                              QStringLiteral("/neu/b.jpg")}));
        // the thumbnail stays
        store::BorrowedQuery q(cat.store().haupt(),
                               {QStringLiteral("select *from haupt where nummer = 1")});
        QCOMPARE(q->readPicture(QStringLiteral("cover_thumb")), QByteArray("jpeg"));
    }

    // A write that fails midway leaves every path as it was.
    void relocationFailingMidwayChangesNothing()
    {
        testsupport::TempCatalog cat;
        for (int n = 1; n <= 4; ++n)
            cat.insertEntry(n, n,
                            {{QStringLiteral("cover"), QStringLiteral("/alt/%1.jpg").arg(n)}});
        // The trigger aborts the update of entry 3 after entries 1 and 2 would have been written.
        // Unchanged covers therefore mean all updates are undone together.
        cat.db().execute(QStringLiteral(
            "create trigger stop_at_three before update of cover on haupt when new.nummer = 3 "
            "begin select raise(abort, 'Datenträger voll'); end"));
        const QStringList before = covers(cat);
        // the list's query open on the shared component, as the main window leaves it
        const QStringList listQuery{QStringLiteral("select *from haupt"),
                                    QStringLiteral("order by titel")};
        // The shared query is left set and open, as the main window leaves it. After the throw,
        // both its SQL and its open state must be unchanged.
        cat.store().haupt().setSql(listQuery);
        cat.store().haupt().open();
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 relocateCovers(cat.store(), QStringLiteral("/neu/")));
        QCOMPARE(cat.store().haupt().sql(), listQuery);
        QVERIFY(cat.store().haupt().isOpen());
        QCOMPARE(covers(cat), before);
    }

  private:
    // Reads the covers in entry number order and marks NULL as "<null>", so it stays apart from an
    // empty path.
    static QStringList covers(testsupport::TempCatalog& cat)
    {
        QStringList out;
        store::BorrowedQuery q(cat.store().haupt(),
                               {QStringLiteral("select *from haupt order by nummer")});
        for (; !q->atEnd(); q->next())
            out << (q->isNull(QStringLiteral("cover")) ? QStringLiteral("<null>")
                                                       : q->text(QStringLiteral("cover")));
        return out;
    }
};

QTEST_GUILESS_MAIN(TestDetailContent)
#include "tst_detailContent.moc"
