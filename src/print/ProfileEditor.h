#pragma once

#include "print/ProfileEditorState.h"

#include "ui/TaskDialog.h"

#include <QColor>
#include <QFont>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace korvel::ui {
class ClickLabel;
class ProgressWindow;
} // namespace korvel::ui

namespace korvel::print {

class FieldList;

// TForm27 "Drucken - Profileditor": builds a print profile's columns (caption, width, font,
// line limit, colours), its orientation, lent mark, name and description; opens, saves and
// previews profiles. The preview prints the entries the print dialog has chosen.
class ProfileEditor : public ui::TaskDialog
{
    Q_OBJECT

  public:
    static inline const QString NotListedText =
        QStringLiteral("Das gewählte Feld befindet sich nicht in der Liste. Bitte verwenden Sie "
                       "nur Listeneinträge.");
    static inline const QString NoWidthText =
        QStringLiteral("Bitte füllen Sie das Feld '% Seitenbreite' vollständig aus.");
    static inline const QString NoLinesText =
        QStringLiteral("Bitte füllen Sie das Feld 'Zeilen max.' vollständig aus.");
    static inline const QString PageFullText =
        QStringLiteral("Es können keine weiteren Felder definiert werden, da die maximale "
                       "Seitenbreite bereits ausgeschöpft ist.");
    static inline const QString SavedText =
        QStringLiteral("Druckprofil wurde erfolgreich gespeichert.");
    static QString offerText(int freeWidth);

    ProfileEditor(ui::AppContext& context, store::CatalogStore& store, QList<qint64> keys,
                  QWidget* parent = nullptr);
    ~ProfileEditor() override;

    QString profileFolder() const;
    // Reads a profile file into the editor; an unrecognised file leaves the field list empty.
    void load_profile(const QString& path);
    // The profile as the controls hold it now.
    PrintProfile currentProfile() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void resetInputs();
    void showFields();
    void showProfileSettings();
    void captionChosen();
    void updatePutLink();
    void rowSelected();
    void chooseFont();
    void chooseFontColour();
    void chooseBackground();
    void chooseMarkColour();
    void putField();
    void removeSelected();
    void moveSelected(int before);
    void saveProfile();
    void openProfile();
    void preview();
    void setFontColour(const QColor& colour);
    void setBackground(const QColor& colour);
    void setMarkColour(const QColor& colour);
    ProfileFont dialogFont() const;

    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    QList<qint64> m_keys;
    ProfileEditorState m_state;

    QFont m_font; // the font dialog's font
    QColor m_fontColour = Qt::black;
    QColor m_background = Qt::white;
    QColor m_markColour;

    ui::HoverLink* m_put = nullptr;               // XPHoverLabel2 "Hinzufügen" / "Ändern"
    FieldList* m_list = nullptr;                  // ListView1
    QComboBox* m_caption = nullptr;               // ComboBox1
    QLineEdit* m_width = nullptr;                 // Edit1
    QLineEdit* m_lines = nullptr;                 // Edit2
    ui::ClickLabel* m_fontName = nullptr;         // Label1
    ui::ClickLabel* m_fontSize = nullptr;         // Label2
    ui::ClickLabel* m_fontColourSwatch = nullptr; // Shape3
    ui::ClickLabel* m_backgroundSwatch = nullptr; // Shape2
    QLineEdit* m_name = nullptr;                  // Edit3
    QPlainTextEdit* m_description = nullptr;      // Memo1
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QCheckBox* m_mark = nullptr;            // CheckBox1
    ui::ClickLabel* m_markSwatch = nullptr; // Shape4
    QRadioButton* m_grey = nullptr;         // RadioGroup2 "Graustufen"
    QRadioButton* m_colour = nullptr;       // RadioGroup2 "Farbe"
    ui::ProgressWindow* m_progress = nullptr;
    QString m_shownName;        // Edit3's text before the edit being checked
    QString m_shownDescription; // Memo1's
    bool m_settingDescription = false;
};

} // namespace korvel::print
