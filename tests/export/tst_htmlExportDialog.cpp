// The HTML export dialog and the template import dialog, driven as a user does, on a fixture
// catalog and a templates folder in a temporary program folder.
#include "export/HtmlExportDialog.h"
#include "export/StandardTemplates.h"
#include "export/TemplateImportDialog.h"

#include "common/Cp1252.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TempCatalog.h"
#include "ui/ProgressWindow.h"
#include "ui/TaskPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvel;
using namespace Qt::StringLiterals;
using entry::ListRows;
using exporting::HtmlExportDialog;
using exporting::TemplateImportDialog;
using Kind = ui::MessageBoxes::Kind;

namespace {

// A template that writes one line per entry: its title.
const QStringList kTitlesTemplate{u"<ul>"_s,
                                  u"<%%WHILE NOT EOF%%>"_s,
                                  u"<li>%%TITEL%%</li>"_s,
                                  u"<%%MOVE NEXT%%>"_s,
                                  u"<%%END NOT EOF%%>"_s,
                                  u"</ul>"_s};

// The reader's success flag is ignored, so callers compare only the lines it left.
QStringList readLines(const QString& path)
{
    QStringList lines;
    Cp1252::readLines(path, lines);
    return lines;
}

void writeLines(const QString& path, const QStringList& lines)
{
    // A failing QVERIFY2 returns only from this helper. The calling test goes on past it.
    QVERIFY2(Cp1252::writeLines(path, lines), qPrintable(path));
}

// Records how the progress window looked each time it was shown.
class ShowWatch : public QObject
{
  public:
    // A snapshot taken when the window was shown: its title, its width, the bar's width, and
    // whether both text lines were hidden.
    struct Seen
    {
        QString title;
        int width;
        int barWidth;
        bool labelsHidden;
    };
    QList<Seen> seen;

  protected:
    // Only Show events of a ProgressWindow are recorded. Returning false passes every event on to
    // the watched widget unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<ui::ProgressWindow*>(watched))
                seen.append({w->windowTitle(), w->width(), w->bar()->width(),
                             w->firstLine()->isHidden() && w->secondLine()->isHidden()});
        return false;
    }
};

} // namespace

