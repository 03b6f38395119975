/*
 * Tests how a MovieEntry is written into a temporary catalog's haupt table and read back, and how
 * its audio and subtitle tracks go into the sprachen and untertitel tables. The helpers in the
 * anonymous namespace follow the dialogs' save paths. addEntry appends and posts a row on the
 * shared haupt dataset, and editEntry edits the row found by its key. loadEntry converts that row
 * back to a MovieEntry, and stored reads one raw column. Each test creates its own TempCatalog, so
 * no rows carry from one test to the next. The tests check the converted stored forms, widths,
 * defaults on load and the cover rules.
 */
#include "entry/EntryRules.h"
#include "entry/MovieEntry.h"
#include "store/StoreError.h"

#include "support/TempCatalog.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using entry::MovieEntry;
using entry::SaveOptions;
using testsupport::TempCatalog;

namespace {
// Every field gets a non-default value so each column shows its conversion. The 13-digit EAN, the
// one-decimal price and the "03" count are the values whose stored forms differ from the input.
MovieEntry filledEntry()
{
    MovieEntry e;
    e.nummer = QStringLiteral("17");
    e.titel = QStringLiteral("Der Herr der Ringe");
    e.genre = QStringLiteral("Fantasy");
    e.darsteller = QStringLiteral("Elijah Wood, Ian McKellen");
    e.regie = QStringLiteral("Peter Jackson");
    e.laufzeit = QStringLiteral("178");
    e.originaltitel = QStringLiteral("The Lord of the Rings");
    e.ean = QStringLiteral("4006381333931");
    e.datum = QStringLiteral("2001");
    e.beschreibung = QStringLiteral("Zeile 1\nZeile 2");
    e.dvdtyp = QStringLiteral("DVD-18");
    e.mastering = QStringLiteral("Kopie (1:1)");
    e.region = QStringLiteral("4");
    e.bildtyp = 1;
    e.bildformat = 0;
    e.dvdextras = QStringLiteral("Making of\nTrailer");
    e.medienanzahl = QStringLiteral("03");
    e.produzent = QStringLiteral("Barrie M. Osborne");
    e.drehbuch = QStringLiteral("Fran Walsh");
    e.musik = QStringLiteral("Howard Shore");
    e.effekte = QStringLiteral("Weta");
    e.kostueme = QStringLiteral("Ngila Dickson");
    e.fsk = QStringLiteral("12");
    e.preis = QStringLiteral("12.5");
    e.wertung = 9;
    e.kommentar = QStringLiteral("<b>toll</b>");
    return e;
}

// Appends the entry as the add dialog's save does and returns its key.
void addEntry(TempCatalog& cat, const MovieEntry& e, int key)
{
    // The dataset is set to the unfiltered select, opened, and given a new row before writeEntry,
    // which only fills fields of the current row. Posting then writes that row, and closing leaves
    // the dataset free for the next set-up.
    auto& h = cat.store().haupt();
    h.setSql({QStringLiteral("select *from haupt")});
    h.open();
    h.append();
    // The key becomes the row's nummer, which the queries below filter on. The fixed date makes
    // the stored entry date predictable.
    entry::writeEntry(e, h, {SaveOptions::Mode::Add, key, QDate(2026, 3, 4), false});
    h.post();
    h.close();
}

MovieEntry loadEntry(TempCatalog& cat, int key)
{
    // Binds the key to :k so the query yields the single row whose nummer equals it. readEntry
    // converts that current row.
    store::BorrowedQuery q(cat.store().haupt(),
                           {QStringLiteral("select *from haupt where nummer = :k")},
                           {{u"k"_s, key}});
    return entry::readEntry(*q);
}

// Puts the stored row's entry into edit mode, writes it as the edit dialog's save does.
void editEntry(TempCatalog& cat, const MovieEntry& e, int key, bool coverChanged)
{
    store::BorrowedQuery q(cat.store().haupt(),
                           {QStringLiteral("select *from haupt where nummer = :k")},
                           {{u"k"_s, key}});
    // edit must come before writeEntry and post after it. In Edit mode the key 0 and the null date
    // are passed, and roundTripThroughEdit shows the stored nummer and entry date stay as added.
    q->edit();
    entry::writeEntry(e, *q, {SaveOptions::Mode::Edit, 0, {}, coverChanged});
    q->post();
}

// Returns the raw QVariant so tests can tell a NULL column from an empty string.
QVariant stored(TempCatalog& cat, int key, const QString& column)
{
    store::BorrowedQuery q(cat.store().haupt(),
                           {QStringLiteral("select *from haupt where nummer = :k")},
                           {{u"k"_s, key}});
    return q->value(column);
}
} // namespace

