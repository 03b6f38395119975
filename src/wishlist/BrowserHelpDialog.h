#pragma once

#include "ui/TaskDialog.h"

namespace korvel::wishlist {

// TForm24 "Hilfe zum Browser": how the partner browser is used, with two pictures of it.
class BrowserHelpDialog : public ui::TaskDialog
{
    Q_OBJECT

  public:
    explicit BrowserHelpDialog(ui::MessageBoxes& boxes, QWidget* parent = nullptr);
};

} // namespace korvel::wishlist
