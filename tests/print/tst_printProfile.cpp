/*
 * Checks the print profile text format from both directions: PrintProfile::fromLines and read turn
 * lines into a profile, write turns a profile into CR LF-separated Cp1252 bytes, and ProfileFont
 * and the colour helpers convert single values. Most rows build their input from header(), which
 * gives the eight leading lines, and record(), which gives six lines per field. load_template_list
 * builds the print dialog's list of profiles from a folder. It is tested against the reader so
 * both accept the same files, and against FIFOs, huge files and damaged files that it must skip or
 * read only in part. DefaultProfiles::writeTo is checked byte for byte and for restoring changed
 * or deleted files.
 */
#include "common/Cp1252.h"
#include "print/DefaultProfiles.h"
#include "print/PrintProfile.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <new>

using namespace Qt::StringLiterals;

using korvel::print::PrintProfile;
using korvel::print::ProfileField;
using korvel::print::ProfileFont;
using korvel::print::ProfileListEntry;

namespace {

// Gives the marker, version, name and description lines, then the orientation, colour mode,
// lent-marking flag and mark colour that settingsLines reads. Only the name line is a parameter,
// so leadingLines can vary it while the other seven stay valid.
QStringList header(const QString& name = QStringLiteral("Name=Test"))
{
    return {
        u"[Druckprofil]"_s, u"Version=1.1"_s, name, u"Beschreibung=Kurz"_s, u"1"_s, u"1"_s, u"1"_s,
        u"16744576"_s};
}

// Gives one field record of six lines: caption, width, font text, line count, font colour and
// background, in the order the writer emits them in writeAndReadBack. Every record shares the same
// five values after the caption, so fieldRecords can compare each field against one pattern.
QStringList record(const QString& caption)
{
    return {caption, u"25"_s, u"Arial;26;S"_s, u"1"_s, u"0"_s, u"16764057"_s};
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed open ends only this helper through QVERIFY and marks the test failed; the calling
    // test function keeps running.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file shows up as a byte
    // mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPrintProfile : public QObject
{
    Q_OBJECT

  private slots:
    void fieldRecords_data()
    {
        // Fields are read only as complete six-line records after the eight leading lines. A
        // trailing part of one to five lines is dropped, and input with no room for a record still
        // gives a profile, one with no fields.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("only the eight leading lines") << header() << QStringList{};
        QTest::newRow("two records") << header() + record(u"Titel"_s) + record(u"Genre"_s)
                                     << QStringList{u"Titel"_s, u"Genre"_s};
        QTest::newRow("single trailing line ignored")
            << header() + record(u"Titel"_s) + QStringList{u"Genre"_s} << QStringList{u"Titel"_s};
        // These rows hold partial trailing records of two to five lines; the one-line case is the
        // row above. With n = 5 the input has 8 + 6 + 5 = 19 lines, and only the first record
        // fits.
        for (int n = 2; n <= 5; ++n)
            QTest::addRow("trailing record of %d lines left out", n)
                << header() + record(u"Titel"_s) + record(u"Genre"_s).mid(0, n)
                << QStringList{u"Titel"_s};
        // Five lines keep the marker and version, so the profile is still valid; it simply has no
        // fields.
        QTest::newRow("fewer than eight lines") << header().mid(0, 5) << QStringList{};
    }
    void fieldRecords()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, captions);
        const auto p = PrintProfile::fromLines(lines);
        // Every row must give a profile; only the field list differs between rows.
        QVERIFY(p);
        QStringList read;
        for (const ProfileField& f : p->fields)
            read << f.caption;
        QCOMPARE(read, captions);
        // The five strings after the caption come through unchanged, so fields hold the raw text
        // of their lines.
        for (const ProfileField& f : p->fields)
            QCOMPARE(f, (ProfileField{f.caption, u"25"_s, u"Arial;26;S"_s, u"1"_s, u"0"_s,
                                      u"16764057"_s}));
    }

