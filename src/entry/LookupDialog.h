#pragma once

#include "ui/TaskDialog.h"

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvel::online {
class HttpRequest;
class LookupService;
struct UploadFields;
} // namespace korvel::online

namespace korvel::ui {
class WaitCursor;
}

namespace korvel::entry {

class EntryForm;
struct LookupRecord;

// The "MovieDB" dialogs of the add dialog (TForm10) and the edit dialog (TForm13): search the
// moviebase and the partner for the search term, offer the candidates, fetch the chosen one's
// details and write them into the opener's form. The add dialog's twin also uploads the
// completed entry in some cases. Requests run in the background, so the dialog repaints and
// its progress bar moves; closing it abandons a running request and leaves the form as it was.
class LookupDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    enum class Kind
    {
        Add, // TForm10
        Edit // TForm13
    };

    static constexpr int kAutoStartMs = 800;
    static constexpr int kProgressTickMs = 100;

    LookupDialog(Kind kind, ui::AppContext& context, online::LookupService& service,
                 EntryForm& target, std::function<bool()> extendedCast, QWidget* opener);
    ~LookupDialog() override;

    // The opener's part: the search term (sent untrimmed), the dialog centered over the
    // opener and shown modally; it starts searching by itself shortly after it is painted.
    void run(const QString& searchTerm);

    QString searchTerm() const { return m_term; }
    Kind kind() const { return m_kind; }
    // A request is under way.
    bool busy() const { return m_request != nullptr; }

  signals:
    // The chosen record was written into the entry form.
    void recordStored();

  public:
    // The commands (the links, the timers, a double-click on a row).
    void restart();     // "Abfrage"
    void partnerOnly(); // "Erweiterte Liste"
    void search();      // Button2Click
    void fetchSelected();

    QTreeWidget* list() const { return m_list; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progress() const { return m_progress; }

  protected:
    void firstShow() override;
    void done(int result) override;

  private:
    void reset();
    void abandon();
    void startProgress();
    void tick();
    // Starts request and calls then() once it finished (unless abandoned meanwhile).
    void await(std::unique_ptr<online::HttpRequest> request, std::function<void()> then);
    // The request just finished: its reply text, and whether it failed.
    QString takeReply(bool& failed);
    void noAnswer();
    void searchPartner();
    void showCandidates(int count);
    void detailsArrived();
    void store(const LookupRecord& record);
    void upload(const LookupRecord& record);
    void busyCursor(bool on);

    Kind m_kind;
    ui::AppContext& m_ctx;
    online::LookupService& m_service;
    EntryForm& m_target;
    std::function<bool()> m_extendedCast;
    QString m_term;
    bool m_startLookup = false;
    bool m_moviebaseFirst = false;
    int m_counter = 0;
    std::unique_ptr<online::HttpRequest> m_request;
    std::function<void()> m_then;
    std::unique_ptr<ui::WaitCursor> m_waitCursor; // the program's, while a request runs

    ui::HoverLink* m_query = nullptr;   // abfrage
    ui::HoverLink* m_finish = nullptr;  // abschliessen
    ui::HoverLink* m_partner = nullptr; // XPHoverLabel5
    QTreeWidget* m_list = nullptr;      // ListView1
    QLabel* m_status = nullptr;         // Label2
    QProgressBar* m_progress = nullptr; // ProgressBar1
    QTimer* m_autoStart = nullptr;      // Timer1
    QTimer* m_ticker = nullptr;         // status_timer
};

} // namespace korvel::entry
