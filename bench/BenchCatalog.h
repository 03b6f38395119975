#pragma once

#include <QString>

#include <functional>

namespace korvel::bench {

// Writes a catalog of n generated entries (realistic field lengths, two audio and two
// subtitle rows each) to path, replacing the file.
void generateCatalog(const QString& path, int entries);

// The same as a real collection looks: every second entry carries a cover thumbnail (a JPEG
// as the program makes it, about 10 KB) and every 40th is lent.
void generateCollection(const QString& path, int entries);

// Removes the indexes on the entry key: a catalog as earlier versions left it.
void dropEntryIndexes(const QString& path);

// Runs fn repeatedly and returns the best wall time in milliseconds.
double bestOf(int runs, const std::function<void()>& fn);

} // namespace korvel::bench
