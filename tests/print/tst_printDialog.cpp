// The print dialog driven as a user does: the profile list, removing a profile, the stored
// position, and printing into a PDF through the scripted printer dialog.
#include "print/PrintDialog.h"

#include "common/Cp1252.h"
#include "common/Settings.h"
#include "print/DefaultProfiles.h"
#include "print/ProfileEditor.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCatalog.h"
#include "ui/TaskPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvel;
using namespace Qt::StringLiterals;
using print::PrintDialog;
using Kind = ui::MessageBoxes::Kind;

namespace {

// The page count pdfinfo reports; -1 without pdfinfo.
int pdfPages(const QString& path)
{
    // Without pdfinfo, -1 comes back so callers can skip the check; 0 means pdfinfo ran but
    // printed no Pages line.
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        return -1;
    QProcess p;
    p.start(u"pdfinfo"_s, {path});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"_s))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The first page's size in points as pdfinfo reports it; empty without pdfinfo.
QSizeF pdfPageSize(const QString& path)
{
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        return {};
    QProcess p;
    p.start(u"pdfinfo"_s, {path});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (!line.startsWith(u"Page size:"_s))
            continue;
        // The line reads like "Page size: 595 x 842 pts". After the 10-character prefix and
        // simplified(), parts holds width, "x" and height, hence indexes 0 and 2.
        const QStringList parts = line.mid(10).simplified().split(u' ');
        if (parts.size() >= 3)
            return QSizeF(parts[0].toDouble(), parts[2].toDouble());
    }
    // No size line gives 0 by 0, which isEmpty() treats like a missing tool, so callers skip the
    // comparison.
    return QSizeF(0, 0);
}

// The PDF's text in reading order; empty without pdftotext.
QString pdfText(const QString& path)
{
    // Pages come out separated by form feeds, which printsThePageRange splits on.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        return {};
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Records every show and hide of the progress controls.
class ShowWatch : public QObject
{
  public:
    // Entries like "pg1 shown", in event order across every watched object, using each object's
    // objectName.
    QStringList seen;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            seen << watched->objectName() +
                        (event->type() == QEvent::Show ? u" shown"_s : u" hidden"_s);
        // Returning false lets the event reach the widget; the watcher only observes.
        return false;
    }
};

} // namespace

