#pragma once

#include "app/WindowPart.h"

#include <QObject>

namespace korvel::ui {
class HoverLink;
class TaskSection;
} // namespace korvel::ui

namespace korvel::app {

class MovieListPart;

// Printing and the exports: the print dialog ("Drucken" link, list menu, Ctrl+D) and the HTML
// and spreadsheet exports ("Export" menu, list menu, Ctrl+H, Ctrl+T). The dialogs get the
// list's rows and selection in list order as plain values.
class OutputCommands : public QObject
{
    Q_OBJECT

  public:
    OutputCommands(const WindowPart& part, MovieListPart& list);

    void addPrintLink(ui::TaskSection* section);
    void addExportMenu(QMenuBar* bar);
    void addKeys(ui::WindowShortcuts& keys);

    void openPrintDialog();
    void exportHtml();
    void exportSpreadsheet();

  private:
    const WindowPart& m_w;
    MovieListPart& m_list;
    ui::HoverLink* m_printLink = nullptr; // XPHoverLabel4, the print dialog opens beside it
    // "Datei nach Export im Browser öffnen" of the HTML export, kept while the program runs.
    bool m_htmlExportOpensBrowser = false;
};

} // namespace korvel::app
