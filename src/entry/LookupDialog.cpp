/*
 * Runs the lookup as a chain of asynchronous steps. The auto-start timer or a link calls search(),
 * which queries the moviebase and, when that gives no rows, the partner; showCandidates() fills
 * the list. A double-click or "Abschließen" calls fetchSelected(), and its reply reaches
 * detailsArrived(), which writes into the entry form through store() and, for the add dialog, may
 * go on through upload(). Each step hands its request to await(), which holds one request and one
 * continuation at a time; abandon() drops both, so a reply arriving after a restart or a close
 * runs nothing. The ticker moves the progress bar while a request runs, and busyCursor() keeps the
 * wait cursor alongside it.
 */
#include "entry/LookupDialog.h"

#include "entry/EntryForm.h"
#include "entry/LookupRecord.h"
#include "online/HttpClient.h"
#include "online/LookupService.h"
#include "ui/AppContext.h"
#include "ui/ClickLabel.h"
#include "ui/Desktop.h"
#include "ui/GridDelegate.h"
#include "ui/MessageBoxes.h"
#include "ui/ReportList.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace korvel::entry {

namespace {

// Column order of the list. The ID and Link columns are hidden but still hold each candidate's
// values; fetchSelected() reads the key from IdColumn.
enum Column
{
    TitleColumn,
    IdColumn,
    YearColumn,
    LinkColumn
};

const QString kHelpPath = QStringLiteral("/deutsch/dvdfeatures.php");

// Image1: our banner for the partner's DVD database, a link to its home page.
class Banner : public ui::ClickLabel
{
  public:
    explicit Banner(QWidget* parent) : ui::ClickLabel(parent)
    {
        setObjectName(QStringLiteral("Image1"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(34);
        setToolTip(QStringLiteral("Zur DVD-Datenbank unseres Partners"));
    }

  protected:
    // With the fixed height of 34, d is 24. The disc spans x 8 to 32, its 6-pixel centre dot
    // starts at 17,14, and the text starts at d + 18 = 42, clear of the disc.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(24, 54, 110));
        g.setColorAt(1, QColor(86, 136, 204));
        p.fillRect(rect(), g);
        // a small disc at the left
        const int d = height() - 10;
        p.setPen(QPen(QColor(230, 236, 246), 1.5));
        p.setBrush(QColor(200, 214, 236));
        p.drawEllipse(QRectF(8, 5, d, d));
        p.setBrush(QColor(24, 54, 110));
        p.drawEllipse(QRectF(8 + d / 2.0 - 3, 5 + d / 2.0 - 3, 6, 6));
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(d + 18, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("DVD-Datenbank – mehr Infos beim Partner"));
    }
};

} // namespace

// Both kinds share this layout and only the object name differs; the kind later decides whether
// detailsArrived() may upload.
LookupDialog::LookupDialog(Kind kind, ui::AppContext& context, online::LookupService& service,
                           EntryForm& target, std::function<bool()> extendedCast, QWidget* opener)
    : ui::TaskDialog(
          *context.boxes, opener,
          {.objectName = kind == Kind::Add ? QStringLiteral("TForm10") : QStringLiteral("TForm13"),
           .caption = QStringLiteral("MovieDB"),
           .size = {450, 253},
           .white = true,
           .panelWidth = 140,
           .margins = {0, 0, 8, 6}}),
      m_kind(kind), m_ctx(context), m_service(service), m_target(target),
      m_extendedCast(std::move(extendedCast))
{
    setModal(true);
    workRow()->setSpacing(0); // the panel meets the list's column directly
    ui::TaskSection* infos = addSection(QStringLiteral("Infos"));
    m_query =
        addLink(infos, QStringLiteral("abfrage"), QStringLiteral("Abfrage"), [this] { restart(); });
    m_finish = addLink(infos, QStringLiteral("abschliessen"), QStringLiteral("Abschließen"),
                       [this] { fetchSelected(); });
    addLink(infos, QStringLiteral("XPHoverLabel2"), QStringLiteral("Hilfe"),
            [this] { m_ctx.desktop->openUrl(QUrl(m_service.makerAddress() + kHelpPath)); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { reject(); });

    auto* work = new QGridLayout;
    work->setContentsMargins(8, 8, 0, 0);
    work->setVerticalSpacing(4);
    work->setHorizontalSpacing(6);
    auto* heading = new QLabel(QStringLiteral("DVD Informationen"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    work->addWidget(heading, 0, 0, 1, 2);
    m_partner = new ui::HoverLink(QStringLiteral("XPHoverLabel5"),
                                  QStringLiteral("Erweiterte Liste"), this);
    connect(m_partner, &ui::HoverLink::clicked, this,
            [this] { command([this] { partnerOnly(); }); });
    work->addWidget(m_partner, 0, 2, Qt::AlignRight);

    m_list = ui::reportList(this, QStringLiteral("ListView1"), QAbstractItemView::SingleSelection,
                            {QStringLiteral("Titel"), QStringLiteral("ID"), QStringLiteral("Datum"),
                             QStringLiteral("Link")});
    m_list->setUniformRowHeights(true);
    m_list->setColumnWidth(TitleColumn, 204);
    // The ID and Link columns keep their data for fetchSelected() and the rows but are never
    // shown.
    m_list->setColumnHidden(IdColumn, true);
    m_list->setColumnHidden(LinkColumn, true);
    m_list->setColumnWidth(YearColumn, 60);
    m_list->header()->setStretchLastSection(false);
    m_list->setItemDelegate(new ui::GridDelegate(m_list, QColor(216, 216, 216)));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this] { command([this] { fetchSelected(); }); });
    work->addWidget(m_list, 1, 0, 1, 3);

    auto* statusCaption = new QLabel(QStringLiteral("Status:"), this);
    work->addWidget(statusCaption, 2, 0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label2"));
    work->addWidget(m_status, 2, 1, 1, 2);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(12);
    work->addWidget(m_progress, 3, 0, 1, 3);
    work->setColumnStretch(1, 1);
    work->setRowStretch(1, 1);
    workRow()->addLayout(work, 1);

    auto* banner = new Banner(this);
    connect(banner, &Banner::clicked, this, [this] {
        command([this] {
            m_ctx.desktop->openUrl(QUrl(m_service.partnerAddress() + QLatin1Char('/')));
        });
    });
    frameLayout()->addWidget(banner);

    m_autoStart = new QTimer(this);
    m_autoStart->setObjectName(QStringLiteral("Timer1"));
    m_autoStart->setInterval(kAutoStartMs);
    // The timer fires once per start because its handler stops it. It marks the moviebase as the
    // first source and searches, so the search begins 800 ms after firstShow() or restart() starts
    // it.
    connect(m_autoStart, &QTimer::timeout, this, [this] {
        command([this] {
            m_moviebaseFirst = true;
            m_autoStart->stop();
            search();
        });
    });
    m_ticker = new QTimer(this);
    m_ticker->setObjectName(QStringLiteral("status_timer"));
    m_ticker->setInterval(kProgressTickMs);
    connect(m_ticker, &QTimer::timeout, this, [this] { command([this] { tick(); }); });

    reset();
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::run(const QString& searchTerm)
{
    m_term = searchTerm;
    // run() sets the flag before exec() so that firstShow() starts the auto-start timer; a dialog
    // shown any other way does not search by itself.
    m_startLookup = true;
    QWidget* opener = parentWidget();
    // Centred over the opener: an opener at x 100 with width 600 and a dialog 450 wide give x =
    // 100 + 300 − 225 = 175.
    if (opener)
        move(opener->x() + opener->width() / 2 - width() / 2,
             opener->y() + opener->height() / 2 - height() / 2);
    exec();
}

void LookupDialog::firstShow()
{
    reset();
    if (m_startLookup) {
        m_startLookup = false;
        m_autoStart->start();
    }
}

void LookupDialog::done(int result)
{
    // Whatever is still under way is given up; nothing of it reaches the opener.
    abandon();
    // Stopping the timer as well keeps a pending auto-start from searching after the dialog has
    // closed.
    m_autoStart->stop();
    ui::TaskDialog::done(result);
}

void LookupDialog::abandon()
{
    // m_then is emptied before the request is destroyed, so a finished signal that still arrives
    // finds no continuation to run.
    m_then = {};
    m_request.reset();
    m_ticker->stop();
    busyCursor(false);
}

void LookupDialog::reset()
{
    // reset() returns to the state before any search: no request, counter and bar at zero, the
    // list empty and enabled, and only the query link offered.
    abandon();
    m_counter = 0;
    m_progress->setValue(0);
    m_partner->hide();
    m_finish->hide();
    m_query->show();
    m_list->clear();
    m_list->setEnabled(true);
    m_status->setText(QStringLiteral("Verbinden..."));
}

void LookupDialog::restart()
{
    reset();
    m_autoStart->start();
}

void LookupDialog::partnerOnly()
{
    // With the flag false, search() skips the moviebase and goes straight to searchPartner(); the
    // auto-start timer sets it to true again on its next run.
    m_moviebaseFirst = false;
    m_list->clear();
    search();
}

void LookupDialog::busyCursor(bool on)
{
    // Every way out of a request (its end, an error, closing) comes through here with off.
    if (on && !m_waitCursor)
        m_waitCursor = std::make_unique<ui::WaitCursor>();
    else if (!on)
        m_waitCursor.reset();
}

void LookupDialog::startProgress()
{
    // Starting from zero lets each request's bar begin empty; the ticker runs until await()'s
    // handler or abandon() stops it.
    m_counter = 0;
    m_ticker->start();
}

void LookupDialog::tick()
{
    m_counter += kProgressTickMs;
    // Each tick adds 100 ms, and the bar spans 10 seconds: after 37 ticks m_counter is 3700,
    // giving 3700 / 10000 × 100 = 37. From 10000 ms on, the position is 100 or more and the bar
    // stays at 99 until a handler sets 100.
    const int position = int(std::lround(m_counter / 10000.0 * 100));
    if (position < 100)
        m_progress->setValue(position);
}

void LookupDialog::await(std::unique_ptr<online::HttpRequest> request, std::function<void()> then)
{
    m_request = std::move(request);
    m_then = std::move(then);
    // There is one connection per request. The handler takes m_then with std::exchange, so it runs
    // at most once and leaves m_then empty for the next await(); a request dropped by abandon()
    // has been destroyed together with its connection.
    connect(m_request.get(), &online::HttpRequest::finished, this, [this] {
        command([this] {
            const std::function<void()> next = std::exchange(m_then, {});
            m_ticker->stop();
            if (next)
                next();
        });
    });
}

QString LookupDialog::takeReply(bool& failed)
{
    // finish() is asked only while a request is still held; without one the reply is empty and
    // counts as failed.
    const QString text = m_request ? m_service.finish(*m_request) : QString();
    failed = !m_request || m_service.error();
    // the request object goes once its handler has returned
    if (m_request)
        m_request.release()->deleteLater();
    return text;
}

void LookupDialog::noAnswer()
{
    busyCursor(false);
    // The bar goes full on failure too, so it does not stay at the last tick.
    m_progress->setValue(100);
    m_status->setText(QStringLiteral("Keine Antwort."));
}

void LookupDialog::search()
{
    // Any earlier request is dropped first, so a search started while another runs leaves only the
    // new one's handler.
    abandon();
    m_status->setText(QStringLiteral("Verbinden..."));
    m_counter = 0;
    m_list->clear();
    busyCursor(true);
    // The service's result list is emptied before either source fills it.
    m_service.clearResults();
    if (!m_moviebaseFirst) {
        m_service.setSource(false);
        searchPartner();
        return;
    }
    startProgress();
    await(m_service.start_search_moviebase(m_term), [this] {
        bool failed = false;
        const QString reply = takeReply(failed);
        if (failed) {
            noAnswer();
            return;
        }
        m_service.setReply(reply);
        // The count decides the next step. Above zero, "Erweiterte Liste" is offered and the
        // moviebase rows are shown. Zero falls through to the partner. A negative count also goes
        // to showCandidates(), which treats it like no rows.
        const int count = m_service.parse_list();
        if (count > 0)
            m_partner->show();
        // false marks the list as the moviebase's and searchPartner() sets true; detailsArrived()
        // reads source() to decide on the upload.
        m_service.setSource(false);
        if (count != 0) {
            showCandidates(count);
            return;
        }
        searchPartner();
    });
}

void LookupDialog::searchPartner()
{
    // The link is hidden because the list it would bring is the one now being fetched.
    m_partner->hide();
    startProgress();
    await(m_service.start_search_partner(m_term), [this] {
        bool failed = false;
        const QString reply = takeReply(failed);
        if (failed) {
            noAnswer();
            return;
        }
        m_service.setReply(reply);
        const int count = m_service.parse_list();
        m_service.setSource(true);
        showCandidates(count);
    });
}

void LookupDialog::showCandidates(int count)
{
    // A count of zero or below puts one "Keine Informationen" row into a disabled list, so
    // fetchSelected() ignores a double-click on it, and the query link is offered again.
    if (count <= 0) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(TitleColumn, QStringLiteral("Keine Informationen am Server."));
        m_status->setText(QStringLiteral("Keine Daten."));
        m_list->setEnabled(false);
        m_query->show();
        m_finish->hide();
    } else {
        const QColor cream(255, 251, 240);
        int index = 0;
        for (const online::LookupCandidate& c : m_service.results()) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(TitleColumn, c.title);
            item->setText(IdColumn, c.id);
            item->setText(YearColumn, c.year);
            item->setText(LinkColumn, c.shopLink);
            // Even indexes are cream and odd ones white, so the first, third and fifth rows are
            // cream.
            const QColor background = index++ % 2 == 0 ? cream : QColor(Qt::white);
            for (int column = 0; column < m_list->columnCount(); ++column)
                item->setBackground(column, background);
        }
        // "Erweiterte Liste" may have cut a fetch short, which had locked the list
        m_list->setEnabled(true);
        m_status->setText(QStringLiteral("Liste verfügbar."));
        m_query->hide();
        m_finish->show();
    }
    m_progress->setValue(100);
    busyCursor(false);
}

void LookupDialog::fetchSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // The call ends here for a current item that is not selected, or for a disabled list (during a
    // fetch or with no rows); this also keeps a second double-click from fetching twice.
    if (!item || !item->isSelected() || !m_list->isEnabled())
        return;
    // The hidden ID column holds the key that the details request needs.
    const QString id = item->text(IdColumn);
    abandon();
    m_list->setEnabled(false);
    busyCursor(true);
    m_status->setText(QStringLiteral("Download..."));
    m_progress->setValue(0);
    startProgress();
    await(m_service.start_get_details(id), [this] { detailsArrived(); });
}

void LookupDialog::detailsArrived()
{
    bool failed = false;
    const QString reply = takeReply(failed);
    // On failure the list is unlocked again so that another row can be tried.
    if (failed) {
        noAnswer();
        m_list->setEnabled(true);
        return;
    }
    m_service.setReply(reply);
    m_service.fill_details();
    // An empty m_extendedCast counts as the option being off.
    const LookupRecord record =
        LookupRecord::fromDetails(m_service.details(), m_extendedCast && m_extendedCast());
    busyCursor(false);
    m_progress->setValue(100);
    m_status->setText(QStringLiteral("Speichern..."));
    try {
        store(record);
        emit recordStored();
        // Only the add dialog uploads, and only when the list came from the partner (source()
        // true) or the producer is "---". store() has just written r.produzent, which orDashes()
        // turned into "---" for an empty value. upload()'s handler accepts, so this path returns
        // without accept().
        if (m_kind == Kind::Add &&
            (m_service.source() || m_target.producer()->text() == QLatin1String("---"))) {
            upload(record);
            return;
        }
    } catch (...) {
        // the error is shown by the command's guard; the list stays for another try
        abandon();
        m_progress->setValue(100);
        m_status->setText(QStringLiteral("Liste verfügbar."));
        m_list->setEnabled(true);
        throw;
    }
    // Reached by the edit dialog, or by the add dialog when no upload is due: the dialog closes
    // right after storing.
    accept();
}

void LookupDialog::store(const LookupRecord& r)
{
    EntryForm& f = m_target;
    f.title()->setText(r.titel);
    f.actors()->setText(r.darsteller);
    f.director()->setText(r.regie);
    f.music()->setText(r.musik);
    f.date()->setText(r.datum);
    f.ageRating()->setEditText(r.fsk);
    f.genre()->setEditText(r.genre);
    f.runningTime()->setText(r.laufzeit);
    f.screenplay()->setText(r.drehbuch);
    f.producer()->setText(r.produzent);
    f.costumes()->setText(r.kostueme);
    f.effects()->setText(r.effekte);
    f.description()->setPlainText(r.beschreibung);
    f.ean()->setText(r.ean);
    f.price()->setText(r.preis);
    // A nullopt field keeps what the form had. A region index beyond the combo's items is skipped
    // the same way, so code 6 needs at least seven items.
    if (r.medienanzahl)
        f.mediaCount()->setText(*r.medienanzahl);
    f.originalTitle()->setText(r.originaltitel);
    if (r.region && *r.region < f.region()->count())
        f.region()->setCurrentIndex(*r.region);
    // The extras lines are joined with newlines; upload() splits the form's text at the same
    // character.
    f.extras()->setPlainText(r.dvdextras.join(QLatin1Char('\n')));
}

void LookupDialog::upload(const LookupRecord& r)
{
    // The single-line fields go as fetched: the form's length limits may have cut them.
    const MovieEntry e = m_target.entry();
    // Picture type and format, description, region, extras and media count come from the entry
    // just stored, since the form holds or may have changed them; the rest come from the record.
    // The cast is the reply's own list, not the extended one the form may show.
    online::UploadFields u;
    u.titel = r.titel;
    u.darsteller = r.fetchedCast;
    u.regie = r.regie;
    u.musik = r.musik;
    u.genre = r.genre;
    u.jahr = r.datum;
    u.laufzeit = r.laufzeit;
    u.bildtyp = e.bildtyp;
    u.bildformat = e.bildformat;
    u.beschreibung = e.beschreibung;
    u.buch = r.drehbuch;
    u.produzent = r.produzent;
    u.visuelleEffekte = r.effekte;
    u.kostueme = r.kostueme;
    u.fsk = r.fsk;
    u.originaltitel = r.originaltitel;
    u.ean = r.ean;
    u.region = e.region;
    u.dvdextras = e.dvdextras.split(QLatin1Char('\n'));
    u.medienzahl = e.medienanzahl;

    m_status->setText(QStringLiteral("Prüfen..."));
    m_progress->setValue(0);
    startProgress();
    // Whatever the reply, this handler closes the dialog as accepted, since the record is already
    // in the form.
    await(m_service.start_upload(u), [this] {
        bool failed = false;
        takeReply(failed); // neither the reply nor a failure matters
        m_progress->setValue(100);
        m_status->setText(QStringLiteral("Beendet."));
        accept();
    });
}

} // namespace korvel::entry
