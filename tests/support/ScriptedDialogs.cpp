/*
 * Test doubles for the program's dialog and desktop seams answer each call from queues that the
 * test fills in advance, and they record what they were asked. An empty queue means cancelling, or
 * a default button in the message boxes. TestEnvironment points QSettings at a temporary folder
 * before it makes its Settings and wires every double into one AppContext, so the code under test
 * never touches the user's settings.
 */
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QPrinter>

#include "store/CatalogSchema.h"
#include "store/CatalogStore.h"
#include "support/TempCatalog.h"

#include <QDir>
#include <QFile>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace korvel::test {

ui::MessageBoxes::Button ScriptedBoxes::show(QWidget*, Kind kind, const QString& text,
                                             Buttons buttons)
{
    const QCursor* cursor = QApplication::overrideCursor();
    // Only the topmost override cursor is checked; with none set, the box counts as not under the
    // wait cursor.
    shown.append({kind, text, buttons, cursor && cursor->shape() == Qt::WaitCursor});
    // onShow runs before the answer is taken, so it can still queue answers or inspect state while
    // the box is up.
    if (onShow)
        onShow();
    if (!answers.isEmpty())
        return answers.dequeue();
    // The fallback is the first offered button of Ok, Yes, No, Cancel in that order, e.g. Yes|No
    // gives Yes and No|Cancel gives No; if none of them is offered the answer is Ok.
    for (Button b : {Ok, Yes, No, Cancel})
        if (buttons.testFlag(b))
            return b;
    return Ok;
}

QString ScriptedFiles::openFile(QWidget*, const QString& title, const QString&,
                                const QString& directory)
{
    titles << title;
    directories << directory;
    // The empty string stands for cancel; titles and folders are recorded either way.
    return answers.isEmpty() ? QString() : answers.dequeue();
}

QString ScriptedFiles::saveFile(QWidget*, const QString& title, const QString&,
                                const QString& directory)
{
    titles << title;
    directories << directory;
    return answers.isEmpty() ? QString() : answers.dequeue();
}

QString ScriptedFiles::chooseFolder(QWidget*, const QString& title, const QString& directory)
{
    titles << title;
    directories << directory;
    return answers.isEmpty() ? QString() : answers.dequeue();
}

bool RecordingDesktop::openUrl(const QUrl& url)
{
    urls << url;
    // One succeed flag answers both calls, so a test can make every desktop action fail at once.
    return succeed;
}

bool RecordingDesktop::startProgram(const QString& path)
{
    programs << path;
    return succeed;
}

bool ScriptedSystemDialogs::choosePrinter(QWidget*, QPrinter& printer,
                                          const ui::PrintChoices& offered)
{
    ++printerDialogs;
    offeredChoices << offered;
    if (pdfFiles.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFiles.dequeue());
    // as the system dialog leaves it
    printer.setPrintRange(printRange);
    // From and to pages are set only for a page range; other ranges leave the printer's pages as
    // they were.
    if (printRange == QPrinter::PageRange)
        printer.setFromTo(fromPage, toPage);
    return true;
}

std::optional<QFont> ScriptedSystemDialogs::chooseFont(QWidget*, const QFont& initial)
{
    fontsOffered << initial;
    return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
}

std::optional<QColor> ScriptedSystemDialogs::chooseColour(QWidget*, const QColor& initial,
                                                          const QString& title)
{
    coloursOffered << initial;
    colourTitles << title;
    return colours.isEmpty() ? std::nullopt : colours.dequeue();
}

TestEnvironment::TestEnvironment()
{
    // This must come before Settings is made, so that Settings reads and writes under the
    // temporary folder; both native and ini formats are redirected.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    m_settings = std::make_unique<korvel::Settings>();
    // context holds plain pointers into this object, so it is valid only while the environment
    // lives.
    context.settings = m_settings.get();
    context.boxes = &boxes;
    context.files = &files;
    context.desktop = &desktop;
    context.dialogs = &dialogs;
    context.programDir = m_programDir.path();
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::makeCatalog(const QString& fileName, const QString& folder)
{
    const QString path = QDir(folder.isEmpty() ? m_programDir.path() : folder).filePath(fileName);
    QFile::remove(path);
    store::CatalogSchema::createDefaultCatalogFile(path);
    return path;
}

void TestEnvironment::addEntry(const QString& catalogPath, const QVariantMap& columns,
                               const QList<QStringList>& audio, const QList<QStringList>& subtitles)
{
    store::CatalogDatabase db;
    db.setPath(catalogPath);
    db.connect();
    store::Transaction t(db);
    testsupport::insertRow(db, QStringLiteral("haupt"), columns);
    // Audio and subtitle rows are tied to the entry by its nummer; a missing index in a row's list
    // gives an empty string.
    const QVariant key = columns.value(QStringLiteral("nummer"));
    for (const QStringList& a : audio)
        testsupport::insertRow(db, QStringLiteral("sprachen"),
                               {{u"nummer"_s, key},
                                {u"sprache"_s, a.value(0)},
                                {u"tonformat"_s, a.value(1)},
                                {u"kanaele"_s, a.value(2)}});
    for (const QStringList& u : subtitles)
        testsupport::insertRow(
            db, QStringLiteral("untertitel"),
            {{u"nummer"_s, key}, {u"sprache"_s, u.value(0)}, {u"attribute"_s, u.value(1)}});
    t.commit();
}

void TestEnvironment::clearSettings()
{
    // The old Settings is dropped before the files are cleared and a new one is made afterwards,
    // so it starts from empty storage; context must then point at the new object.
    m_settings.reset();
    for (const QString& org :
         {korvel::Settings::Organization, korvel::Settings::LegacyOrganization}) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, org,
                    korvel::Settings::Application);
        s.clear();
        s.sync();
        QFile::remove(s.fileName());
    }
    m_settings = std::make_unique<korvel::Settings>();
    context.settings = m_settings.get();
}

} // namespace korvel::test
