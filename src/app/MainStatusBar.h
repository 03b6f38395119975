#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QMainWindow;

namespace korvel::app {

// The main window's status bar: the entry count, the connected catalog and the credit, left
// to right (StatusPanel0..2).
class MainStatusBar : public QObject
{
    Q_OBJECT

  public:
    static constexpr int kEntryCountWidth = 184;
    static constexpr int kCreditWidth = 250; // what the connection panel leaves to the credit

    explicit MainStatusBar(QMainWindow* window);

    void setEntryCount(const QString& text);
    // "Verbunden mit <path>"
    void setConnectedTo(const QString& catalogPath);
    // The connection panel takes the window's width but for the other two.
    void fitToWidth(int windowWidth);

  private:
    QLabel* m_panels[3] = {};
};

} // namespace korvel::app
