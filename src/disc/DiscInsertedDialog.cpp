/*
 * Modal dialog that asks what to do with a newly detected disc. `ask` resets the state, prefills
 * the title and blocks in `exec`. It then returns `m_result`, which the "Hinzufügen" link, the
 * "Schließen" link, Escape or the close box sets. The caller reads `title`, `coverFile` and
 * `mastering` afterwards.
 */
#include "disc/DiscInsertedDialog.h"

#include "ui/AppContext.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/TaskPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace korvel::disc {

DiscInsertedDialog::DiscInsertedDialog(ui::AppContext& context, QWidget* parent)
    : ui::TaskDialog(*context.boxes, parent,
                     {.objectName = QStringLiteral("TForm19"),
                      .caption = QStringLiteral("DVD eingelegt"),
                      .size = {425, 177},
                      .panelWidth = 110}),
      m_ctx(context)
{
    setModal(true);
    addLink(addSection(QStringLiteral("DVD")), QStringLiteral("XPHoverLabel3"),
            QStringLiteral("Hinzufügen"), [this] { add(); });
    addLink(addSection(QStringLiteral("Fenster")), QStringLiteral("XPHoverLabel5"),
            QStringLiteral("Schließen"), [this] { closeWithoutAdding(); });

    auto* group = new QGroupBox(QStringLiteral("Neue DVD erkannt"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("Titel:"), group), 0, 0);
    m_title = new QLineEdit(group);
    m_title->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(m_title, 0, 1, 1, 2);

    auto* masteringBox = new QGroupBox(QStringLiteral("Mastering"), group);
    masteringBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* masteringGrid = new QGridLayout(masteringBox);
    masteringGrid->setContentsMargins(6, 2, 6, 2);
    masteringGrid->setVerticalSpacing(0);
    m_mastering = new QButtonGroup(this);
    const QStringList kinds{QStringLiteral("Original-DVD"), QStringLiteral("Kopie (1:1)"),
                            QStringLiteral("Kopie (re-authered)")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* button = new QRadioButton(kinds[i], masteringBox);
        button->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        m_mastering->addButton(button, i);
        // Index 0 goes to row 0, column 0; index 1 to row 1, column 0; index 2 to row 0, column 1.
        masteringGrid->addWidget(button, i % 2, i / 2); // two columns, filled downwards
    }
    // "Original-DVD" is preselected, so `mastering` starts at 0.
    m_mastering->button(0)->setChecked(true);
    grid->addWidget(masteringBox, 1, 0, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Cover:"), group), 2, 0);
    auto* coverRow = new QHBoxLayout;
    coverRow->setSpacing(0);
    m_cover = new QLineEdit(group);
    m_cover->setObjectName(QStringLiteral("filenameedit"));
    m_browse = new QToolButton(group);
    m_browse->setObjectName(QStringLiteral("filenameeditButton"));
    m_browse->setText(QStringLiteral("…"));
    connect(m_browse, &QToolButton::clicked, this, [this] { command([this] { chooseCover(); }); });
    coverRow->addWidget(m_cover, 1);
    coverRow->addWidget(m_browse);
    grid->addLayout(coverRow, 2, 1, 1, 2);
    m_movieDb = new QCheckBox(QStringLiteral("MovieDB"), group);
    m_movieDb->setObjectName(QStringLiteral("CheckBox1"));
    // MovieDB starts checked, so adding needs a title unless the user unticks it.
    m_movieDb->setChecked(true);
    grid->addWidget(m_movieDb, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    workRow()->addWidget(group, 1);
}

DiscInsertedDialog::Result DiscInsertedDialog::ask(const QString& title)
{
    // `m_result` is reset to `None` so that `closeEvent` can tell whether a result has already
    // been chosen; the cover field is cleared each time.
    m_result = Result::None;
    m_cover->clear();
    m_title->setText(title);
    // The `exec` return code is ignored; `m_result` alone carries the outcome.
    exec();
    return m_result;
}

QString DiscInsertedDialog::title() const
{
    return m_title->text();
}

QString DiscInsertedDialog::coverFile() const
{
    return m_cover->text();
}

int DiscInsertedDialog::mastering() const
{
    // Ids follow the order of the kinds, 0 to 2.
    return m_mastering->checkedId();
}

void DiscInsertedDialog::add()
{
    // A lookup needs a title. The message is shown and the dialog stays open with `m_result` still
    // `None`.
    if (m_movieDb->isChecked() && m_title->text().isEmpty()) {
        m_ctx.boxes->information(this, NoTitleText);
        return;
    }
    m_result = m_movieDb->isChecked() ? Result::AddWithLookup : Result::Add;
    accept();
}

void DiscInsertedDialog::closeWithoutAdding()
{
    m_result = Result::Close;
    // Calls the base `reject` directly, because this class's own `reject` calls this method and
    // would recurse.
    ui::TaskDialog::reject();
}

// The close box and Escape do what "Schließen" does: a dialog closed away adds nothing.
void DiscInsertedDialog::closeEvent(QCloseEvent* event)
{
    // Only fills in a result that was not set yet, so an `Add` chosen before `accept` is kept.
    if (m_result == Result::None)
        m_result = Result::Close;
    ui::TaskDialog::closeEvent(event);
}

void DiscInsertedDialog::firstShow()
{
    m_title->setFocus();
}

void DiscInsertedDialog::reject()
{
    // Escape goes the same way as "Schließen".
    closeWithoutAdding();
}

void DiscInsertedDialog::chooseCover()
{
    const QString path = m_ctx.files->openFile(
        this, QStringLiteral("Cover suchen"),
        QStringLiteral("Bitmap-Dateien (*.bmp) (*.bmp);;Jpg-Dateien (*.jpg,*.jpeg) (*.jpg "
                       "*.jpeg);;Alle Dateien (*.*) (*.*)"));
    // A cancelled file choice leaves the existing cover text unchanged.
    if (!path.isEmpty())
        m_cover->setText(path);
}

} // namespace korvel::disc
