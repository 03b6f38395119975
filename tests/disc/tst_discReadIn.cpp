/*
 * Checks DiscReadIn on discs that test::DiscBuilder lays out in temporary folders: finding the
 * VIDEO_TS folder, choosing the main title set from the sizes of its video files, and reading the
 * chosen set into audio rows, subtitle rows, running time, video standard and medium type. Video
 * files are sparse, so gigabyte sizes cost no disk space. The volume size that decides the medium
 * type comes from a VolumeSizeFunction, so results do not depend on the machine's disks. Errors
 * are checked by exception type and by the folder or file name their messages carry.
 */
#include "disc/DiscFixture.h"
#include "disc/DiscReadIn.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::disc;

namespace {
constexpr qint64 MB = 1'000'000;
// 4,000,000,000 bytes for any path, which gives mediumType 0 as the reads below expect.
const VolumeSizeFunction dvd5 = [](const QString&) { return qint64(4'000'000'000); };
} // namespace

// Finding a disc's data in a folder, choosing its main title set and reading it.
class TestDiscReadIn : public QObject
{
    Q_OBJECT

  private slots:
    // The folder chosen may be the drive root or the VIDEO_TS folder itself, in any case.
    void discFolderFromRootOrVideoTs_data()
    {
        QTest::addColumn<bool>("lowerCase");
        QTest::addColumn<bool>("chooseVideoTs");
        QTest::newRow("drive root") << false << false;
        QTest::newRow("VIDEO_TS folder") << false << true;
        QTest::newRow("drive root, names in lower case") << true << false;
        QTest::newRow("video_ts folder in lower case") << true << true;
    }
    void discFolderFromRootOrVideoTs()
    {
        QFETCH(bool, lowerCase);
        QFETCH(bool, chooseVideoTs);
        QTemporaryDir tmp;
        // film() builds three title sets; set 3 has the largest film video, 1000 + 500 MB against
        // 800 MB in set 2 and 300 MB in set 1, whose 2000 MB menu is left out, so read() takes set
        // 3's streams.
        const test::DiscBuilder disc = test::DiscBuilder::film(tmp.path(), lowerCase);
        const std::optional<QString> folder =
            DiscReadIn::findDiscFolder(chooseVideoTs ? disc.videoTs() : disc.root());
        QVERIFY(folder);
        // Both starting points yield the absolute path of the VIDEO_TS folder as spelled on disk,
        // lower case included.
        QCOMPARE(*folder, QDir(disc.videoTs()).absolutePath());

        const DiscReading r = DiscReadIn::read(*folder, dvd5);
        // title set 3 holds the film: its streams, not those of sets 1 or 2
        QCOMPARE(r.audioRows, (QList<QStringList>{{u"Deutsch"_s, u"Dolby-AC3"_s, u"5.1"_s},
                                                  {u"Englisch"_s, u"MPEG-1"_s, u"2.0"_s}}));
        QCOMPARE(r.subtitleRows, (QList<QStringList>{{u"Englisch"_s, u"unspecified caption"_s},
                                                     {u"Deutsch"_s, u"unspecified caption"_s}}));
        // These values match the authored pal-two-audio file that film() copies in as set 3's
        // information file.
        QCOMPARE(r.runningTime, 1);
        QCOMPARE(r.videoStandard, 0);
        QCOMPARE(r.mediumType, 0);
    }

    void folderWithoutDiscData()
    {
        QTemporaryDir tmp;
        // An empty folder, a VIDEO_TS folder holding only a title set's information file, and a
        // path that does not exist all yield no folder.
        QVERIFY(!DiscReadIn::findDiscFolder(tmp.path()));
        // a VIDEO_TS folder without the disc's information file is no disc either
        QDir(tmp.path()).mkdir(QStringLiteral("VIDEO_TS"));
        test::writeFile(tmp.filePath(QStringLiteral("VIDEO_TS/VTS_01_0.IFO")),
                        test::discFixture(QStringLiteral("pal-two-audio/VTS_01_0.IFO")));
        QVERIFY(!DiscReadIn::findDiscFolder(tmp.path()));
        QVERIFY(!DiscReadIn::findDiscFolder(tmp.filePath(QStringLiteral("nicht-da"))));
    }

    // Title set sums: menu video left out, earlier set wins ties, a set counts only while the
    // information files run without a gap, a sum must be above 0.
    void mainTitleSet_data()
    {
        QTest::addColumn<QList<QList<qint64>>>("videos"); // per title set; menu size first
        QTest::addColumn<QList<int>>("missingIfo");       // title sets without information file
        QTest::addColumn<int>("expected");
        using L = QList<QList<qint64>>;
        QTest::newRow("largest film video wins")
            << L{{0, 300}, {0, 800}, {0, 1000, 500}} << QList<int>{} << 3;
        QTest::newRow("a large menu does not count")
            << L{{5000, 300}, {0, 1000}} << QList<int>{} << 2;
        QTest::newRow("equal sums: the earlier set")
            << L{{0, 100}, {0, 600}, {0, 300, 300}} << QList<int>{} << 2;
        QTest::newRow("only menus: no title set") << L{{700}, {800}} << QList<int>{} << 0;
        // Set 2's information file is removed, so counting stops after set 1 and set 3's 900 MB
        // never competes; the BUP copy left behind does not count in its place.
        QTest::newRow("counting stops at the first missing information file")
            << L{{0, 100}, {0, 0}, {0, 900}} << QList<int>{2} << 1;
        // Sets 2 to 9 have no video; set 10's files start VTS_10_, and the result is 10 only if
        // its 400 MB are not added to set 1's 100 MB.
        QTest::newRow("set 10 is not set 1")
            << L{{0, 100}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0, 400}} << QList<int>{} << 10;
        // A film video file of size 0 gives a sum of 0, which is not above 0, so no set is chosen.
        QTest::newRow("empty video files") << L{{0, 0}} << QList<int>{} << 0;
    }
    void mainTitleSet()
    {
        QFETCH(QList<QList<qint64>>, videos);
        QFETCH(QList<int>, missingIfo);
        QFETCH(int, expected);
        QTemporaryDir tmp;
        test::DiscBuilder disc(tmp.path());
        disc.discInfo(test::discFixture(QStringLiteral("pal-two-audio/VIDEO_TS.IFO")));
        const QByteArray ifo = test::discFixture(QStringLiteral("pal-two-audio/VTS_01_0.IFO"));
        // Sizes are in MB; each list's first entry becomes menu video 0, written only when above
        // 0, and the rest become videos 1, 2 and so on.
        for (int i = 0; i < videos.size(); ++i) {
            QList<qint64> film;
            for (qint64 s : videos[i].mid(1))
                film << s * MB;
            disc.titleSet(i + 1, ifo, film, videos[i][0] * MB);
            // Removing the information file after titleSet wrote it leaves the BUP copy and the
            // video files in place, so only that file is missing.
            if (missingIfo.contains(i + 1))
                QVERIFY(QFile::remove(
                    disc.file(QStringLiteral("VTS_%1_0.IFO").arg(i + 1, 2, 10, QLatin1Char('0')))));
        }
        QCOMPARE(DiscReadIn::mainTitleSet(disc.videoTs()), expected);
    }

    void titleSetPrefixes()
    {
        // Numbers are zero-padded to two digits.
        QCOMPARE(DiscReadIn::titleSetPrefix(1), QStringLiteral("VTS_01_"));
        QCOMPARE(DiscReadIn::titleSetPrefix(9), QStringLiteral("VTS_09_"));
        QCOMPARE(DiscReadIn::titleSetPrefix(10), QStringLiteral("VTS_10_"));
        QCOMPARE(DiscReadIn::titleSetPrefix(99), QStringLiteral("VTS_99_"));
    }

    void lineSplitting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QStringList>("row");
        // Audio lines have the form "language (coding)%%channels" and split into three fields;
        // subtitle lines "language (kind)" split into two, keeping a slash in the kind.
        QTest::newRow("German AC-3 5.1") << QStringLiteral("Deutsch (Dolby-AC3)%%5.1") << true
                                         << QStringList{u"Deutsch"_s, u"Dolby-AC3"_s, u"5.1"_s};
        // Here the second field is the language's own parenthesised name, and the coding does not
        // appear in the row.
        QTest::newRow("Czech splits at its own parenthesis")
            << QStringLiteral("Czech (Ceske) (Dolby-AC3)%%5.1") << true
            << QStringList{u"Czech"_s, u"Ceske"_s, u"5.1"_s};
        QTest::newRow("audio without language")
            << QStringLiteral("not specified (MPEG-1)%%1.0") << true
            << QStringList{u"not specified"_s, u"MPEG-1"_s, u"1.0"_s};
        QTest::newRow("forced subtitle") << QStringLiteral("Deutsch (forced caption)") << false
                                         << QStringList{u"Deutsch"_s, u"forced caption"_s};
        QTest::newRow("subtitle kind with a slash")
            << QStringLiteral("Englisch (caption/large size char)") << false
            << QStringList{u"Englisch"_s, u"caption/large size char"_s};
    }
    void lineSplitting()
    {
        QFETCH(QString, line);
        QFETCH(bool, audio);
        QFETCH(QStringList, row);
        QCOMPARE(audio ? DiscReadIn::audioRow(line) : DiscReadIn::subtitleRow(line), row);
    }

