/*
 * Drives print::printCover end to end against the scripted dialogs of TestEnvironment. A test arms
 * answerTarget before calling print, so a timer answers the modal target dialog once it is up. A
 * path queued in dialogs.pdfFiles lets the scripted printer dialog accept and print to that file.
 * With nothing queued the dialog is still counted but nothing is written, which the cancel tests
 * rely on. The printed PDF is then checked with the pdfinfo and pdftoppm tools. init builds a
 * fresh window, anchor and dialog for each test, and cleanup takes them down in a fixed order.
 */
#include "CoverPrintScript.h"
#include "print/CoverPrintCommand.h"
#include "print/CoverTargetDialog.h"
#include "support/ScriptedDialogs.h"
#include "ui/TaskPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvel;

// Printing a cover file: the target dialog, the printer dialog and the printed page.
class TestCoverPrintCommand : public QObject
{
    Q_OBJECT

  private:
    // Holds the scripted message boxes and dialogs that the tests count and queue answers into.
    std::unique_ptr<test::TestEnvironment> m_env;
    // The anchor is moved but never shown; only its position is used.
    std::unique_ptr<QWidget> m_anchor; // the window the target dialog is placed by
    std::unique_ptr<QWidget> m_window; // the window that asks
    // A single dialog serves every print call in a test, which is how it can keep the last choice
    // between showings.
    std::unique_ptr<print::CoverTargetDialog> m_target;
    std::unique_ptr<QTemporaryDir> m_dir;

