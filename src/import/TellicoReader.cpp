#include "import/TellicoReader.h"

#include "entry/DomainLists.h"
#include "entry/EntryRules.h"
#include "import/EanText.h"
#include "import/HtmlText.h"
#include "import/ImportValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace korvel::importing::TellicoReader {

namespace {

const QString kNotTellico =
    QStringLiteral("Die Datei ist keine Tellico-Sammlung (weder ein Zip-Archiv noch XML).");
const QString kBrokenXml = QStringLiteral("Die Tellico-Datei enthält fehlerhaftes XML (Zeile %1).");
const QString kNoTellicoRoot = QStringLiteral("Die XML-Datei ist keine Tellico-Sammlung.");
const QString kNoVideos =
    QStringLiteral("Die Sammlung ist keine Videosammlung und kann nicht importiert werden.");
const QString kNoTellicoXml = QStringLiteral("Das Zip-Archiv enthält keine Datei tellico.xml.");
const QString kBrokenZip = QStringLiteral("Das Zip-Archiv ist beschädigt.");
const QString kTooBig = QStringLiteral("Die Datei ist zu groß und wird nicht gelesen.");
const QString kTooDeep = QStringLiteral("Die Tellico-Datei ist zu tief verschachtelt.");
const QString kEntities =
    QStringLiteral("Die Tellico-Datei enthält Entity-Deklarationen und wird nicht gelesen.");
const QString kUnreadable = QStringLiteral("Die Datei kann nicht gelesen werden.");

// The medium type field's length.
constexpr int kMediumTypeLength = 25;

// One element with its text and child elements; an entry is small enough to hold whole.
struct Node
{
    QString name;
    QHash<QString, QString> attributes;
    QString text;
    QList<Node> children;

    const Node* child(const QString& childName) const
    {
        for (const Node& c : children)
            if (c.name == childName)
                return &c;
        return nullptr;
    }
    QString childText(const QString& childName) const
    {
        const Node* c = child(childName);
        return c ? c->text.trimmed() : QString();
    }
    // A coded value is short; the cut keeps the patterns that read it from a long run of
    // hostile text.
    QString codeText(const QString& childName) const { return childText(childName).left(64); }
    // The texts of a list field: <directors><director>a</director>...</directors>
    QStringList listTexts(const QString& listName) const
    {
        QStringList texts;
        if (const Node* list = child(listName))
            for (const Node& item : list->children)
                if (!item.text.trimmed().isEmpty())
                    texts << item.text.trimmed();
        return texts;
    }
};

struct Failure
{
    QString message;
};

class XmlParser
{
  public:
    explicit XmlParser(const QByteArray& xml) : m_reader(xml) {}

    // Moves to the next start element, refusing DTD entity declarations; false at the end.
    bool nextStart()
    {
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::DTD && !m_reader.entityDeclarations().isEmpty())
                throw Failure{kEntities};
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        checkError();
        return false;
    }

    // Reads the element whose start was just read, children included, up to its end.
    Node readNode(int depth)
    {
        if (depth > kMaxDepth)
            throw Failure{kTooDeep};
        if (++m_held > kMaxHeldElements)
            throw Failure{kTooBig};
        Node node;
        node.name = m_reader.name().toString();
        for (const auto& attribute : m_reader.attributes())
            node.attributes.insert(attribute.name().toString(), attribute.value().toString());
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement)
                node.children << readNode(depth + 1);
            else if (token == QXmlStreamReader::Characters)
                node.text += m_reader.text();
            else if (token == QXmlStreamReader::EndElement)
                return node;
        }
        checkError();
        return node;
    }

    // Passes over the current element, depth still counted.
    void skip(int depth)
    {
        if (depth > kMaxDepth)
            throw Failure{kTooDeep};
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement)
                skip(depth + 1);
            else if (token == QXmlStreamReader::EndElement)
                return;
        }
        checkError();
    }

    // Reads up to the next start element or the end of the element holding it.
    bool nextChild()
    {
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
        }
        checkError();
        return false;
    }

    QXmlStreamReader& reader() { return m_reader; }
    // A new element tree is about to be read; the one before is let go.
    void startTree() { m_held = 0; }

    void checkError()
    {
        if (m_reader.hasError())
            throw Failure{kBrokenXml.arg(m_reader.lineNumber())};
    }

  private:
    QXmlStreamReader m_reader;
    int m_held = 0;
};

QString normalized(QString text)
{
    text = text.toLower();
    static const QRegularExpression separators(QStringLiteral("[\\s_-]"));
    text.remove(separators);
    return text;
}

