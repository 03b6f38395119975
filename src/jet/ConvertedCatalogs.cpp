#include "jet/ConvertedCatalogs.h"

#include "common/Settings.h"
#include "jet/JetConversion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace korvel::jet {

namespace {

// Each line of the setting: the Jet file's path, the converted catalog's path and the Jet
// file's size and time of change when it was converted, separated by tabs.
constexpr QChar kPairSeparator = u'\t';

bool canMakeFileIn(const QString& folder)
{
    // the folder's permission bits do not tell (a read-only medium, a share): try it
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".dvdkorvel-probe-XXXXXX")));
    return probe.open();
}

} // namespace

ConvertedCatalogs::ConvertedCatalogs(Settings& settings, QString dataFolder, FolderProbe probe)
    : m_settings(settings), m_dataFolder(std::move(dataFolder)),
      m_probe(probe ? std::move(probe) : FolderProbe(canMakeFileIn))
{
}

QString ConvertedCatalogs::key(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString ConvertedCatalogs::version(const QString& path)
{
    const QFileInfo info(path);
    return QString::number(info.size()) + u' ' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

QList<QStringList> ConvertedCatalogs::records() const
{
    QList<QStringList> out;
    const QStringList lines =
        m_settings.text(Settings::JetConversions).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QStringList fields = line.split(kPairSeparator);
        if (fields.size() >= 2)
            out << std::move(fields);
    }
    return out;
}

QString ConvertedCatalogs::earlierConversion(const QString& jetPath) const
{
    const QString wanted = key(jetPath);
    const QString now = version(jetPath);
    for (const QStringList& r : records()) {
        if (r[0] != wanted || r.value(2) != now)
            continue;
        // a file that has since become something else (or a Jet file again) is no answer
        if (QFileInfo(r[1]).isFile() && !isJetFile(r[1]))
            return r[1];
    }
    return {};
}

QString ConvertedCatalogs::sourceOf(const QString& catalogPath) const
{
    const QString wanted = QFileInfo(catalogPath).absoluteFilePath();
    for (const QStringList& r : records())
        if (r[1] == wanted)
            return r[0];
    return {};
}

QString ConvertedCatalogs::newTarget(const QString& jetPath) const
{
    const QFileInfo jet(jetPath);
    QString folder = jet.absolutePath();
    if (!m_probe(folder)) {
        folder = m_dataFolder;
        QDir().mkpath(folder);
    }
    const QString base =
        jet.completeBaseName().isEmpty() ? QStringLiteral("Katalog") : jet.completeBaseName();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? QStringLiteral("%1 (umgewandelt).mdb").arg(base)
                                    : QStringLiteral("%1 (umgewandelt %2).mdb").arg(base).arg(n);
        const QString path = QDir(folder).filePath(name);
        // a dangling link is a name taken, too
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
}

void ConvertedCatalogs::remember(const QString& jetPath, const QString& catalogPath)
{
    const QString jetKey = key(jetPath);
    QStringList kept;
    for (const QStringList& r : records())
        if (r[0] != jetKey)
            kept << r.join(kPairSeparator);
    kept << QStringList{jetKey, QFileInfo(catalogPath).absoluteFilePath(), version(jetPath)}.join(
        kPairSeparator);
    m_settings.setText(Settings::JetConversions, kept.join(u'\n'));
    m_settings.sync();
}

} // namespace korvel::jet
