// Opens every window of the program on a sample catalog and saves a picture of each:
//
//   korvel-screenshot-all OUTDIR
//
// One PNG per window, named by its objectName (TForm1.png is the main window), drawn at the
// screen's scale (QT_SCALE_FACTOR). tools/screenshot-all.sh runs it on its own X server.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "support/WindowTour.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace korvel;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: korvel-screenshot-all OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    // as the program does at its start
    QApplication::setFont(ui::programFont());

    test::TestEnvironment env;
    test::WindowTour tour(env);
    ui::WidgetMessageBoxes realBoxes;
    tour.setRealBoxes(&realBoxes);
    auto main = app::startMainWindow(env.context, {});
    if (!main)
        return 1;
    main->show();
    QTextStream log(stdout);
    tour.run(*main, [&](QWidget* window, const QString& name) {
        const QPixmap picture = window->grab();
        const QString file = out.filePath(name + QStringLiteral(".png"));
        picture.save(file);
        log << name << '\t' << window->width() << 'x' << window->height() << '\t' << file << '\n';
        log.flush();
    });
    for (const QString& m : tour.missed())
        log << "not shown: " << m << '\n';
    main->hide();
    return tour.missed().isEmpty() ? 0 : 1;
}
