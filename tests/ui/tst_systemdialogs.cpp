// The desktop's printer dialog as the program sets it up: it offers only the page choices
// that the caller honours, and a range chosen in it reaches the printer.
#include "ui/SystemDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <limits>

using namespace korvel;

class TestSystemDialogs : public QObject
{
    Q_OBJECT

    // Runs the printer dialog and hands the open dialog to look, which ends it.
    static bool choose(QPrinter& printer, const ui::PrintChoices& offered,
                       const std::function<void(QPrintDialog&)>& look)
    {
        QTimer::singleShot(0, [look] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("no printer dialog came up");
            look(*dialog);
        });
        ui::WidgetSystemDialogs dialogs;
        return dialogs.choosePrinter(nullptr, printer, offered);
    }

  private slots:
    void offersWhatIsHonoured_data()
    {
        QTest::addColumn<bool>("pageRange");
        QTest::addColumn<bool>("currentPage");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("list printing: a range, pages not yet known") << true << false << 0;
        QTest::newRow("preview: a range of 3 pages and the page on show") << true << true << 3;
        QTest::newRow("a cover: one page, nothing to choose") << false << false << 0;
    }
    void offersWhatIsHonoured()
    {
        QFETCH(bool, pageRange);
        QFETCH(bool, currentPage);
        QFETCH(int, pageCount);
        QPrinter printer(QPrinter::HighResolution);
        bool seen = false;
        const bool accepted =
            choose(printer, {pageRange, currentPage, pageCount}, [&](QPrintDialog& dialog) {
                const auto end = qScopeGuard([&dialog] { dialog.reject(); });
                seen = true;
                QCOMPARE(dialog.testOption(QAbstractPrintDialog::PrintPageRange), pageRange);
                QCOMPARE(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage), currentPage);
                QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintSelection));
                QCOMPARE(dialog.minPage(), 1);
                QCOMPARE(dialog.maxPage(), pageCount ? pageCount : std::numeric_limits<int>::max());
            });
        QVERIFY(seen);
        QVERIFY(!accepted);
    }

    // "Seiten von ... bis" chosen in the dialog leaves the range on the printer, where the
    // printing takes it from; the page on show is only offered where it is honoured.
    void rangeReachesThePrinter()
    {
        QPrinter printer(QPrinter::HighResolution);
        bool seen = false;
        const bool accepted = choose(printer, {true, false, 3}, [&](QPrintDialog& dialog) {
            const auto end = qScopeGuard([&dialog] { dialog.accept(); });
            seen = true;
            // the widgets of Qt's own dialog, by their names there
            auto* current = dialog.findChild<QAbstractButton*>(QStringLiteral("printCurrentPage"));
            auto* selection = dialog.findChild<QAbstractButton*>(QStringLiteral("printSelection"));
            auto* range = dialog.findChild<QAbstractButton*>(QStringLiteral("printRange"));
            auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
            QVERIFY(current && selection && range && from && to);
            QVERIFY(current->isHidden());
            QVERIFY(selection->isHidden());
            QVERIFY(!range->isHidden() && range->isEnabled());
            range->click();
            from->setValue(2);
            to->setValue(3);
        });
        QVERIFY(seen);
        QVERIFY(accepted);
        QCOMPARE(printer.printRange(), QPrinter::PageRange);
        QCOMPARE(printer.fromPage(), 2);
        QCOMPARE(printer.toPage(), 3);
    }
};

QTEST_MAIN(TestSystemDialogs)
#include "tst_systemdialogs.moc"
