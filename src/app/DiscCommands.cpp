// Disc detection and the disc-inserted handling of the main window.
#include "app/DiscCommands.h"

#include "disc/DiscInsertedDialog.h"
#include "disc/DiscReadIn.h"
#include "disc/IfoReader.h"
#include "disc/MountTable.h"
#include "disc/MountWatcher.h"
#include "entry/AddDialog.h"
#include "entry/EntryForm.h"
#include "ui/AppContext.h"
#include "ui/WindowShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace korvel::app {

namespace {

// The windows during which an arriving disc is ignored, by object name. A window built later
// is named here once and needs no check of its own; until it exists its name never matches.
// The add dialog (TForm2) is not among them: a disc replaces its input.
const QStringList& discBlockingWindows()
{
    static const QStringList names{
        QStringLiteral("TForm3"),     // edit dialog
        QStringLiteral("TForm4"),     // detail window
        QStringLiteral("TForm5"),     // quicklinks dialog
        QStringLiteral("TForm6"),     // lend dialog
        QStringLiteral("TForm7"),     // about box
        QStringLiteral("TForm8"),     // progress window
        QStringLiteral("TForm9"),     // cover viewer
        QStringLiteral("TForm10"),    // add-dialog lookup
        QStringLiteral("TForm12"),    // saved notice
        QStringLiteral("TForm13"),    // edit-dialog lookup
        QStringLiteral("TForm14"),    // view setup dialog
        QStringLiteral("TForm15"),    // loan tooltip window (not built yet)
        QStringLiteral("TForm16"),    // loan overview
        QStringLiteral("TForm17"),    // print dialog (not built yet)
        QStringLiteral("TForm18"),    // cover print target dialog (not built yet)
        QStringLiteral("TForm19"),    // disc-inserted dialog
        QStringLiteral("ImportForm"), // import dialog
    };
    return names;
}

// The two pictures of "Discwacht": a disc, with the green tick while detection is on.
QIcon discCheckIcon(bool on)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(215, 215, 222));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6, 6, 4, 4));
    if (on) {
        p.setPen(QPen(QColor(30, 160, 50), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(4, 9);
        tick.lineTo(7, 12.5);
        tick.lineTo(14, 3.5);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return QIcon(pm);
}

} // namespace

DiscCommands::DiscCommands(const WindowPart& part, entry::AddDialog& addDialog)
    : QObject(part.window), m_w(part), m_addDialog(addDialog)
{
    m_discDialog = new disc::DiscInsertedDialog(m_w.ctx, part.window);
    connect(&m_addDialog, &entry::AddDialog::driveScanRequested, this,
            [this] { m_w.command([this] { driveScan(); }); });
    const QString table =
        m_w.ctx.mountTable.isEmpty() ? disc::MountWatcher::SystemTable : m_w.ctx.mountTable;
    m_mountWatcher = new disc::MountWatcher(
        table, m_w.ctx.mountWaker ? m_w.ctx.mountWaker : disc::MountWatcher::exceptionNotifier,
        this);
    connect(m_mountWatcher, &disc::MountWatcher::discMounted, this, [this](const QString& drive) {
        m_w.command([this, drive] { shell1MediaInserted(drive); });
    });
}

void DiscCommands::addOptionEntry(QMenu* options)
{
    m_discCheck = options->addAction(QStringLiteral("Discwacht"));
    m_discCheck->setObjectName(QStringLiteral("DVDCheck1"));
    m_discCheck->setCheckable(true);
    m_discCheck->setChecked(true);
    const QString hint = QStringLiteral(
        "Aktivieren Sie \"DVD Check\" (grünes Häkchen) um bei Einlegen einer DVD automatisch "
        "zur Eingabemaske zu gelangen");
    m_discCheck->setToolTip(hint);
    m_discCheck->setStatusTip(hint);
    options->setToolTipsVisible(true);
    m_discCheck->setIcon(discCheckIcon(true));
    // the action reverses its own check mark when triggered; the picture follows it, also
    // when the setting is applied at start
    connect(m_discCheck, &QAction::toggled, this,
            [this](bool on) { m_discCheck->setIcon(discCheckIcon(on)); });
}

void DiscCommands::addKeys(ui::WindowShortcuts& keys)
{
    m_w.addKey(keys, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), [this] { driveScan(); });
}

