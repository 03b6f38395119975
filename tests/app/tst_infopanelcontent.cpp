/*
 * Tests InfoPanel's static helpers without showing any widget: coverRect fits a picture into the
 * cover area, and load reads one entry of a catalog into an InfoPanelContent of text lines, loan
 * data and cover thumbnail. Each test builds its own TempCatalog, so rows inserted in one test are
 * never seen by another. The last test also checks that a thumbnail made on demand is stored back
 * in the entry.
 */
#include "app/InfoPanelContent.h"
#include "support/TempCatalog.h"

#include <QDir>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

// What the info panel shows for an entry, read from a real catalog.
class TestInfoPanelContent : public QObject
{
    Q_OBJECT

  private slots:
    // The last row shows the area is 217x144. A picture is scaled to fit, keeping its shape, and
    // centred with offsets rounded down: 300x400 scales by 144/400 to 108x144, with x = (217 -
    // 108) / 2 = 54; 400x100 scales by 217/400 to 217x54, with y = (144 - 54) / 2 = 45; 169x169
    // becomes 144x144, with x = 36.
    void coverRect_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("portrait 300x400") << QSize(300, 400) << QRect(54, 0, 108, 144);
        QTest::newRow("wide 400x100") << QSize(400, 100) << QRect(0, 45, 217, 54);
        QTest::newRow("square thumbnail") << QSize(169, 169) << QRect(36, 0, 144, 144);
        QTest::newRow("exactly the area") << QSize(217, 144) << QRect(0, 0, 217, 144);
    }
    void coverRect()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, rect);
        QCOMPARE(InfoPanel::coverRect(picture), rect);
    }

    void linesOfAnEntry_data()
    {
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<bool>("rebuild");
        // Besides the lines, the rows show that bildformat "5" reads like "1" as 16:9 Wide, that
        // an entry without dvdtyp or mastering still gets "Typ: , ", and that rebuild pads the
        // heading number to three digits, "#7" becoming "#007".
        QTest::addColumn<QStringList>("expected"); // heading, type, format, languages, subtitles
        QTest::newRow("full") << QVariantMap{{u"visiblenr"_s, 7},
                                             {u"dvdtyp"_s, u"DVD-9"_s},
                                             {u"mastering"_s, u"Original-DVD"_s},
                                             {u"bildformat"_s, u"1"_s}}
                              << false
                              << QStringList{u"Infos zur DVD #7"_s, u"Typ: DVD-9, Original-DVD"_s,
                                             u"Bildformat: 16:9 Wide"_s,
                                             u"Sprachen: Deutsch, Englisch"_s,
                                             u"Untertitel: Deutsch"_s};
        QTest::newRow("format 5 and rebuild padding")
            << QVariantMap{{u"visiblenr"_s, 7}, {u"bildformat"_s, u"5"_s}} << true
            << QStringList{u"Infos zur DVD #007"_s, u"Typ: , "_s, u"Bildformat: 16:9 Wide"_s,
                           u"Sprachen: Deutsch, Englisch"_s, u"Untertitel: Deutsch"_s};
        QTest::newRow("format 0") << QVariantMap{{u"visiblenr"_s, 3}, {u"bildformat"_s, u"0"_s}}
                                  << false
                                  << QStringList{u"Infos zur DVD #3"_s, u"Typ: , "_s,
                                                 u"Bildformat: 4:3 Full"_s,
                                                 u"Sprachen: Deutsch, Englisch"_s,
                                                 u"Untertitel: Deutsch"_s};
    }
    void linesOfAnEntry()
    {
        QFETCH(QVariantMap, columns);
        QFETCH(bool, rebuild);
        QFETCH(QStringList, expected);
        testsupport::TempCatalog cat;
        // The entry's key is always 7, while its visible number comes from the row's columns.
        cat.insertEntry(7, columns.value(u"visiblenr"_s).toInt(), columns);
        // Language and subtitle rows are tied to the entry by nummer 7; entry 8 gets none, to
        // check the empty lines.
        cat.insert(QStringLiteral("sprachen"), {{u"nummer"_s, 7}, {u"sprache"_s, u"Deutsch"_s}});
        cat.insert(QStringLiteral("sprachen"), {{u"nummer"_s, 7}, {u"sprache"_s, u"Englisch"_s}});
        cat.insert(QStringLiteral("untertitel"), {{u"nummer"_s, 7}, {u"sprache"_s, u"Deutsch"_s}});
        cat.insertEntry(8, 8);
        // The empty braces pass no cover folders.
        const InfoPanelContent c = InfoPanel::load(cat.store(), 7, {}, rebuild);
        QCOMPARE(
            (QStringList{c.heading, c.typeLine, c.formatLine, c.languagesLine, c.subtitlesLine}),
            expected);
        const InfoPanelContent empty = InfoPanel::load(cat.store(), 8, {});
        // With no rows the line is the bare label, with no trailing space.
        QCOMPARE(empty.languagesLine, QStringLiteral("Sprachen:"));
        QCOMPARE(empty.subtitlesLine, QStringLiteral("Untertitel:"));
        // Loading an entry must leave the query of the haupt table as the default list query
        // ordered by titel.
        QCOMPARE(cat.store().haupt().sql(),
                 (QStringList{u"select *from haupt "_s, u"order by titel"_s}));
    }

    void loan()
    {
        testsupport::TempCatalog cat;
        cat.insertEntry(1, 1,
                        {{u"verliehen"_s, u"Ja"_s},
                         {u"verliehen_an"_s, u"Eva"_s},
                         {u"verliehen_datum"_s, u"01.12.2026"_s}});
        const InfoPanelContent c = InfoPanel::load(cat.store(), 1, {});
        QVERIFY(c.lent);
        // The borrower is shown behind the prefix "An: ", and the loan date comes back as the text
        // that was stored.
        QCOMPARE(c.borrowerLine, QStringLiteral("An: Eva"));
        QCOMPARE(c.loanDate, QStringLiteral("01.12.2026"));
    }

    // A cover file moved into a cover folder (the one set, or the catalog's own after a
    // catalog came from Windows) gets its thumbnail on first selection, and is the file the
    // detail window opens.
    void thumbnailOnDemandFromTheCoverFolder()
    {
        testsupport::TempCatalog cat;
        QTemporaryDir folder;
        QImage img(300, 400, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(folder.filePath(QStringLiteral("matrix.jpg")), "JPG"));
        // The stored cover is a Windows path whose folder does not exist here; only the folder
        // passed to load below holds a file with the same name.
        cat.insertEntry(1, 1, {{u"cover"_s, u"C:\\Alte Cover\\matrix.jpg"_s}});
        InfoPanelContent c = InfoPanel::load(cat.store(), 1, {});
        QVERIFY(c.thumbnail.isEmpty()); // no folder: the default cover
        // The second element of the folder argument is the folder holding matrix.jpg.
        c = InfoPanel::load(cat.store(), 1, {QString(), folder.path()});
        QImage thumb;
        QVERIFY(thumb.loadFromData(c.thumbnail, "JPG"));
        // The thumbnail of the 300x400 picture is scaled by 169/400 to 127x169, with 126.75
        // rounded up.
        QCOMPARE(thumb.size(), QSize(127, 169));
        QCOMPARE(c.coverFile, folder.filePath(QStringLiteral("matrix.jpg")));
        store::BorrowedQuery q(cat.store().haupt(), {QStringLiteral("select *from haupt")});
        // The thumbnail was written into the entry's cover_thumb column, so the next selection can
        // read it instead of making it again.
        QCOMPARE(q->readPicture(QStringLiteral("cover_thumb")), c.thumbnail); // stored
    }
};

QTEST_GUILESS_MAIN(TestInfoPanelContent)
#include "tst_infopanelcontent.moc"