// init() gives each test a fresh environment, output folder and catalog. Through the environment,
// tests queue answers for file and message dialogs and read back the dialog titles, the boxes
// shown and the URLs opened.
class TestHtmlExportDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<korvel::testsupport::TempCatalog> m_catalog;
    std::unique_ptr<QTemporaryDir> m_outDir;

    // The templates folder lies inside the environment's program folder. init() installs the
    // standard templates there before each test.
    QString templates() const { return QDir(m_env->programDir()).filePath(u"Templates"_s); }
    QString templateFile(const QString& name) const { return QDir(templates()).filePath(name); }

    // The dialog is shown before it is returned, so tests can click its children straight away.
    std::unique_ptr<HtmlExportDialog> open(const entry::ListRows& rows)
    {
        auto d = std::make_unique<HtmlExportDialog>(m_env->context, m_catalog->store(), rows);
        d->show();
        return d;
    }
    // Clicks the link's centre, so both press and release land inside it.
    static void clickLink(QWidget& window, const QString& name)
    {
        auto* link = test::child<ui::HoverLink>(window, name);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    static QTreeWidget* list(QWidget& d) { return test::child<QTreeWidget>(d, u"ListView1"_s); }
    static QStringList names(QWidget& d)
    {
        QStringList out;
        for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
            out << list(d)->topLevelItem(i)->text(0);
        return out;
    }
    // The row is clicked in the viewport rather than selected in code, so the dialog's own
    // selection handling runs. Exactly one row may carry the name.
    static void chooseTemplate(QWidget& d, const QString& name)
    {
        QTreeWidget* l = list(d);
        const QList<QTreeWidgetItem*> found = l->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found[0]).center());
        QVERIFY(found[0]->isSelected());
    }
    // Queues the path the scripted file dialog will return, then triggers the chooser action. Each
    // call uses one answer and adds one title to files.titles.
    void chooseTarget(QWidget& d, const QString& answer)
    {
        m_env->files.answers.enqueue(answer);
        test::child<QAction>(d, u"be1Button"_s)->trigger();
    }
    // A template "Titelliste" with its own stylesheet.
    void addTitlesTemplate()
    {
        // The description file names the page and the stylesheet. Both are written first, so the
        // template is listed.
        writeLines(templateFile(u"titel.htm"_s), kTitlesTemplate);
        writeLines(templateFile(u"titel.css"_s), {u"li { color: black; }"_s});
        writeLines(templateFile(u"titel.the"_s),
                   {u"[Template]"_s, u"Name=Titelliste"_s, u"Beschreibung=Nur die Titel"_s,
                    u"Quelldatei=titel.htm"_s, u"Stylesheet=titel.css"_s});
    }

  private slots:
    // Entry k gets 10 + k as its second value and the k-th title. The fourth title holds &, < and
    // > so that escaping can be checked in the written page.
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_outDir = std::make_unique<QTemporaryDir>();
        m_catalog = std::make_unique<korvel::testsupport::TempCatalog>();
        QVERIFY(exporting::StandardTemplates::install(templates()));
        const QStringList titles{u"Alien"_s, u"Brazil"_s, u"Casablanca"_s, u"Dune & <Sand>"_s};
        for (int k = 1; k <= titles.size(); ++k)
            m_catalog->insertEntry(k, 10 + k, {{u"titel"_s, titles[k - 1]}});
        addTitlesTemplate();
    }
    // All three are reset, so no test sees files, answers or entries left by the one before.
    void cleanup()
    {
        m_catalog.reset();
        m_env.reset();
        m_outDir.reset();
    }

    // Listed are the description files whose first line is right and whose page is there,
    // by name; choosing one shows its description and page, which opens on a click.
    void templateList()
    {
        // falsch.the has a wrong first line and fehlt.the names a page that does not exist, so
        // neither may appear in the list.
        writeLines(templateFile(u"falsch.the"_s), {u"[Vorlage]"_s, u"Name=Falsche Kopfzeile"_s,
                                                   u"Beschreibung=x"_s, u"Quelldatei=titel.htm"_s});
        writeLines(templateFile(u"fehlt.the"_s), {u"[Template]"_s, u"Name=Ohne Seite"_s,
                                                  u"Beschreibung=x"_s, u"Quelldatei=weg.htm"_s});
        writeLines(templateFile(u"anfang.the"_s),
                   {u"[Template]"_s, u"Name=Anfang"_s, u"Beschreibung=Zuerst"_s,
                    u"Quelldatei=titel.htm"_s});
        auto d = open({});
        // Only three of the five description files are listed: the one added here, the standard
        // one and Titelliste.
        QCOMPARE(names(*d), (QStringList{u"Anfang"_s, u"Korvel Standard Gray"_s, u"Titelliste"_s}));
        auto* memo = test::child<QPlainTextEdit>(*d, u"Memo2"_s);
        auto* source = test::child<ui::HoverLink>(*d, u"quelle"_s);
        QVERIFY(memo->toPlainText().isEmpty());
        // Before any choice the description is empty and the page link cannot be clicked.
        QVERIFY(!source->isEnabled());

        chooseTemplate(*d, u"Titelliste"_s);
        QCOMPARE(memo->toPlainText(), u"Nur die Titel"_s);
        QCOMPARE(source->text(), u"titel.htm"_s);
        QVERIFY(source->isEnabled());
        clickLink(*d, u"quelle"_s);
        // The link hands the page's absolute path to the desktop as a file URL.
        QCOMPARE(m_env->desktop.urls,
                 QList<QUrl>{QUrl::fromLocalFile(
                     QFileInfo(templateFile(u"titel.htm"_s)).absoluteFilePath())});

        // A click beside the rows leaves none chosen: description and page are emptied.
        QTreeWidget* l = list(*d);
        // A Ctrl+click on the selected row toggles it off, which leaves no template chosen.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          l->visualItemRect(l->selectedItems().first()).center());
        QVERIFY(l->selectedItems().isEmpty());
        QVERIFY(memo->toPlainText().isEmpty());
        QVERIFY(source->text().isEmpty());
        QVERIFY(!source->isEnabled());
    }

    void preselection_data()
    {
        // All four entries are listed in every row; only the selection changes.
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<bool>("onlySelected");
        QTest::newRow("none selected") << QList<qint64>{} << false;
        QTest::newRow("one selected") << QList<qint64>{2} << false;
        QTest::newRow("two selected") << QList<qint64>{2, 3} << true;
    }
    // More than one selected entry preselects "Nur markierte Filme"; without a selection the
    // choice goes back to "Gesamte Übersicht".
    void preselection()
    {
        QFETCH(QList<qint64>, selected);
        QFETCH(bool, onlySelected);
        // The first list is the dialog's rows, the second the selected entries among them.
        auto d = open({{1, 2, 3, 4}, selected});
        auto* all = test::child<QRadioButton>(*d, u"RadioItem0"_s);
        auto* some = test::child<QRadioButton>(*d, u"RadioItem1"_s);
        QCOMPARE(all->text(), u"Gesamte Übersicht"_s);
        QCOMPARE(some->text(), u"Nur markierte Filme"_s);
        QCOMPARE(some->isChecked(), onlySelected);
        QCOMPARE(all->isChecked(), !onlySelected);
        // With one selected entry the dialog starts on "Gesamte Übersicht", yet the click still
        // takes effect. Only an empty selection sends the choice back.
        QTest::mouseClick(some, Qt::LeftButton, {}, QPoint(8, some->height() / 2));
        QCOMPARE(some->isChecked(), !selected.isEmpty());
        QCOMPARE(all->isChecked(), selected.isEmpty());
    }

    // "Nur markierte Filme" writes the selected entries in list order (their titles as text);
    // the stylesheet goes beside the page, ".htm" is added to the chosen name, and the success
    // message follows.
    void exportsSelectedRowsInListOrder()
    {
        // The list order is 4, 2, 3, 1 with 4, 3 and 1 selected, so the page lists entries 4, 3, 1
        // (Dune, Casablanca, Alien) and skips entry 2.
        auto d = open({{4, 2, 3, 1}, {4, 3, 1}});
        chooseTemplate(*d, u"Titelliste"_s);
        // The chooser answer has no ending; the target field shows it with ".htm" added.
        chooseTarget(*d, m_outDir->filePath(u"seite"_s));
        QCOMPARE(m_env->files.titles.size(), 1);
        const QString target = m_outDir->filePath(u"seite.htm"_s);
        QCOMPARE(test::child<QLineEdit>(*d, u"be1"_s)->text(), target);
        QVERIFY(test::child<QRadioButton>(*d, u"RadioItem1"_s)->isChecked());
        clickLink(*d, u"abschliessen"_s);

        // The empty lines match the template's control lines. There is one before the first entry,
        // three between entries and two after the last. The fourth title's &, < and > appear as
        // entities.
        QCOMPARE(
            readLines(target),
            (QStringList{u"<ul>"_s, QString(), u"<li>Dune &amp; &lt;Sand&gt;</li>"_s, QString(),
                         QString(), QString(), u"<li>Casablanca</li>"_s, QString(), QString(),
                         QString(), u"<li>Alien</li>"_s, QString(), QString(), u"</ul>"_s}));
        // The template's stylesheet is copied beside the page under its own name.
        QCOMPARE(readLines(m_outDir->filePath(u"titel.css"_s)),
                 QStringList{u"li { color: black; }"_s});
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text, u"Informationen wurden erfolgreich exportiert."_s);
        // The success message appears only after the wait cursor is gone.
        QVERIFY(!m_env->boxes.shown[0].underWaitCursor);
        // The browser box is not ticked here, so no URL is opened.
        QVERIFY(m_env->desktop.urls.isEmpty());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->isVisible());
    }

    // With "Datei nach Export im Browser öffnen" the page goes to the desktop instead of a
    // message; a double click on the template runs the export, asking for the target first.
    void doubleClickExportsAllAndOpensThePage()
    {
        // No entry is selected, so the whole list is written in list order: Casablanca, then
        // Alien.
        auto d = open({{3, 1}, {}});
        // Ticks "Datei nach Export im Browser öffnen".
        QTest::mouseClick(test::child<QCheckBox>(*d, u"CheckBox1"_s), Qt::LeftButton, {},
                          QPoint(8, 8));
        QTreeWidget* l = list(*d);
        QTreeWidgetItem* item = l->findItems(u"Titelliste"_s, Qt::MatchExactly).first();
        const QString target = m_outDir->filePath(u"alle.htm"_s);
        // The target is queued before the double click, because the export asks for it then.
        m_env->files.answers.enqueue(target);
        const QPoint at = l->visualItemRect(item).center();
        // The single click selects the row; the double click on the same spot then runs the
        // export.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m_env->files.titles.size(), 1);
        const QStringList lines = readLines(target);
        QCOMPARE(lines.filter(u"<li>"_s),
                 (QStringList{u"<li>Casablanca</li>"_s, u"<li>Alien</li>"_s}));
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(m_env->desktop.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }

    // Without a chosen template nothing happens; a cancelled target chooser ends the export.
    void nothingWithoutTemplateOrTarget()
    {
        auto d = open({{1, 2}, {}});
        clickLink(*d, u"abschliessen"_s);
        // Without a template, the finishing link does not even open the target chooser.
        QVERIFY(m_env->files.titles.isEmpty());
        chooseTemplate(*d, u"Titelliste"_s);
        clickLink(*d, u"abschliessen"_s); // the chooser is cancelled
        // The chooser opened once; with no queued answer it returned nothing, so nothing was
        // written and the dialog stays open.
        QCOMPARE(m_env->files.titles.size(), 1);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(d->isVisible());
        QVERIFY(QDir(m_outDir->path()).isEmpty());
    }

    // An empty choice exports nothing: the engine needs a first entry.
    void noEntriesWritesNothing()
    {
        // The dialog gets no rows at all, although a template and a target are both given.
        auto d = open({});
        chooseTemplate(*d, u"Titelliste"_s);
        chooseTarget(*d, m_outDir->filePath(u"leer.htm"_s));
        clickLink(*d, u"abschliessen"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text, u"Keine Daten zum Exportieren vorhanden."_s);
        // Only the message follows: no page or stylesheet is written, and the dialog stays open.
        QVERIFY(QDir(m_outDir->path()).isEmpty());
        QVERIFY(d->isVisible());
    }

    // The progress window shows "Exportieren" 185 pixels wide over the loop, and is hidden
    // with its own sizes back afterwards.
    void progressWindow()
    {
        auto d = open({{1, 2, 3}, {}});
        auto* progress = test::child<ui::ProgressWindow>(*d, u"TForm8"_s);
        // The width is kept to check that the export puts it back afterwards.
        const int width = progress->width();
        ShowWatch watch;
        progress->installEventFilter(&watch);
        chooseTemplate(*d, u"Korvel Standard Gray"_s);
        chooseTarget(*d, m_outDir->filePath(u"grau.htm"_s));
        clickLink(*d, u"abschliessen"_s);
        // The window was shown exactly once for the export, 185 wide with a 160-pixel bar and both
        // text lines hidden.
        QCOMPARE(watch.seen.size(), 1);
        QCOMPARE(watch.seen[0].title, u"Exportieren"_s);
        QCOMPARE(watch.seen[0].width, 185);
        QCOMPARE(watch.seen[0].barWidth, 160);
        QVERIFY(watch.seen[0].labelsHidden);
        QVERIFY(!progress->isVisible());
        // Afterwards the window is hidden again with its earlier width and the default bar width.
        QCOMPARE(progress->width(), width);
        QCOMPARE(progress->barWidth(), ui::ProgressWindow::DefaultBarWidth);
        // The standard template's stylesheet lands beside the page.
        QVERIFY(QFileInfo(m_outDir->filePath(u"layoutindex.css"_s)).isFile());
    }

    void failedWriteKeepsThePreviousPage_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("disk full") << false;
        QTest::newRow("target folder is a file") << true;
    }
    // A page that cannot be written ends the export with the file system's error: no success
    // message, the dialog stays, and a page written before is still whole.
    void failedWriteKeepsThePreviousPage()
    {
        QFETCH(bool, folderIsAFile);
        // A page far larger than the limit below.
        QStringList big = kTitlesTemplate;
        // A 64 KiB line goes right after "<ul>", so writing the page passes the 16 KiB limit set
        // below.
        big.insert(1, QString(64 * 1024, u'x'));
        writeLines(templateFile(u"titel.htm"_s), big);
        QString target = m_outDir->filePath(u"vorher.htm"_s);
        const QStringList before{u"<p>Die Seite von gestern</p>"_s};
        // A file named "datei" stands where the target's folder should be, so nothing can be
        // created inside it.
        if (folderIsAFile) {
            writeLines(m_outDir->filePath(u"datei"_s), before);
            target = m_outDir->filePath(u"datei/seite.htm"_s);
        } else {
            writeLines(target, before);
        }
        auto d = open({{1, 2}, {}});
        chooseTemplate(*d, u"Titelliste"_s);
        chooseTarget(*d, target);
        {
            ::testsupport::FileSizeLimit limit(16 * 1024);
            QVERIFY(limit.active());
            clickLink(*d, u"abschliessen"_s);
        }
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        // When the folder is a file, the error names the stylesheet's path inside it rather than
        // the page.
        const QString failed = folderIsAFile ? m_outDir->filePath(u"datei/titel.css"_s) : target;
        // The file, then why it could not be written.
        const QString text = m_env->boxes.shown[0].text;
        const QString head = u"Die Datei \"%1\" kann nicht geschrieben werden: "_s.arg(
            QDir::toNativeSeparators(failed));
        QVERIFY2(text.startsWith(head), qPrintable(text));
        if (folderIsAFile)
            QCOMPARE(text.mid(head.size()),
                     u"\"%1\" ist kein Ordner."_s.arg(
                         QDir::toNativeSeparators(m_outDir->filePath(u"datei"_s))));
        else // the file system's own words for the full disk
            QVERIFY2(text.size() > head.size() + 1, qPrintable(text));
        QVERIFY(d->isVisible());
        // The earlier content is still there, line for line.
        QCOMPARE(readLines(folderIsAFile ? m_outDir->filePath(u"datei"_s) : target), before);
        // no half page or temporary file left beside it
        QCOMPARE(QDir(m_outDir->path()).entryList(QDir::Files).filter(u".htm"_s),
                 folderIsAFile ? QStringList() : QStringList{u"vorher.htm"_s});
    }

    // "Entfernen" asks first: "Nein" keeps the description file, "Ja" deletes only it.
    void removeAsksFirst()
    {
        auto d = open({});
        chooseTemplate(*d, u"Titelliste"_s);
        // A target is set so the test can see that removing the template clears it.
        chooseTarget(*d, m_outDir->filePath(u"x.htm"_s));
        // The queued "Nein" answers the confirmation, so nothing may be deleted.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::No);
        clickLink(*d, u"XPHoverLabel2"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Das gewählte Template wird unwiderruflich gelöscht."_s);
        QCOMPARE(m_env->boxes.shown[0].buttons, ui::MessageBoxes::Yes | ui::MessageBoxes::No);
        QVERIFY(QFileInfo::exists(templateFile(u"titel.the"_s)));
        QVERIFY(names(*d).contains(u"Titelliste"_s));

        m_env->boxes.answers.enqueue(ui::MessageBoxes::Yes);
        clickLink(*d, u"XPHoverLabel2"_s);
        // "Ja" deletes only the description file; the page and stylesheet it named stay in the
        // folder.
        QVERIFY(!QFileInfo::exists(templateFile(u"titel.the"_s)));
        QVERIFY(QFileInfo::exists(templateFile(u"titel.htm"_s)));
        QVERIFY(QFileInfo::exists(templateFile(u"titel.css"_s)));
        // The list is reloaded without Titelliste, and the target, the description and the page
        // link are all cleared.
        QCOMPARE(names(*d), QStringList{u"Korvel Standard Gray"_s});
        QVERIFY(test::child<QLineEdit>(*d, u"be1"_s)->text().isEmpty());
        QVERIFY(test::child<QPlainTextEdit>(*d, u"Memo2"_s)->toPlainText().isEmpty());
        QVERIFY(!test::child<ui::HoverLink>(*d, u"quelle"_s)->isEnabled());
    }

    void importTemplate_data()
    {
        QTest::addColumn<bool>("withStylesheet");
        QTest::newRow("with stylesheet") << true;
        QTest::newRow("without stylesheet") << false;
    }
    // The import copies the files into "Templates", writes the description file under the
    // name given in the save dialog (".the" added, its folder ignored) and the new template
    // is listed when the import dialog closes.
    void importTemplate()
    {
        QFETCH(bool, withStylesheet);
        QTemporaryDir own;
        const QString page = QDir(own.path()).filePath(u"meine.html"_s);
        const QString css = QDir(own.path()).filePath(u"meine.css"_s);
        writeLines(page, kTitlesTemplate);
        writeLines(css, {u"body { margin: 0; }"_s});
        auto d = open({});
        bool driven = false;
        // The import dialog runs modally, so clickLink below blocks until it closes. This
        // zero-delay timer runs inside the dialog's event loop to drive it.
        QTimer::singleShot(0, this, [&] {
            auto* import = qobject_cast<TemplateImportDialog*>(QApplication::activeModalWidget());
            QVERIFY(import);
            // A failed check must not leave the dialog waiting for a user.
            const auto closer = qScopeGuard([import] {
                if (import->isVisible())
                    import->reject();
            });
            QCOMPARE(import->objectName(), u"TForm30"_s);
            // Centred across the settings group, at the height of the export dialog's middle.
            const QWidget* group = test::child<QWidget>(*d, u"GroupBox1"_s);
            const QPoint groupCentre = group->mapToGlobal(group->rect().center());
            // Positions may differ by up to 4 pixels.
            QVERIFY(qAbs(import->geometry().center().x() - groupCentre.x()) <= 4);
            // (give or take the window frame, which the placement cannot know beforehand)
            QVERIFY(qAbs(import->geometry().center().y() - d->geometry().center().y()) <= 4);
            auto* link = test::child<ui::HoverLink>(*import, u"XPHoverLabel1"_s);
            auto* name = test::child<QLineEdit>(*import, u"Edit1"_s);
            QVERIFY(!link->isEnabled());
            // Focus reaches the name field only after the window is activated, so this waits for
            // it.
            QTRY_VERIFY(name->hasFocus());
            QTest::keyClicks(name, u"Meine Liste"_s);
            QVERIFY(!link->isEnabled());
            m_env->files.answers.enqueue(page);
            test::child<QAction>(*import, u"be1Button"_s)->trigger();
            QCOMPARE(m_env->files.titles.last(), u"Datei suchen"_s);
            // The save link stays disabled until a name, a page and a description are all given. A
            // stylesheet is optional, as the run without one shows.
            QVERIFY(!link->isEnabled()); // the description is still missing
            if (withStylesheet) {
                m_env->files.answers.enqueue(css);
                test::child<QAction>(*import, u"be2Button"_s)->trigger();
            }
            auto* memo = test::child<QPlainTextEdit>(*import, u"Memo1"_s);
            memo->setFocus();
            QTest::keyClicks(memo, u"Zwei Zeilen"_s);
            // The Return splits the description into two lines. The description file joins them
            // with a blank: "Zwei Zeilen werden eine".
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, u"werden eine"_s);
            QVERIFY(link->isEnabled());
            // The save dialog's answer lies in the user's own folder and has no ending, yet the
            // file goes into Templates as eigene.the.
            m_env->files.answers.enqueue(QDir(own.path()).filePath(u"eigene"_s));
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            QCOMPARE(m_env->files.titles.last(), u"Template speichern"_s);
            QVERIFY(!import->isVisible());
            driven = true;
        });
        clickLink(*d, u"XPHoverLabel1"_s);
        // driven is only set at the lambda's end, so it proves that every step above ran.
        QVERIFY(driven);

        // The Stylesheet line is written only when a stylesheet was chosen.
        QStringList expected{u"[Template]"_s, u"Name=Meine Liste"_s,
                             u"Beschreibung=Zwei Zeilen werden eine"_s, u"Quelldatei=meine.html"_s};
        if (withStylesheet)
            expected << u"Stylesheet=meine.css"_s;
        QCOMPARE(readLines(templateFile(u"eigene.the"_s)), expected);
        // Nothing is written in the folder the save dialog pointed at.
        QVERIFY(!QFileInfo::exists(QDir(own.path()).filePath(u"eigene.the"_s)));
        // The page is copied unchanged and keeps its ".html" name.
        QCOMPARE(readLines(templateFile(u"meine.html"_s)), kTitlesTemplate);
        QCOMPARE(QFileInfo::exists(templateFile(u"meine.css"_s)), withStylesheet);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Information);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Das Template wurde erstellt. Die benötigten Dateien wurden im "
                 "Templates-Ordner gespeichert."_s);
        QVERIFY(names(*d).contains(u"Meine Liste"_s));
    }

    void importRefusesTemplatesFolder_data()
    {
        QTest::addColumn<bool>("stylesheetFromTemplates");
        QTest::newRow("page from Templates") << false;
        QTest::newRow("stylesheet from Templates") << true;
    }
    // Files that are in "Templates" already are refused; nothing is asked or written.
    void importRefusesTemplatesFolder()
    {
        // One run takes the page from Templates, the other only the stylesheet.
        QFETCH(bool, stylesheetFromTemplates);
        QTemporaryDir own;
        const QString ownPage = QDir(own.path()).filePath(u"neu.htm"_s);
        writeLines(ownPage, kTitlesTemplate);
        const QStringList before = QDir(templates()).entryList(QDir::Files);
        TemplateImportDialog import(m_env->context, templates());
        import.show();
        auto* name = test::child<QLineEdit>(import, u"Edit1"_s);
        // The name field keeps at most 80 characters: 85 are typed and 80 remain.
        QTest::keyClicks(name, QString(85, u'n'));
        QCOMPARE(name->text().size(), 80);
        name->clear();
        QTest::keyClicks(name, u"Doppelt"_s);
        // With the stylesheet case, the page comes from the user's own folder and only the
        // stylesheet from Templates.
        m_env->files.answers.enqueue(stylesheetFromTemplates ? ownPage
                                                             : templateFile(u"titel.htm"_s));
        test::child<QAction>(import, u"be1Button"_s)->trigger();
        if (stylesheetFromTemplates) {
            m_env->files.answers.enqueue(templateFile(u"titel.css"_s));
            test::child<QAction>(import, u"be2Button"_s)->trigger();
        }
        QTest::keyClicks(test::child<QPlainTextEdit>(import, u"Memo1"_s), u"Schon da"_s);
        // Saving is refused before the save dialog opens: only the error is shown, Templates keeps
        // its files, and the dialog stays open.
        clickLink(import, u"XPHoverLabel1"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Templates können nicht aus dem gewählten Ordner importiert werden, da die "
                 "Dateien in diesem Ordner bereits vom Programm verifiziert wurden. Wählen Sie "
                 "einen anderen Ordner, um ein Template zu importieren!"_s);
        QVERIFY(!m_env->files.titles.contains(u"Template speichern"_s));
        QCOMPARE(QDir(templates()).entryList(QDir::Files), before);
        QVERIFY(import.isVisible());
    }
};

// The dialogs are widgets, so a full application is created.
QTEST_MAIN(TestHtmlExportDialog)
#include "tst_htmlExportDialog.moc"
