#pragma once

// Opens every window of the program in turn, the way a user gets to it (menu entries, task
// links, buttons), on a small sample catalog, and hands each one to a visitor while it is
// shown; then closes it again. The screenshot tool saves each window as a picture, the window
// tests check what every window must have.

#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class TestHttpServer;

namespace korvel::app {
class MainWindow;
}

namespace korvel::test {

class WindowTour
{
  public:
    // window: the shown window; name: its objectName, with a suffix where one window is
    // visited in more than one state (e.g. "TForm17-Profil").
    using Visit = std::function<void(QWidget* window, const QString& name)>;

    // Fills a catalog in the environment's program folder with sample entries, writes the
    // files the dialogs are given (a cover picture under a long path, a CSV file) and starts
    // a local stand-in for the online services. Call before the main window is created.
    explicit WindowTour(TestEnvironment& env);
    ~WindowTour();

    // Optional: message boxes of the tour shown for real (to look at them); the scripted
    // ones answer otherwise.
    void setRealBoxes(ui::MessageBoxes* boxes) { m_realBoxes = boxes; }

    void run(app::MainWindow& main, const Visit& visit);

    // Windows the tour waited for in vain.
    QStringList missed() const { return m_missed; }

    // Titles of the sample entries in key order (key = index + 1).
    static QStringList sampleTitles();
    QString catalogPath() const { return m_catalog; }
    QString longCoverPath() const { return m_cover; }

  private:
    // Runs open; the first window that comes up meanwhile is visited, then inside() runs on
    // it (to open the windows it leads to), then it is closed. settleMs: time for the window
    // to finish what it starts by itself (a lookup's first request).
    void capture(const QString& label, const std::function<void()>& open,
                 const std::function<void(QWidget*)>& inside = {}, int settleMs = 300);
    void visitAgain(QWidget* window, const QString& suffix);

    TestEnvironment& m_env;
    std::unique_ptr<TestHttpServer> m_server;
    ui::MessageBoxes* m_realBoxes = nullptr;
    app::MainWindow* m_main = nullptr;
    Visit m_visit;
    QString m_catalog;
    QString m_cover;
    QString m_csv;
    QStringList m_missed;
};

} // namespace korvel::test
