/*
 * Uses std::nearbyint, so in the default rounding mode 2.5 gives 2 and 3.5 gives 4.
 */
#include "common/Rounding.h"

#include <cmath>

namespace korvel {

int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace korvel
