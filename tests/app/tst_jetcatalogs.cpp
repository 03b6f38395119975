// A catalog kept on Windows (a Jet file) chosen in "Datenbank wechseln" or named at the start:
// the user is asked, the catalog is converted beside it, and the window shows the new catalog.
#include "app/MainWindow.h"
#include "app/MovieListModel.h"
#include "app/MovieListView.h"
#include "app/Program.h"
#include "common/Settings.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"
#include "support/MainWindowControls.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;
using namespace Qt::StringLiterals;
using Kind = ui::MessageBoxes::Kind;

namespace {

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(KORVEL_TEST_DATA "/jet/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString convertQuestion(const QString& name, const QString& target)
{
    return u"Die Datei „%1“ ist ein Katalog im Access-Format, wie ihn das Programm unter Windows "
           u"anlegt.\n\nSoll er in einen neuen Katalog umgewandelt werden? Alle Einträge mit "
           u"Sprachen und Untertiteln, die Ausleihen, Quicklinks und die Wunschliste kommen in die "
           u"neue Datei\n%2\nDie Access-Datei selbst bleibt unverändert."_s.arg(name,
                                                                                native(target));
}

QString earlierQuestion(const QString& name, const QString& catalog)
{
    return u"Die Datei „%1“ ist ein Katalog im Access-Format. Sie wurde bereits in diesen "
           u"Katalog umgewandelt:\n%2\n\nSoll dieser Katalog geöffnet werden? Die Access-Datei "
           u"bleibt unverändert."_s.arg(name, native(catalog));
}

const QString convertedPrefix = u"Der Katalog wurde umgewandelt und ist jetzt geöffnet. Er liegt "
                                u"in:\n%1\n\n"_s;

} // namespace

class TestJetCatalogs : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<app::MainWindow> m_main;
    QString m_catalog;
    std::unique_ptr<QTemporaryDir> m_windows; // the folder a collector brought from Windows