    // A disc whose title sets hold only menus names the folder instead of asking for a file
    // "VTS_00_0.IFO" that no disc has.
    void onlyMenusGivesAClearMessage()
    {
        QTemporaryDir tmp;
        test::DiscBuilder disc(tmp.path());
        disc.discInfo(test::discFixture(QStringLiteral("pal-two-audio/VIDEO_TS.IFO")));
        // Only a 50 MB menu video and no film video, so no set has a sum above 0 and read() must
        // throw NoTitleVideoError naming the folder.
        disc.titleSet(1, test::discFixture(QStringLiteral("pal-two-audio/VTS_01_0.IFO")), {},
                      50 * MB);
        try {
            DiscReadIn::read(disc.videoTs(), dvd5);
            QFAIL("no error");
        } catch (const NoTitleVideoError& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Im Ordner %1 hat kein Titelsatz Filmdaten, nur Menüs. Die "
                                    "DVD-Informationen können nicht eingelesen werden.")
                         .arg(disc.videoTs()));
        }
    }

    void damagedInformationFileNamesTheFile()
    {
        QTemporaryDir tmp;
        const test::DiscBuilder disc = test::DiscBuilder::film(tmp.path());
        const QString ifo = disc.file(QStringLiteral("VTS_03_0.IFO"));
        QFile f(ifo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Set 3 still wins by video size, so read() opens this cut file and the IfoError must name
        // it.
        QVERIFY(f.resize(600)); // ends inside the audio attributes
        f.close();
        try {
            DiscReadIn::read(disc.videoTs(), dvd5);
            QFAIL("no error");
        } catch (const IfoError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("VTS_03_0.IFO")), qPrintable(e.message()));
        }
    }

    void mediumTypeFromTheVolume()
    {
        QTemporaryDir tmp;
        const test::DiscBuilder disc = test::DiscBuilder::film(tmp.path());
        QStringList asked;
        // The size function is called once, with the path of the chosen set's information file;
        // 8,000,000,000 bytes gives mediumType 1.
        const DiscReading r = DiscReadIn::read(disc.videoTs(), [&](const QString& path) {
            asked << path;
            return qint64(8'000'000'000);
        });
        QCOMPARE(r.mediumType, 1);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].endsWith(QStringLiteral("VTS_03_0.IFO")));
    }
};

// Only files and folders are used, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestDiscReadIn)
#include "tst_discReadIn.moc"
