#pragma once

#include <QString>

namespace korvel::app::ProgramFolder {

// The desktop entry's name, the application id of the installed program: the window icon,
// the icon files and the metainfo carry the same name.
inline constexpr char DesktopId[] = "de.quarndesk.dvdkorvel";

// The folder the program keeps its catalog "movies.mdb", "Druckprofile", "Templates" and
// "Excel-Profile" in. A program run from its build folder keeps them beside itself; an
// installed program, or one whose folder cannot be written, keeps them in the user's data
// folder, since a system folder is neither the user's nor writable.
QString choose(const QString& executableFolder, const QString& userDataFolder);

// True when the executable lies in an installed tree: its desktop entry has been installed
// beside it under "../share/applications".
bool isInstalled(const QString& executableFolder);

// True when a file can really be created in the folder (access bits say nothing for root or
// on a read-only mount).
bool canWrite(const QString& folder);

// Lays out the user's data folder at the first start: the folder and an empty, up-to-date
// default catalog unless one is there. The print profiles and the standard templates are
// written by the start-up itself, as in every program folder. Returns a German message when
// the folder cannot be laid out, else an empty text.
QString prepareUserFolder(const QString& folder);

} // namespace korvel::app::ProgramFolder