// "FSK 12 (DE)", "PG-13 (USA)": the rating without the country the other program adds, read
// as a collector's spreadsheet would be.
QString ageRating(const QString& certification)
{
    QString text = certification.trimmed();
    static const QRegularExpression countrySuffix(QStringLiteral("\\s*\\([^)]*\\)$"));
    text.remove(countrySuffix);
    return ImportValues::ageRating(text.trimmed());
}

std::optional<QString> mediumType(const QString& medium)
{
    const QString key = normalized(medium);
    static const QHash<QString, QString> aliases{
        // the other program's plain "DVD" names no layer count: the form's usual type
        {QStringLiteral("dvd"), entry::MovieEntry{}.dvdtyp},
        {QStringLiteral("vcd"), QStringLiteral("Video-CD")},
        {QStringLiteral("svcd"), QStringLiteral("SVideo-CD")},
        {QStringLiteral("divx"), QStringLiteral("DivX-Video")},
        {QStringLiteral("dvdr"), QStringLiteral("DVDR")}};
    if (aliases.contains(key))
        return aliases.value(key);
    for (const QString& type : entry::DomainLists::mediumTypes())
        if (normalized(type) == key)
            return type;
    return std::nullopt;
}

// The program's language names where the other program wrote English ones.
QString languageName(const QString& language)
{
    static const QHash<QString, QString> english{
        {QStringLiteral("german"), QStringLiteral("Deutsch")},
        {QStringLiteral("english"), QStringLiteral("Englisch")},
        {QStringLiteral("italian"), QStringLiteral("Italienisch")},
        {QStringLiteral("french"), QStringLiteral("Französisch")},
        {QStringLiteral("spanish"), QStringLiteral("Spanisch")},
        {QStringLiteral("greek"), QStringLiteral("Griechisch")},
        {QStringLiteral("turkish"), QStringLiteral("Türkisch")}};
    const QString key = language.trimmed().toLower();
    return english.value(key, language.trimmed());
}

// "4:3" and narrower is full frame, anything wider is wide.
std::optional<int> pictureFormat(const QString& ratio)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*[:x]\\s*(\\d+(?:[.,]\\d+)?)"));
    const auto match = pattern.match(ratio);
    if (!match.hasMatch())
        return std::nullopt;
    const double width = match.captured(1).replace(u',', u'.').toDouble();
    const double height = match.captured(2).replace(u',', u'.').toDouble();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return width / height > 1.4 ? 1 : 0;
}

// The catalog has no table cell for a role: "Name (Rolle)" as the lookup's extended cast.
QString castText(const Node& entryNode)
{
    QStringList people;
    if (const Node* casts = entryNode.child(QStringLiteral("casts"))) {
        for (const Node& cast : casts->children) {
            QStringList columns;
            for (const Node& column : cast.children)
                columns << column.text.trimmed();
            if (columns.isEmpty() || columns.first().isEmpty())
                continue;
            const QString role = columns.value(1);
            people << (role.isEmpty()
                           ? columns.first()
                           : columns.first() + QStringLiteral(" (") + role + QLatin1Char(')'));
        }
    }
    return people.join(QStringLiteral(", "));
}

struct CollectionState
{
    double ratingMaximum = 5;
    QList<ImportedEntry> entries;
    QHash<QString, int> entryById;
    QHash<QString, QByteArray> images;
};