class TestMovieEntry : public QObject
{
    Q_OBJECT

  private slots:
    void clearingState();
    void addStoresConvertedForms();
    void roundTripThroughEdit();
    void widthsAreCut_data();
    void widthsAreCut();
    void emptyPriceStoredAsZero();
    void priceThatIsNoPriceRefused();
    void descriptionOnAddAndEdit();
    void visibleNumberNotANumber();
    void codedColumnsOnLoad_data();
    void codedColumnsOnLoad();
    void coverOnAdd();
    void coverOnEdit();
    void tracksRoundTrip();
};

// clear resets every field to the form's defaults except nummer, which keeps "17".
void TestMovieEntry::clearingState()
{
    MovieEntry e = filledEntry();
    e.clear();
    QCOMPARE(e.nummer, QStringLiteral("17")); // Edit6 is left alone
    QCOMPARE(e.titel, QString());
    QCOMPARE(e.dvdtyp, QStringLiteral("DVD-9"));
    QCOMPARE(e.mastering, QStringLiteral("Original-DVD"));
    QCOMPARE(e.region, QStringLiteral("2"));
    QCOMPARE(e.bildtyp, 0);
    QCOMPARE(e.bildformat, 1);
    QCOMPARE(e.wertung, 0);
    QCOMPARE(e.medienanzahl, QStringLiteral("01"));
    QCOMPARE(e.fsk, QString());
    QVERIFY(e.audio.isEmpty() && e.subtitles.isEmpty() && e.cover.isEmpty());
}

// The stored forms differ from the entry. nummer "17" goes to visiblenr as a number, and the
// 13-digit EAN is stored with 12 digits. The price is stored as a double, and "03" discs are
// stored as 3. drehbuch lands in column buch and effekte in visuelle_effekte.
void TestMovieEntry::addStoresConvertedForms()
{
    TempCatalog cat;
    addEntry(cat, filledEntry(), 5);
    QCOMPARE(stored(cat, 5, u"visiblenr"_s).toInt(), 17);
    QCOMPARE(stored(cat, 5, u"ean"_s).toString(), QStringLiteral("400638133393"));
    QCOMPARE(stored(cat, 5, u"preis"_s).toDouble(), 12.5);
    QCOMPARE(stored(cat, 5, u"bildtyp"_s).toString(), QStringLiteral("1"));
    QCOMPARE(stored(cat, 5, u"bildformat"_s).toString(), QStringLiteral("0"));
    QCOMPARE(stored(cat, 5, u"wertung"_s).toInt(), 9);
    QCOMPARE(stored(cat, 5, u"medienanzahl"_s).toInt(), 3);
    QCOMPARE(stored(cat, 5, u"region"_s).toString(), QStringLiteral("4"));
    QCOMPARE(stored(cat, 5, u"buch"_s).toString(), QStringLiteral("Fran Walsh"));
    QCOMPARE(stored(cat, 5, u"visuelle_effekte"_s).toString(), QStringLiteral("Weta"));
    // After addEntry the dataset's SQL is still the plain select it set, so the unfiltered query
    // below finds the single row.
    QCOMPARE(cat.store().haupt().sql(), QStringList{QStringLiteral("select *from haupt")});
    store::BorrowedQuery q(cat.store().haupt(), {QStringLiteral("select *from haupt")});
    QCOMPARE(q->date(u"eingabedatum"_s).date(), QDate(2026, 3, 4));
    // The same stored date reads as a QDate through date() and as "04.03.2026" through text().
    QCOMPARE(q->text(u"eingabedatum"_s), QStringLiteral("04.03.2026"));
}

void TestMovieEntry::roundTripThroughEdit()
{
    TempCatalog cat;
    MovieEntry e = filledEntry();
    addEntry(cat, e, 1);
    MovieEntry loaded = loadEntry(cat, 1);
    // what the edit dialog shows differs from the add dialog's input only where the stored
    // form differs: the EAN lost its check digit, the price got two decimals
    MovieEntry expected = e;
    expected.ean = QStringLiteral("400638133393");
    expected.preis = QStringLiteral("12.50");
    QCOMPARE(loaded, expected);

    // saving the loaded entry unchanged keeps the row as it was
    editEntry(cat, loaded, 1, false);
    QCOMPARE(loadEntry(cat, 1), expected);
    // The raw value still holds the date given on add, so an edit save leaves eingabedatum alone.
    QCOMPARE(stored(cat, 1, u"eingabedatum"_s).toString(), QStringLiteral("2026-03-04 00:00:00"));

    loaded.titel = QStringLiteral("Die Gefährten");
    loaded.medienanzahl = QStringLiteral("x"); // edit dialog: not a number stores 1
    loaded.wertung = 11;                       // outside the list stores 0
    editEntry(cat, loaded, 1, false);
    const MovieEntry again = loadEntry(cat, 1);
    QCOMPARE(again.titel, QStringLiteral("Die Gefährten"));
    QCOMPARE(again.medienanzahl, QStringLiteral("01"));
    QCOMPARE(again.wertung, 0);
    // nummer stays 1 even though the edit options carry key 0.
    QCOMPARE(stored(cat, 1, u"nummer"_s).toInt(), 1);
}

