#pragma once

#include "common/Settings.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/SystemDialogs.h"

#include <QList>
#include <QObject>
#include <QPrinter>
#include <QQueue>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

namespace korvel::test {

// A named child the test relies on; a missing one ends the test with its name instead of a
// crash on a null pointer.
template <typename T> T* child(const QObject& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("no child named %s under %s", qPrintable(name), qPrintable(parent.objectName()));
    return found;
}

// Message boxes answered from a script; every box shown is recorded.
class ScriptedBoxes : public ui::MessageBoxes
{
  public:
    struct Shown
    {
        Kind kind;
        QString text;
        Buttons buttons;
        bool underWaitCursor = false; // the hourglass was still up when the box came
    };
    Button show(QWidget* parent, Kind kind, const QString& text, Buttons buttons) override;

    QList<Shown> shown;
    QQueue<Button> answers;       // when empty: Ok, else Yes, else the first button offered
    std::function<void()> onShow; // runs while each box is up, before it is answered
};

class ScriptedFiles : public ui::FileChooser
{
  public:
    QString openFile(QWidget*, const QString& title, const QString&,
                     const QString& directory) override;
    QString saveFile(QWidget*, const QString& title, const QString&,
                     const QString& directory) override;
    QString chooseFolder(QWidget*, const QString& title, const QString& directory) override;

    QQueue<QString> answers; // when empty: cancelled
    QStringList titles;
    QStringList directories; // the folder each chooser was asked to start in (may be empty)
};

// Printer, font and colour dialogs answered from a script.
class ScriptedSystemDialogs : public ui::SystemDialogs
{
  public:
    bool choosePrinter(QWidget*, QPrinter& printer, const ui::PrintChoices& offered) override;
    std::optional<QFont> chooseFont(QWidget*, const QFont& initial) override;
    std::optional<QColor> chooseColour(QWidget*, const QColor& initial,
                                       const QString& title) override;

    // Each confirmed printer choice prints into the next PDF file named here; when empty the
    // printer dialog is cancelled.
    QQueue<QString> pdfFiles;
    // The pages each confirmed choice asks for, as the user sets them in the dialog (only
    // what the dialog offered can be chosen: the test checks offeredChoices).
    QPrinter::PrintRange printRange = QPrinter::AllPages;
    int fromPage = 0, toPage = 0;
    int printerDialogs = 0;
    QList<ui::PrintChoices> offeredChoices;
    QList<QFont> fontsOffered;          // the initial font of every font dialog
    QQueue<std::optional<QFont>> fonts; // when empty: cancelled
    QStringList colourTitles;
    QList<QColor> coloursOffered;
    QQueue<std::optional<QColor>> colours; // when empty: cancelled
};

class RecordingDesktop : public ui::Desktop
{
  public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& path) override;

    QList<QUrl> urls;
    QStringList programs;
    bool succeed = true;
};

// A program folder, settings and scripted seams in temporary folders, never the user's.
class TestEnvironment
{
  public:
    TestEnvironment();
    ~TestEnvironment();

    QString programDir() const { return m_programDir.path(); }
    QString settingsDir() const { return m_settingsDir.path(); }
    // A new catalog (empty catalog plus genre list and channels) at the given file name
    // in the program folder, or in a folder of its own when folder is given.
    QString makeCatalog(const QString& fileName = QStringLiteral("movies.mdb"),
                        const QString& folder = {});
    // Adds an entry row to a catalog file: column name to value, e.g. {"nummer", 1}.
    static void addEntry(const QString& catalogPath, const QVariantMap& columns,
                         const QList<QStringList>& audio = {},
                         const QList<QStringList>& subtitles = {});
    // Clears every settings value (both the current and the old organisation).
    void clearSettings();

    korvel::Settings& settings() { return *m_settings; }
    ui::AppContext context;
    ScriptedBoxes boxes;
    ScriptedFiles files;
    RecordingDesktop desktop;
    ScriptedSystemDialogs dialogs;

  private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<korvel::Settings> m_settings;
};

} // namespace korvel::test
