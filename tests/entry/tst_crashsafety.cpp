// Kills a worker that saves, edits and deletes entries (or compacts, or backs up) with SIGKILL
// at random moments, then checks the catalog: never damaged, every entry whole, no orphaned
// track rows, every save reported as done still there.
//
// The number of kills per case is an argument: tst_crashsafety -kills 200 (default 30); a run
// is repeated with the seed it printed: -seed <n>.
#include "store/CatalogSchema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

int g_kills = 30;
quint32 g_seed = 0;
QRandomGenerator g_random;

// The shape the test checks per entry: "title<TAB>audio rows<TAB>subtitle rows".
using Shapes = QHash<int, QString>;

struct Catalog
{
    sqlite3* db = nullptr;
    explicit Catalog(const QString& path)
    {
        // read-write, as the program opens it: the journal of a save cut short is rolled back
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Catalog() { sqlite3_close(db); }
    QStringList column(const char* sql) const
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
        while (sqlite3_step(st) == SQLITE_ROW)
            out.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        return out;
    }
    Shapes shapes() const
    {
        Shapes out;
        const QStringList rows =
            column("select h.nummer || char(9) || h.titel || char(9) || "
                   "(select count(*) from sprachen s where s.nummer = h.nummer) || char(9) || "
                   "(select count(*) from untertitel u where u.nummer = h.nummer) from haupt h");
        for (const QString& row : rows) {
            const int tab = row.indexOf(QLatin1Char('\t'));
            out.insert(row.left(tab).toInt(), row.mid(tab + 1));
        }
        return out;
    }
};

// Starts the worker, waits for its "ready", lets it run for a random moment and kills it.
// Returns what it had written on stdout.
QStringList runAndKill(const QStringList& args, int minMs, int maxMs)
{
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(CRASH_WORKER), args);
    if (!worker.waitForStarted())
        return {QStringLiteral("not started")};
    QByteArray out;
    while (!out.contains("ready\n") && worker.state() == QProcess::Running) {
        worker.waitForReadyRead(5000);
        out += worker.readAllStandardOutput();
    }
    QTest::qWait(minMs + g_random.bounded(maxMs - minMs + 1));
    worker.kill(); // SIGKILL
    worker.waitForFinished();
    out += worker.readAllStandardOutput();
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void checkCatalogIsSound(const Catalog& c)
{
    QCOMPARE(c.column("pragma integrity_check"), QStringList{QStringLiteral("ok")});
    QCOMPARE(c.column("select count(*) from sprachen where nummer not in "
                      "(select nummer from haupt)"),
             QStringList{QStringLiteral("0")});
    QCOMPARE(c.column("select count(*) from untertitel where nummer not in "
                      "(select nummer from haupt)"),
             QStringList{QStringLiteral("0")});
}

