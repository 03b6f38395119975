#pragma once

#include "import/ImportedEntry.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct zip;

namespace korvel::importing {

// Reads a video collection of the Tellico catalog program: a ".tc" zip holding tellico.xml
// (and images/<id> for covers kept beside it), or the plain XML. Hostile files are refused by
// limits, never by running out of memory.
namespace TellicoReader {

// Caps on what a file may make us hold.
constexpr qint64 kMaxXmlBytes = 64 * 1024 * 1024;
constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024; // one cover, wherever it comes from
constexpr int kMaxDepth = 64;
constexpr int kMaxEntries = 100000;
// elements held at once: one entry, or the images or loans of a collection
constexpr int kMaxHeldElements = 100000;

// A zip or a plain XML file, told apart by its first bytes. A cover kept in the zip is only
// named (coverArchive, coverMember), to be read by an ImageArchive when the entry is written.
ReadResult readFile(const QString& path);

// The XML from memory. Covers the XML embeds arrive as coverData, a cover given as a local
// path or file URL becomes coverFile (a relative one against baseDir); a cover the XML only
// names (kept beside it in a zip) is left out.
ReadResult readXml(const QByteArray& xml, const QString& baseDir = {});

// The covers kept in a collection's zip, read one member at a time.
class ImageArchive
{
  public:
    explicit ImageArchive(const QString& path);
    ~ImageArchive();
    ImageArchive(const ImageArchive&) = delete;
    ImageArchive& operator=(const ImageArchive&) = delete;

    QString path() const { return m_path; }
    // The member's bytes; nothing when the archive or the member cannot be read, or when the
    // member is larger than kMaxImageBytes by its declared size or by the bytes that really
    // come out of it.
    std::optional<QByteArray> read(const QString& member);

  private:
    QString m_path;
    struct zip* m_archive = nullptr;
};

} // namespace TellicoReader
} // namespace korvel::importing
