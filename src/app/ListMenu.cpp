/*
 * With no row selected every entry stays off; otherwise lend and giveBack exclude each other by
 * the loan state.
 */
#include "app/ListMenu.h"

namespace korvel::app {

ListMenuState ListMenuState::forSelection(bool rowSelected, bool selectedIsLent)
{
    ListMenuState s;
    if (!rowSelected)
        return s;
    s.edit = s.remove = s.details = s.loans = true;
    s.lend = !selectedIsLent;
    s.giveBack = selectedIsLent;
    return s;
}

} // namespace korvel::app
