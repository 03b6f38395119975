#pragma once

#include "common/Error.h"

namespace korvel::exporting {

// A file the export needs cannot be read or written; the message is ready to show.
class ExportError : public Error
{
  public:
    using Error::Error;
};

// Why the file at path could not be written, as a German sentence for the message box. The
// usual causes are read off the path itself (a folder in its place, a missing folder, a file
// where a folder should be, missing write permission); anything else is told as the file
// system reported it (systemText, e.g. QFileDevice::errorString()).
QString writeFailureReason(const QString& path, const QString& systemText);

// "Die Datei "…" kann nicht geschrieben werden: " and the reason.
QString cannotWriteMessage(const QString& path, const QString& systemText);

} // namespace korvel::exporting
