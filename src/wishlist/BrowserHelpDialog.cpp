/*
 * Builds the wishlist browser's help window, a fixed-size, white TaskDialog without a task panel
 * that installs its own grid. Two headed, word-wrapped paragraphs fill the left column across two
 * rows. The two captioned screenshots sit on the right, one above the other, and an OK button
 * spanning both columns closes the dialog by accepting it. loadWishlistPictures is called before
 * the screenshots' pixmaps are built.
 */
#include "wishlist/BrowserHelpDialog.h"

#include "wishlist/PartnerWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvel::wishlist {

namespace {
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    // A pixel size rather than a point size keeps the heading the same number of pixels high
    // whatever the screen's DPI.
    f.setPixelSize(14);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgb(0, 51, 153);"));
    return label;
}

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Top alignment keeps a short paragraph at the top of its space instead of centring it
    // vertically.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The pictures' size: two of them with their captions stacked beside the text, and the OK
// button below, fit into the window's fixed height.
constexpr QSize kPicture(250, 172);

// A picture of the browser, scaled to the column, with its caption below.
QWidget* screenshot(const QString& name, const QString& picture, const QString& caption,
                    QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* image = new QLabel(box);
    image->setObjectName(name);
    // A path that cannot be loaded gives a null pixmap, and the label then shows only its frame.
    const QPixmap pixmap(picture);
    // The picture is fitted inside 250 by 172 with its proportions kept: a 1000 by 600 picture
    // becomes 250 by 150.
    image->setPixmap(pixmap.scaled(kPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setFrameShape(QFrame::Box);
    // The fixed policy keeps the label at the pixmap's size, so the box frame hugs the picture
    // instead of stretching across the column.
    image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(image);
    auto* text = new QLabel(caption, box);
    text->setWordWrap(true);
    QFont f = text->font();
    f.setItalic(true);
    text->setFont(f);
    layout->addWidget(text);
    return box;
}
} // namespace

BrowserHelpDialog::BrowserHelpDialog(ui::MessageBoxes& boxes, QWidget* parent)
    : ui::TaskDialog(boxes, parent,
                     {.objectName = QStringLiteral("TForm24"),
                      .caption = QStringLiteral("Hilfe zum Browser"),
                      .size = {826, 472},
                      .white = true})
{
    loadWishlistPictures();

    // The frame has no panel width, so TaskWindow installed no layout and this grid becomes the
    // dialog's layout; because sizeable is left false, the 826 by 472 size is fixed.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);

    auto* text = new QWidget(this);
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(QStringLiteral("Allgemeines"), text));
    column->addWidget(paragraph(
        QStringLiteral(
            "Der Browser zeigt Ihnen die Seiten unserer Partner-DVD-Datenbank. Dort finden Sie "
            "zu nahezu jeder erschienenen und angekündigten DVD eine Detailseite mit "
            "Inhaltsangabe, Erscheinungstermin, technischen Angaben und dem aktuellen Preis "
            "im Online-Shop. So können Sie in Ruhe stöbern und Filme, die Sie kaufen möchten, "
            "direkt in Ihre Wunschliste übernehmen."),
        text));
    column->addSpacing(8);
    column->addWidget(heading(QStringLiteral("Bedienung"), text));
    column->addWidget(paragraph(
        QStringLiteral(
            "Suchen Sie den gewünschten Film auf den Seiten der Datenbank und öffnen Sie seine "
            "Detailseite. Ein Klick auf <b>Zu Wunschliste Hinzufügen</b> holt Titel, "
            "Erscheinungstermin, Preis und Shop-Link der DVD und trägt sie als neuen Eintrag in "
            "Ihre Wunschliste ein; die Detailseite wird dabei als Info-Seite hinterlegt.<br><br>"
            "Ist keine Detailseite geöffnet oder kann die DVD nicht erkannt werden, erhalten "
            "Sie einen Hinweis. Tragen Sie den Film dann bitte von Hand in die Wunschliste ein. "
            "Mit <b>Startseite</b> kehren Sie zur Startseite der Datenbank zurück, mit "
            "<b>Zurück</b> zur vorigen Seite, und <b>Schließen</b> beendet den Browser."),
        text));
    column->addStretch(1);
    // The text spans rows 0 and 1 of column 0, so both pictures sit beside it.
    grid->addWidget(text, 0, 0, 2, 1);

    grid->addWidget(screenshot(QStringLiteral("Image1"), QStringLiteral(":/wishlist/hilfe1.png"),
                               QStringLiteral("Abbildung 1: Die Startseite der DVD-Datenbank"),
                               this),
                    0, 1);
    grid->addWidget(
        screenshot(QStringLiteral("Image2"), QStringLiteral(":/wishlist/hilfe2.png"),
                   QStringLiteral("Abbildung 2: Eine Detailseite, bereit zur Übernahme"), this),
        1, 1);
    // Column 0 takes all spare width, and the picture column keeps the width of its fixed-size
    // pictures.
    grid->setColumnStretch(0, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Button1"));
    // The AcceptRole button makes the box emit accepted, which closes the dialog with
    // QDialog::Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Row 2 spans both columns, below the text and the pictures.
    grid->addWidget(buttons, 2, 0, 1, 2);
}

} // namespace korvel::wishlist
