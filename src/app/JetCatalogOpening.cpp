/*
 * Decides which catalog of ours to open in place of a chosen Jet file. catalogFor first asks
 * ConvertedCatalogs for an earlier conversion and offers it; failing that, it proposes a new
 * target and, if the user agrees, calls convert. convert runs the conversion under an
 * application-modal progress window, records the Jet file and target pair, and keeps the target
 * and its summary text. tellConverted reports that pair once and is meant to follow the switch to
 * the returned catalog; any Error raised during conversion is shown and yields "".
 */
#include "app/JetCatalogOpening.h"

#include "common/Error.h"
#include "common/Settings.h"
#include "jet/ConvertedCatalogs.h"
#include "jet/JetConversion.h"
#include "ui/AppContext.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>

namespace korvel::app {

namespace {

// Absolute path with the platform's separators, so the messages show a full, native path.
QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// A fresh record object is built on each call from the settings and the app data directory, so
// catalogFor and convert each read and write through their own instance.
jet::ConvertedCatalogs conversions(ui::AppContext& context)
{
    return jet::ConvertedCatalogs(
        *context.settings, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace

JetCatalogOpening::JetCatalogOpening(ui::AppContext& context, QWidget* parent)
    : m_ctx(context), m_parent(parent)
{
}

QString JetCatalogOpening::catalogFor(const QString& jetPath)
{
    // Clearing first means a tellConverted after a declined offer, or after an earlier conversion
    // was offered, reports nothing left over from a previous call.
    m_converted.clear();
    m_summary.clear();
    const jet::ConvertedCatalogs known = conversions(m_ctx);
    const QString name = QFileInfo(jetPath).fileName();
    const QString earlier = known.earlierConversion(jetPath);
    if (!earlier.isEmpty()) {
        const bool open = m_ctx.boxes->confirm(
            m_parent,
            QStringLiteral("Die Datei „%1“ ist ein Katalog im Access-Format. Sie wurde bereits "
                           "in diesen Katalog umgewandelt:\n%2\n\nSoll dieser Katalog geöffnet "
                           "werden? Die Access-Datei bleibt unverändert.")
                .arg(name, nativePath(earlier)));
        // Declining the earlier conversion returns "" instead of falling through, so a Jet file
        // already converted is never converted a second time here.
        return open ? earlier : QString();
    }
    const QString target = known.newTarget(jetPath);
    const bool convertIt = m_ctx.boxes->confirm(
        m_parent, QStringLiteral("Die Datei „%1“ ist ein Katalog im Access-Format, wie ihn das "
                                 "Programm unter Windows anlegt.\n\nSoll er in einen neuen Katalog "
                                 "umgewandelt werden? Alle Einträge mit Sprachen und Untertiteln, "
                                 "die Ausleihen, Quicklinks und die Wunschliste kommen in die neue "
                                 "Datei\n%2\nDie Access-Datei selbst bleibt unverändert.")
                      .arg(name, nativePath(target)));
    if (!convertIt)
        return {};
    return convert(jetPath, target);
}

QString JetCatalogOpening::convert(const QString& jetPath, const QString& target)
{
    ui::ProgressWindow progress(m_parent);
    progress.setWindowTitle(QStringLiteral("Katalog umwandeln"));
    // nothing else may act on the catalogs while the conversion runs under processEvents
    progress.setWindowModality(Qt::ApplicationModal);
    progress.firstLine()->setText(QStringLiteral("Der Katalog wird umgewandelt ..."));
    progress.secondLine()->setText(QFileInfo(jetPath).fileName());
    progress.bar()->setRange(0, 100);
    progress.bar()->setValue(0);
    if (m_parent)
        progress.centreOver(m_parent);
    progress.show();
    // Lets the window paint before the conversion blocks the event loop.
    QCoreApplication::processEvents();
    jet::ConversionSummary summary;
    try {
        summary = jet::convertJetCatalog(jetPath, target, [&progress](qint64 done, qint64 total) {
            // Guards against a zero total; for example, done 30 of total 120 gives 30*100/120 = 25
            // percent, with the product computed in qint64.
            if (total > 0)
                progress.bar()->setValue(int(done * 100 / total));
            QCoreApplication::processEvents();
            // The callback always answers true, so the conversion is never stopped from here.
            return true;
        });
    } catch (const Error& e) {
        // The progress window is hidden before the error box, and nothing is remembered, so the
        // next attempt proposes a new conversion again.
        progress.hide();
        m_ctx.boxes->error(m_parent, e.message());
        return {};
    }
    progress.hide();
    // The pair is recorded only after success, which is what lets the next catalogFor offer this
    // target.
    conversions(m_ctx).remember(jetPath, target);
    m_converted = target;
    m_summary = jet::summaryText(summary);
    return target;
}

void JetCatalogOpening::tellConverted()
{
    if (m_converted.isEmpty())
        return;
    m_ctx.boxes->information(
        m_parent, QStringLiteral("Der Katalog wurde umgewandelt und ist jetzt geöffnet. Er liegt "
                                 "in:\n%1\n\n%2")
                      .arg(nativePath(m_converted), m_summary));
    // Clearing makes the report one-time; m_summary is simply overwritten on the next conversion.
    m_converted.clear();
}

} // namespace korvel::app
