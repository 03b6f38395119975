// The dialog skeleton on a small dialog of its own: the frame, the links of the task panel,
// commands that fail, the hook of each opening and the remembered place.
#include "ui/TaskDialog.h"

#include "common/Error.h"
#include "store/WindowGeometry.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCatalog.h"
#include "ui/TaskPanel.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace korvel;
using namespace Qt::StringLiterals;
using Kind = ui::MessageBoxes::Kind;

namespace {

// What a dialog on the skeleton declares: its frame, one section of links, what each
// opening does.
class SampleDialog : public ui::TaskDialog
{
  public:
    // Declares two link sections on the skeleton; with a zero panel width there is no task panel,
    // and the constructor returns before adding any links.
    SampleDialog(ui::MessageBoxes& boxes, const ui::WindowFrame& frame)
        : ui::TaskDialog(boxes, nullptr, frame)
    {
        if (!taskPanel())
            return;
        ui::TaskSection* actions = addSection(u"Aktionen"_s);
        addLink(actions, u"runLink"_s, u"Ausführen"_s, [this] { ++runs; });
        addLink(actions, u"failLink"_s, u"Scheitern"_s, [this] { fail(); });
        // An empty command leaves the link disabled, as the links rows check.
        addLink(actions, u"offLink"_s, u"Später"_s, {});
        // Kept so that it can be disabled after it is created; the links rows show that a disabled
        // link with a command still runs nothing.
        disabled = addLink(actions, u"disabledLink"_s, u"Gesperrt"_s, [this] { ++runs; });
        disabled->setEnabled(false);
        // Closes the way a user would, through a panel link; the place tests rely on this to
        // trigger storing the position.
        addLink(addSection(u"Fenster"_s), u"closeLink"_s, u"Schließen"_s, [this] { close(); });
    }

    using ui::TaskDialog::rememberPlace;

    // Incremented by runLink and disabledLink, so it shows how often a link command actually ran.
    int runs = 0;
    int openings = 0;
    // Left empty until a test row sets it to a throwing callable before failLink is clicked.
    std::function<void()> fail;
    std::function<void()> onOpening;
    ui::HoverLink* disabled = nullptr;

