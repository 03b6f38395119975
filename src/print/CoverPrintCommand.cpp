#include "print/CoverPrintCommand.h"

#include "common/Error.h"
#include "print/CoverPrint.h"
#include "print/CoverTargetDialog.h"
#include "ui/AppContext.h"
#include "ui/MessageBoxes.h"
#include "ui/SystemDialogs.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace korvel::print {

namespace {
const QString kJobTitle = QStringLiteral("DVD Korvel CoverPrint");
constexpr int kTargetOffset = 20;

QString missingFile(const QString& path)
{
    return QStringLiteral("Die Datei ") + path +
           QStringLiteral(" konnte nicht gefunden werden. Aus diesem Grund kann das Cover nicht "
                          "gedruckt werden.");
}

QString unreadableFile(const QString& path)
{
    return QStringLiteral("Die Datei ") + path +
           QStringLiteral(" enthält kein lesbares Bild. Aus diesem Grund kann das Cover nicht "
                          "gedruckt werden.");
}
} // namespace

void printCover(ui::AppContext& context, CoverTargetDialog& target, const QWidget* anchor,
                QWidget* window, const QString& coverPath)
{
    if (coverPath.isEmpty())
        return;
    if (!QFileInfo(coverPath).isFile()) {
        context.boxes->error(window, missingFile(coverPath));
        return;
    }
    // Read before asking anything, so the user is never asked and then told it cannot work.
    const QImage picture = loadCoverPicture(coverPath);
    // Reported: printing an empty frame would pass a failure off as a printed cover.
    if (picture.isNull()) {
        context.boxes->error(window, unreadableFile(coverPath));
        return;
    }

    const QPoint corner = anchor ? anchor->window()->pos() : QPoint();
    const std::optional<CoverInsert> insert =
        target.choose(window, corner + QPoint(kTargetOffset, kTargetOffset));
    if (!insert)
        return;

    QPrinter printer(QPrinter::HighResolution);
    // One page, drawn straight onto the printer: there is no range to choose from.
    if (!context.dialogs->choosePrinter(window, printer, {}))
        return;
    // An insert is laid out across a landscape page whatever the printer dialog said.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(kJobTitle);
    QPainter painter;
    // Reported: a job that silently fails to start would look like a printed cover.
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Der Druckauftrag für das Cover konnte nicht begonnen werden."));
    // Taken in landscape: a printer that resolves differently across and down swaps its axes
    // with the orientation.
    drawCover(painter, MillimetreMapping::fromDevice(printer), picture, *insert);
    painter.end();
}

} // namespace korvel::print