// Each row names a column and the number of characters kept when a longer text is stored.
void TestMovieEntry::widthsAreCut_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    QTest::newRow("originaltitel 80") << "originaltitel" << 80;
    QTest::newRow("fsk 10") << "fsk" << 10;
    QTest::newRow("titel 80") << "titel" << 80;
    QTest::newRow("datum 12") << "datum" << 12;
    QTest::newRow("genre 40") << "genre" << 40;
    QTest::newRow("kostueme 100") << "kostueme" << 100;
    QTest::newRow("dvdtyp 50") << "dvdtyp" << 50;
    QTest::newRow("mastering 25") << "mastering" << 25;
}

void TestMovieEntry::widthsAreCut()
{
    QFETCH(QString, column);
    QFETCH(int, width);
    MovieEntry e;
    e.nummer = QStringLiteral("1");
    // 200 copies of a non-ASCII letter, so the expected value is the first width characters of the
    // text.
    const QString longText = QString(200, QChar(u'ä'));
    // Maps each data row's column name to the entry field that feeds it. Every row in
    // widthsAreCut_data names a key of this map.
    const QHash<QString, QString*> fields{{u"originaltitel"_s, &e.originaltitel},
                                          {u"fsk"_s, &e.fsk},
                                          {u"titel"_s, &e.titel},
                                          {u"datum"_s, &e.datum},
                                          {u"genre"_s, &e.genre},
                                          {u"kostueme"_s, &e.kostueme},
                                          {u"dvdtyp"_s, &e.dvdtyp},
                                          {u"mastering"_s, &e.mastering}};
    *fields.value(column) = longText;
    TempCatalog cat;
    addEntry(cat, e, 1);
    QCOMPARE(stored(cat, 1, column).toString(), longText.left(width));
}

// An empty price is stored as the number 0, not as NULL, and loads back as "0.00".
void TestMovieEntry::emptyPriceStoredAsZero()
{
    TempCatalog cat;
    MovieEntry e = filledEntry();
    e.preis.clear();
    addEntry(cat, e, 1);
    QCOMPARE(stored(cat, 1, u"preis"_s).toDouble(), 0.0);
    QVERIFY(!stored(cat, 1, u"preis"_s).isNull());
    QCOMPARE(loadEntry(cat, 1).preis, QStringLiteral("0.00"));
}

// A price with two dots makes writeEntry throw StoreError with the exact message below instead of
// writing.
void TestMovieEntry::priceThatIsNoPriceRefused()
{
    TempCatalog cat;
    MovieEntry e = filledEntry();
    e.preis = QStringLiteral("1.2.3");
    auto& h = cat.store().haupt();
    h.setSql({QStringLiteral("select *from haupt")});
    h.open();
    h.append();
    try {
        entry::writeEntry(e, h, {SaveOptions::Mode::Add, 1, QDate(2026, 1, 1), false});
        QFAIL("a price that is no number was written");
    } catch (const store::StoreError& err) {
        QCOMPARE(err.message(),
                 QStringLiteral("Ein ungültiges Währungsformat wurde angegeben. Das korrekte "
                                "Format ist \"1000,00\" oder \"1000.00\""));
    }
    // The appended row is cancelled. Reopening with a record count of 0 proves nothing was posted.
    h.cancel();
    h.close();
    h.setSql({QStringLiteral("select *from haupt")});
    h.open();
    QCOMPARE(h.recordCount(), 0);
}

