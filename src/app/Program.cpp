/*
 * Starts the program. If the arguments ask for windowless work, it runs the command line with only
 * a core application. Otherwise it sets up the GUI application with its names, icon, font and
 * German Qt translations, gathers the services into an AppContext, chooses and prepares the
 * program folder, and opens the main window. The services are locals of runProgram and the context
 * only points at them, so they live until the event loop returns. A failed folder preparation or
 * window start ends with exit code 1.
 */
#include "app/Program.h"

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ProgramFolder.h"
#include "common/Settings.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/FileChooser.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/SystemDialogs.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QTranslator>

// Q_INIT_RESOURCE has to be called outside any namespace, so it sits in a free static function.
static void initAppResources()
{
    // the icon lives in a static library: its resources are registered by hand
    Q_INIT_RESOURCE(app);
}

namespace korvel::app {

std::unique_ptr<MainWindow> startMainWindow(ui::AppContext& context, const QStringList& arguments)
{
    auto window = std::make_unique<MainWindow>(context, arguments);
    // A window that reports a failed start is dropped and the caller returns 1.
    if (window->startFailed())
        return nullptr;
    return window;
}

int runProgram(int argc, char** argv)
{
    {
        // Converting and the help need no window and no display: decided before the window
        // system is started.
        QStringList arguments;
        // Starts at 1 to skip the program path.
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (CommandLine::isWindowless(arguments)) {
            QCoreApplication application(argc, argv);
            QCoreApplication::setApplicationName(QStringLiteral("DVD Korvel"));
            QCoreApplication::setOrganizationName(Settings::Organization);
            QTextStream out(stdout);
            QTextStream err(stderr);
            // The arguments are read again from the core application, and mid(1) drops the program
            // path.
            return CommandLine::run(QCoreApplication::arguments().mid(1), out, err);
        }
    }
    // This attribute must be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DVD Korvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("DVD Korvel"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));
    QApplication::setOrganizationName(Settings::Organization);
    QApplication::setDesktopFileName(QLatin1String(ProgramFolder::DesktopId));
    initAppResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/dvdkorvel.svg")));
    // every window sets the program font itself; the message boxes and the system's
    // choosers take it from here
    QApplication::setFont(ui::programFont());

    // Qt's own dialogs (file choosers, print dialogs) in German.
    QTranslator qtGerman;
    // When no translation is found, load fails and startup goes on with Qt's default texts; the
    // translator stays installed because it lives until runProgram returns.
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);

    Settings settings;
    ui::WidgetMessageBoxes boxes;
    ui::DialogFileChooser files;
    ui::SystemDesktop desktop;
    ui::WidgetSystemDialogs dialogs;
    ui::AppContext context;
    context.settings = &settings;
    context.boxes = &boxes;
    context.files = &files;
    context.desktop = &desktop;
    context.dialogs = &dialogs;
    const QString executableFolder = QApplication::applicationDirPath();
    context.programDir = ProgramFolder::choose(
        executableFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Only a folder other than the executable's own needs preparing; an empty problem text means
    // success.
    if (context.programDir != executableFolder) {
        const QString problem = ProgramFolder::prepareUserFolder(context.programDir);
        if (!problem.isEmpty()) {
            // No parent is given because no window exists yet.
            boxes.error(nullptr, problem);
            return 1;
        }
    }

    const QStringList arguments = QApplication::arguments().mid(1);
    auto window = startMainWindow(context, arguments);
    if (!window)
        return 1;
    window->show();
    return QApplication::exec();
}

} // namespace korvel::app
