#pragma once

#include "common/Error.h"

namespace korvel::store {

// An error of the catalog engine or of the catalog file, with a readable message.
class StoreError : public Error
{
  public:
    using Error::Error;
};

} // namespace korvel::store