ImportedEntry mapEntry(const Node& node, const CollectionState& state)
{
    ImportedEntry imported;
    entry::MovieEntry& e = imported.entry;
    e.titel = node.childText(QStringLiteral("title"));
    e.originaltitel = node.childText(QStringLiteral("origtitle"));
    // read by the same rules as a CSV cell: "ca. 1979" or "1:45" are no field values as written
    e.datum = ImportValues::year(node.childText(QStringLiteral("year")));
    e.regie = node.listTexts(QStringLiteral("directors")).join(QStringLiteral(", "));
    e.darsteller = castText(node);
    e.genre = node.listTexts(QStringLiteral("genres")).value(0);
    e.produzent = node.listTexts(QStringLiteral("producers")).join(QStringLiteral(", "));
    e.drehbuch = node.listTexts(QStringLiteral("writers")).join(QStringLiteral(", "));
    e.musik = node.listTexts(QStringLiteral("composers")).join(QStringLiteral(", "));
    e.laufzeit = ImportValues::runningTime(node.codeText(QStringLiteral("running-time")));
    e.fsk = ageRating(node.codeText(QStringLiteral("certification")));
    // a medium the list does not know stays as written, as the form's editable field takes it
    const QString medium = node.codeText(QStringLiteral("medium"));
    if (const auto type = mediumType(medium))
        e.dvdtyp = *type;
    else if (!medium.isEmpty())
        e.dvdtyp = medium.left(kMediumTypeLength);
    if (const auto region = ImportValues::regionCode(node.codeText(QStringLiteral("region"))))
        e.region = *region;
    const QString ratio = node.listTexts(QStringLiteral("aspect-ratios")).value(0).left(64);
    if (const auto format = pictureFormat(ratio))
        e.bildformat = *format;
    else if (node.codeText(QStringLiteral("widescreen")) == QLatin1String("true"))
        e.bildformat = 1;
    const QString standard = node.codeText(QStringLiteral("format")).toUpper();
    if (standard == QLatin1String("NTSC"))
        e.bildtyp = 1;
    else if (standard == QLatin1String("PAL"))
        e.bildtyp = 0;
    e.beschreibung = HtmlText::toPlainText(node.childText(QStringLiteral("plot")));
    e.kommentar = HtmlText::toPlainText(node.childText(QStringLiteral("comments")));
    for (const QString& language : node.listTexts(QStringLiteral("languages")))
        e.audio << entry::AudioTrack{languageName(language), {}, {}};
    for (const QString& language : node.listTexts(QStringLiteral("subtitles")))
        e.subtitles << entry::SubtitleTrack{languageName(language), {}};
    // Tellico's bar code field is named for the UPC but holds whatever the disc carries
    const QString upc = node.codeText(QStringLiteral("upc"));
    e.ean = upc.trimmed().isEmpty() ? EanText::ean13(node.codeText(QStringLiteral("ean")))
                                    : EanText::ean13(upc, EanText::Twelve::Upc);
    e.preis = ImportValues::price(node.codeText(QStringLiteral("pur_price")));
    bool ok = false;
    const double rating = node.codeText(QStringLiteral("rating")).toDouble(&ok);
    if (ok && std::isfinite(rating) && rating > 0 && std::isfinite(state.ratingMaximum) &&
        state.ratingMaximum > 0)
        e.wertung = std::clamp(int(std::lround(rating * 10 / state.ratingMaximum)), 0, 10);
    imported.coverName = node.childText(QStringLiteral("cover"));
    return imported;
}

// A cover the file names: embedded data, a local file, or (zip) images/<id> later.
void resolveCover(ImportedEntry& imported, const CollectionState& state, const QString& baseDir)
{
    const QString id = imported.coverName;
    if (id.isEmpty())
        return;
    if (state.images.contains(id)) {
        imported.coverData = state.images.value(id);
        imported.coverName = QFileInfo(id).fileName();
        return;
    }
    const QUrl url(id);
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (QDir::isAbsolutePath(id))
        path = id;
    else if (url.scheme().isEmpty() && !baseDir.isEmpty() &&
             QFile::exists(QDir(baseDir).filePath(id)))
        path = QDir(baseDir).filePath(id);
    if (!path.isEmpty()) {
        imported.coverFile = QDir::cleanPath(path);
        imported.coverName.clear();
    }
}

void readImages(const Node& images, CollectionState& state)
{
    for (const Node& image : images.children) {
        const QString id = image.attributes.value(QStringLiteral("id"));
        const QByteArray data = QByteArray::fromBase64(image.text.toLatin1());
        if (id.isEmpty() || data.isEmpty())
            continue;
        if (state.images.size() >= kMaxEntries)
            throw Failure{kTooBig};
        state.images.insert(id, data);
    }
}

// Loans name their entry, which may come later in the file: kept small until the end.
struct PendingLoan
{
    QString entryRef;
    ImportedLoan loan;
};

void readBorrowers(const Node& borrowers, QList<PendingLoan>& loans)
{
    for (const Node& borrower : borrowers.children) {
        const QString name = borrower.attributes.value(QStringLiteral("name")).trimmed();
        for (const Node& loan : borrower.children) {
            if (loans.size() >= kMaxEntries)
                throw Failure{kTooBig};
            loans << PendingLoan{
                loan.attributes.value(QStringLiteral("entryRef")),
                ImportedLoan{name,
                             QDate::fromString(loan.attributes.value(QStringLiteral("loanDate")),
                                               Qt::ISODate),
                             loan.text.trimmed()}};
        }
    }
}