QString makeCatalog(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("movies.mdb"));
    korvel::store::CatalogSchema::createDefaultCatalogFile(path);
    return path;
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        if (g_seed == 0)
            g_seed = QRandomGenerator::system()->generate() | 1;
        g_random.seed(g_seed);
        qInfo("seed %u (again: -seed %u), %d kills per case", g_seed, g_seed, g_kills);
    }

    void killedWhileSavingLosesNoReportedSave()
    {
        QTemporaryDir dir;
        const QString path = makeCatalog(dir);
        Shapes expected; // what the reported saves left
        int reportedSaves = 0;
        for (int kill = 0; kill < g_kills; ++kill) {
            const quint32 seed = g_random.generate();
            const QStringList log =
                runAndKill({path, QStringLiteral("entries"), QString::number(seed)}, 5, 120);
            QVERIFY2(log.value(0) == QLatin1String("ready"),
                     qPrintable(log.join(QLatin1Char('|'))));

            // replay the log: a "begin" followed by "done" is a reported save; the last
            // "begin" without its "done" may or may not have reached the catalog
            QString pending;
            for (const QString& line : log.mid(1)) {
                if (line == QLatin1String("done")) {
                    const QStringList p = pending.split(QLatin1Char(' '));
                    if (p.at(0) == QLatin1String("delete")) {
                        for (const QString& k : p.at(1).split(QLatin1Char(',')))
                            expected.remove(k.toInt());
                    } else {
                        const QString rest = pending.mid(pending.indexOf(QLatin1Char(' ')) + 1);
                        const int tab = rest.indexOf(QLatin1Char('\t'));
                        expected.insert(rest.left(tab).toInt(), rest.mid(tab + 1));
                    }
                    pending.clear();
                    ++reportedSaves;
                } else {
                    QVERIFY(line.startsWith(QLatin1String("begin ")));
                    pending = line.mid(6);
                }
            }

            const Catalog catalog(path);
            checkCatalogIsSound(catalog);
            if (QTest::currentTestFailed())
                return;
            const Shapes actual = catalog.shapes();
            Shapes withPending = expected;
            if (!pending.isEmpty()) {
                const QStringList p = pending.split(QLatin1Char(' '));
                if (p.at(0) == QLatin1String("delete")) {
                    for (const QString& k : p.at(1).split(QLatin1Char(',')))
                        withPending.remove(k.toInt());
                } else {
                    const QString rest = pending.mid(pending.indexOf(QLatin1Char(' ')) + 1);
                    const int tab = rest.indexOf(QLatin1Char('\t'));
                    withPending.insert(rest.left(tab).toInt(), rest.mid(tab + 1));
                }
            }
            // the catalog holds either the state before the unfinished save or the state
            // after it, never a mixture and never less than what was reported
            const QString context =
                QStringLiteral("kill %1, pending \"%2\"").arg(kill).arg(pending);
            QVERIFY2(actual == expected || actual == withPending, qPrintable(context));
            expected = actual;
        }
        qInfo("%d saves reported before %d kills, none lost", reportedSaves, g_kills);
    }

    void killedWhileCompactingKeepsTheCatalog()
    {
        QTemporaryDir dir;
        const QString path = makeCatalog(dir);
        QProcess fill;
        fill.start(QStringLiteral(CRASH_WORKER),
                   {path, QStringLiteral("fill"), QStringLiteral("300")});
        QVERIFY(fill.waitForFinished(120000));
        const Shapes before = Catalog(path).shapes();
        QCOMPARE(before.size(), 300);
        for (int kill = 0; kill < g_kills; ++kill) {
            runAndKill({path, QStringLiteral("compact")}, 0, 150);
            const Catalog catalog(path);
            checkCatalogIsSound(catalog);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(catalog.shapes() == before, qPrintable(QStringLiteral("kill %1").arg(kill)));
        }
    }

    void killedWhileBackingUpLeavesNoHalfCopy()
    {
        QTemporaryDir dir;
        const QString path = makeCatalog(dir);
        QProcess fill;
        fill.start(QStringLiteral(CRASH_WORKER),
                   {path, QStringLiteral("fill"), QStringLiteral("600")});
        QVERIFY(fill.waitForFinished(120000));
        QFile catalogFile(path);
        QVERIFY(catalogFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = catalogFile.readAll();
        catalogFile.close();
        const Shapes before = Catalog(path).shapes();
        int copies = 0;
        for (int kill = 0; kill < g_kills; ++kill) {
            const QString root = dir.filePath(QStringLiteral("sicherung%1").arg(kill));
            runAndKill({path, QStringLiteral("backup"), root}, 0, 150);
            // under the backup's name there is the whole catalog or nothing
            for (const QString& sub : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile copy(QDir(root).filePath(sub + QStringLiteral("/movies.mdb")));
                if (!copy.exists())
                    continue;
                QVERIFY(copy.open(QIODevice::ReadOnly));
                QVERIFY2(copy.readAll() == bytes,
                         qPrintable(QStringLiteral("half copy %1").arg(copy.fileName())));
                ++copies;
            }
            const Catalog catalog(path);
            checkCatalogIsSound(catalog);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(catalog.shapes(), before);
        }
        qInfo("%d whole copies, no half one", copies);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-kills" && i + 1 < argc)
            g_kills = std::max(1, QByteArray(argv[++i]).toInt());
        else if (QByteArray(argv[i]) == "-seed" && i + 1 < argc)
            g_seed = QByteArray(argv[++i]).toUInt();
        else
            args.append(QString::fromLocal8Bit(argv[i]));
    }
    TestCrashSafety test;
    return QTest::qExec(&test, args);
}

#include "tst_crashsafety.moc"
