#include "common/Settings.h"
#include "jet/ConvertedCatalogs.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;
using namespace Qt::StringLiterals;

namespace {
// the first bytes of a Jet 4 file: enough for a file to count as one
QByteArray jetHead()
{
    QByteArray page(4096, '\0');
    page.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20).left(19));
    return page;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// Where a catalog converted from a Jet file goes, and finding it again for the same Jet file.
class TestConvertedCatalogs : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Settings> m_settings;

    QString path(const QString& name) const { return m_folder->filePath(name); }

  private slots:
    void init()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        m_settings = std::make_unique<Settings>();
        m_settings->raw().clear();
        m_folder = std::make_unique<QTemporaryDir>();
        write(path(u"movies.mdb"_s), jetHead());
    }

    // The name beside the Jet file never names a file that is there, a link included.
    void newTargetNeverNamesAnExistingFile()
    {
        const jet::ConvertedCatalogs catalogs(*m_settings, path(u"daten"_s));
        const QString jetPath = path(u"movies.mdb"_s);
        QCOMPARE(catalogs.newTarget(jetPath), path(u"movies (umgewandelt).mdb"_s));
        write(path(u"movies (umgewandelt).mdb"_s), "eigene Datei");
        QVERIFY(QFile::link(path(u"nirgends"_s), path(u"movies (umgewandelt 2).mdb"_s)));
        QCOMPARE(catalogs.newTarget(jetPath), path(u"movies (umgewandelt 3).mdb"_s));
    }

    // A folder that cannot be written (a CD, a share) sends the catalog to the data folder.
    void unwritableFolderSendsItToTheDataFolder()
    {
        QStringList probed;
        const jet::ConvertedCatalogs catalogs(*m_settings, path(u"daten/DVD Korvel"_s),
                                              [&probed](const QString& folder) {
                                                  probed << folder;
                                                  return false;
                                              });
        QCOMPARE(catalogs.newTarget(path(u"movies.mdb"_s)),
                 path(u"daten/DVD Korvel/movies (umgewandelt).mdb"_s));
        QCOMPARE(probed, QStringList{m_folder->path()});
        QVERIFY(QFileInfo(path(u"daten/DVD Korvel"_s)).isDir());
        // the probe of the real folder leaves nothing behind
        const jet::ConvertedCatalogs real(*m_settings, path(u"daten"_s));
        QCOMPARE(real.newTarget(path(u"movies.mdb"_s)), path(u"movies (umgewandelt).mdb"_s));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"movies.mdb"_s});
    }

    // The catalog converted before is found for the same Jet file, also under another
    // spelling of its path, and only while it is still a catalog of ours.
    void earlierConversionIsFoundAgain()
    {
        jet::ConvertedCatalogs catalogs(*m_settings, path(u"daten"_s));
        const QString jetPath = path(u"movies.mdb"_s);
        QCOMPARE(catalogs.earlierConversion(jetPath), QString());
        write(path(u"erste.mdb"_s), "SQLite format 3");
        write(path(u"zweite.mdb"_s), "SQLite format 3");
        write(path(u"andere.mdb"_s), jetHead());
        catalogs.remember(jetPath, path(u"erste.mdb"_s));
        catalogs.remember(path(u"andere.mdb"_s), path(u"andere (umgewandelt).mdb"_s));
        catalogs.remember(jetPath, path(u"zweite.mdb"_s)); // one catalog per Jet file
        QCOMPARE(catalogs.earlierConversion(m_folder->path() + u"/./movies.mdb"_s),
                 path(u"zweite.mdb"_s));
        // kept in the settings, for the next start
        QCOMPARE(jet::ConvertedCatalogs(*m_settings, {}).earlierConversion(jetPath),
                 path(u"zweite.mdb"_s));
        // the other Jet file's catalog is not there: nothing to offer for it
        QCOMPARE(catalogs.earlierConversion(path(u"andere.mdb"_s)), QString());
        // the catalog knows where it came from (its covers may lie there)
        QCOMPARE(catalogs.sourceOf(path(u"zweite.mdb"_s)), QFileInfo(jetPath).canonicalFilePath());
        QCOMPARE(catalogs.sourceOf(path(u"erste.mdb"_s)), QString());
        // a newer Jet file copied to the same place is converted anew
        write(jetPath, jetHead() + QByteArray(4096, 'x'));
        QCOMPARE(catalogs.earlierConversion(jetPath), QString());
        catalogs.remember(jetPath, path(u"zweite.mdb"_s));
        QCOMPARE(catalogs.earlierConversion(jetPath), path(u"zweite.mdb"_s));
        QVERIFY(QFile::remove(path(u"zweite.mdb"_s)));
        QCOMPARE(catalogs.earlierConversion(jetPath), QString());
        // a file of that name that is a Jet file again is no conversion
        write(path(u"zweite.mdb"_s), jetHead());
        QCOMPARE(catalogs.earlierConversion(jetPath), QString());
    }
};

QTEST_GUILESS_MAIN(TestConvertedCatalogs)
#include "tst_convertedcatalogs.moc"