    QString jetCopy(const QString& fixtureName, const QString& as = u"movies.mdb"_s)
    {
        const QString path = m_windows->filePath(as);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(fixture(fixtureName)) <= 0)
            return {};
        return path;
    }
    QStringList windowsFolder() const
    {
        return QDir(m_windows->path()).entryList(QDir::Files, QDir::Name);
    }
    void startOn(const QStringList& arguments)
    {
        m_main = app::startMainWindow(m_env->context, arguments);
        if (m_main)
            m_main->show();
    }
    void switchTo(const QString& path)
    {
        m_env->files.answers.enqueue(path);
        test::trigger(*m_main, u"Datenbankwechseln1"_s);
    }

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_windows = std::make_unique<QTemporaryDir>();
        m_catalog = m_env->makeCatalog();
        test::TestEnvironment::addEntry(
            m_catalog, {{u"nummer"_s, 1}, {u"visiblenr"_s, 1}, {u"titel"_s, u"Alt"_s}});
    }
    void cleanup()
    {
        m_main.reset();
        m_env.reset();
        m_windows.reset();
    }

    // "Ja" converts beside the Jet file and switches to the new catalog; "Nein" changes
    // nothing. The Jet file is never written to.
    void switchAsksAndConverts_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("lent");
        // the second, seventh and twelfth film were lent on Windows
        QTest::newRow("today's layout, Ja")
            << u"catalog-current.mdb"_s << true << 12 << QList<int>{13, 28, 43};
        // its one loan was kept in the loan table of old
        QTest::newRow("oldest layout, Ja") << u"catalog-oldest.mdb"_s << true << 6 << QList<int>{3};
        QTest::newRow("numbers as text, Ja")
            << u"catalog-textnr.mdb"_s << true << 4 << QList<int>{};
        QTest::newRow("Nein") << u"catalog-current.mdb"_s << false << 1 << QList<int>{};
    }
    void switchAsksAndConverts()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, convert);
        QFETCH(int, entries);
        QFETCH(QList<int>, lent);
        startOn({});
        QVERIFY(m_main);
        const QString jet = jetCopy(fixture);
        const QByteArray before = ::fixture(fixture);
        const QString target = m_windows->filePath(u"movies (umgewandelt).mdb"_s);
        m_env->boxes.answers.enqueue(convert ? ui::MessageBoxes::Yes : ui::MessageBoxes::No);
        switchTo(jet);

        QVERIFY(!m_env->boxes.shown.isEmpty());
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown[0].text, convertQuestion(u"movies.mdb"_s, target));
        QFile jetFile(jet);
        QVERIFY(jetFile.open(QIODevice::ReadOnly));
        QCOMPARE(jetFile.readAll(), before);
        QCOMPARE(test::movieModel(*m_main)->rowCount(), entries);
        if (!convert) {
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_main->store().database().path(), m_catalog);
            QCOMPARE(windowsFolder(), QStringList{u"movies.mdb"_s});
            QCOMPARE(m_env->settings().text(Settings::Database), m_catalog);
            return;
        }
        QCOMPARE(m_env->boxes.shown.size(), 2);
        QCOMPARE(m_env->boxes.shown[1].kind, Kind::Information);
        QVERIFY2(m_env->boxes.shown[1].text.startsWith(convertedPrefix.arg(native(target))),
                 qPrintable(m_env->boxes.shown[1].text));
        QCOMPARE(m_main->store().database().path(), target);
        QCOMPARE(m_env->settings().text(Settings::Database), target);
        QCOMPARE(windowsFolder(), (QStringList{u"movies (umgewandelt).mdb"_s, u"movies.mdb"_s}));
        QCOMPARE(test::storedLoans(m_main->store()).keys().size(), lent.size());
        for (int key : lent)
            QVERIFY(test::shownAsLent(*m_main, key));
        QVERIFY(test::statusText(*m_main, test::StatusPanel::Connection).contains(target));
    }

    // The same Jet file again offers the catalog converted before; nothing is converted twice.
    void theSameJetFileOffersTheEarlierConversion()
    {
        startOn({});
        const QString jet = jetCopy(u"catalog-oldest.mdb"_s, u"alt.mdb"_s);
        switchTo(jet);
        const QString target = m_windows->filePath(u"alt (umgewandelt).mdb"_s);
        QCOMPARE(m_main->store().database().path(), target);
        // the converted catalog gets an entry, then the user goes back to his other catalog
        switchTo(m_catalog);
        QCOMPARE(m_main->store().database().path(), m_catalog);
        test::TestEnvironment::addEntry(
            target, {{u"nummer"_s, 7}, {u"visiblenr"_s, 7}, {u"titel"_s, u"Neu hier"_s}});
        m_env->boxes.shown.clear();
        switchTo(jet);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].text, earlierQuestion(u"alt.mdb"_s, target));
        QCOMPARE(m_main->store().database().path(), target);
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 7);
        QCOMPARE(windowsFolder(), (QStringList{u"alt (umgewandelt).mdb"_s, u"alt.mdb"_s}));

        // a newer catalog copied from Windows to the same place is converted anew, beside
        QVERIFY(QFile::remove(jet));
        QCOMPARE(jetCopy(u"catalog-current.mdb"_s, u"alt.mdb"_s), jet);
        m_env->boxes.shown.clear();
        switchTo(jet);
        const QString second = m_windows->filePath(u"alt (umgewandelt 2).mdb"_s);
        QCOMPARE(m_env->boxes.shown.value(0).text, convertQuestion(u"alt.mdb"_s, second));
        QCOMPARE(m_main->store().database().path(), second);
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 12);
    }

    // A damaged Jet file, and a reader that crashes on one, are told; the open catalog stays
    // open with nothing written, and the program goes on.
    void damagedJetFileKeepsTheOpenCatalog_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QByteArray>("readerFault");
        QTest::newRow("cut off") << true << QByteArray();
        QTest::newRow("reader crashes") << false << QByteArray("crash");
    }
    void damagedJetFileKeepsTheOpenCatalog()
    {
        QFETCH(bool, cut);
        QFETCH(QByteArray, readerFault);
        startOn({});
        const QString jet = jetCopy(u"catalog-current.mdb"_s);
        if (cut)
            QVERIFY(QFile::resize(jet, QFileInfo(jet).size() / 2));
        qputenv("KORVEL_JETREAD_TEST", readerFault);
        const auto restore = qScopeGuard([] { qunsetenv("KORVEL_JETREAD_TEST"); });
        switchTo(jet);
        QCOMPARE(m_env->boxes.shown.size(), 2);
        QCOMPARE(m_env->boxes.shown[1].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[1].text,
                 u"Die Access-Datenbank \"%1\" ist beschädigt und kann nicht vollständig "
                 u"gelesen werden. Es wurde nichts übernommen."_s.arg(native(jet)));
        QCOMPARE(m_main->store().database().path(), m_catalog);
        QVERIFY(m_main->store().database().isConnected());
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 1);
        QCOMPARE(windowsFolder(), QStringList{u"movies.mdb"_s});
        QCOMPARE(m_env->settings().text(Settings::Database), m_catalog);
        // the program goes on: the next command works
        qunsetenv("KORVEL_JETREAD_TEST");
        m_env->boxes.shown.clear();
        QVERIFY(QFile::remove(jet));
        switchTo(jetCopy(u"catalog-textnr.mdb"_s));
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 4);
    }

    // A start on a Jet file (named on the command line or by the setting) asks before any
    // window shows; the setting then names the converted catalog.
    void startOnAJetFileConverts_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<int>("entries");
        QTest::newRow("opendb=, today's layout") << u"catalog-current.mdb"_s << true << 12;
        QTest::newRow("opendb=, oldest layout") << u"catalog-oldest.mdb"_s << true << 6;
        QTest::newRow("opendb=, numbers as text") << u"catalog-textnr.mdb"_s << true << 4;
        QTest::newRow("setting") << u"catalog-textnr.mdb"_s << false << 4;
    }
    void startOnAJetFileConverts()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, commandLine);
        QFETCH(int, entries);
        const QString jet = jetCopy(fixture, u"Sammlung.mdb"_s);
        QStringList arguments;
        if (commandLine)
            arguments << u"opendb="_s + jet;
        else
            m_env->settings().setText(Settings::Database, jet);
        startOn(arguments);
        QVERIFY(m_main);
        const QString target = m_windows->filePath(u"Sammlung (umgewandelt).mdb"_s);
        QCOMPARE(m_env->boxes.shown.size(), 2);
        QCOMPARE(m_env->boxes.shown[0].text, convertQuestion(u"Sammlung.mdb"_s, target));
        QVERIFY(m_env->boxes.shown[1].text.startsWith(convertedPrefix.arg(native(target))));
        QCOMPARE(m_main->store().database().path(), target);
        QCOMPARE(test::movieModel(*m_main)->rowCount(), entries);
        QCOMPARE(m_env->settings().text(Settings::Database), target);
    }

    // "Nein" at the start opens the default catalog, and the setting still names the Jet file,
    // so that the next start asks again.
    void startDeclinedOpensTheDefaultCatalog()
    {
        const QString jet = jetCopy(u"catalog-current.mdb"_s);
        m_env->settings().setText(Settings::Database, jet);
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        startOn({});
        QVERIFY(m_main);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_main->store().database().path(), m_catalog);
        QCOMPARE(test::movieModel(*m_main)->rowCount(), 1);
        QCOMPARE(m_env->settings().text(Settings::Database), jet);
        QCOMPARE(windowsFolder(), QStringList{u"movies.mdb"_s});
    }

    // A folder that cannot be written (a CD, a stick) sends the converted catalog to the data
    // folder; the pictures beside the Jet file are still found for the entries naming them.
    void readOnlyFolderConvertsIntoTheDataFolder()
    {
        startOn({});
        const QString jet = jetCopy(u"catalog-current.mdb"_s);
        QVERIFY(QDir(m_windows->path()).mkdir(u"Cover"_s));
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(m_windows->filePath(u"Cover/4.jpg"_s), "JPG"));
        if (!testsupport::makeFolderReadOnly(m_windows->path()))
            QSKIP("this machine cannot make a folder read-only for the running user");
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        const QString target = data.filePath(u"movies (umgewandelt).mdb"_s);
        QFile::remove(target); // left by an earlier run that failed
        switchTo(jet);
        QCOMPARE(m_env->boxes.shown.value(0).text, convertQuestion(u"movies.mdb"_s, target));
        QCOMPARE(m_main->store().database().path(), target);
        QCOMPARE(windowsFolder(), QStringList{u"movies.mdb"_s});
        // the fourth film names "C:\Programme\DVD Korvel\Cover\4.jpg" and has no thumbnail:
        // chosen in the list, it gets one from the picture beside the Jet file
        app::MovieListView* list = test::movieList(*m_main);
        const int row = test::movieModel(*m_main)->rowOfKey(19);
        QVERIFY(row >= 0);
        const QRect r = list->visualRect(test::movieModel(*m_main)->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        store::BorrowedQuery q(m_main->store().haupt(),
                               {u"select *from haupt where nummer = 19"_s});
        QVERIFY(!q->readPicture(u"cover_thumb"_s).isEmpty());
        QFile::remove(target);
    }

    // With no other catalog to open, the start ends saying why (not that the program's own
    // catalog is missing); after a failed conversion too.
    void startWithoutAnotherCatalogEnds_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("Nein") << false;
        QTest::newRow("damaged file") << true;
    }
    void startWithoutAnotherCatalogEnds()
    {
        QFETCH(bool, damaged);
        QVERIFY(QFile::remove(m_catalog));
        const QString jet = jetCopy(u"catalog-current.mdb"_s);
        if (damaged)
            QVERIFY(QFile::resize(jet, QFileInfo(jet).size() / 2));
        else
            m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        startOn({u"opendb="_s + jet});
        QVERIFY(!m_main);
        QCOMPARE(m_env->boxes.shown.size(), damaged ? 3 : 2);
        QCOMPARE(m_env->boxes.shown.last().kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown.last().text,
                 u"Der Katalog „%1“ wurde nicht umgewandelt, und es gibt keinen anderen Katalog, "
                 u"der geöffnet werden kann. Das Programm wird beendet."_s.arg(native(jet)));
        QCOMPARE(windowsFolder(), QStringList{u"movies.mdb"_s});
    }
};

QTEST_MAIN(TestJetCatalogs)
#include "tst_jetcatalogs.moc"
