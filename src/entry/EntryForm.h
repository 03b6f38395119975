#pragma once

#include "entry/EntryFields.h"
#include "entry/MovieEntry.h"

#include <QWidget>

#include <array>
#include <bitset>
#include <optional>
#include <utility>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace korvel::ui {
class MessageBoxes;
} // namespace korvel::ui

namespace korvel::entry {

class TrackBox;

// The form of one movie entry that the add dialog and the edit dialog both show: general
// data, the two pages of additional data, audio tracks, subtitles and the cover block. Every
// control carries the name the dialogs, the lookup and the disc read-in address it by.
//
// The entry's own fields are described once, in the EntryFields table; building,
// clearing, reading, writing, the typing filters, the leaving rules and change tracking all
// walk that table, so a field cannot be known to one of them and forgotten by another.
class EntryForm : public QWidget
{
    Q_OBJECT

  public:
    enum class Variant
    {
        Add,
        Edit
    };

    using Field = EntryFields::Field;
    static constexpr int kFieldCount = EntryFields::kCount;

    explicit EntryForm(Variant variant, QWidget* parent = nullptr);

    Variant variant() const { return m_variant; }

    // The control of a field: a QLineEdit, QComboBox, QPlainTextEdit, QGroupBox (radio buttons)
    // or QLabel (the media counter).
    QWidget* field(Field f) const { return m_fields.at(std::size_t(f)); }

    // General block.
    QLineEdit* number() const { return lineEdit(Field::Number); } // Edit6
    QLineEdit* title() const { return lineEdit(Field::Title); }
    QComboBox* genre() const { return comboBox(Field::Genre); }
    QLineEdit* actors() const { return lineEdit(Field::Actors); }
    QLineEdit* director() const { return lineEdit(Field::Director); }
    QLineEdit* runningTime() const { return lineEdit(Field::RunningTime); }
    QLineEdit* originalTitle() const { return lineEdit(Field::OriginalTitle); }
    QLineEdit* ean() const { return lineEdit(Field::Ean); }
    QLineEdit* date() const { return lineEdit(Field::Date); }
    QPlainTextEdit* description() const { return plainText(Field::Description); }
    // "DVD" page.
    QComboBox* mediumType() const { return comboBox(Field::MediumType); }
    QComboBox* mastering() const { return comboBox(Field::Mastering); }
    QComboBox* region() const { return comboBox(Field::Region); }
    int pictureStandard() const; // bildtyp item index
    void setPictureStandard(int index);
    int pictureFormat() const; // bildformat item index
    void setPictureFormat(int index);
    QPlainTextEdit* extras() const { return plainText(Field::Extras); }
    QLabel* mediaCount() const; // "01".."99"
    QToolButton* mediaUp() const { return m_mediaUp; }
    QToolButton* mediaDown() const { return m_mediaDown; }
    // Second page.
    QLineEdit* producer() const { return lineEdit(Field::Producer); }
    QLineEdit* screenplay() const { return lineEdit(Field::Screenplay); }
    QLineEdit* music() const { return lineEdit(Field::Music); }
    QLineEdit* effects() const { return lineEdit(Field::Effects); }
    QLineEdit* costumes() const { return lineEdit(Field::Costumes); }
    QComboBox* ageRating() const { return comboBox(Field::AgeRating); }
    QLineEdit* price() const { return lineEdit(Field::Price); }
    QComboBox* rating() const { return comboBox(Field::Rating); }
    QLineEdit* comment() const { return lineEdit(Field::Comment); }
    QToolButton* commentButton() const { return m_commentButton; }
    // Audio and subtitles.
    TrackBox* audioTracks() const { return m_audio; }
    TrackBox* subtitleTracks() const { return m_subtitles; }
    QComboBox* audioLanguage() const;     // ComboBox4
    QComboBox* audioFormat() const;       // ComboBox5
    QComboBox* channels() const;          // kanaele
    QTreeWidget* audioList() const;       // sprachen
    QComboBox* subtitleLanguage() const;  // ComboBox6
    QComboBox* subtitleAttribute() const; // ComboBox7
    QTreeWidget* subtitleList() const;    // untertitel
    // Cover block.
    QLabel* cover() const { return m_cover; }
    QLabel* removeCover() const { return m_removeCover; } // coverentfernen

    // The two tabs over the additional block, and which page is shown.
    QToolButton* tabDvd() const { return m_tabDvd; }     // Label23
    QToolButton* tabMovie() const { return m_tabMovie; } // Label24
    void showPage(int page);
    int currentPage() const;