bool DiscCommands::discCheck() const
{
    return m_discCheck->isChecked();
}

void DiscCommands::setDiscCheck(bool on)
{
    m_discCheck->setChecked(on);
}

bool DiscCommands::discBlockingWindowShowing() const
{
    // A question or the comment editor of the add dialog waits for an answer about the
    // input the disc would replace: that input is not the disc's to take meanwhile.
    for (const QWidget* w = QApplication::activeModalWidget(); w; w = w->parentWidget())
        if (w == &m_addDialog)
            return true;
    const QStringList& blocking = discBlockingWindows();
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* w) {
        return w->isVisible() && blocking.contains(w->objectName());
    });
}

void DiscCommands::driveScan()
{
    if (m_discDialog->isVisible())
        return;
    for (const disc::Mount& m : m_mountWatcher->currentMounts()) {
        if (!disc::MountTable::isDiscMount(m) || !disc::MountTable::checkdrive(m.mountPoint) ||
            !disc::MountTable::hasVideoTs(m.mountPoint))
            continue;
        // one disc's failure does not keep the next from being handled
        m_w.command([this, &m] { shell1MediaInserted(m.mountPoint); });
    }
}

void DiscCommands::shell1MediaInserted(const QString& drive)
{
    if (!discCheck() || drive.isEmpty() || discBlockingWindowShowing())
        return;
    // The main list keeps its own query here, so there is none to save for the add dialog.
    m_addDialog.takeNextKey();
    const QString root = drive.endsWith(QLatin1Char('/')) ? drive : drive + QLatin1Char('/');
    const QString videoTs =
        disc::DiscReadIn::findEntry(root, QStringLiteral("VIDEO_TS"), /*wantFolder=*/true);
    if (videoTs.isEmpty())
        return;

    // Centred over the main window, window frames included on both sides: move() places the
    // dialog's frame, so the sizes it is reckoned with are frame sizes too.
    const QRect mainFrame = m_w.window->frameGeometry();
    // before its first showing the dialog has no native window and so no frame to measure
    m_discDialog->winId();
    const QRect dialogFrame = m_discDialog->frameGeometry();
    m_discDialog->move(mainFrame.left() + mainFrame.width() / 2 - dialogFrame.width() / 2,
                       mainFrame.top() + mainFrame.height() / 2 - dialogFrame.height() / 2);
    // A VIDEO_TS folder without its information file is no readable disc: reading the file
    // that is not there ends the handling with the reader's error naming it, rather than
    // offering an entry whose read-in would find nothing.
    QString discInfo = disc::DiscReadIn::findEntry(videoTs, QStringLiteral("VIDEO_TS.IFO"), false);
    if (discInfo.isEmpty())
        discInfo = QDir(videoTs).filePath(QStringLiteral("VIDEO_TS.IFO"));
    QString name = disc::ReadDVDGeneralName(discInfo);
    if (name.isEmpty())
        name = disc::MountTable::volume_label(root);

    using Result = disc::DiscInsertedDialog::Result;
    const Result result = m_discDialog->ask(name);
    if (result == Result::Close || result == Result::None)
        return;
    const QString title = m_discDialog->title();
    m_addDialog.discard();
    m_addDialog.form()->title()->setText(title);
    if (result == Result::AddWithLookup)
        m_addDialog.openLookup(title); // searches at once; returns when the lookup closes
    m_addDialog.setPresetDiscFolder(root);
    m_addDialog.readIn();
    const QString cover = m_discDialog->coverFile();
    if (!cover.isEmpty() && QFileInfo(cover).isFile())
        m_addDialog.form()->setCoverPath(cover);
    m_addDialog.form()->mastering()->setCurrentIndex(m_discDialog->mastering());
    m_addDialog.showForDisc();
}

} // namespace korvel::app
