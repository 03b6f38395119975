/*
 * Declares the modal dialog that shows one catalog entry as a read-only data sheet. It is built
 * from a fixed set of label and panel pointers that start null. `fill` loads a `DetailContent`,
 * and `showEntry` loads one and shows the window. Three `ScrollRange` members hold an offset and a
 * limit for the scrollable description, comment and extras boxes, and the accessors expose them.
 * Hovering over a credit line is tracked by `m_hoverLine`, `m_hoverPos` and `m_shownBox`, with a
 * `QTimer` and `kHoverDelayMs` setting when a `HoverBox` appears.
 */
#pragma once

#include "detail/DetailContent.h"
#include "detail/DetailLayout.h"

#include "ui/TaskDialog.h"

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;

namespace korvel::ui {
class ClickLabel;
}

namespace korvel::detail {

class CoverViewer;
class HoverBox;
class HtmlView;

// TForm4 "Details zur DVD #…": one entry as a read-only data sheet. Modal; the main window
// fills it and hears when it has gone (with or without a request to edit the entry).
class DetailWindow : public ui::TaskDialog
{
    Q_OBJECT

  public:
    // Fixed client area of the window in pixels, 815 by 490.
    static constexpr int kClientWidth = 815;
    static constexpr int kClientHeight = 490;
    static constexpr int kHoverDelayMs = 400;
    static constexpr int kTextScrollStep = 14;

    // Context and store are held by reference, so both must outlive the window; the viewer is kept
    // as a plain pointer.
    DetailWindow(ui::AppContext& context, store::CatalogStore& store, CoverViewer* viewer,
                 QWidget* parent = nullptr);
    ~DetailWindow() override;

    // Fills the window and shows it, modal for the program.
    void showEntry(const DetailContent& content);
    // Fills the window without showing it (the fill steps alone).
    void fill(const DetailContent& content);

    // These read-only accessors expose the current fill and scroll state without touching any
    // widget.
    const DetailContent& content() const { return m_content; }
    bool titleBoxArmed() const { return m_titleBoxArmed; }
    // Each offset and limit pair comes straight from the matching `ScrollRange` member.
    int descriptionOffset() const { return m_description.offset(); }
    int descriptionLimit() const { return m_description.limit(); }
    int commentOffset() const { return m_comment.offset(); }
    int commentLimit() const { return m_comment.limit(); }
    int extrasOffset() const { return m_extras.offset(); }
    int extrasLimit() const { return m_extras.limit(); }
    QAction* editAction() const { return m_editAction; }
    QAction* printAction() const { return m_printAction; }

  signals:
    // The window has gone; edit: "Bearbeiten" asked for the edit dialog.
    void closedWith(bool edit);
    // "Drucken": print the cover file of the entry shown (empty when it has none).
    void coverPrintRequested(const QString& coverFile);

  public slots:
    void done(int result) override;

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    // Names the credit line the pointer is over; `None` means no line is hovered, and `lineWidget`
    // maps a value to its label.
    enum class HoverLine
    {
        None,
        Title,
        Cast,
        Producer,
        Other,
        Director,
        Music
    };

    void build();
    void buildCredits();
    void buildLanguagesAndDisc();
    void buildNotebook();
    void buildCommentBox();

    void fillCover();
    void fillDescription();
    void fillComment();
    void fillExtras();
    void showMarkers();
    void armTitleBox();
    void setCommentShown(bool shown);
    void scrollDescription(int steps);
    void scrollComment(int steps);
    void scrollExtras(int steps);
    void openCover();
    void requestEdit();
    void requestCoverPrint();

    void hoverEntered(HoverLine line, QPoint pos);
    void hoverMoved(HoverLine line, QPoint pos);
    void hoverLeft();
    void showmeTimer();
    void showBox(HoverBox* box, QWidget* line, QPoint pos);
    QWidget* lineWidget(HoverLine line) const;

    // Reference members make the window neither copyable nor reseatable.
    ui::AppContext& m_ctx;
    store::CatalogStore& m_store;
    CoverViewer* m_viewer;
    DetailContent m_content;

    ui::ClickLabel* m_titel = nullptr;
    QLabel* m_originaltitel = nullptr;
    // The five star labels are value-initialized to null until they are built.
    QLabel* m_stars[5] = {};
    ui::ClickLabel* m_kommentar = nullptr;
    ui::ClickLabel* m_regie = nullptr;
    ui::ClickLabel* m_produzent = nullptr;
    ui::ClickLabel* m_darsteller = nullptr;
    QLabel* m_genre = nullptr;
    ui::ClickLabel* m_musik = nullptr;
    ui::ClickLabel* m_anderes = nullptr;
    QLabel* m_regieLong = nullptr;
    QLabel* m_produzentLong = nullptr;
    QLabel* m_darstellerLong = nullptr;
    QLabel* m_musikLong = nullptr;
    QLabel* m_anderesLong = nullptr;
    ui::ClickLabel* m_cover = nullptr;
    QWidget* m_descriptionBox = nullptr;
    HtmlView* m_beschreibung = nullptr;
    // Parallel arrays: slot i of `m_sprache` and slot i of `m_tonformat` describe the same one of
    // three languages.
    QLabel* m_sprache[3] = {};
    QLabel* m_tonformat[3] = {};
    QLabel* m_untertitel = nullptr;
    QLabel* m_moreLanguages = nullptr;
    QLabel* m_bildformat = nullptr;
    QLabel* m_dvdformat = nullptr;
    QLabel* m_laufzeit = nullptr;
    // One label for each of the seven region markers.
    QLabel* m_regions[7] = {};
    QLabel* m_label8 = nullptr;
    QStackedWidget* m_notebook = nullptr;
    QLabel* m_fskBadge = nullptr;
    QLabel* m_fsk = nullptr;
    QLabel* m_barimage = nullptr;
    QLabel* m_eancode = nullptr;
    QLabel* m_preislabel = nullptr;
    ui::ClickLabel* m_pfeilrechts = nullptr;
    QWidget* m_extrasBox = nullptr;
    QWidget* m_extrasContent = nullptr;
    ui::ClickLabel* m_extrasUp = nullptr;
    ui::ClickLabel* m_extrasDown = nullptr;
    ui::ClickLabel* m_pfeillinks = nullptr;
    QLabel* m_label10 = nullptr;
    QLabel* m_label11 = nullptr;
    QWidget* m_commentPanel = nullptr;
    QWidget* m_commentBox = nullptr;
    HtmlView* m_commentView = nullptr;
    ui::ClickLabel* m_commentUp = nullptr;
    ui::ClickLabel* m_commentDown = nullptr;
    ui::ClickLabel* m_commentClose = nullptr;
    // Three hover boxes; `m_shownBox` points at whichever is visible, or is null.
    HoverBox* m_panel1 = nullptr;
    HoverBox* m_panel2 = nullptr;
    HoverBox* m_panel3 = nullptr;
    QTimer* m_showme = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_printAction = nullptr;

    // Hover state kept between enter, move and timer events so the box can appear at the last
    // pointer position after the delay.
    HoverLine m_hoverLine = HoverLine::None;
    QPoint m_hoverPos;
    HoverBox* m_shownBox = nullptr;
    bool m_titleBoxArmed = false;
    int m_titleBoxWidth = 0;
    // Whether an edit was asked for; this is the flag that `closedWith` carries.
    bool m_editRequest = false;
    // One offset and limit pair for each scrollable box: description, comment and extras.
    ScrollRange m_description;
    ScrollRange m_comment;
    ScrollRange m_extras;
};

} // namespace korvel::detail