    // Every field back to its state after clearing (Edit6 is left alone).
    void clearFields();
    // The form as a plain value, and back (audio and subtitle rows, cover path included; a
    // request text in the cover label reads as no cover).
    MovieEntry entry() const;
    void setEntry(const MovieEntry& entry);
    void setCoverPath(const QString& path); // empty: the request text after clearing
    // One of the request texts instead of a path: no cover, no remove icon.
    void setCoverRequest(const QString& request);
    QString coverPath() const;
    void setAudioTracks(const QList<AudioTrack>& tracks);
    void setSubtitleTracks(const QList<SubtitleTrack>& tracks);

    // The input rules show their messages through the program's message boxes.
    void setMessageBoxes(ui::MessageBoxes* boxes) { m_boxes = boxes; }
    // Edit dialog: the EAN as loaded, so that an unchanged code is not checked again and a
    // refused one is put back.
    void setEanSnapshot(const std::optional<QString>& snapshot) { m_eanSnapshot = snapshot; }
    // Runs the rules of leaving the field (laufzeit, preis, ean, region, wertung) as if the
    // focus had left it; the save runs them for the field that still has the focus.
    // False when the rule refused the text (the EAN or price message came): a save or a
    // change of entry must stop there and leave the field to be put right.
    bool applyLeavingRule(QWidget* field);
    // The rules run only when the focus moves on inside the dialog, not when another window
    // or a popup takes it. A field that lost the focus that way and was then left without
    // focus events (moved while the window was inactive) still owes its rule: the saves
    // run it here.
    bool applyOwedLeavingRule();
    // Whether a rule refused a text since the last call; clears the note. Rules that run
    // from focus changes (a save moving the focus to the title) report through it.
    bool takeRefusal() { return std::exchange(m_refused, false); }
    // The field still holding the focus (or owing its rule) has not reported its change yet:
    // closing or stepping away from it counts what it holds now.
    void noteOpenFieldChanges();
    // Before a save: Edit6 must be empty or a whole number and the price a price. The first
    // field that is not gets its message and the focus; false then, and nothing is to be
    // saved.
    bool readyToSave();
    // Edit dialog: every tracked field takes a snapshot of its text when it receives the
    // focus and reports edited() when it loses it with another text.
    void setChangeTracking(bool on);
    // Edit dialog: some tracked field was left with another text than it had on entering. A
    // refused EAN, put back as loaded, no longer counts; the other fields' changes still do.
    bool fieldsChanged() const { return m_leftChanged.any(); }
    void clearFieldChanges() { m_leftChanged.reset(); }
    // After loading an entry: the field holding the focus takes its snapshot anew.
    void resetSnapshots();
    // Media counter arrows.
    void mediaCountUp();
    void mediaCountDown();
    void setGenres(const QStringList& names);

    static constexpr int kActiveTabColour = 16244940;   // 0x00BBGGRR: red 204, green 224, blue 247
    static constexpr int kInactiveTabColour = 14540253; // grey 221

  signals:
    void tabClicked(int page);
    // A leaving rule ran on the field (the edit dialog compares with its snapshot).
    void fieldLeft(QWidget* field);
    void mediaCountChanged();
    void edited(); // a tracked field was left changed

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* lineEdit(Field f) const;
    QComboBox* comboBox(Field f) const;
    QPlainTextEdit* plainText(Field f) const;
    QButtonGroup* choice(Field f) const;

    void buildField(Field f);
    QWidget* buildGeneral();
    QWidget* buildAdditional();
    QWidget* buildCover();
    void paintTab(QToolButton* tab, bool active);
    bool filterKey(QObject* watched, QKeyEvent* event);
    void focusField(Field f);

    // The field whose control is watched (a radio button stands for its group).
    std::optional<Field> fieldOf(const QObject* watched) const;
    std::optional<Field> trackedFieldOf(const QObject* watched) const;
    QString trackedText(Field f) const;

    ui::MessageBoxes* m_boxes = nullptr;
    bool m_tracking = false;
    std::array<std::optional<QString>, kFieldCount> m_snapshots;
    std::bitset<kFieldCount> m_leftChanged;
    std::optional<QString> m_eanSnapshot;
    bool m_refused = false;
    std::optional<Field> m_owedLeaving;

    Variant m_variant;
    std::array<QWidget*, kFieldCount> m_fields{};
    std::array<QButtonGroup*, kFieldCount> m_choices{}; // for the radio-button fields
    QToolButton* m_mediaUp = nullptr;
    QToolButton* m_mediaDown = nullptr;
    QToolButton* m_tabDvd = nullptr;
    QToolButton* m_tabMovie = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QLabel* m_cover = nullptr;
    QLabel* m_removeCover = nullptr;
    QToolButton* m_commentButton = nullptr;
    TrackBox* m_audio = nullptr;
    TrackBox* m_subtitles = nullptr;
    QStackedWidget* m_pages = nullptr;
};

} // namespace korvel::entry
