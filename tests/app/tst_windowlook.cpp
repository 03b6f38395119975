#include "app/MainWindow.h"
#include "app/Program.h"
#include "support/WindowTour.h"
#include "ui/Look.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QTest>

using namespace korvel;

// Every window of the program, opened the way a user gets to it, on a sample catalog.
class TestWindowLook : public QObject
{
    Q_OBJECT

  private slots:
    // One font in every window: the main window's and the entry dialogs' is the others' too.
    void everyWindowInTheProgramFont()
    {
        test::TestEnvironment env;
        test::WindowTour tour(env);
        auto main = app::startMainWindow(env.context, {});
        QVERIFY(main);
        main->show();
        const QFont program = ui::programFont();
        QStringList seen, other;
        tour.run(*main, [&](QWidget* window, const QString& name) {
            seen << name;
            const QFont f = window->font();
            if (f.family() != program.family() || f.pixelSize() != program.pixelSize())
                other << name + QStringLiteral(" (%1, %2 px, %3 pt)")
                                    .arg(f.family())
                                    .arg(f.pixelSize())
                                    .arg(f.pointSizeF());
        });
        QVERIFY2(tour.missed().isEmpty(), qPrintable(tour.missed().join(QStringLiteral(", "))));
        QVERIFY2(seen.size() >= 25, qPrintable(seen.join(QStringLiteral(", "))));
        QVERIFY2(other.isEmpty(), qPrintable(other.join(QStringLiteral("; "))));
    }

    // Nothing is cut or squeezed: every control shown lies inside its window and has at
    // least the room its text needs (a window whose fixed size is too small fails here).
    void nothingIsCutOrSqueezed()
    {
        test::TestEnvironment env;
        test::WindowTour tour(env);
        auto main = app::startMainWindow(env.context, {});
        QVERIFY(main);
        main->show();
        QStringList faults;
        tour.run(*main, [&](QWidget* window, const QString& name) {
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->isWindow() || insideScrolledArea(w, window))
                    continue;
                const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
                if (!window->rect().contains(r))
                    faults << QStringLiteral("%1: %2 reaches out of the window")
                                  .arg(name, describe(w));
                const auto* label = qobject_cast<QLabel*>(w);
                if (label && !label->text().isEmpty() && !label->wordWrap() &&
                    w->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored &&
                    w->width() < label->minimumSizeHint().width())
                    faults << QStringLiteral("%1: %2 cuts its text").arg(name, describe(w));
            }
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

  private:
    // Rows of a list or the contents of a scroll area may lie outside the window: they are
    // scrolled to.
    static bool insideScrolledArea(const QWidget* w, const QWidget* window)
    {
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p)
                return true;
        return false;
    }
    static QString describe(const QWidget* w)
    {
        const auto* label = qobject_cast<const QLabel*>(w);
        return QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(w->metaObject()->className()),
                 w->objectName().isEmpty() && label ? label->text() : w->objectName());
    }
};

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"