// On add, an empty description leaves the column NULL. On edit, the same empty text is written as
// an empty non-NULL string.
void TestMovieEntry::descriptionOnAddAndEdit()
{
    TempCatalog cat;
    MovieEntry e = filledEntry();
    e.beschreibung.clear();
    addEntry(cat, e, 1);
    QVERIFY(stored(cat, 1, u"beschreibung"_s).isNull()); // add: no lines, column stays empty
    MovieEntry loaded = loadEntry(cat, 1);
    editEntry(cat, loaded, 1, false);
    QCOMPARE(stored(cat, 1, u"beschreibung"_s).toString(), QString()); // edit: written even empty
    QVERIFY(!stored(cat, 1, u"beschreibung"_s).isNull());
}

// An empty nummer makes visibleNumber test false, stores NULL in visiblenr, and loads back as an
// empty nummer.
void TestMovieEntry::visibleNumberNotANumber()
{
    TempCatalog cat;
    MovieEntry e = filledEntry();
    e.nummer.clear();
    QVERIFY(!e.visibleNumber());
    addEntry(cat, e, 1);
    QVERIFY(stored(cat, 1, u"visiblenr"_s).isNull());
    QCOMPARE(loadEntry(cat, 1).nummer, QString());
}

// Each row holds raw column values inserted directly, with the fields expected after loading.
// Missing or unusable codes fall back to region "2", bildtyp 0, bildformat 1 and wertung 0.
// bildformat "2" also loads as 1. Region 9, bildtyp 7 and wertung 42 fall back in the same way. A
// stored price of 3.456 shows as "3.46" and 7 as "7.00". A missing disc count loads as "00",
// whereas clear() sets "01".
void TestMovieEntry::codedColumnsOnLoad_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("bildtyp");
    QTest::addColumn<int>("bildformat");
    QTest::addColumn<int>("wertung");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("medienanzahl");
    QTest::newRow("all empty") << QVariantMap{} << "2" << 0 << 1 << 0 << "0.00"
                               << "00";
    QTest::newRow("bildformat 2 shows 16:9")
        << QVariantMap{{u"bildformat"_s, u"2"_s}} << "2" << 0 << 1 << 0 << "0.00"
        << "00";
    QTest::newRow("stored values")
        << QVariantMap{{u"region"_s, u"0"_s}, {u"bildtyp"_s, u"1"_s}, {u"bildformat"_s, u"0"_s},
                       {u"wertung"_s, 10},    {u"preis"_s, 3.456},    {u"medienanzahl"_s, 12}}
        << "0" << 1 << 0 << 10 << "3.46"
        << "12";
    QTest::newRow("out of range") << QVariantMap{{u"region"_s, u"9"_s},
                                                 {u"bildtyp"_s, u"7"_s},
                                                 {u"wertung"_s, 42},
                                                 {u"preis"_s, 7}}
                                  << "2" << 0 << 1 << 0 << "7.00"
                                  << "00";
    QTest::newRow("not numbers") << QVariantMap{{u"region"_s, u"x"_s},
                                                {u"bildtyp"_s, u"PAL"_s},
                                                {u"bildformat"_s, u"breit"_s}}
                                 << "2" << 0 << 1 << 0 << "0.00"
                                 << "00";
}

void TestMovieEntry::codedColumnsOnLoad()
{
    QFETCH(QVariantMap, row);
    TempCatalog cat;
    // The row is inserted without writeEntry, so the loader meets values the save path would not
    // produce.
    cat.insertEntry(1, 1, row);
    const MovieEntry e = loadEntry(cat, 1);
    // QTEST compares each field with the column of that name in the current data row.
    QTEST(e.region, "region");
    QTEST(e.bildtyp, "bildtyp");
    QTEST(e.bildformat, "bildformat");
    QTEST(e.wertung, "wertung");
    QTEST(e.preis, "preis");
    QTEST(e.medienanzahl, "medienanzahl");
}

// Only a path naming an existing file is stored and asks the caller for a thumbnail. A missing
// file, the two placeholder constants and a directory store an empty cover and ask for none.
void TestMovieEntry::coverOnAdd()
{
    TempCatalog cat;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("cover.jpg"));
    QFile f(picture);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    auto& h = cat.store().haupt();
    h.setSql({QStringLiteral("select *from haupt")});
    h.open();
    MovieEntry e = filledEntry();
    struct Case
    {
        QString cover;
        bool stored;
    };
    const QList<Case> cases{{picture, true},
                            {dir.filePath(QStringLiteral("gone.jpg")), false},
                            {entry::kCoverOnOpening, false},
                            {entry::kCoverAfterClearing, false},
                            {dir.path(), false}};
    // The key is incremented before each write, so the five cases get keys 1 to 5 and stored() can
    // find each row.
    int key = 0;
    for (const Case& c : cases) {
        e.cover = c.cover;
        h.append();
        const entry::SaveOutcome out =
            entry::writeEntry(e, h, {SaveOptions::Mode::Add, ++key, QDate(2026, 1, 1), false});
        QCOMPARE(out.makeThumbnail, c.stored);
        h.post();
        QCOMPARE(stored(cat, key, u"cover"_s).toString(), c.stored ? picture : QString());
        // The dataset is reopened after each post so the next case appends to a freshly opened
        // dataset.
        h.open();
    }
}

