#pragma once

#include <QList>
#include <QTreeWidget>

namespace korvel::exporting {

// A report list of export fields ("Verwendet" or "Verfügbar") that fields are dragged between.
// A drag carries the name of the list it came from; a list takes drops only from the lists it
// was told to accept and reports them, the dialog moves the field.
class ExportFieldList : public QTreeWidget
{
    Q_OBJECT

  public:
    static inline const QString MimeType = QStringLiteral("application/x-korvel-export-field");

    ExportFieldList(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    void acceptDropsFrom(QList<ExportFieldList*> sources) { m_sources = std::move(sources); }
    void setFields(const QStringList& fields);
    QStringList fields() const;
    // The selected row, -1 when none.
    int selectedRow() const;

  signals:
    // A field of source was dropped before row (-1: after the last row).
    void fieldDropped(ExportFieldList* source, int beforeRow);

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    ExportFieldList* sourceOf(const QMimeData* mime) const;

    QList<ExportFieldList*> m_sources;
};

} // namespace korvel::exporting
