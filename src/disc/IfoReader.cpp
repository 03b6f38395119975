/*
 * Reads a DVD's information files by byte offsets into audio and subtitle lines, a running time, a
 * video standard index and the disc's name, and guesses the medium type from the volume's size.
 * IfoFile wraps a random-access device, keeps a file of up to 16 MiB in memory and turns every
 * read past the end into an IfoError naming the file. readTitleSetInfo and readDiscName work on
 * any open device; ReadDVDInfo and ReadDVDGeneralName open a file by path and pass it to them.
 * Small lookup functions turn attribute bits into the texts that DiscReadIn later splits into
 * columns.
 */
#include "disc/IfoReader.h"

#include "common/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <cstring>

namespace korvel::disc {

namespace {

// Sector numbers stored in the files are multiplied by this to get byte offsets.
constexpr qint64 sectorSize = 2048;

// Title set information file
constexpr qint64 pgcTableSector = 204;
// The titles' own video attributes. The menus' attributes at 256 are zero on a title set
// without menus and would make every such disc NTSC.
constexpr qint64 videoAttributes = 512;
constexpr qint64 audioCount = 515;
constexpr qint64 audioRecords = 516;
constexpr int audioRecordSize = 8;
constexpr int audioTableSlots = 8;
constexpr qint64 subpictureCount = 597;
constexpr qint64 subpictureRecords = 598;
constexpr int subpictureRecordSize = 6;
constexpr int subpictureTableSlots = 32;

// Disc information file
constexpr qint64 textDataSector = 212;
constexpr int discNameItem = 0x30;
constexpr int maxNameLength = 30;

// Compared by value in readTitleSetInfo to drop subtitle records without a language; audio records
// keep it as their language text.
const QString notSpecified = QStringLiteral("not specified");

// Random-access reads that turn every shortfall into an IfoError naming the file.
class IfoFile
{
  public:
    // m_size is taken from the device once, and holds() bounds every later read by it, whether the
    // data sits in memory or not.
    IfoFile(QIODevice& device, const QString& name)
        : m_device(device), m_name(name), m_size(device.size())
    {
        // Information files are small: read once, every later access is a copy from memory
        // instead of a seek and a read on the device.
        if (m_size <= inMemoryLimit && m_device.seek(0)) {
            m_data = m_device.read(m_size);
            if (m_data.size() != m_size)
                m_data.clear();
        }
    }

    qint64 size() const { return m_size; }
    bool holds(qint64 pos, qint64 length) const
    {
        // Written as pos <= m_size - length so that pos + length cannot overflow: with size 1000
        // and length 4, pos 996 holds and pos 997 does not.
        return pos >= 0 && length <= m_size && pos <= m_size - length;
    }

    QByteArray bytes(qint64 pos, int length)
    {
        QByteArray data(length, Qt::Uninitialized);
        readInto(pos, data.data(), length);
        return data;
    }

    // Small reads go into the caller's buffer: the scans below read a few bytes thousands of
    // times.
    void readInto(qint64 pos, char* out, int length)
    {
        if (!holds(pos, length))
            throw IfoError(tooShort(pos, length));
        if (m_data.size() == m_size) {
            std::memcpy(out, m_data.constData() + pos, size_t(length));
            return;
        }
        if (!m_device.seek(pos) || m_device.read(out, length) != length)
            throw IfoError(tooShort(pos, length));
    }

    quint8 byte(qint64 pos)
    {
        char c = 0;
        readInto(pos, &c, 1);
        return quint8(c);
    }

    quint32 number(qint64 pos)
    {
        char b[4];
        readInto(pos, b, 4);
        // Big-endian: the bytes 00 00 01 2C give 300.
        return quint32(quint8(b[0])) << 24 | quint32(quint8(b[1])) << 16 |
               quint32(quint8(b[2])) << 8 | quint32(quint8(b[3]));
    }

    const QString& name() const { return m_name; }