// init gives every test a fresh environment, catalog and profile folder, and cleanup drops them.
// m_out lives for the whole class, so files from earlier rows may remain there.
class TestPrintDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestEnvironment> m_env;
    // A temporary catalog holding Alien, Brazil and Casablanca under keys 1 to 3, filled by init.
    std::unique_ptr<testsupport::TempCatalog> m_catalog;
    // The dialog under test; open() replaces it, destroying any earlier one.
    std::unique_ptr<PrintDialog> m_dialog;
    QTemporaryDir m_out;

    // Profiles live in the Druckprofile folder under the environment's program directory; init
    // writes the default profiles there.
    QString profiles() const { return QDir(m_env->programDir()).filePath(u"Druckprofile"_s); }
    QString profileFile(const QString& name) const { return QDir(profiles()).filePath(name); }

    // The default rows list keys 1, 2, 3 in that order with no selection. The dialog is shown so
    // that clicks and layout work on it.
    PrintDialog& open(const entry::ListRows& rows = {{1, 2, 3}, {}})
    {
        m_dialog = std::make_unique<PrintDialog>(m_env->context, m_catalog->store(), rows);
        m_dialog->show();
        return *m_dialog;
    }
    // test::child looks the widget up by object name inside the current dialog.
    template <typename T> T* get(const QString& name) { return test::child<T>(*m_dialog, name); }
    QTreeWidget* list() { return get<QTreeWidget>(u"ListView1"_s); }
    // Column 0 texts from top to bottom, which are the profile names.
    QStringList names()
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }
    void clickLink(const QString& name)
    {
        auto* link = get<ui::HoverLink>(name);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    void choose(const QString& name)
    {
        // Exactly one row must carry the name, and clicking its centre in the viewport must select
        // it. A failed QVERIFY here only leaves choose, but the failure is recorded for the test.
        const QList<QTreeWidgetItem*> found = list()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(found[0]).center());
        QVERIFY(found[0]->isSelected());
    }

  private slots:
    void init()
    {
        // Settings are cleared so that a stored dialog position from another test does not carry
        // over.
        m_env = std::make_unique<test::TestEnvironment>();
        m_env->clearSettings();
        m_catalog = std::make_unique<testsupport::TempCatalog>();
        m_catalog->insertEntry(1, 1, {{u"titel"_s, u"Alien"_s}});
        m_catalog->insertEntry(2, 2, {{u"titel"_s, u"Brazil"_s}});
        m_catalog->insertEntry(3, 3, {{u"titel"_s, u"Casablanca"_s}});
        // The default profiles are written afresh for each test, since remove() and
        // profileInvalidMeanwhile change or delete them.
        QVERIFY(print::DefaultProfiles::writeTo(profiles()));
    }
    void cleanup()
    {
        // The dialog goes first, because it was built from the environment's context and the
        // catalog's store.
        m_dialog.reset();
        m_catalog.reset();
        m_env.reset();
    }

    // Valid profiles by name; choosing one shows its description and file, a click beside
    // the rows clears both.
    void profileList()
    {
        // Only ohne.tpf makes it into the list. alt has Version=1.0, leer is empty, klein writes
        // the section name in lower case, and anders.txt lacks the .tpf ending; the expected list
        // is the empty name plus the three defaults.
        QVERIFY(Cp1252::writeLines(profileFile(u"alt.tpf"_s),
                                   {u"[Druckprofil]"_s, u"Version=1.0"_s, u"Name=Alt"_s}));
        QVERIFY(Cp1252::writeLines(profileFile(u"leer.tpf"_s), {}));
        QVERIFY(Cp1252::writeLines(profileFile(u"klein.tpf"_s),
                                   {u"[druckprofil]"_s, u"Version=1.1"_s, u"Name=Klein"_s}));
        QVERIFY(Cp1252::writeLines(profileFile(u"ohne.tpf"_s),
                                   {u"[Druckprofil]"_s, u"Version=1.1"_s, u"Name="_s,
                                    u"Beschreibung=Ohne Namen"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s}));
        QVERIFY(Cp1252::writeLines(profileFile(u"anders.txt"_s),
                                   {u"[Druckprofil]"_s, u"Version=1.1"_s, u"Name=Anders"_s}));
        open();
        QCOMPARE(m_dialog->windowTitle(), u"Druckoptionen"_s);
        // Fixed size and columns: only the name column shows, 200 wide, while columns 1 and 2 are
        // hidden.
        QCOMPARE(m_dialog->size(), QSize(617, 266));
        QCOMPARE(names(),
                 (QStringList{QString(), u"Standard Hochformat, Farbe"_s,
                              u"Standard Hochformat, S/W"_s, u"Standard Querformat, Farbe"_s}));
        QCOMPARE(list()->headerItem()->text(0), u"Profile"_s);
        QCOMPARE(list()->columnWidth(0), 200);
        QVERIFY(list()->isColumnHidden(1));
        QVERIFY(list()->isColumnHidden(2));
        // The first row's background is tinted; the second is white.
        QCOMPARE(list()->topLevelItem(0)->background(0).color(), QColor(255, 251, 240));
        QCOMPARE(list()->topLevelItem(1)->background(0).color(), QColor(255, 255, 255));

        auto* memo = get<QPlainTextEdit>(u"Memo2"_s);
        auto* source = get<QLabel>(u"quelle"_s);
        auto* remove = get<ui::HoverLink>(u"XPHoverLabel2"_s);
        // Before any choice, the description is empty and both the file label and the remove link
        // are disabled.
        QVERIFY(memo->toPlainText().isEmpty());
        QVERIFY(!source->isEnabled());
        QVERIFY(!remove->isEnabled());

        // The profile with an empty name is chosen by its empty text. Its Beschreibung line fills
        // the memo, and the label shows its file name.
        choose(QString());
        QCOMPARE(memo->toPlainText(), u"Ohne Namen"_s);
        QCOMPARE(source->text(), u"ohne.tpf"_s);
        QVERIFY(source->isEnabled());
        QVERIFY(remove->isEnabled());
        // Clicking the file label opens no URL through the desktop.
        QTest::mouseClick(source, Qt::LeftButton, {}, source->rect().center());
        QVERIFY(m_env->desktop.urls.isEmpty());

        // A click 3 pixels above the viewport's bottom lands below the four rows, on no item. It
        // clears the selection and resets memo, label and link.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(20, list()->viewport()->height() - 3));
        QVERIFY(list()->selectedItems().isEmpty());
        QVERIFY(memo->toPlainText().isEmpty());
        QVERIFY(source->text().isEmpty());
        QVERIFY(!source->isEnabled());
        QVERIFY(!remove->isEnabled());
    }

    // Choosing a profile fills in its description and file name; the groups beside the list
    // stay where they were, also for a long file name.
    void groupsStayInPlaceWhenChoosing()
    {
        // A copy under a long file name puts a long text into the file label once it is chosen.
        QVERIFY(QFile::copy(profileFile(u"Profil Standard Farbe Quer.tpf"_s),
                            profileFile(u"Profil mit einem sehr langen Dateinamen für die "
                                        u"Sammlung im Wohnzimmer.tpf"_s)));
        open();
        // Waits until the window is exposed, so widget geometry is final before the first
        // measurement.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        // Each widget's rectangle in dialog coordinates, for the list and the GroupBox2 and
        // RadioGroup1 groups.
        const auto places = [this] {
            QList<QRect> out;
            for (const QString& name : {u"ListView1"_s, u"GroupBox2"_s, u"RadioGroup1"_s}) {
                QWidget* w = get<QWidget>(name);
                out << QRect(w->mapTo(m_dialog.get(), QPoint(0, 0)), w->size());
            }
            return out;
        };
        const QList<QRect> before = places();
        // Every row is clicked in turn, the long-named copy among them. No widget may move or
        // resize, and GroupBox2 must stay inside the dialog.
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list()->topLevelItem(i);
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                              list()->visualItemRect(item).center());
            QTest::qWait(20); // the layout takes the new texts
            QCOMPARE(places(), before);
            QVERIFY(m_dialog->rect().contains(places().at(1)));
        }
    }

    void remove_data()
    {
        QTest::addColumn<int>("answer");
        // The answer is stored as int in the data table and converted back to a Button when
        // queued.
        QTest::newRow("Ja deletes") << int(ui::MessageBoxes::Yes);
        QTest::newRow("Nein keeps") << int(ui::MessageBoxes::No);
    }
    // Entfernen asks first, then deletes the file and its row.
    void remove()
    {
        QFETCH(int, answer);
        const bool yes = answer == ui::MessageBoxes::Yes;
        open();
        choose(u"Standard Hochformat, S/W"_s);
        // Queued before the click, so the scripted confirmation box returns this answer.
        m_env->boxes.answers.enqueue(ui::MessageBoxes::Button(answer));
        clickLink(u"XPHoverLabel2"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Confirmation);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Das gewählte Profil wird unwiderruflich gelöscht."_s);
        // Profil Standard SW Hoch.tpf goes only with Yes; the list then holds the two other
        // defaults, otherwise all three.
        QCOMPARE(QFileInfo::exists(profileFile(u"Profil Standard SW Hoch.tpf"_s)), !yes);
        QCOMPARE(names().contains(u"Standard Hochformat, S/W"_s), !yes);
        QCOMPARE(names().size(), yes ? 2 : 3);
        if (yes) {
            // After deletion no profile is chosen, so the description and the remove link are
            // reset.
            QVERIFY(get<QPlainTextEdit>(u"Memo2"_s)->toPlainText().isEmpty());
            QVERIFY(!get<ui::HoverLink>(u"XPHoverLabel2"_s)->isEnabled());
        }
    }

    void preselection_data()
    {
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<bool>("onlySelected");
        // Two selected keys preselect RadioItem1; none or one leave RadioItem0, the whole list,
        // checked.
        QTest::newRow("none") << QList<qint64>{} << false;
        QTest::newRow("one") << QList<qint64>{2} << false;
        QTest::newRow("two") << QList<qint64>{1, 3} << true;
    }
    void preselection()
    {
        QFETCH(QList<qint64>, selected);
        QFETCH(bool, onlySelected);
        open({{1, 2, 3}, selected});
        QCOMPARE(get<QRadioButton>(u"RadioItem1"_s)->isChecked(), onlySelected);
        QCOMPARE(get<QRadioButton>(u"RadioItem0"_s)->isChecked(), !onlySelected);
        QCOMPARE(get<QRadioButton>(u"RadioItem0"_s)->text(), u"Gesamte Übersicht"_s);
        QCOMPARE(get<QRadioButton>(u"RadioItem1"_s)->text(), u"Nur markierte Filme"_s);
    }

    // The place is stored on closing and wins over the opener's place next time, each edge
    // on its own.
    void position()
    {
        open();
        // The dialog is moved, then XPHoverLabel3 closes it, and x and y are stored as text under
        // DRPRF_X and DRPRF_Y.
        m_dialog->move(123, 77);
        clickLink(u"XPHoverLabel3"_s);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_env->settings().text(u"DRPRF_X"_s), u"123"_s);
        QCOMPARE(m_env->settings().text(u"DRPRF_Y"_s), u"77"_s);

        // A new dialog placed at 300,300 before showing ends up at the stored 123,77, so the
        // stored place is applied on show.
        m_dialog =
            std::make_unique<PrintDialog>(m_env->context, m_catalog->store(), entry::ListRows{});
        m_dialog->move(300, 300);
        m_dialog->show();
        QCOMPARE(m_dialog->pos(), QPoint(123, 77));
        m_dialog->close();

        // With DRPRF_Y cleared, only x is restored; y keeps the 310 the dialog was given.
        m_env->settings().setText(u"DRPRF_Y"_s, QString());
        m_dialog =
            std::make_unique<PrintDialog>(m_env->context, m_catalog->store(), entry::ListRows{});
        m_dialog->move(300, 310);
        m_dialog->show();
        QCOMPARE(m_dialog->pos(), QPoint(123, 310));
    }

    // Without a chosen profile, or with the printer dialog cancelled, nothing is printed.
    void nothingPrinted()
    {
        open();
        // With no profile chosen, clicking abschliessen opens no printer dialog.
        clickLink(u"abschliessen"_s);
        QCOMPARE(m_env->dialogs.printerDialogs, 0);
        choose(u"Standard Hochformat, Farbe"_s);
        // After choosing, the printer dialog opens once, but no PDF path is queued. The progress
        // bar never shows, no message appears and the dialog stays open.
        ShowWatch watch;
        get<QProgressBar>(u"pg1"_s)->installEventFilter(&watch);
        clickLink(u"abschliessen"_s);
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
        QVERIFY(watch.seen.isEmpty());
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(m_dialog->isVisible());
    }

    void printsIntoPdf_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("landscape");
        // Both ways to print are covered: the abschliessen link with a landscape profile, and a
        // double click on the chosen row with a portrait one.
        QTest::newRow("Drucken, landscape profile")
            << false << u"Standard Querformat, Farbe"_s << true;
        QTest::newRow("double click, portrait profile")
            << true << u"Standard Hochformat, Farbe"_s << false;
    }
    // The chosen profile prints through the printer in its page orientation; the progress
    // shows beside the shortened list meanwhile and the dialog stays open.
    void printsIntoPdf()
    {
        QFETCH(bool, doubleClick);
        QFETCH(QString, profile);
        QFETCH(bool, landscape);
        open();
        choose(profile);
        // 216 is the list's height before printing; it must be the same again afterwards.
        QCOMPARE(list()->height(), 216);
        ShowWatch watch;
        get<QProgressBar>(u"pg1"_s)->installEventFilter(&watch);
        get<QLabel>(u"fortschritt"_s)->installEventFilter(&watch);
        QList<int> values;
        QList<int> heights;
        // Each value change also records the list height at that moment, so the heights show the
        // list was short at every step.
        connect(get<QProgressBar>(u"pg1"_s), &QProgressBar::valueChanged, this, [&](int value) {
            values << value;
            heights << list()->height();
        });
        const QString pdf = m_out.filePath(u"liste.pdf"_s);
        // The scripted printer dialog takes this path as its PDF output.
        m_env->dialogs.pdfFiles.enqueue(pdf);
        if (doubleClick) {
            QTreeWidgetItem* item = list()->selectedItems().first();
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                               list()->visualItemRect(item).center());
        } else {
            clickLink(u"abschliessen"_s);
        }
        // While printing the list makes room for the progress and the bar advances.
        // (the bar is back at 0 as the progress is hidden, before the list grows again).
        QCOMPARE(values, (QList<int>{33, 67, 0}));
        // 33 and 67 are a third and two thirds of 100, rounded, as three steps would give. The
        // list stays at 188, 28 pixels shorter, for all three changes.
        QCOMPARE(heights, (QList<int>{188, 188, 188}));
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
        QVERIFY(m_env->boxes.shown.isEmpty());
        // The output must begin with the PDF signature; the page-count and text checks that follow
        // run only when the poppler tools are present.
        QVERIFY(bytesStartPdf(pdf));
        const int pages = pdfPages(pdf);
        if (pages >= 0)
            QCOMPARE(pages, 1);
        const QString text = pdfText(pdf);
        if (!text.isEmpty())
            for (const QString& word : {u"Titel"_s, u"Alien"_s, u"Brazil"_s, u"Casablanca"_s})
                QVERIFY2(text.contains(word), qPrintable(word));
        // Showing puts the label before the bar, and hiding keeps the same order.
        QCOMPARE(watch.seen, (QStringList{u"fortschritt shown"_s, u"pg1 shown"_s,
                                          u"fortschritt hidden"_s, u"pg1 hidden"_s}));
        QCOMPARE(get<QProgressBar>(u"pg1"_s)->value(), 0);
        QCOMPARE(list()->height(), 216);
        QVERIFY(m_dialog->isVisible());
        // The page is wider than high exactly when the profile is landscape; an empty size, from a
        // missing tool, skips this check.
        const QSizeF page = pdfPageSize(pdf);
        if (!page.isEmpty())
            QCOMPARE(page.width() > page.height(), landscape);
    }

    void printsTheChosenEntries_data()
    {
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<bool>("onlySelected");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("left");
        // The list order is 3, 1, 2, so the whole list prints Casablanca, Alien, Brazil. A
        // selection of 3 and 2 prints Casablanca then Brazil in list order, without Alien.
        QTest::newRow("whole list in list order")
            << QList<qint64>{2} << false << QStringList{u"Casablanca"_s, u"Alien"_s, u"Brazil"_s}
            << QStringList{};
        QTest::newRow("selected rows in list order")
            << QList<qint64>{3, 2} << true << QStringList{u"Casablanca"_s, u"Brazil"_s}
            << QStringList{u"Alien"_s};
        // Only-selected with nothing selected still prints the heading row, with no entries under
        // it.
        QTest::newRow("only selected without a selection: the heading alone")
            << QList<qint64>{} << true << QStringList{}
            << QStringList{u"Alien"_s, u"Brazil"_s, u"Casablanca"_s};
    }
    // "Gesamte Übersicht" prints every row of the list, "Nur markierte Filme" the selected
    // ones, each in the list's order.
    void printsTheChosenEntries()
    {
        QFETCH(QList<qint64>, selected);
        QFETCH(bool, onlySelected);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, left);
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Keys 3, 1, 2 give a list order that differs from key order, so the expected titles tell
        // the two apart.
        open({{3, 1, 2}, selected});
        choose(u"Standard Hochformat, S/W"_s);
        auto* radio = get<QRadioButton>(onlySelected ? u"RadioItem1"_s : u"RadioItem0"_s);
        // Clicks near the left edge, on the button's indicator, to choose the option.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        QVERIFY(radio->isChecked());
        const QString pdf = m_out.filePath(u"auswahl.pdf"_s);
        m_env->dialogs.pdfFiles.enqueue(pdf);
        clickLink(u"abschliessen"_s);
        QVERIFY(m_env->boxes.shown.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(u"Darsteller"_s)); // the heading row
        // Each title must be found after the previous one. The heading row comes first, so even
        // the first title's index is above 0.
        qsizetype at = 0;
        for (const QString& title : printed) {
            const qsizetype found = text.indexOf(title);
            QVERIFY2(found > at, qPrintable(title));
            at = found;
        }
        for (const QString& title : left)
            QVERIFY2(!text.contains(title), qPrintable(title));
    }

    void printsThePageRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");           // 0: all pages
        QTest::addColumn<QList<int>>("pages"); // of the whole list, from 1
        QTest::addColumn<QString>("warning");
        QTest::newRow("all pages") << 0 << 0 << QList<int>{1, 2, 3} << QString();
        QTest::newRow("from 2 to 3") << 2 << 3 << QList<int>{2, 3} << QString();
        QTest::newRow("page 2 alone") << 2 << 2 << QList<int>{2} << QString();
        QTest::newRow("page 1 alone") << 1 << 1 << QList<int>{1} << QString();
        QTest::newRow("past the last page: what exists") << 3 << 8 << QList<int>{3} << QString();
        QTest::newRow("wholly past the last page: nothing, and said so")
            << 4 << 9 << QList<int>{}
            << u"Es wurde nichts gedruckt: Der Ausdruck hat nur 3 Seiten, der gewählte "
               "Seitenbereich beginnt mit Seite 4."_s;
    }
    // The printer dialog offers a range of pages and the range chosen there is printed.
    void printsThePageRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, pages);
        QFETCH(QString, warning);
        if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");
        QList<qint64> keys;
        // 137 more entries, keys 4 to 140, make up the list while the three from init stay out of
        // it; the first print asserts three pages.
        for (int i = 4; i <= 140; ++i) {
            m_catalog->insertEntry(i, i, {{u"titel"_s, u"Film%1"_s.arg(i)}});
            keys << i;
        }
        open({keys, {}});
        choose(u"Standard Hochformat, S/W"_s);

        // the whole list first, to know its pages
        const QString whole = m_out.filePath(u"ganz.pdf"_s);
        // The first print of the whole list supplies each page's text for the comparison below.
        m_env->dialogs.pdfFiles.enqueue(whole);
        clickLink(u"abschliessen"_s);
        QCOMPARE(pdfPages(whole), 3);
        QStringList wholePages = pdfText(whole).split(u'\f');
        wholePages.removeLast(); // after the last page's form feed

        const QString pdf = m_out.filePath(u"bereich.pdf"_s);
        // m_out is shared by the data rows, so an earlier row's file is removed first; otherwise
        // the absence check could fail.
        QFile::remove(pdf); // left by an earlier row
        m_env->dialogs.pdfFiles.enqueue(pdf);
        // The scripted printer dialog hands back these values as the user's choice; a to of 0
        // stands for all pages.
        m_env->dialogs.printRange = to ? QPrinter::PageRange : QPrinter::AllPages;
        m_env->dialogs.fromPage = from;
        m_env->dialogs.toPage = to;
        clickLink(u"abschliessen"_s);
        // One offer is recorded per printer dialog opened, two here. The second must allow a page
        // range but not the current page.
        QCOMPARE(m_env->dialogs.offeredChoices.size(), 2);
        QVERIFY(m_env->dialogs.offeredChoices.last().pageRange);
        QVERIFY(!m_env->dialogs.offeredChoices.last().currentPage);
        // A range wholly past the end writes no file, shows one warning naming the page count and
        // range start, and leaves the progress bar hidden.
        if (pages.isEmpty()) {
            QVERIFY(!QFile::exists(pdf));
            QCOMPARE(m_env->boxes.shown.size(), 1);
            QCOMPARE(m_env->boxes.shown[0].kind, Kind::Warning);
            QCOMPARE(m_env->boxes.shown[0].text, warning);
            QVERIFY(get<QProgressBar>(u"pg1"_s)->isHidden());
            return;
        }
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(pdfPages(pdf), pages.size());
        QStringList printed = pdfText(pdf).split(u'\f');
        printed.removeLast();
        QCOMPARE(printed.size(), pages.size());
        // Each printed page must equal the whole list's page of the same 1-based number; for
        // example, "from 2 to 3" compares printed[0] with wholePages[1].
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(printed[i], wholePages[pages[i] - 1]);
    }

    // A profile that became invalid since the list was read is refused; nothing printed.
    void profileInvalidMeanwhile()
    {
        open();
        choose(u"Standard Hochformat, Farbe"_s);
        // The profile file is overwritten after the list was read and the row chosen, so the
        // profile has to be checked again when printing starts.
        QVERIFY(
            Cp1252::writeLines(profileFile(u"Profil Standard Farbe Hoch.tpf"_s), {u"kaputt"_s}));
        const QString pdf = m_out.filePath(u"nichts.pdf"_s);
        m_env->dialogs.pdfFiles.enqueue(pdf);
        clickLink(u"abschliessen"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Das angegebene Profil ist ungültig, da das Dateiformat nicht erkannt werden "
                 "konnte."_s);
        // The PDF path was queued, so the output may exist, but only empty.
        QVERIFY(!QFileInfo(pdf).exists() || QFileInfo(pdf).size() == 0);
        QVERIFY(get<QProgressBar>(u"pg1"_s)->isHidden());
    }

    // A job the printer cannot take is reported, not passed over.
    void failedJob()
    {
        open();
        choose(u"Standard Hochformat, Farbe"_s);
        // A path inside folders that do not exist. Writing the PDF there fails, and the failure
        // must reach the user as an error box.
        m_env->dialogs.pdfFiles.enqueue(m_out.filePath(u"gibt/es/nicht/x.pdf"_s));
        clickLink(u"abschliessen"_s);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env->boxes.shown[0].text,
                 u"Der Druckauftrag konnte nicht ausgeführt werden. Bitte prüfen Sie den "
                 "gewählten Drucker."_s);
        QVERIFY(get<QProgressBar>(u"pg1"_s)->isHidden());
    }

    // Verwalten opens the editor modally; the list is read again when it closes.
    void manageOpensTheEditor()
    {
        open();
        bool seen = false;
        // The zero-time timer fires inside the modal editor's event loop once the click has opened
        // it; it writes a new profile, then closes the editor. If no modal editor is active, seen
        // stays false and the test fails.
        QTimer::singleShot(0, this, [&] {
            auto* editor = qobject_cast<print::ProfileEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            seen = true;
            QVERIFY(
                Cp1252::writeLines(profileFile(u"neu.tpf"_s), {u"[Druckprofil]"_s, u"Version=1.1"_s,
                                                               u"Name=Neu"_s, u"Beschreibung="_s}));
            editor->close();
        });
        clickLink(u"XPHoverLabel1"_s);
        QVERIFY(seen);
        // The new profile is listed, so the list was read again after the editor closed.
        QVERIFY(names().contains(u"Neu"_s));
    }

  private:
    static bool bytesStartPdf(const QString& path)
    {
        QFile f(path);
        // Compares the first five bytes with the PDF file signature; a file that cannot be opened
        // gives false.
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }
};

QTEST_MAIN(TestPrintDialog)
#include "tst_printDialog.moc"