    void leadingLines_data()
    {
        // The name and description are the third and fourth lines with their first five characters
        // cut off, whether or not they start with "Name=". The first two lines decide validity in
        // these rows: the marker must match exactly, case and blanks included, and the version
        // must be "1.1". Two such lines alone make a valid profile with an empty name and
        // description.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("normal") << header() << true << "Test"
                                << "Kurz";
        QTest::newRow("bare Name=") << header(u"Name="_s) << true << ""
                                    << "Kurz";
        // "Standardprofil" loses "Stand" and gives "ardprofil"; "Nam" in the row below is shorter
        // than five characters and gives an empty name.
        QTest::newRow("missing prefix loses five characters")
            << header(u"Standardprofil"_s) << true << "ardprofil"
            << "Kurz";
        QTest::newRow("shorter than the prefix") << header(u"Nam"_s) << true << ""
                                                 << "Kurz";
        QTest::newRow("only the two marker lines")
            << QStringList{u"[Druckprofil]"_s, u"Version=1.1"_s} << true << ""
            << "";
        QTest::newRow("marker in other case")
            << QStringList{u"[druckprofil]"_s, u"Version=1.1"_s} + header().mid(2) << false << ""
            << "";
        QTest::newRow("marker with a blank")
            << QStringList{u"[Druckprofil] "_s, u"Version=1.1"_s} + header().mid(2) << false << ""
            << "";
        QTest::newRow("other version")
            << QStringList{u"[Druckprofil]"_s, u"Version=1.0"_s} + header().mid(2) << false << ""
            << "";
        QTest::newRow("one line") << QStringList{u"[Druckprofil]"_s} << false << ""
                                  << "";
        QTest::newRow("nothing") << QStringList{} << false << ""
                                 << "";
    }
    void leadingLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(QString, description);
        const auto p = PrintProfile::fromLines(lines);
        // Invalid input must give an empty result, not a profile with empty fields.
        QCOMPARE(bool(p), valid);
        if (p) {
            QCOMPARE(p->name, name);
            QCOMPARE(p->description, description);
        }