  private:
    // pos + length is the first byte count the read would have needed, so the message tells how
    // far the file falls short.
    QString tooShort(qint64 pos, qint64 length) const
    {
        return QStringLiteral("Die Datei \"%1\" ist beschädigt oder keine DVD-Informationsdatei: "
                              "sie endet vor Byte %2.")
            .arg(m_name)
            .arg(pos + length);
    }

    static constexpr qint64 inMemoryLimit = 16 * 1024 * 1024;

    QIODevice& m_device;
    QString m_name;
    qint64 m_size;
    QByteArray m_data; // the whole file when it was read at once
};

QString codingName(quint8 byte0)
{
    // Only the upper four bits choose the coding: 0x00 gives "Dolby-AC3", 0xC0 gives "DTS", and a
    // value without a case, such as 0x20, gives "unused".
    switch (byte0 >> 4) {
    case 0:
        return QStringLiteral("Dolby-AC3");
    case 4:
        return QStringLiteral("MPEG-1");
    case 6:
        return QStringLiteral("MPEG2-ext");
    case 8:
        return QStringLiteral("Linear PCM");
    case 12:
        return QStringLiteral("DTS");
    case 14:
        return QStringLiteral("SDDS");
    default:
        return QStringLiteral("unused");
    }
}

QString channelName(quint8 byte1)
{
    static const char* const names[] = {"1.0", "2.0", "2.1", "4.0", "4.1", "5.1", "6.1", "7.1"};
    // The low three bits index the eight names, so every byte maps to one: 0x05 gives "5.1", 0x0F
    // gives "7.1".
    return QString::fromLatin1(names[byte1 & 7]);
}

QString kindName(quint8 byte5)
{
    static const char* const names[] = {"unspecified caption",
                                        "caption/normal size char",
                                        "caption/large size char",
                                        "caption for children",
                                        "unused",
                                        "closed caption/normal size char",
                                        "closed caption/large size char",
                                        "closed caption for children",
                                        "unused",
                                        "forced caption",
                                        "unused",
                                        "unused",
                                        "unused",
                                        "director comments/normal size char",
                                        "director comments/large size char",
                                        "director comments for children"};
    // The low four bits index the sixteen names; the upper bits are ignored.
    return QString::fromLatin1(names[byte5 & 15]);
}

// How many attribute records to read: those inside the table must be there; a count larger
// than the table reads the following bytes as further records, but only as far as the file
// holds whole records.
int recordsToRead(const IfoFile& file, int count, qint64 start, int recordSize, int tableSlots)
{
    // A count within the table is returned as is, and readTitleSetInfo then throws IfoError if the
    // file is too short for those records.
    if (count <= tableSlots)
        return count;
    // Example: count 40, records of 6 bytes from 598, table of 32 slots; a 700-byte file leaves
    // room for 17, so 32 are read, while a 1000-byte file leaves room for 67, so all 40 are read.
    const qint64 available = file.size() > start ? (file.size() - start) / recordSize : 0;
    return int(qMin<qint64>(count, qMax<qint64>(tableSlots, available)));
}

int bcdDigits(quint8 value, const IfoFile& file)
{
    // Each nibble must be a decimal digit: 0x45 gives 45, and 0x4A throws.
    const int high = value >> 4, low = value & 15;
    if (high > 9 || low > 9)
        throw IfoError(QStringLiteral("Die Datei \"%1\" ist beschädigt: die Spielzeit ist keine "
                                      "gültige Zahl (%2).")
                           .arg(file.name())
                           .arg(value, 2, 16, QLatin1Char('0')));
    return high * 10 + low;
}

} // namespace

QString language_name(const QByteArray& code)
{
    // The hash is built from the table once, on the first call, by the static initialisation of
    // this lambda's result.
    static const QHash<QByteArray, QString> names = [] {
        static const struct
        {
            const char* code;
            const char* name;
        } table[] = {
            {"aa", "Afar"},
            {"ab", "Abkhazian"},
            {"af", "Afrikaans"},
            {"am", "Amharic"},
            {"ar", "Arabic"},
            {"as", "Assamese"},
            {"ay", "Aymara"},
            {"az", "Azerbaijani"},
            {"ba", "Bashkir"},
            {"be", "Byelorussian"},
            {"bg", "Bulgarian"},
            {"bh", "Bihari"},
            {"bi", "Bislama"},
            {"bn", "Bengali; Bangla"},
            {"bo", "Tibetan"},
            {"br", "Breton"},
            {"ca", "Catalan"},
            {"co", "Corsican"},
            {"cs", "Czech (Ceske)"},
            {"cy", "Welsh"},
            {"da", "Dansk"},
            {"de", "Deutsch"},
            {"dz", "Bhutani"},
            {"el", "Griechisch"},
            {"en", "Englisch"},
            {"eo", "Esperanto"},
            {"es", "Spanisch"},
            {"et", "Estonian"},
            {"eu", "Basque"},
            {"fa", "Persian"},
            {"fi", "Suomi"},
            {"fj", "Fiji"},
            {"fo", "Faroese"},
            {"fr", "Französisch"},
            {"fy", "Frisian"},
            {"ga", "Irish"},
            {"gd", "Scots Gaelic"},
            {"gl", "Galician"},
            {"gn", "Guarani"},
            {"gu", "Gujarati"},
            {"ha", "Hausa"},
            {"he", "Hebrew"},
            {"hi", "Hindi"},
            {"hr", "Hrvatski"},
            {"hu", "Magyar"},
            {"hy", "Armenian"},
            {"ia", "Interlingua"},
            {"id", "Indonesian"},
            {"ie", "Interlingue"},
            {"ik", "Inupiak"},
            {"in", "Indonesian"},
            {"is", "Islenska"},
            {"it", "Italienisch"},
            {"iu", "Inuktitut"},
            {"iw", "Hebrew"},
            {"ja", "Japanese"},
            {"ji", "Yiddish"},
            {"jw", "Javanese"},
            {"ka", "Georgian"},
            {"kk", "Kazakh"},
            {"kl", "Greenlandic"},
            {"km", "Cambodian"},
            {"kn", "Kannada"},
            {"ko", "Korean"},
            {"ks", "Kashmiri"},
            {"ku", "Kurdish"},
            {"ky", "Kirghiz"},
            {"la", "Latin"},
            {"ln", "Lingala"},
            {"lo", "Laothian"},
            {"lt", "Lithuanian"},
            {"lv", "Latvian, Lettish"},
            {"mg", "Malagasy"},
            {"mi", "Maori"},
            {"mk", "Macedonian"},
            {"ml", "Malayalam"},
            {"mn", "Mongolian"},
            {"mo", "Moldavian"},
            {"mr", "Marathi"},
            {"ms", "Malay"},
            {"mt", "Maltese"},
            {"my", "Burmese"},
            {"na", "Nauru"},
            {"ne", "Nepali"},
            {"nl", "Nederlands"},
            {"no", "Norsk"},
            {"oc", "Occitan"},
            {"om", "(Afan) Oromo"},
            {"or", "Oriya"},
            {"pa", "Punjabi"},
            {"pl", "Polish"},
            {"ps", "Pashto, Pushto"},
            {"pt", "Portugues"},
            {"qu", "Quechua"},
            {"rm", "Rhaeto-Romance"},
            {"rn", "Kirundi"},
            {"ro", "Romanian"},
            {"ru", "Russian"},
            {"rw", "Kinyarwanda"},
            {"sa", "Sanskrit"},
            {"sd", "Sindhi"},
            {"sg", "Sangho"},
            {"sh", "Serbo-Croatian"},
            {"si", "Sinhalese"},
            {"sk", "Slovak"},
            {"sl", "Slovenian"},
            {"sm", "Samoan"},
            {"sn", "Shona"},
            {"so", "Somali"},
            {"sq", "Albanian"},
            {"sr", "Serbian"},
            {"ss", "Siswati"},
            {"st", "Sesotho"},
            {"su", "Sundanese"},
            {"sv", "Svenska"},
            {"sw", "Swahili"},
            {"ta", "Tamil"},
            {"te", "Telugu"},
            {"tg", "Tajik"},
            {"th", "Thai"},
            {"ti", "Tigrinya"},
            {"tk", "Turkmen"},
            {"tl", "Tagalog"},
            {"tn", "Setswana"},
            {"to", "Tonga"},
            {"tr", "Türkish"},
            {"ts", "Tsonga"},
            {"tt", "Tatar"},
            {"tw", "Twi"},
            {"ug", "Uighur"},
            {"uk", "Ukrainian"},
            {"ur", "Urdu"},
            {"uz", "Uzbek"},
            {"vi", "Vietnamese"},
            {"vo", "Volapuk"},
            {"wo", "Wolof"},
            {"xh", "Xhosa"},
            {"yi", "Yiddish"},
            {"yo", "Yoruba"},
            {"za", "Zhuang"},
            {"zh", "Chinese"},
            {"zu", "Zulu"},
        };
        QHash<QByteArray, QString> h;
        for (const auto& e : table)
            h.insert(QByteArray(e.code), QString::fromUtf8(e.name));
        return h;
    }();
    // Two zero bytes are tested before the lookup, so they never reach the decoder and always give
    // the marker.
    if (code.size() == 2 && code[0] == '\0' && code[1] == '\0')
        return notSpecified;
    const auto it = names.constFind(code);
    if (it != names.constEnd())
        return *it;
    // An unknown code comes back as its own two bytes, decoded from Windows-1252.
    return Cp1252::decode(code);
}

int mediumTypeForVolumeSize(qint64 bytes)
{
    if (bytes < 0)
        return 0;
    // Example: 8,500,000,000 bytes gives 1, 4,300,000,000 gives 0, and 650,000,000 first gives 0,
    // then 4; the negative unknown size returns 0 above.
    int type = bytes <= 4'700'000'000LL ? 0 : 1;
    if (bytes < 700'000'000LL)
        type = 4;
    return type;
}

qint64 systemVolumeSize(const QString& path)
{
    // The volume asked is the one holding the file's folder; -1 when Qt cannot describe it or it
    // is not ready.
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesTotal();
}

DvdInfo readTitleSetInfo(QIODevice& device, const QString& fileName, QStringList& audio,
                         QStringList& subtitles)
{
    IfoFile file(device, fileName);
    DvdInfo info;

    // The count byte is passed through recordsToRead, so a count beyond the table's slots reads
    // further records only while the file holds them.
    const int subCount = recordsToRead(file, file.byte(subpictureCount), subpictureRecords,
                                       subpictureRecordSize, subpictureTableSlots);
    for (int i = 0; i < subCount; ++i) {
        // Record i starts at the records' offset plus i times the record size; bytes 2 and 3 hold
        // the language code, byte 5 the kind.
        const QByteArray rec =
            file.bytes(subpictureRecords + qint64(i) * subpictureRecordSize, subpictureRecordSize);
        const QString language = language_name(rec.mid(2, 2));
        // Subtitle records without a language are dropped, so the list can be shorter than the
        // count.
        if (language == notSpecified)
            continue;
        subtitles << language + QStringLiteral(" (") + kindName(quint8(rec[5])) + QLatin1Char(')');
    }

    const int audCount =
        recordsToRead(file, file.byte(audioCount), audioRecords, audioRecordSize, audioTableSlots);
    for (int i = 0; i < audCount; ++i) {
        const QByteArray rec =
            file.bytes(audioRecords + qint64(i) * audioRecordSize, audioRecordSize);
        // Every audio record is kept, even one whose language is "not specified"; byte 0 gives the
        // coding and byte 1 the channels, joined as "language (coding)%%channels".
        audio << language_name(rec.mid(2, 2)) + QStringLiteral(" (") + codingName(quint8(rec[0])) +
                     QStringLiteral(")%%") + channelName(quint8(rec[1]));
    }

    // Playing time of the first program chain, as BCD hours, minutes, seconds, frames.
    const qint64 table = qint64(file.number(pgcTableSector)) * sectorSize;
    // The table's byte offset comes from the sector number at pgcTableSector; the first chain's
    // offset, stored at table + 12, is relative to the table, and the chain's time starts 4 bytes
    // in.
    const qint64 chain = table + file.number(table + 12);
    const QByteArray time = file.bytes(chain + 4, 4);
    // Only hours and minutes are kept: time bytes 01 52 give 1 * 60 + 52 = 112 minutes, and
    // seconds and frames are dropped.
    info.runningTime = bcdDigits(quint8(time[0]), file) * 60 + bcdDigits(quint8(time[1]), file);

    // Bit 0x10 of the first video attribute byte set gives item 0, clear gives item 1.
    info.videoStandard = (file.byte(videoAttributes) & 0x10) ? 0 : 1;
    return info;
}

void ReadDVDInfo(const QString& path, QStringList& audio, QStringList& subtitles, int& runningTime,
                 int& videoStandard, int& mediumType, const VolumeSizeFunction& volumeSize)
{
    QFile f(path);
    // Failure to open raises IfoError with Qt's error text; failures while reading come from
    // IfoFile instead.
    if (!f.open(QIODevice::ReadOnly))
        throw IfoError(QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden: %2")
                           .arg(path, f.errorString()));
    const DvdInfo info = readTitleSetInfo(f, path, audio, subtitles);
    // The output parameters are assigned only after a successful read, so on an IfoError
    // runningTime, videoStandard and mediumType keep the caller's values.
    f.close();
    runningTime = info.runningTime;
    videoStandard = info.videoStandard;
    // An empty volumeSize function passes -1, which mediumTypeForVolumeSize turns into 0.
    mediumType = mediumTypeForVolumeSize(volumeSize ? volumeSize(path) : -1);
}

QString readDiscName(QIODevice& device, const QString& fileName)
{
    IfoFile file(device, fileName);
    // The offsets chain from the text data sector: base from its sector number, end from the value
    // at base + 16, entries from the value at base + 24 plus a fixed 204.
    const qint64 base = qint64(file.number(textDataSector)) * sectorSize;
    const qint64 end = base + file.number(base + 16);
    const qint64 entries = base + file.number(base + 24) + 204;

    qint64 text = -1;
    // The 4-byte entries are scanned from entries + 4; the first whose first byte is discNameItem
    // gives the text's offset in its fourth byte, relative to entries.
    for (qint64 pos = entries + 4; pos < end; pos += 4) {
        // bounded by the file: an entry past its end ends the reading with an error
        char entry[4];
        file.readInto(pos, entry, 4);
        if (quint8(entry[0]) == discNameItem) {
            text = entries + quint8(entry[3]);
            break;
        }
    }
    // No matching entry before end means the disc carries no name, which is not an error.
    if (text < 0)
        return {};

    QByteArray name;
    // At most 30 bytes, stopping early at a tab; a byte past the file's end throws IfoError rather
    // than cutting the name.
    for (int i = 0; i < maxNameLength; ++i) {
        const quint8 c = file.byte(text + i);
        if (c == '\t')
            break;
        name.append(char(c));
    }
    return Cp1252::decode(name);
}

QString ReadDVDGeneralName(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw IfoError(QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden: %2")
                           .arg(path, f.errorString()));
    // The QFile closes in its destructor, both when readDiscName returns and when it throws.
    return readDiscName(f, path);
}

} // namespace korvel::disc
