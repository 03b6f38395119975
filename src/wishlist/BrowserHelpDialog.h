#pragma once

#include <QDialog>

namespace korvel::wishlist {

// TForm24 "Hilfe zum Browser": how the partner browser is used, with two pictures of it.
class BrowserHelpDialog : public QDialog
{
    Q_OBJECT

  public:
    explicit BrowserHelpDialog(QWidget* parent = nullptr);
};

} // namespace korvel::wishlist