  protected:
    // Called by the skeleton once per opening; an exception thrown by onOpening is shown as an
    // error box while the window still opens.
    void firstShow() override
    {
        ++openings;
        if (onOpening)
            onOpening();
    }
};

ui::WindowFrame sampleFrame()
{
    // A 320 × 200 window with a 120 pixel task panel; left unsizeable, it gets a fixed size.
    return {
        .objectName = u"TSample"_s, .caption = u"Probe"_s, .size = {320, 200}, .panelWidth = 120};
}

void click(QWidget* w)
{
    // Sends a real press and release at the centre, unlike HoverLink::click, which triggers the
    // link without mouse events.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class TestTaskDialog : public QObject
{
    Q_OBJECT

    test::TestEnvironment m_env;

    std::unique_ptr<SampleDialog> open(const ui::WindowFrame& frame = sampleFrame())
    {
        // Clears the recorded message boxes so that each check sees only the boxes raised by the
        // dialog opened here.
        m_env.boxes.shown.clear();
        auto dialog = std::make_unique<SampleDialog>(m_env.boxes, frame);
        dialog->show();
        return dialog;
    }

  private slots:
    void frame()
    {
        const auto dialog = open();
        QCOMPARE(dialog->objectName(), u"TSample"_s);
        QCOMPARE(dialog->windowTitle(), u"Probe"_s);
        QCOMPARE(dialog->size(), QSize(320, 200));
        // A fixed-size dialog has equal minimum and maximum sizes.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(dialog->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        // The task panel holds a box found by the name XPTask1 and titled Aufgaben, with one
        // section for each addSection call.
        const auto* box = test::child<ui::TaskBox>(*dialog, u"XPTask1"_s);
        QCOMPARE(box->title(), u"Aufgaben"_s);
        QVERIFY(box->section(u"Aktionen"_s));
        QVERIFY(box->section(u"Fenster"_s));
        QCOMPARE(dialog->findChild<ui::TaskPanel*>()->width(), 120);

        // a window without a task panel lays out its controls itself; a sizeable one starts
        // at its size and may be made larger
        ui::WindowFrame plain = sampleFrame();
        plain.panelWidth = 0;
        plain.sizeable = true;
        const auto other = open(plain);
        QVERIFY(!other->findChild<ui::TaskPanel*>());
        QVERIFY(!other->layout());
        QCOMPARE(other->size(), QSize(320, 200));
        QVERIFY(other->maximumSize() != other->minimumSize());
        QVERIFY(!other->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("runs");
        QTest::newRow("a link runs its command") << u"runLink"_s << 1;
        QTest::newRow("a link without a command is disabled") << u"offLink"_s << 0;
        QTest::newRow("a disabled link runs nothing") << u"disabledLink"_s << 0;
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, runs);
        const auto dialog = open();
        auto* hover = test::child<ui::HoverLink>(*dialog, link);
        QCOMPARE(hover->isEnabled(), runs > 0);
        click(hover);
        // Each link is triggered twice, once by mouse and once directly, so runLink must end at 2
        // runs and the disabled rows must stay at 0.
        hover->click();
        QCOMPARE(dialog->runs, 2 * runs);
        QVERIFY(m_env.boxes.shown.isEmpty());
    }

    // A press that began elsewhere is no click.
    void releaseAlone()
    {
        const auto dialog = open();
        auto* link = test::child<ui::HoverLink>(*dialog, u"runLink"_s);
        // A release without a press on the link must not count as a click.
        QTest::mouseRelease(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(dialog->runs, 0);
    }

    // A command that fails shows its error's text and the dialog goes on.
    void failingCommand_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("the program's own error")
            << std::function<void()>([] { throw Error(u"Die Datei ist schreibgeschützt."_s); })
            << u"Die Datei ist schreibgeschützt."_s;
        QTest::newRow("a standard error")
            << std::function<void()>([] { throw std::runtime_error("disk full"); })
            << u"disk full"_s;
        // A thrown value that is neither the program's Error nor a standard exception gets a fixed
        // fallback text.
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; })
                                       << u"Ein unerwarteter Fehler ist aufgetreten."_s;
    }
    void failingCommand()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, text);
        const auto dialog = open();
        dialog->fail = fail;
        click(test::child<ui::HoverLink>(*dialog, u"failLink"_s));
        QCOMPARE(m_env.boxes.shown.size(), 1);
        QCOMPARE(m_env.boxes.shown[0].kind, Kind::Error);
        QCOMPARE(m_env.boxes.shown[0].text, text);
        // The failure is reported in one error box; the dialog stays open and its other links keep
        // working.
        QVERIFY(dialog->isVisible());
        click(test::child<ui::HoverLink>(*dialog, u"runLink"_s));
        QCOMPARE(dialog->runs, 1);
    }

    // The opening hook runs once per opening, not again while the window stays open, and
    // an error in it is shown while the window still opens.
    void openings()
    {
        const auto dialog = open();
        QCOMPARE(dialog->openings, 1);
        // Showing an already visible window again is no new opening.
        dialog->show();
        QCOMPARE(dialog->openings, 1);
        click(test::child<ui::HoverLink>(*dialog, u"closeLink"_s));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->openings, 1);
        // The hook throws only from the second opening on, so the one box recorded belongs to that
        // opening.
        dialog->onOpening = [] { throw Error(u"Die Liste ist nicht lesbar."_s); };
        dialog->show();
        QCOMPARE(dialog->openings, 2);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_env.boxes.shown.size(), 1);
        QCOMPARE(m_env.boxes.shown[0].text, u"Die Liste ist nicht lesbar."_s);
    }

    // Kept in the settings: stored when the window closes, and each stored edge wins over
    // the place the opener chose.
    void placeInSettings()
    {
        // Starts from empty settings so that no place stored by an earlier run gets in the way.
        m_env.clearSettings();
        const auto remembering = [this] {
            auto dialog = std::make_unique<SampleDialog>(m_env.boxes, sampleFrame());
            dialog->rememberPlace(m_env.settings(), u"PROBE_X"_s, u"PROBE_Y"_s);
            return dialog;
        };
        auto dialog = remembering();
        dialog->move(200, 210);
        dialog->show();
        QCOMPARE(dialog->pos(), QPoint(200, 210)); // nothing stored yet
        dialog->move(123, 77);
        click(test::child<ui::HoverLink>(*dialog, u"closeLink"_s));
        QCOMPARE(m_env.settings().text(u"PROBE_X"_s), u"123"_s);
        QCOMPARE(m_env.settings().text(u"PROBE_Y"_s), u"77"_s);

        // The stored place overrides the opener's move to (300, 300).
        dialog = remembering();
        dialog->move(300, 300);
        dialog->show();
        QCOMPARE(dialog->pos(), QPoint(123, 77));
        dialog->close();

        // A stored edge that is not a number is skipped on its own: x still comes from the
        // settings, 123, while y keeps the opener's 310.
        m_env.settings().setText(u"PROBE_Y"_s, u"oben"_s);
        dialog = remembering();
        dialog->move(300, 310);
        dialog->show();
        QCOMPARE(dialog->pos(), QPoint(123, 310));
    }

    // Kept in the catalog's geometry row: a window not placed yet is centred on the screen.
    void placeInCatalog()
    {
        m_env.boxes.shown.clear();
        testsupport::TempCatalog catalog;
        store::CatalogStore& store = catalog.store();
        const auto remembering = [&] {
            auto dialog = std::make_unique<SampleDialog>(m_env.boxes, sampleFrame());
            dialog->rememberPlace(store, u"form2x"_s, u"form2y"_s);
            return dialog;
        };
        // Before anything is stored, the geometry row reports (-1, -1).
        QCOMPARE(store::GeometryRow::dialogPosition(store.prg(), u"form2x"_s, u"form2y"_s),
                 QPoint(-1, -1));
        auto dialog = remembering();
        dialog->show();
        const QSize screen = dialog->screen()->geometry().size();
        // Centred on the screen: on a 1920 × 1080 screen that is (960 − 160, 540 − 100) = (800,
        // 440).
        QCOMPARE(dialog->pos(),
                 QPoint(screen.width() / 2 - 320 / 2, screen.height() / 2 - 200 / 2));
        dialog->move(40, 50);
        // Closing directly, not through the link, also writes the place into the catalog.
        dialog->close();
        QCOMPARE(store::GeometryRow::dialogPosition(store.prg(), u"form2x"_s, u"form2y"_s),
                 QPoint(40, 50));

        dialog = remembering();
        dialog->show();
        QCOMPARE(dialog->pos(), QPoint(40, 50));
        QVERIFY(m_env.boxes.shown.isEmpty());
    }
};

// Needs a full QApplication because real windows are shown and clicked.
QTEST_MAIN(TestTaskDialog)
#include "tst_taskdialog.moc"
