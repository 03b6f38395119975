/*
 * Qt Test suite for importing Tellico collections, run through TellicoReader and HtmlText. Input
 * comes from fixture files in the test data folder, from inline XML built as byte strings, or from
 * zip archives made with writeZip, some of them patched or ending in hand-built zip end records.
 * Each test calls readFile or readXml and checks the ReadResult: an empty error with entries, or a
 * fixed German message with no entries at all. Covers left inside a zip are checked afterwards
 * through ImageArchive. The DTD check also needs xmllint and the Tellico DTD on the machine.
 */
#include "ZipFixture.h"
#include "import/HtmlText.h"
#include "import/TellicoReader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;
using importing::ImportedEntry;
using importing::ImportedLoan;
using importing::ReadResult;
using testsupport::writeZip;
namespace TellicoReader = importing::TellicoReader;

namespace {

// Folder of the import fixtures, with a trailing slash so a bare file name can be appended;
// KORVEL_TEST_DATA is joined to the literal by adjacent-literal concatenation, so it must itself
// be a string literal.
const QString kData = QStringLiteral(KORVEL_TEST_DATA "/import/");
// Absolute path where the collection DTD is expected; fixturesAreValidAgainstTheDtd fails outright
// if it is absent rather than skipping.
const QString kDtd = QStringLiteral("/usr/share/tellico/tellico.dtd");

// Returns the whole fixture file; a missing fixture stops the entire test run through qFatal
// instead of failing just one test.
QByteArray fixture(const QString& name)
{
    QFile file(kData + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return file.readAll();
}

// Writes the low 'size' bytes of value, least significant first, as the zip format stores its
// numbers; for example value 0x1234 with size 2 gives the bytes 0x34, 0x12, and bits above 8 *
// size are dropped.
QByteArray littleEndian(quint64 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A zip's end-of-central-directory record with the member count and directory size it claims.
QByteArray endRecord(quint64 members, quint64 directoryBytes, int commentLength = 0)
{
    // 22 bytes in zip order: signature, two 2-byte disk numbers (as one 4-byte zero), entries on
    // this disk, total entries, directory size, directory offset 0, comment length; the comment
    // itself is not written, so callers append its bytes.
    return QByteArray("PK\x05\x06", 4) + littleEndian(0, 4) + littleEndian(members, 2) +
           littleEndian(members, 2) + littleEndian(directoryBytes, 4) + littleEndian(0, 4) +
           littleEndian(quint64(commentLength), 2);
}

// A zip64 end record at offset 'at', its locator and the end record that points on to it.
QByteArray zip64Tail(quint64 at, quint64 members, quint64 directoryBytes)
{
    // Zip64 end record: the 8-byte 44 is the size of the record after that field, both versions
    // are 45, the two disk numbers are one 8-byte zero, then entries on disk, total entries,
    // directory size and a zero directory offset.
    const QByteArray record = QByteArray("PK\x06\x06", 4) + littleEndian(44, 8) +
                              littleEndian(45, 2) + littleEndian(45, 2) + littleEndian(0, 8) +
                              littleEndian(members, 8) + littleEndian(members, 8) +
                              littleEndian(directoryBytes, 8) + littleEndian(0, 8);
    // The locator names disk 0 as holding the zip64 record, gives its offset 'at' and a total of 1
    // disk.
    const QByteArray locator =
        QByteArray("PK\x06\x07", 4) + littleEndian(0, 4) + littleEndian(at, 8) + littleEndian(1, 4);
    // The plain end record carries 0xFFFF members and 0xFFFFFFFF directory bytes, the values by
    // which the zip format sends a reader to the zip64 record.
    return record + locator + endRecord(0xFFFF, 0xFFFFFFFF);
}

// Image bytes used as cover content; tests compare read covers against this exact byte string.
QByteArray redPng()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AA"
                                  "RAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==");
}

} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row added there.
class TestTellicoReader : public QObject
{
    Q_OBJECT