void TestMovieEntry::coverOnEdit()
{
    TempCatalog cat;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("cover.jpg"));
    QFile f(picture);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The row starts with an old cover path and a thumbnail. The three edits below show which
    // cover columns each save touches.
    cat.insertEntry(
        1, 1, {{u"cover"_s, u"/old/cover.jpg"_s}, {u"cover_thumb"_s, QByteArray("\xff\xd8thumb")}});

    MovieEntry e = loadEntry(cat, 1);
    QCOMPARE(e.cover, QStringLiteral("/old/cover.jpg"));
    // without the cover-changed flag nothing about the cover is written
    e.cover.clear();
    editEntry(cat, e, 1, false);
    QCOMPARE(stored(cat, 1, u"cover"_s).toString(), QStringLiteral("/old/cover.jpg"));
    QVERIFY(!stored(cat, 1, u"cover_thumb"_s).isNull());

    // removed and saved: cover and thumbnail are emptied
    editEntry(cat, e, 1, true);
    QCOMPARE(stored(cat, 1, u"cover"_s).toString(), QString());
    QVERIFY(stored(cat, 1, u"cover_thumb"_s).isNull());

    // a new picture: the path is stored and the caller makes the thumbnail
    e.cover = picture;
    // The last edit goes through its own query, so the returned makeThumbnail and the posted cover
    // text can be checked on the same query.
    store::BorrowedQuery q(cat.store().haupt(),
                           {QStringLiteral("select *from haupt where nummer = 1")});
    q->edit();
    QVERIFY(entry::writeEntry(e, *q, {SaveOptions::Mode::Edit, 0, {}, true}).makeThumbnail);
    q->post();
    QCOMPARE(q->text(u"cover"_s), picture);
}

// Entry 3 gets three audio tracks and two subtitles, and entry 4 one audio track. On reading back,
// the 30-character language is cut to 25 characters, and each subtitle text to its first 25
// characters.
void TestMovieEntry::tracksRoundTrip()
{
    TempCatalog cat;
    const QList<entry::AudioTrack> audio{{u"Deutsch"_s, u"Dolby AC-3"_s, u"5.1"_s},
                                         {u"Englisch"_s, u"DTS"_s, u"6.1"_s},
                                         {QString(30, QChar(u'x')), u"Linear PCM"_s, u"2.0"_s}};
    const QList<entry::SubtitleTrack> subs{{u"Deutsch"_s, u"director comments/normal size char"_s},
                                           {u"Englisch"_s, u"closed caption/normal size char"_s}};
    auto& sprachen = cat.store().sprachen();
    auto& untertitel = cat.store().untertitel();
    entry::writeAudioTracks(sprachen, 3, audio);
    entry::writeSubtitleTracks(untertitel, 3, subs);
    entry::writeAudioTracks(sprachen, 4, {{u"Spanisch"_s, u"MPEG-1"_s, u"2.0"_s}});

    QList<entry::AudioTrack> expectedAudio = audio;
    expectedAudio[2].sprache = QString(25, QChar(u'x'));
    QCOMPARE(entry::readAudioTracks(sprachen, 3), expectedAudio);
    const QList<entry::SubtitleTrack> expectedSubs{{u"Deutsch"_s, u"director comments/normal "_s},
                                                   {u"Englisch"_s, u"closed caption/normal siz"_s}};
    QCOMPARE(entry::readSubtitleTracks(untertitel, 3), expectedSubs);

    // the edit dialog's save replaces the rows of its entry and no other
    entry::writeAudioTracks(sprachen, 3, {audio[1]});
    entry::writeSubtitleTracks(untertitel, 3, {});
    QCOMPARE(entry::readAudioTracks(sprachen, 3), (QList<entry::AudioTrack>{audio[1]}));
    QVERIFY(entry::readSubtitleTracks(untertitel, 3).isEmpty());
    QCOMPARE(entry::readAudioTracks(sprachen, 4).size(), 1);
    QCOMPARE(sprachen.sql(), QStringList{QStringLiteral("select *from sprachen")});
}

QTEST_GUILESS_MAIN(TestMovieEntry)
#include "tst_movieentry.moc"
