#include "wishlist/WishlistDialog.h"

#include "online/LookupService.h"
#include "ui/AppContext.h"
#include "ui/Desktop.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/ReportList.h"
#include "ui/TaskPanel.h"
#include "ui/WaitCursor.h"
#include "wishlist/PartnerWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace korvel::wishlist {

namespace {
using Column = Wishlist::Column;

constexpr int col(Column c)
{
    return int(c);
}

QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}
} // namespace

WishlistDialog::WishlistDialog(ui::AppContext& context, store::CatalogStore& store,
                               online::LookupService& lookup, QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm22"),
                      .caption = QStringLiteral("DVD Wunschliste"),
                      .size = {699, 260},
                      .panelWidth = 130}),
      m_ctx(context), m_store(store),
      m_session(lookup, *context.boxes,
                [this](const PartnerPages::TakeOverFields& f) { addTakenOver(f); })
{
    loadWishlistPictures();
    setWindowModality(Qt::ApplicationModal);
    workRow()->setSpacing(8);
    ui::TaskSection* changes = addSection(QStringLiteral("Änderungen"));
    addLink(changes, QStringLiteral("XPHoverLabel1"), QStringLiteral("Speichern"),
            [this] { save(); });
    addLink(changes, QStringLiteral("XPHoverLabel2"), QStringLiteral("Entfernen"),
            [this] { removeSelected(); });
    addLink(addSection(QStringLiteral("Internet")), QStringLiteral("XPHoverLabel9"),
            QStringLiteral("Stöbern"), [this] { browse(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Schließen"), [this] { close(); });

    QStringList captions;
    for (Column c : {Column::Nummer, Column::Titel, Column::Release, Column::Preis,
                     Column::Kauflink, Column::Link})
        captions << Wishlist::captionOf(c);
    m_list = ui::reportList(this, QStringLiteral("ListView1"), QAbstractItemView::ExtendedSelection,
                            captions);
    ui::showAsSortableTable(m_list);
    QHeaderView* header = m_list->header();
    header->resizeSection(col(Column::Titel), 180);
    header->resizeSection(col(Column::Release), 70);
    header->resizeSection(col(Column::Preis), 60);
    m_list->headerItem()->setTextAlignment(col(Column::Release), Qt::AlignCenter);
    m_list->headerItem()->setTextAlignment(col(Column::Preis), Qt::AlignRight | Qt::AlignVCenter);
    for (Column c : {Column::Nummer, Column::Kauflink, Column::Link})
        m_list->setColumnHidden(col(c), true);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { command([this, section] { reload(Column(section)); }); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { command([this] { selectionChanged(); }); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this] { command([this] { openInfoPage(); }); });
    workRow()->addWidget(m_list, 1);

    // the entry fields on a white panel
    auto* entries = new QFrame(this);
    entries->setObjectName(QStringLiteral("Einträge"));
    entries->setFixedWidth(210);
    entries->setFrameShape(QFrame::StyledPanel);
    entries->setAutoFillBackground(true);
    QPalette white = entries->palette();
    white.setColor(QPalette::Window, Qt::white);
    entries->setPalette(white);
    auto* grid = new QGridLayout(entries);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    m_mode = new QLabel(NewMode, entries);
    m_mode->setObjectName(QStringLiteral("Label5"));
    QFont bold = m_mode->font();
    bold.setBold(true);
    m_mode->setFont(bold);
    m_mode->setStyleSheet(QStringLiteral("color: red;"));
    m_mode->setToolTip(QStringLiteral(
        "Wählen Sie einen Eintrag aus der Liste, um diesen zu editieren. Wenn kein Eintrag "
        "markiert ist, befinden Sie sich im Hinzufügen-Modus."));
    grid->addWidget(m_mode, 0, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Filmtitel:"), entries), 1, 0, 1, 3);
    m_titel = edit("titel", entries);
    m_titel->setMaxLength(80);
    grid->addWidget(m_titel, 2, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Releasedatum"), entries), 3, 0);
    grid->addWidget(caption(QStringLiteral("und"), entries), 3, 1);
    grid->addWidget(caption(QStringLiteral("Preis"), entries), 3, 2);
    m_release = edit("releasedatum", entries);
    m_release->setMaxLength(10);
    grid->addWidget(m_release, 4, 0, 1, 2);
    m_preis = edit("preis", entries);
    grid->addWidget(m_preis, 4, 2);
    grid->addWidget(caption(QStringLiteral("Infos im Internet (URL)"), entries), 5, 0, 1, 3);
    m_url = edit("url", entries);
    m_url->setMaxLength(255);
    grid->addWidget(m_url, 6, 0, 1, 3);
    m_amazonlink = edit("amazonlink", entries);
    m_amazonlink->hide();
    m_shop = new QToolButton(entries);
    m_shop->setObjectName(QStringLiteral("Image1"));
    m_shop->setAutoRaise(true);
    m_shop->setIcon(QIcon(QStringLiteral(":/wishlist/shop.svg")));
    m_shop->setIconSize(QSize(48, 48));
    m_shop->setFixedSize(48, 48);
    m_shop->setCursor(Qt::PointingHandCursor);
    m_shop->setToolTip(QStringLiteral("Zur DVD im Online-Shop"));
    m_shop->hide();
    connect(m_shop, &QToolButton::clicked, this, [this] { command([this] { openShopPage(); }); });
    grid->addWidget(m_shop, 7, 2, Qt::AlignRight | Qt::AlignBottom);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(0, 1);
    workRow()->addWidget(entries);
}

WishlistDialog::~WishlistDialog()
{
    // The partner window refers to m_session, a member that dies before the children would.
    delete dynamic_cast<QObject*>(m_partner);
    m_partner = nullptr;
}

PartnerWindow* WishlistDialog::partnerWindow()
{
    // made at its first use: a web engine starts only for users who browse
    if (!m_partner)
        m_partner = makePartnerWindow(m_ctx, m_session, this);
    return m_partner;
}

void WishlistDialog::firstShow()
{
    // The fields are left as the user left them: reopening the window goes on with the entry
    // begun before.
    reload(Column::Release);
}

void WishlistDialog::reload(Column order)
{
    ui::WaitCursor wait;
    QList<int> chosen; // the selected entries by number, to be selected again below
    for (const QTreeWidgetItem* item : selectedRows())
        chosen << item->text(col(Column::Nummer)).toInt();
    const QList<WishEntry> rows = Wishlist::load(m_store, order);
    QSignalBlocker quiet(m_list); // one selection change at most, below
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    qsizetype found = 0;
    for (const WishEntry& e : rows) {
        auto* item = new QTreeWidgetItem;
        setCells(item, e);
        // coloured before it joins the list, where every change would be announced
        const QBrush brush(ui::rowColour(int(items.size())));
        for (int c = 0; c < m_list->columnCount(); ++c)
            item->setBackground(c, brush);
        items << item;
    }
    m_list->addTopLevelItems(items);
    for (QTreeWidgetItem* item : std::as_const(items))
        if (chosen.contains(item->text(col(Column::Nummer)).toInt())) {
            item->setSelected(true);
            ++found;
        }
    quiet.unblock();
    // A new order is no new choice: the fields keep what the user typed. Only when a chosen
    // entry is gone (removed elsewhere) do the fields follow the selection that is left.
    if (found != chosen.size())
        selectionChanged();
}

void WishlistDialog::setCells(QTreeWidgetItem* item, const WishEntry& e)
{
    item->setText(col(Column::Nummer), QString::number(e.nummer));
    item->setText(col(Column::Titel), e.titel);
    item->setText(col(Column::Release), e.releasedatum);
    item->setTextAlignment(col(Column::Release), Qt::AlignCenter);
    item->setText(col(Column::Preis), Wishlist::priceText(e.preis));
    item->setTextAlignment(col(Column::Preis), Qt::AlignRight | Qt::AlignVCenter);
    item->setText(col(Column::Kauflink), e.kauflink);
    item->setText(col(Column::Link), e.internetlink);
}

void WishlistDialog::appendRow(const WishEntry& entry)
{
    auto* item = new QTreeWidgetItem;
    setCells(item, entry);
    m_list->addTopLevelItem(item);
    colourRows();
}

void WishlistDialog::colourRows()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        const QBrush brush(ui::rowColour(i));
        if (item->background(0) == brush)
            continue; // rows above a change keep their colour
        for (int c = 0; c < m_list->columnCount(); ++c)
            item->setBackground(c, brush);
    }
}

QList<QTreeWidgetItem*> WishlistDialog::selectedRows() const
{
    QList<QTreeWidgetItem*> rows; // in list order
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            rows << m_list->topLevelItem(i);
    return rows;
}

void WishlistDialog::setMode(const QString& mode)
{
    m_mode->setText(mode);
}

void WishlistDialog::clearFields()
{
    m_titel->clear();
    m_release->clear();
    m_url->clear();
    m_preis->clear();
    // the shop link belongs to the row it was read from; a new entry must not inherit it
    m_amazonlink->clear();
}

void WishlistDialog::selectionChanged()
{
    clearFields();
    const QList<QTreeWidgetItem*> rows = selectedRows();
    const bool several = rows.size() >= 2;
    for (QLineEdit* e : {m_titel, m_release, m_preis, m_url, m_amazonlink})
        e->setEnabled(!several);
    if (several) {
        m_shop->hide();
        return;
    }
    if (rows.size() == 1) {
        const QTreeWidgetItem* item = rows.first();
        m_titel->setText(item->text(col(Column::Titel)));
        m_release->setText(item->text(col(Column::Release)));
        m_url->setText(item->text(col(Column::Link)));
        m_amazonlink->setText(item->text(col(Column::Kauflink)));
        const QString price = item->text(col(Column::Preis));
        m_preis->setText(price.left(price.indexOf(QStringLiteral("€"))).trimmed());
        m_shop->setVisible(!item->text(col(Column::Link)).isEmpty() ||
                           !item->text(col(Column::Kauflink)).isEmpty());
        setMode(ChangeMode);
        m_titel->setEnabled(false); // the title of a kept entry stays
    } else {
        setMode(NewMode);
        m_titel->setEnabled(true);
        m_shop->hide();
    }
}

void WishlistDialog::save()
{
    const QList<QTreeWidgetItem*> rows = selectedRows();
    if (rows.size() > 1)
        return;
    // Asked for also while the partner browser is open: only the user's own "Speichern"
    // comes here (a take-over adds its entry directly), and a click that silently did
    // nothing would look like a lost entry.
    if (m_titel->text().isEmpty()) {
        m_ctx.boxes->information(
            this, QStringLiteral("Bitte geben Sie den Titel des einzutragenden Films ein."));
        m_titel->setFocus();
        return;
    }
    m_preis->setText(m_preis->text().trimmed());
    const std::optional<double> price = Wishlist::parsePrice(m_preis->text());
    if (!price) {
        m_ctx.boxes->warning(this, QStringLiteral("Bitte geben Sie den Preis als Zahl ein, zum "
                                                  "Beispiel 12,99 oder 12.99."));
        m_preis->setFocus();
        m_preis->selectAll();
        return;
    }
    WishEntry entry{0,      m_titel->text(), m_release->text(),
                    *price, m_url->text(),   m_amazonlink->text()};
    if (rows.size() == 1) {
        QTreeWidgetItem* item = rows.first();
        entry.nummer = item->text(col(Column::Nummer)).toInt();
        if (!Wishlist::change(m_store, entry)) {
            // Removed meanwhile, e.g. by a second program on the catalog. Saving it anew
            // behind the user's back could bring back what someone meant to delete; the
            // user decides, with nothing typed lost.
            m_ctx.boxes->warning(
                this, QStringLiteral("Der gewählte Eintrag ist nicht mehr in der Wunschliste; er "
                                     "wurde inzwischen entfernt. Ihre Eingaben bleiben erhalten."));
            return;
        }
        // the list shows what was stored: the store cuts texts to their columns' widths
        setCells(item, Wishlist::read(m_store, entry.nummer).value_or(entry));
        return;
    }
    entry.nummer = Wishlist::add(m_store, entry);
    // the fields keep their contents for a similar entry; the list shows what was stored
    appendRow(Wishlist::read(m_store, entry.nummer).value_or(entry));
}

void WishlistDialog::addTakenOver(const PartnerPages::TakeOverFields& f)
{
    // Always a new entry, whatever row is selected, and the fields the user may be typing
    // into are left alone.
    WishEntry entry{0,
                    f.titel,
                    f.releasedatum,
                    Wishlist::parsePrice(f.preis).value_or(0.0),
                    f.internetlink,
                    f.kauflink};
    entry.nummer = Wishlist::add(m_store, entry);
    appendRow(Wishlist::read(m_store, entry.nummer).value_or(entry));
}

void WishlistDialog::removeSelected()
{
    const QList<QTreeWidgetItem*> rows = selectedRows();
    if (rows.isEmpty())
        return;
    if (m_ctx.boxes->show(this, ui::MessageBoxes::Kind::Information,
                          QStringLiteral("Die gewählten Einträge werden aus der Liste entfernt."),
                          ui::MessageBoxes::Buttons(ui::MessageBoxes::Ok) |
                              ui::MessageBoxes::Cancel) != ui::MessageBoxes::Ok)
        return;
    QList<int> numbers;
    for (const QTreeWidgetItem* item : rows)
        numbers << item->text(col(Column::Nummer)).toInt();
    Wishlist::remove(m_store, numbers); // all or none; the rows stay when it fails
    {
        QSignalBlocker quiet(m_list);
        qDeleteAll(rows);
    }
    colourRows();
    selectionChanged();
}

void WishlistDialog::browse()
{
    m_list->clearSelection();
    partnerWindow()->showPage(QUrl(m_session.homePage()));
}

void WishlistDialog::openInfoPage()
{
    const QList<QTreeWidgetItem*> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QString link = rows.first()->text(col(Column::Link));
    if (link.isEmpty()) {
        m_ctx.boxes->information(
            this, QStringLiteral("Für diesen Film wurde keine Info-Seite hinterlegt."));
        return;
    }
    partnerWindow()->showPage(QUrl::fromUserInput(link));
}

void WishlistDialog::openShopPage()
{
    const QList<QTreeWidgetItem*> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QString shop = rows.first()->text(col(Column::Kauflink));
    if (shop.isEmpty()) {
        openInfoPage();
        return;
    }
    m_ctx.desktop->openUrl(QUrl::fromUserInput(shop));
}

} // namespace korvel::wishlist
