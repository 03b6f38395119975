#pragma once

#include "ui/TaskDialog.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QToolButton;

namespace korvel::disc {

// TForm19 "DVD eingelegt": asks, when a video DVD was found, for the title, the kind of
// mastering, an optional cover and whether to look the title up. Created once: the mastering
// choice and the "MovieDB" check stay from one showing to the next, title and cover are set
// anew each time.
class DiscInsertedDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static inline const QString NoTitleText = QStringLiteral(
        "MovieDB wurde ausgewählt, aber kein Titel eingegeben. Bitte füllen Sie das "
        "entsprechende Feld aus oder entfernen Sie das Häkchen bei MovieDB um fortzufahren.");

    enum class Result
    {
        None = -1,
        Close = 0,
        Add = 1,
        AddWithLookup = 2
    };

    DiscInsertedDialog(ui::AppContext& context, QWidget* parent = nullptr);

    // Result None, cover emptied, the proposed title in Edit1; then shown modally.
    Result ask(const QString& title);

    Result result() const { return m_result; }
    QString title() const;
    QString coverFile() const;
    int mastering() const; // RadioGroup1's item index

    void add();                // "Hinzufügen"
    void closeWithoutAdding(); // "Schließen", and the close box

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void firstShow() override;

  private:
    void chooseCover();

    ui::AppContext& m_ctx;
    Result m_result = Result::None;
    QLineEdit* m_title;
    QButtonGroup* m_mastering;
    QCheckBox* m_movieDb;
    QLineEdit* m_cover;
    QToolButton* m_browse;
};

} // namespace korvel::disc