  private slots:
    // Checks the fixtures themselves against the DTD, so the reader tests below rest on files
    // Tellico's own format accepts.
    void fixturesAreValidAgainstTheDtd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("video collection") << QStringLiteral("video.xml");
        QTest::newRow("for the zip") << QStringLiteral("zipped.xml");
        QTest::newRow("book collection") << QStringLiteral("books.xml");
    }
    void fixturesAreValidAgainstTheDtd()
    {
        QFETCH(QString, name);
        // An empty path here means xmllint is not on PATH.
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // both come with the packages the set-up installs: a missing one must not pass unseen
        QVERIFY2(!xmllint.isEmpty(), "xmllint is not installed (libxml2-utils)");
        QVERIFY2(QFile::exists(kDtd), "the collection DTD is not installed (tellico-data)");
        QProcess process;
        // --nonet keeps xmllint from fetching anything over the network; --dtdvalid checks against
        // the local DTD rather than any DOCTYPE in the file.
        process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                QStringLiteral("--dtdvalid"), kDtd, kData + name});
        QVERIFY(process.waitForFinished(30000));
        // A non-zero exit code fails the row with xmllint's error output as the message.
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    }

    // Reads video.xml and checks every movie member the reader fills, including umlauts and '&'
    // decoded from XML.
    void everyFieldArrivesInItsMember()
    {
        const ReadResult result = TellicoReader::readFile(kData + QStringLiteral("video.xml"));
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 2);
        const entry::MovieEntry& e = result.entries[0].entry;
        QCOMPARE(e.titel, QStringLiteral("Männer & Mörder"));
        QCOMPARE(e.datum, QStringLiteral("1979"));
        QCOMPARE(e.regie, QStringLiteral("Jürgen Müller, Anna Öz"));
        QCOMPARE(e.darsteller, QStringLiteral("Günter Grün (Kommissar Kühn), Eva Weiß"));
        QCOMPARE(e.genre, QStringLiteral("Komödie"));
        QCOMPARE(e.laufzeit, QStringLiteral("142"));
        QCOMPARE(e.fsk, QStringLiteral("12"));
        QCOMPARE(e.dvdtyp, QStringLiteral("VHS"));
        QCOMPARE(e.region, QStringLiteral("1"));
        QCOMPARE(e.bildformat, 0);
        QCOMPARE(e.bildtyp, 1);
        QCOMPARE(e.beschreibung, QStringLiteral("Eine Geschichte über Ärger."));
        QCOMPARE(e.kommentar, QStringLiteral("Erste Zeile\nZweite & Übrige"));
        const QList<entry::AudioTrack> audio{{QStringLiteral("Deutsch"), {}, {}},
                                             {QStringLiteral("Türkisch"), {}, {}}};
        QCOMPARE(e.audio, audio);
        const QList<entry::SubtitleTrack> subtitles{{QStringLiteral("Englisch"), {}},
                                                    {QStringLiteral("Französisch"), {}}};
        QCOMPARE(e.subtitles, subtitles);
        QCOMPARE(e.preis, QStringLiteral("12.50"));
        // Tellico's 0 to 5 stars become twice as many points, as the rows for 5 and 1 stars below
        // confirm.
        QCOMPARE(e.wertung, 8); // 4 of 5 stars
        QCOMPARE(e.nummer, QString());
        QVERIFY(!result.entries[0].loan);

        // what the file leaves out keeps the form's state after clearing
        const entry::MovieEntry& second = result.entries[1].entry;
        QCOMPARE(second.titel, QStringLiteral("Zweiter Film"));
        QCOMPARE(second.bildformat, 1); // 2.35:1
        QCOMPARE(second.bildtyp, 0);
        QCOMPARE(second.fsk, QStringLiteral("PG-13")); // free text, as a typed one
        QCOMPARE(second.dvdtyp, QStringLiteral("DVD-9"));
        QCOMPARE(second.region, QStringLiteral("2"));
        QCOMPARE(second.wertung, 0);
        QVERIFY(second.audio.isEmpty());
    }

    // One field at a time onto the program's lists; what matches nothing keeps the default.
    void codedFieldsMapOntoTheLists_data()
    {
        // element is an XML snippet placed into an entry, member is a key of the hash built in the
        // test, value is the expected text of that member.
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        QTest::newRow("FSK 0") << QByteArray("<certification>FSK 0 (DE)</certification>")
                               << QStringLiteral("fsk") << QStringLiteral("o. A.");
        QTest::newRow("FSK 16") << QByteArray("<certification>FSK 16</certification>")
                                << QStringLiteral("fsk") << QStringLiteral("16");
        QTest::newRow("ab 18") << QByteArray("<certification>ab 18</certification>")
                               << QStringLiteral("fsk") << QStringLiteral("18");
        // the field takes free text: a rating of another country stays, without the country
        QTest::newRow("US rating") << QByteArray("<certification>R (USA)</certification>")
                                   << QStringLiteral("fsk") << QStringLiteral("R");
        QTest::newRow("VCD") << QByteArray("<medium>VCD</medium>") << QStringLiteral("dvdtyp")
                             << QStringLiteral("Video-CD");
        QTest::newRow("HD DVD") << QByteArray("<medium>HD DVD</medium>") << QStringLiteral("dvdtyp")
                                << QStringLiteral("HD-DVD");
        QTest::newRow("DVD") << QByteArray("<medium>DVD</medium>") << QStringLiteral("dvdtyp")
                             << QStringLiteral("DVD-9");
        // the type field takes free text: a medium the list lacks stays, cut to the field
        QTest::newRow("Blu-ray") << QByteArray("<medium>Blu-ray</medium>")
                                 << QStringLiteral("dvdtyp") << QStringLiteral("Blu-ray");
        // The medium is cut to 25 characters: "Ultra HD Blu-ray mit Wend" is exactly 25.
        QTest::newRow("medium past the field")
            << QByteArray("<medium>Ultra HD Blu-ray mit Wendecover und Schuber</medium>")
            << QStringLiteral("dvdtyp") << QStringLiteral("Ultra HD Blu-ray mit Wend");
        // A blank medium counts as none, so dvdtyp keeps its default "DVD-9", the same value a
        // plain "DVD" gets.
        QTest::newRow("no medium") << QByteArray("<medium> </medium>") << QStringLiteral("dvdtyp")
                                   << QStringLiteral("DVD-9");
        QTest::newRow("region 0") << QByteArray("<region>Region 0</region>")
                                  << QStringLiteral("region") << QStringLiteral("0");
        // A region the list lacks leaves the default "2" rather than being kept as text.
        QTest::newRow("region 8") << QByteArray("<region>Region 8</region>")
                                  << QStringLiteral("region") << QStringLiteral("2");
        QTest::newRow("16:9")
            << QByteArray("<aspect-ratios><aspect-ratio>16:9</aspect-ratio></aspect-ratios>")
            << QStringLiteral("bildformat") << QStringLiteral("1");
        QTest::newRow("1.33:1")
            << QByteArray("<aspect-ratios><aspect-ratio>1.33:1</aspect-ratio></aspect-ratios>")
            << QStringLiteral("bildformat") << QStringLiteral("0");
        // Stars double into points: 5 gives 10, 1 gives 2, and 50 stops at the top value 10.
        QTest::newRow("rating 5 of 5") << QByteArray("<rating>5</rating>")
                                       << QStringLiteral("wertung") << QStringLiteral("10");
        QTest::newRow("rating 1 of 5")
            << QByteArray("<rating>1</rating>") << QStringLiteral("wertung") << QStringLiteral("2");
        QTest::newRow("rating past the top") << QByteArray("<rating>50</rating>")
                                             << QStringLiteral("wertung") << QStringLiteral("10");
        QTest::newRow("running time with unit")
            << QByteArray("<running-time>95 min</running-time>") << QStringLiteral("laufzeit")
            << QStringLiteral("95");
        // Hours and minutes are added up: 1:45 is 60 + 45 = 105, and "2h 05m" below is 120 + 5 =
        // 125.
        QTest::newRow("running time as hours and minutes")
            << QByteArray("<running-time>1:45</running-time>") << QStringLiteral("laufzeit")
            << QStringLiteral("105");
        QTest::newRow("running time in hours")
            << QByteArray("<running-time>2h 05m</running-time>") << QStringLiteral("laufzeit")
            << QStringLiteral("125");
        QTest::newRow("running time that is none")
            << QByteArray("<running-time>lang</running-time>") << QStringLiteral("laufzeit")
            << QString();
        // Six digits exceed the four-digit running time, so the field stays empty instead of being
        // cut.
        QTest::newRow("running time past four digits")
            << QByteArray("<running-time>123456</running-time>") << QStringLiteral("laufzeit")
            << QString();
        QTest::newRow("year") << QByteArray("<year>1979</year>") << QStringLiteral("datum")
                              << QStringLiteral("1979");
        QTest::newRow("year as a date") << QByteArray("<year>1979-05-25</year>")
                                        << QStringLiteral("datum") << QStringLiteral("1979");
        QTest::newRow("year as a German date") << QByteArray("<year>25.05.1979</year>")
                                               << QStringLiteral("datum") << QStringLiteral("1979");
        // A year with text before it is left empty, while full dates in ISO or German order give
        // their year.
        QTest::newRow("year about")
            << QByteArray("<year>ca. 1979</year>") << QStringLiteral("datum") << QString();
        // The decimal comma becomes a point and the currency sign is dropped.
        QTest::newRow("price with comma") << QByteArray("<pur_price>12,99 €</pur_price>")
                                          << QStringLiteral("preis") << QStringLiteral("12.99");
        QTest::newRow("price that is none") << QByteArray("<pur_price>geschenkt</pur_price>")
                                            << QStringLiteral("preis") << QString();
        // Blanks are removed, and the 12-digit UPC-A gets a leading "0" to become a 13-digit EAN.
        QTest::newRow("UPC with blanks")
            << QByteArray("<upc>0 12345 67890 5</upc>") << QStringLiteral("ean")
            << QStringLiteral("0012345678905");
        QTest::newRow("EAN-13 in the UPC field")
            << QByteArray("<upc>4006381333931</upc>") << QStringLiteral("ean")
            << QStringLiteral("4006381333931");
        // Twelve digits get their EAN-13 check digit appended: 400638133393 becomes 4006381333931.
        QTest::newRow("EAN without check digit")
            << QByteArray("<ean>400638133393</ean>") << QStringLiteral("ean")
            << QStringLiteral("4006381333931");
        QTest::newRow("bar code the EAN field would refuse")
            << QByteArray("<upc>12345-X</upc>") << QStringLiteral("ean") << QString();
        // Only the last digit differs from the valid 4006381333931, so the check digit alone
        // causes the empty result.
        QTest::newRow("EAN-13 with a wrong check digit")
            << QByteArray("<upc>4006381333932</upc>") << QStringLiteral("ean") << QString();
    }
    void codedFieldsMapOntoTheLists()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, member);
        QFETCH(QString, value);
        // The smallest collection the reader accepts here: type 3, as in every accepted sample of
        // this file, one entry with a title, plus the tested element.
        const QByteArray xml = "<tellico><collection title=\"x\" type=\"3\"><entry id=\"1\">"
                               "<title>T</title>" +
                               element + "</entry></collection></tellico>";
        const ReadResult result = TellicoReader::readXml(xml);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        const entry::MovieEntry& e = result.entries[0].entry;
        // Integer members are turned into text so one string column can cover all of them.
        const QHash<QString, QString> members{
            {QStringLiteral("fsk"), e.fsk},
            {QStringLiteral("dvdtyp"), e.dvdtyp},
            {QStringLiteral("region"), e.region},
            {QStringLiteral("bildformat"), QString::number(e.bildformat)},
            {QStringLiteral("wertung"), QString::number(e.wertung)},
            {QStringLiteral("laufzeit"), e.laufzeit},
            {QStringLiteral("datum"), e.datum},
            {QStringLiteral("preis"), e.preis},
            {QStringLiteral("ean"), e.ean}};
        // A member name missing from the hash gives an empty string, so a row that expects empty
        // text would also pass with a misspelt member name.
        QCOMPARE(members.value(member), value);
    }

    // Rows for HtmlText::toPlainText: tags are removed, paragraphs and breaks become newlines, and
    // character references are decoded.
    void commentsBecomePlainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text keeps its lines")
            << QStringLiteral("eins\nzwei & drei") << QStringLiteral("eins\nzwei & drei");
        QTest::newRow("paragraphs") << QStringLiteral("<p>Erster</p>\n<p>Zweiter <b>fett</b></p>")
                                    << QStringLiteral("Erster\nZweiter fett");
        QTest::newRow("breaks") << QStringLiteral("a<br>b<BR />c") << QStringLiteral("a\nb\nc");
        QTest::newRow("references") << QStringLiteral("<i>Gr&uuml;&szlig;e</i>&nbsp;&#8364;&#x41;")
                                    << QStringLiteral("Grüße €A");
        // References to code 0, to a surrogate and to a value above the Unicode range are left in
        // the text as written, while the tag around x is still removed.
        QTest::newRow("no code point") << QStringLiteral("<b>x</b>&#0;&#xD800;&#99999999;")
                                       << QStringLiteral("x&#0;&#xD800;&#99999999;");
    }
    void commentsBecomePlainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(importing::HtmlText::toPlainText(html), text);
    }

    // extra-fields.xml carries fields beyond the standard set, a loan for the first entry and a
    // cover given as an absolute file path.
    void userFieldsAndLoans()
    {
        const ReadResult result =
            TellicoReader::readFile(kData + QStringLiteral("extra-fields.xml"));
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 2);
        const ImportedEntry& lent = result.entries[0];
        QCOMPARE(lent.entry.originaltitel, QStringLiteral("Above the Clouds"));
        // a UPC-A becomes its EAN-13: a "0" before the 12 digits, the check digit kept
        QCOMPARE(lent.entry.ean, QStringLiteral("0012345678905"));
        QCOMPARE(result.entries[1].entry.ean, QStringLiteral("4006381333931"));
        QVERIFY(lent.loan);
        // the loan's text is its remark
        QCOMPARE(*lent.loan, (ImportedLoan{QStringLiteral("Jörg Bäcker"), QDate(2024, 3, 5),
                                           QStringLiteral("Bitte bald zurück")}));
        QVERIFY(!result.entries[1].loan);
        // An absolute cover path is passed on unchanged, even when the file does not exist; no
        // image data is loaded for it.
        QCOMPARE(lent.coverFile, QStringLiteral("/tmp/nirgendwo/hülle.jpg"));
        QVERIFY(lent.coverData.isEmpty());
    }

    void loansMayComeBeforeTheirEntries()
    {
        // The borrowers block comes before the entries, so loans must be held until their entry is
        // read; entryRef 5 matches the second entry, and entryRef 99 matches none.
        const QByteArray xml =
            "<tellico><collection title=\"x\" type=\"3\"><borrowers>"
            "<borrower name=\"Ute\" uid=\"b\"><loan uid=\"1\" entryRef=\"5\" "
            "loanDate=\"2023-12-24\">\n  Weihnachten &amp; Neujahr \n</loan>"
            "<loan uid=\"2\" entryRef=\"99\" loanDate=\"2023-12-25\"/></borrower></borrowers>"
            "<entry id=\"4\"><title>A</title></entry><entry id=\"5\"><title>B</title></entry>"
            "</collection></tellico>";
        const ReadResult result = TellicoReader::readXml(xml);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 2);
        QVERIFY(!result.entries[0].loan);
        // Only the entry with id 5 gets a loan, and the unmatched loan for 99 is dropped without
        // an error; the loan text comes back trimmed and with &amp; decoded.
        QVERIFY(result.entries[1].loan);
        QCOMPARE(*result.entries[1].loan, (ImportedLoan{QStringLiteral("Ute"), QDate(2023, 12, 24),
                                                        QStringLiteral("Weihnachten & Neujahr")}));
    }

    // video.xml has one cover embedded as image data in the XML and one named as a file beside it.
    void coversEmbeddedAndReferenced()
    {
        const ReadResult result = TellicoReader::readFile(kData + QStringLiteral("video.xml"));
        QCOMPARE(result.entries.size(), 2);
        QCOMPARE(result.entries[0].coverName, QStringLiteral("abc123.png"));
        QCOMPARE(result.entries[0].coverData, redPng());
        QCOMPARE(result.entries[0].coverFile, QString());
        // A relative cover name is resolved against the folder of the XML file, here the fixture
        // folder.
        QCOMPARE(result.entries[1].coverFile, kData + QStringLiteral("covers/linked.png"));
        QVERIFY(result.entries[1].coverData.isEmpty());
        QCOMPARE(result.entries[1].coverName, QString());
    }

    // A .tc file is a zip with tellico.xml and the images; covers named in the XML are looked up
    // under images/.
    void zippedCollectionWithItsImages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("filme.tc"));
        QVERIFY(
            writeZip(path, {{QStringLiteral("tellico.xml"), fixture(QStringLiteral("zipped.xml"))},
                            {QStringLiteral("images/archiv.png"), redPng()}}));
        const ReadResult result = TellicoReader::readFile(path);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        QCOMPARE(result.entries[0].entry.titel, QStringLiteral("Im Archiv"));
        // the cover stays in the zip until the entry is written
        const ImportedEntry& archived = result.entries[0];
        QCOMPARE(archived.coverName, QStringLiteral("archiv.png"));
        QVERIFY(archived.coverData.isEmpty());
        // The reader records the absolute archive path and the member name instead of the bytes,
        // so the image is read only later through ImageArchive.
        QCOMPARE(archived.coverArchive, QFileInfo(path).absoluteFilePath());
        QCOMPARE(archived.coverMember, QStringLiteral("images/archiv.png"));
        TellicoReader::ImageArchive archive(archived.coverArchive);
        QCOMPARE(archive.read(archived.coverMember), redPng());
        // A member that is not in the archive reads as false instead of as data.
        QVERIFY(!archive.read(QStringLiteral("images/fehlt.png")));

        // the embedded images of the XML serve inside a zip as well
        QVERIFY(writeZip(path,
                         {{QStringLiteral("tellico.xml"), fixture(QStringLiteral("video.xml"))}}));
        const ReadResult video = TellicoReader::readFile(path);
        QCOMPARE(video.error, QString());
        QCOMPARE(video.entries.size(), 2);
        QCOMPARE(video.entries[0].coverData, redPng());
        QCOMPARE(video.entries[0].entry.titel, QStringLiteral("Männer & Mörder"));
    }

    // The cover name "../tellico.xml" would lead from images/ back to the collection member
    // itself; the entry still arrives, but without any cover.
    void coverIdsNeverLeaveTheImagesFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("filme.tc"));
        QByteArray xml = fixture(QStringLiteral("zipped.xml"));
        xml.replace("<cover>archiv.png</cover>", "<cover>../tellico.xml</cover>");
        QVERIFY(writeZip(path, {{QStringLiteral("tellico.xml"), xml}}));
        const ReadResult result = TellicoReader::readFile(path);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        QVERIFY(result.entries[0].coverData.isEmpty());
        QCOMPARE(result.entries[0].coverName, QString());
    }

    // Each row stores content either as a raw file or as tellico.xml inside a zip, and names the
    // exact error expected; every refusal also leaves the entry list empty.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("zipped"); // content goes into a zip as tellico.xml
        QTest::addColumn<QString>("message");
        const QByteArray head = "<tellico><collection title=\"x\" type=\"3\"><entry id=\"1\">";
        const QByteArray tail = "</entry></collection></tellico>";
        QTest::newRow("neither zip nor XML")
            << QByteArray("Titel;Regie\nEin Film;Jemand\n") << false
            << QStringLiteral(
                   "Die Datei ist keine Tellico-Sammlung (weder ein Zip-Archiv noch XML).");
        QTest::newRow("broken XML")
            << QByteArray("<tellico>\n<collection title=\"x\" type=\"3\">\n<entry "
                          "id=\"1\">\n</collection>\n</tellico>")
            << false << QStringLiteral("Die Tellico-Datei enthält fehlerhaftes XML (Zeile 4).");
        QTest::newRow("broken XML in a zip")
            << QByteArray("<tellico><collection") << true
            << QStringLiteral("Die Tellico-Datei enthält fehlerhaftes XML (Zeile 1).");
        QTest::newRow("other XML") << QByteArray("<html><body/></html>") << false
                                   << QStringLiteral("Die XML-Datei ist keine Tellico-Sammlung.");
        QTest::newRow("books") << fixture(QStringLiteral("books.xml")) << false
                               << QStringLiteral("Die Sammlung ist keine Videosammlung und kann "
                                                 "nicht importiert werden.");
        QTest::newRow("books in a zip")
            << fixture(QStringLiteral("books.xml")) << true
            << QStringLiteral(
                   "Die Sammlung ist keine Videosammlung und kann nicht importiert werden.");
        // Any entity declaration is refused, not just large expansions; this one would only turn
        // &b; into 100 characters.
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE tellico [\n<!ENTITY a "
                          "\"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n") +
                   head + "<title>&b;</title>" + tail
            << false
            << QStringLiteral(
                   "Die Tellico-Datei enthält Entity-Deklarationen und wird nicht gelesen.");
        // 100 nested elements inside an entry exceed the depth the reader allows; the next row
        // shows the same limit holds outside any collection.
        QTest::newRow("deep nesting")
            << head + QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100) + tail
            << false << QStringLiteral("Die Tellico-Datei ist zu tief verschachtelt.");
        QTest::newRow("deep nesting outside the collection")
            << QByteArray("<tellico>") + QByteArray("<a>").repeated(100) +
                   QByteArray("</a>").repeated(100) + "</tellico>"
            << false << QStringLiteral("Die Tellico-Datei ist zu tief verschachtelt.");
        const QString tooBig = QStringLiteral("Die Datei ist zu groß und wird nicht gelesen.");
        // kMaxHeldElements children in one entry are already too many.
        QTest::newRow("too many elements in one entry")
            << head + QByteArray("<a/>").repeated(TellicoReader::kMaxHeldElements) + tail << false
            << tooBig;
        // One entry more than kMaxEntries is refused as too big, while
        // asManyEntriesAsAllowedAreRead shows that exactly kMaxEntries is read.
        QTest::newRow("too many entries")
            << QByteArray("<tellico><collection title=\"x\" type=\"3\">") +
                   QByteArray("<entry id=\"1\"/>").repeated(TellicoReader::kMaxEntries + 1) +
                   "</collection></tellico>"
            << false << tooBig;
        // An end-record signature followed by 18 zero bytes is a full 22-byte record for an
        // archive with no members.
        QTest::newRow("an empty zip")
            << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << false
            << QStringLiteral("Das Zip-Archiv enthält keine Datei tellico.xml.");
        // 11 bytes: a local-header signature followed by text, with no end record anywhere.
        QTest::newRow("a zip header and nothing behind it")
            << QByteArray("PK\x03\x04 kaputt", 11) << false
            << QStringLiteral("Das Zip-Archiv ist beschädigt.");
        // forged end records: the library would read a directory of that size into memory
        QTest::newRow("an end record claiming a huge directory")
            << QByteArray("PK\x03\x04 kaputt", 11) + endRecord(10, 0x7FFFFFFF) << false << tooBig;
        // 11 is the length of the broken header in front, so the zip64 record starts at offset 11.
        QTest::newRow("a zip64 record claiming 2^40 members")
            << QByteArray("PK\x03\x04 kaputt", 11) + zip64Tail(11, quint64(1) << 40, 46) << false
            << tooBig;
        QTest::newRow("a zip64 record claiming a million members")
            << QByteArray("PK\x03\x04 kaputt", 11) + zip64Tail(11, 1000000, 46) << false << tooBig;
        // a comment after the end record that only looks like one
        QTest::newRow("an end record behind a comment")
            << QByteArray("PK\x03\x04 kaputt", 11) + endRecord(10, 0x7FFFFFFF, 22) +
                   QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')
            << false << tooBig;
    }
    // The file is written under a .tc name in both cases, so the reader has to tell zip from XML
    // by content rather than by name.
    void badInputIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, zipped);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sammlung.tc"));
        if (zipped) {
            QVERIFY(writeZip(path, {{QStringLiteral("tellico.xml"), content}}));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The error text is compared exactly, so any change to a message must be made here as
        // well.
        const ReadResult result = TellicoReader::readFile(path);
        QCOMPARE(result.error, message);
        QVERIFY(result.entries.isEmpty());
    }

    // A collection saved by an editor may start with a byte order mark and blank lines.
    void xmlAfterByteOrderMarkAndBlanks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sammlung.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The three bytes are the UTF-8 byte order mark, followed by a blank line and a line of
        // spaces before the XML.
        file.write("\xEF\xBB\xBF\n  \n" + fixture(QStringLiteral("video.xml")));
        file.close();
        const ReadResult result = TellicoReader::readFile(path);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 2);
        QCOMPARE(result.entries[0].entry.titel, QStringLiteral("Männer & Mörder"));
    }

    // The upper bound for entries: exactly kMaxEntries, each with one child element, is still
    // accepted.
    void asManyEntriesAsAllowedAreRead()
    {
        const QByteArray xml =
            QByteArray("<tellico><collection title=\"x\" type=\"3\">") +
            QByteArray("<entry id=\"1\"><a/></entry>").repeated(TellicoReader::kMaxEntries) +
            "</collection></tellico>";
        const ReadResult result = TellicoReader::readXml(xml);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), TellicoReader::kMaxEntries);
    }

    // A valid collection stored under another member name does not count; the zip is refused as
    // having no tellico.xml.
    void zipWithoutTheCollection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("leer.tc"));
        QVERIFY(
            writeZip(path, {{QStringLiteral("images/a.png"), redPng()},
                            {QStringLiteral("andere.xml"), fixture(QStringLiteral("video.xml"))}}));
        const ReadResult result = TellicoReader::readFile(path);
        QCOMPARE(result.error, QStringLiteral("Das Zip-Archiv enthält keine Datei tellico.xml."));
        QVERIFY(result.entries.isEmpty());
    }

    // A cover member that inflates past its cap is not read past it, whether the archive
    // declares its size honestly or forges a small one: no cover, and the collection still
    // reads. tellico.xml itself is capped the same way.
    void oversizedMembersAreNotRead_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("forged");
        QTest::newRow("cover, declared size") << QStringLiteral("images/archiv.png") << false;
        QTest::newRow("cover, forged size") << QStringLiteral("images/archiv.png") << true;
        QTest::newRow("collection, declared size") << QStringLiteral("tellico.xml") << false;
        QTest::newRow("collection, forged size") << QStringLiteral("tellico.xml") << true;
    }
    // The limit is checked against inflated bytes, both through declared sizes and, for forged
    // rows, while inflating; a too-large tellico.xml refuses the whole file, while a too-large
    // cover is only left out.
    void oversizedMembersAreNotRead()
    {
        QFETCH(QString, member);
        QFETCH(bool, forged);
        const bool cover = member.startsWith(QLatin1String("images/"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bombe.tc"));
        // The member holds one byte more than its limit: the image bytes followed by zeros up to
        // kMaxImageBytes or kMaxXmlBytes plus 1.
        const QByteArray huge = redPng() + QByteArray((cover ? TellicoReader::kMaxImageBytes
                                                             : TellicoReader::kMaxXmlBytes) +
                                                          1 - redPng().size(),
                                                      '\0');
        QVERIFY(writeZip(path, {{QStringLiteral("tellico.xml"),
                                 cover ? fixture(QStringLiteral("zipped.xml")) : huge},
                                {QStringLiteral("images/archiv.png"), cover ? huge : redPng()}}));
        // The archive file stays below 200 KiB, so any refusal has to come from the inflated size,
        // not from the size of the file.
        QVERIFY(QFileInfo(path).size() < 200 * 1024);
        if (forged) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const QByteArray name = member.toUtf8();
            // Patches the 4-byte uncompressed size in every header of the given kind whose name
            // matches the member, and returns how many headers it changed.
            const auto forge = [&](const QByteArray& signature, int sizeOffset, int nameOffset) {
                int patched = 0;
                // After each match the search restarts 4 bytes later, past that signature.
                for (qsizetype at = bytes.indexOf(signature); at >= 0;
                     at = bytes.indexOf(signature, at + 4)) {
                    if (bytes.mid(at + nameOffset, name.size()) != name)
                        continue;
                    // 100 as a 4-byte little-endian value: the forged size the headers claim.
                    const char small[4] = {100, 0, 0, 0};
                    bytes.replace(at + sizeOffset, 4, small, 4);
                    ++patched;
                }
                return patched;
            };
            // In a local header the uncompressed size is at offset 22 and the file name at offset
            // 30.
            QCOMPARE(forge(QByteArray("PK\x03\x04"), 22, 30), 1); // local header
            // In a central directory header the uncompressed size is at offset 24 and the file
            // name at offset 46.
            QCOMPARE(forge(QByteArray("PK\x01\x02"), 24, 46), 1); // central directory
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const ReadResult result = TellicoReader::readFile(path);
        // An oversized tellico.xml is refused as a whole, with the same message as the other size
        // limits.
        if (!cover) {
            QCOMPARE(result.error, QStringLiteral("Die Datei ist zu groß und wird nicht gelesen."));
            QVERIFY(result.entries.isEmpty());
            return;
        }
        QCOMPARE(result.error, QString());
        QCOMPARE(result.entries.size(), 1);
        // A new ImageArchive on the same file: the cover read fails, and the other members still
        // read after that failure.
        TellicoReader::ImageArchive archive(path);
        QVERIFY(!archive.read(result.entries[0].coverMember));
        // the archive still gives its other members afterwards
        QVERIFY(archive.read(QStringLiteral("tellico.xml")));
    }

    // From memory a cover the XML only names cannot be found, and a name with a folder in it
    // never comes out as coverName.
    void fromMemoryOnlyEmbeddedCoversArrive()
    {
        // Parsed from memory there is no folder or archive to resolve names against, so
        // zipped.xml's named cover gives no name and no data.
        const ReadResult named = TellicoReader::readXml(fixture(QStringLiteral("zipped.xml")));
        QCOMPARE(named.error, QString());
        QCOMPARE(named.entries.size(), 1);
        QCOMPARE(named.entries[0].coverName, QString());
        QVERIFY(named.entries[0].coverData.isEmpty());

        const ReadResult video = TellicoReader::readXml(fixture(QStringLiteral("video.xml")));
        QCOMPARE(video.entries.size(), 2);
        QCOMPARE(video.entries[0].coverName, QStringLiteral("abc123.png"));
        QCOMPARE(video.entries[0].coverData, redPng());
        QCOMPARE(video.entries[1].coverName, QString()); // covers/linked.png without a folder
        QCOMPARE(video.entries[1].coverFile, QString());
    }
};

// Runs the tests with a core application and no GUI; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTellicoReader)
#include "tst_tellicoReader.moc"