        // the print dialog's list agrees with the reader
        QTemporaryDir dir;
        // The same lines go into p.tpf, so the list sees exactly what fromLines saw.
        QVERIFY(korvel::Cp1252::writeLines(dir.filePath(u"p.tpf"_s), lines));
        const auto rows = korvel::print::load_template_list(dir.path());
        // A valid file gets a row with its name, description and file name; an invalid one gets no
        // row at all.
        if (valid)
            QCOMPARE(rows, (QList<ProfileListEntry>{{name, description, u"p.tpf"_s}}));
        else
            QVERIFY(rows.isEmpty());
    }

    void settingsLines()
    {
        // Lines five to eight are read as numbers: orientation, colour mode, lent marking and mark
        // colour.
        auto p = PrintProfile::fromLines({u"[Druckprofil]"_s, u"Version=1.1"_s, u"Name=A"_s,
                                          u"Beschreibung=B"_s, u"0"_s, u"0"_s, u"2"_s, u"255"_s});
        QVERIFY(p);
        QCOMPARE(p->orientation, 0);
        QCOMPARE(p->colourMode, 0);
        QVERIFY(p->markLent); // any number but 0 marks
        QCOMPARE(p->markColour, 255u);
        // Text that is no number does not make the profile invalid. It gives 0 for the
        // orientation, off for marking and PrintProfile::defaultMarkColour for the colour.
        p = PrintProfile::fromLines({u"[Druckprofil]"_s, u"Version=1.1"_s, u"Name=A"_s,
                                     u"Beschreibung=B"_s, u"quer"_s, u""_s, u"nein"_s, u"rot"_s});
        QVERIFY(p);
        QCOMPARE(p->orientation, 0);
        QVERIFY(!p->markLent);
        QCOMPARE(p->markColour, PrintProfile::defaultMarkColour);
    }

    void writeAndReadBack()
    {
        // The colour mode is left unset here and is written as 1 in the settings block below.
        PrintProfile p;
        p.name = QStringLiteral("Große Übersicht €");
        p.description = QStringLiteral("Zeile eins\r\nZeile zwei\nZeile drei");
        p.orientation = 0;
        p.markLent = true;
        p.markColour = 13434828;
        // make takes typed values and stores them as text. A default ProfileFont is written as
        // "Arial;26;S" and BoldItalic as the letters "FK", as the expected tail of the file shows.
        p.fields << ProfileField::make(
                        u"Kostüme"_s, 30,
                        ProfileFont{u"Times New Roman"_s, 12, ProfileFont::BoldItalic}, 3, 255,
                        16777215)
                 << ProfileField::make(u"Titel"_s, 70, ProfileFont{}, 0, 0, 10092543);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"neu.tpf"_s);
        QVERIFY(p.write(path));
        const QByteArray bytes = readBytes(path);
        // The name's ß, Ü and € are written as one Cp1252 byte each.
        QVERIFY(bytes.startsWith("[Druckprofil]\r\nVersion=1.1\r\nName=Gro\xDF"
                                 "e \xDC"
                                 "bersicht \x80\r\n"));
        // The CR LF and LF breaks in the description each become one blank, so it stays on its
        // single line. The settings follow in order: orientation 0, colour mode 1, marking 1, then
        // the mark colour.
        QVERIFY(bytes.contains(
            "\r\nBeschreibung=Zeile eins Zeile zwei Zeile drei\r\n0\r\n1\r\n1\r\n13434828\r\n"));
        // The fields end the file in list order, six lines each, with a final CR LF.
        QVERIFY(bytes.endsWith(
            "\r\nKost\xFCme\r\n30\r\nTimes New Roman;12;FK\r\n3\r\n255\r\n16777215\r\n"
            "Titel\r\n70\r\nArial;26;S\r\n0\r\n0\r\n10092543\r\n"));
        const auto back = PrintProfile::read(path);
        QVERIFY(back);
        PrintProfile expected = p;
        expected.description = QStringLiteral("Zeile eins Zeile zwei Zeile drei");
        // The read-back profile equals the original except for the flattened description.
        QCOMPARE(*back, expected);
        // The stored "0" stays as written, but maxLines reads it as 1.
        QCOMPARE(back->fields[1].maxLines(), 1); // 0 acts as 1
        // parsedFont turns the stored "FK" back into BoldItalic.
        QCOMPARE(back->fields[0].parsedFont().style, ProfileFont::BoldItalic);
    }

    void fonts_data()
    {
        // Font text is "name;size;style". The style letters are S for standard, F for bold, K for
        // italic and FK for both; an unknown or missing letter gives Standard. A size that is
        // missing or not a number falls back to 26, and empty text gives an empty name at size 26.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("style");
        QTest::newRow("standard") << "Arial;26;S"
                                  << "Arial" << 26 << int(ProfileFont::Standard);
        QTest::newRow("bold") << "Arial;30;F"
                              << "Arial" << 30 << int(ProfileFont::Bold);
        QTest::newRow("italic") << "Courier New;8;K"
                                << "Courier New" << 8 << int(ProfileFont::Italic);
        QTest::newRow("bold italic") << "Times;12;FK"
                                     << "Times" << 12 << int(ProfileFont::BoldItalic);
        QTest::newRow("unknown style") << "Arial;12;X"
                                       << "Arial" << 12 << int(ProfileFont::Standard);
        QTest::newRow("no style") << "Arial;12"
                                  << "Arial" << 12 << int(ProfileFont::Standard);
        QTest::newRow("size not a number") << "Arial;groß;F"
                                           << "Arial" << 26 << int(ProfileFont::Bold);
        QTest::newRow("name only") << "Verdana"
                                   << "Verdana" << 26 << int(ProfileFont::Standard);
        QTest::newRow("empty") << ""
                               << "" << 26 << int(ProfileFont::Standard);
    }
    void fonts()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, style);
        const ProfileFont f = ProfileFont::parse(text);
        QCOMPARE(f.name, name);
        QCOMPARE(f.size, size);
        QCOMPARE(int(f.style), style);
        // Parsing the text that text() builds gives the same text again, so a font survives
        // repeated save and load.
        QCOMPARE(ProfileFont::parse(f.text()).text(), f.text());
    }

    void colours_data()
    {
        // Colour values keep red in the low byte, green in the middle byte and blue in the high
        // byte. For example, 16744576 is 0xFF8080, which gives blue 255 and red and green 128. The
        // last row shows that 255 alone is pure red.
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("light blue") << 16744576u << QColor(128, 128, 255);
        QTest::newRow("16764057") << 16764057u << QColor(153, 204, 255);
        QTest::newRow("13434828") << 13434828u << QColor(204, 255, 204);
        QTest::newRow("10079487") << 10079487u << QColor(255, 204, 153);
        QTest::newRow("10092543") << 10092543u << QColor(255, 255, 153);
        QTest::newRow("white") << 16777215u << QColor(255, 255, 255);
        QTest::newRow("black") << 0u << QColor(0, 0, 0);
        QTest::newRow("pure red in the low byte") << 255u << QColor(255, 0, 0);
    }
    void colours()
    {
        QFETCH(quint32, value);
        QFETCH(QColor, colour);
        QCOMPARE(korvel::print::colourFromValue(value), colour);
        // Converting back gives the original value for every row, so on these colours the two
        // helpers undo each other.
        QCOMPARE(korvel::print::colourValue(colour), value);
    }

    void defaultProfiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"prog/Druckprofile"_s);
        // writeTo creates the "prog/Druckprofile" folder, which does not exist yet, and writes
        // three profiles into it. One file is compared byte for byte; the other two are checked
        // through the reader.
        QVERIFY(korvel::print::DefaultProfiles::writeTo(folder));
        const QByteArray quer = readBytes(folder + u"/Profil Standard Farbe Quer.tpf"_s);
        QCOMPARE(
            quer,
            QByteArray("[Druckprofil]\r\nVersion=1.1\r\nName=Standard Querformat, Farbe\r\n"
                       "Beschreibung=Das Profil entspricht dem Standard-Farbprofil fr\xFCh"
                       "erer DVD "
                       "Korvel-Versionen. Verliehene DVDs werden farblich markiert, der Ausdruck "
                       "erfolgt im Querformat.\r\n1\r\n1\r\n1\r\n16744576\r\n"
                       "Nummer\r\n8\r\nArial;26;S\r\n1\r\n0\r\n16764057\r\n"
                       "Titel\r\n25\r\nArial;26;S\r\n1\r\n0\r\n13434828\r\n"
                       "Darsteller\r\n50\r\nArial;26;S\r\n1\r\n0\r\n10079487\r\n"
                       "Genre\r\n10\r\nArial;26;S\r\n1\r\n0\r\n10092543\r\n"
                       "Laufzeit\r\n7\r\nArial;26;S\r\n1\r\n0\r\n10092543\r\n"));

        // In the colour portrait profile, orientation 0 marks the Hoch files, while the Quer file
        // above writes 1. This profile marks lent entries and has four fields, with Darsteller at
        // 54 instead of 50.
        const auto hoch = PrintProfile::read(folder + u"/Profil Standard Farbe Hoch.tpf"_s);
        QVERIFY(hoch);
        QCOMPARE(hoch->orientation, 0);
        QVERIFY(hoch->markLent);
        QCOMPARE(hoch->fields.size(), 4);
        QCOMPARE(hoch->fields[2], (ProfileField{u"Darsteller"_s, u"54"_s, u"Arial;26;S"_s, u"1"_s,
                                                u"0"_s, u"10079487"_s}));
        // The black-and-white profile turns marking off and gives every field a white background.
        const auto sw = PrintProfile::read(folder + u"/Profil Standard SW Hoch.tpf"_s);
        QVERIFY(sw);
        QCOMPARE(sw->name, QStringLiteral("Standard Hochformat, S/W"));
        QVERIFY(!sw->markLent);
        for (const ProfileField& f : sw->fields)
            QCOMPARE(f.background, QStringLiteral("16777215"));

        // a changed or deleted default profile is back after the next start
        QVERIFY(
            korvel::Cp1252::writeLines(folder + u"/Profil Standard Farbe Quer.tpf"_s, {u"x"_s}));
        QVERIFY(QFile::remove(folder + u"/Profil Standard SW Hoch.tpf"_s));
        // Running writeTo again restores the overwritten file to its exact bytes and recreates the
        // deleted one.
        QVERIFY(korvel::print::DefaultProfiles::writeTo(folder));
        QCOMPARE(readBytes(folder + u"/Profil Standard Farbe Quer.tpf"_s), quer);
        QVERIFY(QFile::exists(folder + u"/Profil Standard SW Hoch.tpf"_s));

        const auto rows = korvel::print::load_template_list(folder);
        // The rows come in profile-name order, not file-name order: "Standard Querformat, Farbe"
        // comes last, although its file name sorts before the S/W file.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].name, QStringLiteral("Standard Hochformat, Farbe"));
        QCOMPARE(rows[1].name, QStringLiteral("Standard Hochformat, S/W"));
        QCOMPARE(rows[2].fileName, QStringLiteral("Profil Standard Farbe Quer.tpf"));
    }

    void profileListLeavesOutDamagedFiles()
    {
        // Only .tpf files with a valid head get rows. other.txt is skipped despite its valid
        // content, and the empty file, the random bytes and the directory named folder.tpf are
        // left out. A file with LF line ends and only three lines is listed with an empty
        // description.
        QTemporaryDir dir;
        QVERIFY(korvel::Cp1252::writeLines(dir.filePath(u"b.tpf"_s), header(u"Name=beta"_s)));
        QVERIFY(korvel::Cp1252::writeLines(dir.filePath(u"a.tpf"_s), header(u"Name=Äpfel"_s)));
        QVERIFY(korvel::Cp1252::writeLines(dir.filePath(u"other.txt"_s),
                                           header(u"Name=kein Profil"_s)));
        writeBytes(dir.filePath(u"empty.tpf"_s), {});
        QByteArray noise(4096, '\0');
        // A fixed seed gives the same 4096 bytes on every run.
        QRandomGenerator rng(8);
        for (char& c : noise)
            c = char(rng.bounded(256));
        writeBytes(dir.filePath(u"noise.tpf"_s), noise);
        writeBytes(dir.filePath(u"lf.tpf"_s), "[Druckprofil]\nVersion=1.1\nName=Nur LF\n");
        QVERIFY(QDir(dir.path()).mkdir(u"folder.tpf"_s));

        const auto rows = korvel::print::load_template_list(dir.path());
        // The rows are in name order but not code-point order: "Äpfel" comes before "beta", and
        // "beta" before "Nur LF".
        QCOMPARE(rows, (QList<ProfileListEntry>{{u"Äpfel"_s, u"Kurz"_s, u"a.tpf"_s},
                                                {u"beta"_s, u"Kurz"_s, u"b.tpf"_s},
                                                {u"Nur LF"_s, u""_s, u"lf.tpf"_s}}));
        // The reader rejects the files the list leaves out, and a missing file gives no profile.
        QVERIFY(!PrintProfile::read(dir.filePath(u"noise.tpf"_s)));
        QVERIFY(!PrintProfile::read(dir.filePath(u"empty.tpf"_s)));
        QVERIFY(!PrintProfile::read(dir.filePath(u"missing.tpf"_s)));
        // A folder that does not exist gives an empty list.
        QVERIFY(korvel::print::load_template_list(dir.filePath(u"nowhere"_s)).isEmpty());
        // The profile editor shows this exact text when the reader rejects a file it opens.
        QCOMPARE(PrintProfile::invalidFormatMessage(),
                 QStringLiteral("Das angegebene Profil ist ungültig, da das Dateiformat nicht "
                                "erkannt werden konnte."));
    }

    void profileListLeavesOutFifos_data()
    {
        // One row has a FIFO in the folder under a .tpf name. The other has a .tpf symlink there
        // that points to a FIFO outside the folder, so the list must judge the file the link leads
        // to.
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("FIFO") << false;
        QTest::newRow("link to a FIFO") << true;
    }
    // Opening a FIFO for reading waits for a writer that never comes: the list must not try.
    void profileListLeavesOutFifos()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QDir d(dir.path());
        QVERIFY(d.mkdir(u"Druckprofile"_s));
        const QString folder = d.filePath(u"Druckprofile"_s);
        QVERIFY(korvel::Cp1252::writeLines(folder + u"/a.tpf"_s, header(u"Name=Echt"_s)));
        // In the link row, the FIFO lives outside the profile folder and only the link carries the
        // .tpf name.
        const QString fifo = throughLink ? d.filePath(u"rohr"_s) : folder + u"/rohr.tpf"_s;
        QVERIFY(testsupport::makeFifo(fifo));
        if (throughLink)
            QVERIFY(QFile::link(fifo, folder + u"/rohr.tpf"_s));

        QList<ProfileListEntry> rows;
        // The list is built inside testsupport::returnsWhileFifosStayQuiet, which is given the
        // FIFO path. A false result fails the test with the message that the list waited.
        QVERIFY2(testsupport::returnsWhileFifosStayQuiet(
                     [&] { rows = korvel::print::load_template_list(folder); }, {fifo}),
                 "the list waited on the FIFO");
        // The real profile next to the FIFO is still listed.
        QCOMPARE(rows, (QList<ProfileListEntry>{{u"Echt"_s, u"Kurz"_s, u"a.tpf"_s}}));
    }

    // The list looks at a profile's first four lines only: one that goes on for gigabytes is
    // listed without being read whole.
    void profileListReadsOnlyTheHead()
    {
        QTemporaryDir dir;
        // The sparse file is 16 GiB, and its head holds a valid marker, version, name and
        // description.
        QVERIFY(testsupport::makeSparseFile(
            dir.filePath(u"gross.tpf"_s),
            "[Druckprofil]\r\nVersion=1.1\r\nName=Gross\r\nBeschreibung=Viel\r\n",
            qint64(16) << 30));
        QList<ProfileListEntry> rows;
        {
            // Address space is held to 1 GiB while the list runs, so reading the whole file would
            // fail to allocate. The braces end the limit before the comparison below.
            testsupport::AddressSpaceLimit limit(qint64(1) << 30);
            // The limit must actually be active; otherwise the test would prove nothing.
            QVERIFY(limit.active());
            try {
                rows = korvel::print::load_template_list(dir.path());
            } catch (const std::bad_alloc&) {
                // A failed allocation shows up as std::bad_alloc and becomes a test failure
                // instead of ending the run.
                QFAIL("the list tried to read the whole file");
            }
        }
        QCOMPARE(rows, (QList<ProfileListEntry>{{u"Gross"_s, u"Viel"_s, u"gross.tpf"_s}}));
    }

    // Files from other systems: CR alone ends a line as well as LF and CR LF.
    void crOnlyLineEnds()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(u"cr.tpf"_s), "[Druckprofil]\rVersion=1.1\rName=Nur CR\r"
                                              "Beschreibung=Alt\r0\r1\r1\r255\r"
                                              "Titel\r40\rArial;26;F\r2\r0\r16777215\r");
        // Both the list and the reader split the file on bare CR.
        QCOMPARE(korvel::print::load_template_list(dir.path()),
                 (QList<ProfileListEntry>{{u"Nur CR"_s, u"Alt"_s, u"cr.tpf"_s}}));
        const auto p = PrintProfile::read(dir.filePath(u"cr.tpf"_s));
        QVERIFY(p);
        QCOMPARE(p->orientation, 0);
        QVERIFY(p->markLent);
        QCOMPARE(p->markColour, 255u);
        // The field's strings come through as written, including the "F" style and two lines.
        QCOMPARE(p->fields, (QList<ProfileField>{{u"Titel"_s, u"40"_s, u"Arial;26;F"_s, u"2"_s,
                                                  u"0"_s, u"16777215"_s}}));
    }
};

// A QCoreApplication is enough here, since no widget is shown.
QTEST_GUILESS_MAIN(TestPrintProfile)
#include "tst_printProfile.moc"