ReadResult parseXml(const QByteArray& file, const QString& baseDir)
{
    // blank lines an editor left before the declaration would make it no declaration
    qsizetype start = file.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < file.size() && std::isspace(static_cast<unsigned char>(file[start])))
        ++start;
    const QByteArray xml = QByteArray::fromRawData(file.constData() + start, file.size() - start);
    XmlParser parser(xml);
    if (!parser.nextStart())
        throw Failure{kNoTellicoRoot};
    const QStringView root = parser.reader().name();
    if (root != QLatin1String("tellico") && root != QLatin1String("bookcase"))
        throw Failure{kNoTellicoRoot};

    CollectionState state;
    QList<PendingLoan> loans;
    while (parser.nextChild()) {
        parser.startTree();
        if (parser.reader().name() == QLatin1String("borrowers")) {
            readBorrowers(parser.readNode(2), loans);
            continue;
        }
        if (parser.reader().name() != QLatin1String("collection")) {
            parser.skip(2);
            continue;
        }
        if (parser.reader().attributes().value(QStringLiteral("type")) != QLatin1String("3"))
            throw Failure{kNoVideos};
        while (parser.nextChild()) {
            parser.startTree();
            const Node node = parser.readNode(3);
            if (node.name == QLatin1String("entry")) {
                if (state.entries.size() >= kMaxEntries)
                    throw Failure{kTooBig};
                state.entryById.insert(node.attributes.value(QStringLiteral("id")),
                                       int(state.entries.size()));
                state.entries << mapEntry(node, state);
            } else if (node.name == QLatin1String("images")) {
                readImages(node, state);
            } else if (node.name == QLatin1String("borrowers")) {
                readBorrowers(node, loans);
            } else if (node.name == QLatin1String("fields")) {
                for (const Node& field : node.children) {
                    if (field.attributes.value(QStringLiteral("name")) != QLatin1String("rating"))
                        continue;
                    for (const Node& prop : field.children)
                        if (prop.attributes.value(QStringLiteral("name")) ==
                            QLatin1String("maximum"))
                            state.ratingMaximum = prop.text.trimmed().toDouble();
                }
            }
        }
    }
    // the rest of the document must be well-formed too
    while (parser.nextStart()) {
        parser.skip(1);
    }
    parser.checkError();

    for (const PendingLoan& pending : loans) {
        const auto it = state.entryById.constFind(pending.entryRef);
        if (it != state.entryById.cend())
            state.entries[it.value()].loan = pending.loan;
    }
    for (ImportedEntry& imported : state.entries)
        resolveCover(imported, state, baseDir);
    return ReadResult{state.entries, {}};
}

struct ZipCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Reads one member, counting the bytes that really come out rather than trusting the
// size the archive declares. Nothing when the member is not there.
std::optional<QByteArray> readMember(zip_t* archive, const QString& name, qint64 limit)
{
    const zip_int64_t index = zip_name_locate(archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(limit))
        throw Failure{kTooBig};
    std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!file)
        throw Failure{kBrokenZip};
    QByteArray data;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0)
            throw Failure{kBrokenZip};
        if (got == 0)
            break;
        if (data.size() + got > limit)
            throw Failure{kTooBig};
        data.append(chunk, qsizetype(got));
    }
    return data;
}

quint64 littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// What the archive's end records promise, read before the library takes the archive: it
// reads the whole central directory into memory, so a forged member count or directory size
// would be believed. Empty when the file has no end record.
struct ZipDirectory
{
    quint64 members = 0;
    quint64 bytes = 0;
};

constexpr qint64 kEndRecord = 22;

// What the end record at endAt in the file claims, from the zip64 record where it defers to it.
ZipDirectory claimedDirectory(QFile& file, const QByteArray& end, qint64 endAt)
{
    constexpr qint64 kLocator = 20;
    constexpr qint64 kEnd64Record = 56;
    ZipDirectory directory{littleEndian(end, 10, 2), littleEndian(end, 12, 4)};
    if (directory.members != 0xFFFF && directory.bytes != 0xFFFFFFFF)
        return directory;
    // the real counts stand in the zip64 record the locator before the end record points to
    const qint64 locator = endAt - kLocator;
    if (locator < 0 || !file.seek(locator))
        return directory;
    const QByteArray locatorBytes = file.read(kLocator);
    if (locatorBytes.size() != kLocator || !locatorBytes.startsWith("PK\x06\x07"))
        return directory;
    const quint64 recordAt = littleEndian(locatorBytes, 8, 8);
    if (recordAt > quint64(file.size()) || !file.seek(qint64(recordAt)))
        return directory;
    const QByteArray record = file.read(kEnd64Record);
    if (record.size() != kEnd64Record || !record.startsWith("PK\x06\x06"))
        return directory;
    return ZipDirectory{littleEndian(record, 32, 8), littleEndian(record, 40, 8)};
}

