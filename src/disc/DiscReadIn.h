#pragma once

#include "common/Error.h"
#include "disc/IfoReader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::disc {

// A disc folder whose title sets hold no film beyond their menus: there is nothing to read.
class NoTitleVideoError : public Error
{
  public:
    using Error::Error;
};

// What the read-in puts into an entry dialog: the rows of the audio list (language, format,
// channels) and of the subtitle list (language, attribute), and the technical values.
struct DiscReading
{
    QList<QStringList> audioRows;
    QList<QStringList> subtitleRows;
    int runningTime = 0;   // minutes
    int videoStandard = 0; // bildtyp item index
    int mediumType = 0;    // dvdtyp item index
};

// Finding a disc's data in a folder and reading its main title set. Every file and folder
// name is compared without regard to case: Linux shows the names of many mounted discs in
// lower case.
namespace DiscReadIn {

// The file or folder named name (any case) in folder, as an absolute path; empty when there
// is none. wantFolder chooses between a folder and a file.
QString findEntry(const QString& folder, const QString& name, bool wantFolder);

// The folder holding VIDEO_TS.IFO: the folder itself, or its VIDEO_TS subfolder. Nothing
// when neither holds it.
std::optional<QString> findDiscFolder(const QString& folder);

// The start of title set n's file names: "VTS_01_" below 10, "VTS_10_" from 10 on.
QString titleSetPrefix(int n);

// The title set with the most film video (its VOB files without the menu video VTS_nn_0.VOB),
// counting title sets 1, 2, ... as long as their information file exists; the earlier set
// wins a tie. 0 when no title set holds film video.
int mainTitleSet(const QString& discFolder);

// The information file of title set n in the disc folder, in the case the disc gives it.
QString titleSetInfoFile(const QString& discFolder, int n);

// "Deutsch (Dolby-AC3)%%5.1" -> Deutsch, Dolby-AC3, 5.1; the language ends at the first "(",
// so "Czech (Ceske) (Dolby-AC3)%%5.1" gives Czech, Ceske, 5.1.
QStringList audioRow(const QString& line);
// "Englisch (forced caption)" -> Englisch, forced caption.
QStringList subtitleRow(const QString& line);

// Reads the main title set of a disc folder. Throws NoTitleVideoError when no title set
// holds film video, IfoError when its information file cannot be read.
DiscReading read(const QString& discFolder,
                 const VolumeSizeFunction& volumeSize = systemVolumeSize);

} // namespace DiscReadIn
} // namespace korvel::disc
