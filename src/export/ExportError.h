#pragma once

#include "common/Error.h"

namespace korvel::exporting {

// A file the export needs cannot be read or written; the message is ready to show.
class ExportError : public Error
{
  public:
    using Error::Error;
};

} // namespace korvel::exporting