// The largest directory any end record in the file's tail claims. A comment after the end
// record may hold anything, a record's signature too, and the library may take any of them.
std::optional<ZipDirectory> zipDirectory(QFile& file)
{
    const qint64 size = file.size();
    const qint64 tailStart = std::max<qint64>(0, size - (0xFFFF + kEndRecord));
    if (!file.seek(tailStart))
        return std::nullopt;
    const QByteArray tail = file.read(size - tailStart);
    std::optional<ZipDirectory> largest;
    for (qsizetype at = tail.size() - kEndRecord; at >= 0; --at) {
        at = tail.lastIndexOf(QByteArrayView("PK\x05\x06"), at);
        if (at < 0)
            break;
        const ZipDirectory claimed =
            claimedDirectory(file, tail.mid(at, kEndRecord), tailStart + at);
        if (!largest)
            largest = claimed;
        largest->members = std::max(largest->members, claimed.members);
        largest->bytes = std::max(largest->bytes, claimed.bytes);
    }
    return largest;
}

// Whether the archive at path may be handed to the library; the failure to show when not.
std::optional<QString> refusedZip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kUnreadable;
    const auto directory = zipDirectory(file);
    if (!directory)
        return kBrokenZip;
    // the collection, its images, and the folders a packer may list
    if (directory->members > quint64(2 * kMaxEntries + 16) ||
        directory->bytes > quint64(kMaxXmlBytes))
        return kTooBig;
    return std::nullopt;
}

ReadResult readZip(const QString& path)
{
    if (const auto refusal = refusedZip(path))
        throw Failure{*refusal};
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    if (!archive)
        throw Failure{kBrokenZip};
    const auto xml = readMember(archive.get(), QStringLiteral("tellico.xml"), kMaxXmlBytes);
    if (!xml)
        throw Failure{kNoTellicoXml};
    const QString archivePath = QFileInfo(path).absoluteFilePath();
    ReadResult result = parseXml(*xml, QFileInfo(path).absolutePath());
    for (ImportedEntry& imported : result.entries) {
        if (imported.coverName.isEmpty() || !imported.coverData.isEmpty())
            continue;
        const QString id = imported.coverName;
        imported.coverName.clear();
        // an id is a file name in the images folder, never a way out of it
        if (id.contains(u'/') || id.contains(u'\\') || id == QLatin1String("..") ||
            id == QLatin1String("."))
            continue;
        const QString member = QStringLiteral("images/") + id;
        if (zip_name_locate(archive.get(), member.toUtf8().constData(), 0) < 0)
            continue;
        imported.coverArchive = archivePath;
        imported.coverMember = member;
        imported.coverName = id;
    }
    return result;
}

void dropUnresolvedCovers(ReadResult& result)
{
    for (ImportedEntry& imported : result.entries)
        if (imported.coverData.isEmpty() && imported.coverMember.isEmpty())
            imported.coverName.clear();
}

} // namespace

ReadResult readXml(const QByteArray& xml, const QString& baseDir)
{
    try {
        ReadResult result = parseXml(xml, baseDir);
        dropUnresolvedCovers(result);
        return result;
    } catch (const Failure& failure) {
        return ReadResult{{}, failure.message};
    }
}

ReadResult readFile(const QString& path)
{
    try {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw Failure{kUnreadable};
        const QByteArray head = file.peek(8);
        ReadResult result;
        if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06")) {
            file.close();
            result = readZip(path);
        } else {
            if (file.size() > kMaxXmlBytes)
                throw Failure{kTooBig};
            const QByteArray xml = file.read(kMaxXmlBytes + 1);
            if (xml.size() > kMaxXmlBytes)
                throw Failure{kTooBig};
            if (!ImportValues::looksLikeTellico(xml.left(4096)))
                throw Failure{kNotTellico};
            result = parseXml(xml, QFileInfo(path).absolutePath());
        }
        dropUnresolvedCovers(result);
        return result;
    } catch (const Failure& failure) {
        return ReadResult{{}, failure.message};
    }
}

ImageArchive::ImageArchive(const QString& path) : m_path(path)
{
    if (refusedZip(path))
        return;
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
}

ImageArchive::~ImageArchive()
{
    if (m_archive)
        zip_discard(m_archive);
}

std::optional<QByteArray> ImageArchive::read(const QString& member)
{
    if (!m_archive)
        return std::nullopt;
    try {
        return readMember(m_archive, member, kMaxImageBytes);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace korvel::importing::TellicoReader