    void print(const QString& path)
    {
        // m_anchor decides where the dialog appears and m_window becomes its parent, as
        // theTargetDialogKeepsTheLastChoice checks.
        print::printCover(m_env->context, *m_target, m_anchor.get(), m_window.get(), path);
    }
    QString pdf(const QString& name = QStringLiteral("cover.pdf")) const
    {
        return m_dir->filePath(name);
    }
    QString cover(QSize size = {400, 400}) const
    {
        // Grey 90 is the value the rendered page is compared against.
        return test::pictureFile(*m_dir, QStringLiteral("front.png"), size, QColor(90, 90, 90));
    }
    static QString pdfInfo(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {file});
        p.waitForFinished();
        // Empty if the tool cannot run, in which case the contains checks fail and print this
        // output.
        return QString::fromUtf8(p.readAllStandardOutput());
    }

  private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        m_window->move(140, 90);
        // Shown and exposed so that the dialog has a visible window to come over.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_anchor = std::make_unique<QWidget>();
        m_anchor->resize(300, 200);
        m_anchor->move(310, 260);
        m_target = std::make_unique<print::CoverTargetDialog>(m_env->boxes);
    }
    void cleanup()
    {
        // The dialog goes first: once shown it is a child of m_window, so destroying the window
        // first would delete it out from under the unique_ptr. Any whenShown timer still waiting
        // is owned by m_window and dies with it.
        m_target.reset();
        m_window.reset();
        m_anchor.reset();
        m_dir.reset();
        m_env.reset();
    }

    void theTargetDialog()
    {
        // These object names are the ones that shownTargetDialog and answerTarget look for.
        QCOMPARE(m_target->objectName(), QStringLiteral("TForm18"));
        QCOMPARE(m_target->windowTitle(), QStringLiteral("Druckoptionen"));
        QCOMPARE(m_target->size(), QSize(351, 176));
        QCOMPARE(m_target->minimumSize(), m_target->maximumSize());
        const QList<QRadioButton*> choices = test::targetChoices(*m_target);
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[0]->text(), QStringLiteral("Cover: DVD (Amaray-Box)"));
        QCOMPARE(choices[1]->text(), QStringLiteral("Cover: CD (Front)"));
        QCOMPARE(choices[2]->text(), QStringLiteral("Cover: CD (Back)"));
        QVERIFY(choices[0]->isChecked());
        QCOMPARE(test::child<QGroupBox>(*m_target, QStringLiteral("RadioGroup1"))->title(),
                 QStringLiteral("Ziel"));
        auto* tasks = test::child<ui::TaskBox>(*m_target, QStringLiteral("XPTask1"));
        QCOMPARE(tasks->title(), QStringLiteral("Aufgaben"));
        QStringList sections;
        for (const ui::TaskSection* section : tasks->findChildren<ui::TaskSection*>())
            sections << section->title();
        QCOMPARE(sections, (QStringList{QStringLiteral("Cover"), QStringLiteral("Fenster")}));
        QVERIFY(tasks->section(QStringLiteral("Cover"))
                    ->findChild<QLabel*>(QStringLiteral("XPHoverLabel2")));
        QVERIFY(tasks->section(QStringLiteral("Fenster"))
                    ->findChild<QLabel*>(QStringLiteral("XPHoverLabel1")));
        QCOMPARE(test::child<QLabel>(*m_target, QStringLiteral("XPHoverLabel2"))->text(),
                 QStringLiteral("Drucken"));
        QCOMPARE(test::child<QLabel>(*m_target, QStringLiteral("XPHoverLabel1"))->text(),
                 QStringLiteral("Schließen"));
    }

    void noPathDoesNothing()
    {
        // With an empty path nothing happens: no box is shown and no dialog is opened.
        print(QString());
        QVERIFY(m_env->boxes.shown.isEmpty());
        QCOMPARE(m_env->dialogs.printerDialogs, 0);
    }

    void missingOrUnreadableFileIsReported_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << false
                                 << QStringLiteral(
                                        " konnte nicht gefunden werden. Aus diesem Grund kann "
                                        "das Cover nicht gedruckt werden.");
        QTest::newRow("no picture")
            << true
            << QStringLiteral(" enthält kein lesbares Bild. Aus diesem Grund kann "
                              "das Cover nicht gedruckt werden.");
    }
    void missingOrUnreadableFileIsReported()
    {
        QFETCH(bool, exists);
        QFETCH(QString, text);
        const QString path = m_dir->filePath(QStringLiteral("front.jpg"));
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kein Bild");
        }
        // A PDF is queued and an answer armed so that a wrongly reached dialog would print instead
        // of blocking; the checks below then show that neither was used.
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::TargetSeen seen;
        test::answerTarget(m_window.get(), 0, false, &seen);
        print(path);
        QCOMPARE(m_env->boxes.shown.size(), 1);
        QCOMPARE(m_env->boxes.shown[0].kind, ui::MessageBoxes::Kind::Error);
        // The full message is "Die Datei ", then the path, then the row's text.
        QCOMPARE(m_env->boxes.shown[0].text, QStringLiteral("Die Datei ") + path + text);
        // Gives the poller, which ticks every 10 ms, time to notice a dialog that shows up late.
        QTest::qWait(50);
        QVERIFY(!seen.shown);
        QCOMPARE(m_env->dialogs.printerDialogs, 0);
        QVERIFY(!QFileInfo::exists(pdf()));
    }

    void closingTheTargetDialogPrintsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Schließen") << false;
        QTest::newRow("Escape") << true;
    }
    void closingTheTargetDialogPrintsNothing()
    {
        QFETCH(bool, escape);
        m_env->dialogs.pdfFiles.enqueue(pdf());
        if (escape)
            test::whenShown(m_window.get(), test::shownTargetDialog,
                            [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        else
            test::answerTarget(m_window.get(), 1, true);
        print(cover());
        QVERIFY(!m_target->isVisible());
        // An empty result means that no insert was chosen.
        QVERIFY(!m_target->result());
        QCOMPARE(m_env->dialogs.printerDialogs, 0);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(pdf()));
    }

    void cancellingThePrinterDialogPrintsNothing()
    {
        // No PDF is queued, so the printer dialog comes up and is declined.
        test::answerTarget(m_window.get(), 0);
        print(cover());
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(m_dir->isValid());
        // Not only the expected file: no PDF at all may appear in the folder.
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}), QStringList());
    }

    void theTargetDialogKeepsTheLastChoice()
    {
        const QString file = cover();
        test::TargetSeen first;
        test::answerTarget(m_window.get(), 2, false, &first);
        print(file); // printer dialog cancelled
        QVERIFY(first.shown);
        // The first showing starts on the first insert, the DVD.
        QCOMPARE(first.checked, 0);
        // 20 pixels right of and below the anchor's corner, owned by the window that asks
        QCOMPARE(first.pos, m_anchor->pos() + QPoint(20, 20));
        QCOMPARE(first.parent, m_window.get());
        // Choice 2 is the third radio button, the CD back.
        QCOMPARE(m_target->result(), print::CoverInsert::CdBack);

        // Moving the anchor shifts the next showing to (220, 170), the same 20-pixel offset.
        m_anchor->move(200, 150);
        test::TargetSeen second;
        // -1 keeps the remembered choice and only reads it, then closes with Schließen.
        test::answerTarget(m_window.get(), -1, true, &second);
        print(file);
        QCOMPARE(second.checked, 2);
        QCOMPARE(second.pos, QPoint(220, 170));
        QVERIFY(!m_target->result()); // cleared for each showing
        // Still one, because closing the target dialog never reaches the printer dialog.
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
    }

    void printsTheCoverStretchedOverTheInsert_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QSize>("tenthsOfMm");
        // Sizes are in tenths of a millimetre because renderedPage rasterises at 254 dpi, ten
        // pixels a millimetre. The DVD insert is 273 × 184 mm.
        QTest::newRow("DVD") << 0 << QSize(2730, 1840);
        QTest::newRow("CD front") << 1 << QSize(1220, 1210);
        QTest::newRow("CD back") << 2 << QSize(1510, 1180);
    }
    void printsTheCoverStretchedOverTheInsert()
    {
        QFETCH(int, choice);
        QFETCH(QSize, tenthsOfMm);
        m_env->dialogs.pdfFiles.enqueue(pdf());
        test::answerTarget(m_window.get(), choice);
        // A square picture on inserts that are not square shows that it is stretched to the
        // insert, not fitted to its own shape.
        print(cover({400, 400})); // square
        QCOMPARE(m_env->dialogs.printerDialogs, 1);
        // one page drawn straight onto the printer: no pages to choose from
        QVERIFY(!m_env->dialogs.offeredChoices[0].pageRange);
        QVERIFY(!m_env->dialogs.offeredChoices[0].currentPage);
        QVERIFY(m_env->boxes.shown.isEmpty());
        QVERIFY(QFileInfo::exists(pdf()));

        const QString info = pdfInfo(pdf());
        QVERIFY2(info.contains(QStringLiteral("Title:           DVD Korvel CoverPrint")),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Pages:           1")), qPrintable(info));

        const QImage page = test::renderedPage(pdf());
        QVERIFY(!page.isNull());
        QVERIFY2(page.width() > page.height(), "a landscape page");
        const QRect ink = test::inkBox(page);
        // the picture fills the insert edge to edge, the frame included, within a tenth
        QVERIFY2(std::abs(ink.width() - tenthsOfMm.width()) <= 1,
                 qPrintable(QString::number(ink.width())));
        QVERIFY2(std::abs(ink.height() - tenthsOfMm.height()) <= 1,
                 qPrintable(QString::number(ink.height())));
        // 10 mm from the printable area's corner, which lies inside the page's margin
        QVERIFY(std::abs(ink.left() - ink.top()) <= 1);
        // 100 to 200 tenths means 10 mm plus a page margin of at most 10 mm.
        QVERIFY2(ink.left() >= 100 && ink.left() <= 200, qPrintable(QString::number(ink.left())));
        // the grey picture, not only its frame
        QCOMPARE(qGray(page.pixel(ink.center())), 90);
        // Five tenths inside the bottom-left corner is still picture grey, so the picture reaches
        // the frame.
        QCOMPARE(qGray(page.pixel(ink.left() + 5, ink.bottom() - 5)), 90);
    }
};

// A full QApplication is needed, since the dialogs are real widgets.
QTEST_MAIN(TestCoverPrintCommand)
#include "tst_coverPrintCommand.moc"
