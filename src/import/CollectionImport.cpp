#include "import/CollectionImport.h"

#include "import/HtmlText.h"
#include "import/TellicoReader.h"

#include "common/GermanCollation.h"

#include "entry/EntryFields.h"

#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

namespace korvel::importing {

namespace {

// A bare, harmless file name: never a path, never a name the file system treats specially.
QString safeFileName(const QString& wanted)
{
    QString name = QFileInfo(QString(wanted).replace(u'\\', u'/')).fileName();
    static const QRegularExpression bad(QStringLiteral("[^\\w.\\- ]"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    name.replace(bad, QStringLiteral("_"));
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.size() > 120)
        name = name.right(120);
    if (name.isEmpty())
        name = QStringLiteral("cover.jpg");
    return name;
}

// Names in the cover folder that no file has yet: "name.jpg", "name-2.jpg", ... One import
// often names the same cover for many entries ("cover.jpg" in every folder, one embedded
// picture for all); the next suffix to try is kept per name, so each entry costs a check or
// two instead of one for every entry before it. A file already there is never overwritten.
class CoverNames
{
    // "cover-12.jpeg" and a little more
    static constexpr qsizetype kShortestName = 16;

  public:
    explicit CoverNames(const QDir& folder) : m_folder(folder) {}
    const QDir& folder() const { return m_folder; }

    // The whole path is at most maxPath characters: the name is cut before its suffix where
    // the folder leaves too little room. Nothing when not even a short name fits.
    std::optional<QString> uniquePath(const QString& name, qsizetype maxPath)
    {
        const QFileInfo info(name);
        const QString base = info.completeBaseName();
        const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        const qsizetype room = maxPath - m_folder.path().size() - 1; // "/" before the name
        if (room < kShortestName)
            return std::nullopt;
        int& next = m_next[name];
        for (int i = std::max(next, 1);; ++i) {
            const QString number = i == 1 ? QString() : QStringLiteral("-%1").arg(i);
            const qsizetype baseRoom = room - number.size() - suffix.size();
            if (baseRoom < 1)
                return std::nullopt;
            const QString path = m_folder.filePath(base.left(baseRoom) + number + suffix);
            if (!QFileInfo::exists(path)) {
                next = i + 1;
                return path;
            }
        }
    }

  private:
    QDir m_folder;
    QHash<QString, int> m_next;
};

// The cover files written by one import; removed again unless the import lands.
class WrittenFiles
{
  public:
    ~WrittenFiles()
    {
        if (m_keep)
            return;
        for (const QString& path : std::as_const(m_paths))
            QFile::remove(path);
        if (!m_createdFolder.isEmpty())
            QDir().rmdir(m_createdFolder); // only when nothing else was put there meanwhile
    }
    void add(const QString& path) { m_paths << path; }
    void createdFolder(const QString& path) { m_createdFolder = path; }
    void keep() { m_keep = true; }

  private:
    QStringList m_paths;
    QString m_createdFolder;
    bool m_keep = false;
};

// The bytes of a file the collection points to, when it is a regular file small enough for a
// cover. A collection may name any path: a device, a folder or a huge file is never read.
std::optional<QByteArray> referencedBytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > TellicoReader::kMaxImageBytes)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.read(TellicoReader::kMaxImageBytes + 1);
    if (data.isEmpty() || data.size() > TellicoReader::kMaxImageBytes)
        return std::nullopt;
    return data;
}

// Only a picture becomes a cover: judged by what the bytes are, never by the name they came
// under, so that "/etc/passwd" or a key file named "cover.jpg" is not copied beside the
// catalog.
bool isPicture(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && !reader.read().isNull();
}

// Where an entry's cover comes from, as bytes and the name to keep them under; nothing when
// it has none or the source gives no picture (the entry is still imported, without a cover).
struct CoverSource
{
    QString name;
    QByteArray data;
};

std::optional<CoverSource> coverSource(const ImportedEntry& in,
                                       std::unique_ptr<TellicoReader::ImageArchive>& archive)
{
    std::optional<QByteArray> data;
    QString name = in.coverName;
    if (!in.coverData.isEmpty()) {
        if (in.coverData.size() <= TellicoReader::kMaxImageBytes)
            data = in.coverData;
    } else if (!in.coverMember.isEmpty()) {
        // one archive stays open while its entries are written, one member read at a time
        if (!archive || archive->path() != in.coverArchive)
            archive = std::make_unique<TellicoReader::ImageArchive>(in.coverArchive);
        data = archive->read(in.coverMember);
    } else if (!in.coverFile.isEmpty()) {
        data = referencedBytes(in.coverFile);
        name = QFileInfo(in.coverFile).fileName();
    }
    if (!data || !isPicture(*data))
        return std::nullopt;
    return CoverSource{name, *data};
}

// The cover column's size.
constexpr qsizetype kCoverPathLength = 255;

// The cover of an imported entry as a file in the cover folder; empty when it has none or
// when the cover folder lies too deep for a path the column can hold.
QString placeCover(const ImportedEntry& in, CoverNames& names, WrittenFiles& written,
                   std::unique_ptr<TellicoReader::ImageArchive>& archive, qint64& budget)
{
    const auto source = coverSource(in, archive);
    if (!source)
        return {};
    budget -= source->data.size();
    if (budget < 0)
        throw store::StoreError(
            QStringLiteral("Die Cover der Sammlung sind zusammen zu groß für einen Import."));
    // the stored path must name the file: a longer one would be cut by the column
    const auto fitting = names.uniquePath(safeFileName(source->name), kCoverPathLength);
    if (!fitting)
        return {};
    const QString path = *fitting;
    const QDir& folder = names.folder();
    if (!folder.exists()) {
        if (!QDir().mkpath(folder.path()))
            throw store::StoreError(
                QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder.path()));
        written.createdFolder(folder.path());
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(source->data) != source->data.size() ||
        !f.commit())
        throw store::StoreError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
    written.add(path);
    return QDir::toNativeSeparators(path);
}

// The loan columns' sizes.
constexpr int kBorrowerLength = 50;
constexpr int kLoanNoteLength = 100;

// What the entry form does not hold: the loan columns as the lend command writes them, the
// other catalog's thumbnail where the entry got none from a cover file, its entry date, and
// its cover path where no picture came here.
void writeKept(store::CatalogStore& store, int key, const ImportedEntry& in)
{
    const bool thumbnail = !in.thumbnail.isEmpty();
    if (!in.loan && !thumbnail && !in.added.isValid() && in.storedCover.isEmpty())
        return;
    store::BorrowedQuery q(store.haupt(),
                           {QStringLiteral("select *from haupt where nummer = :nummer")},
                           {{QStringLiteral("nummer"), key}});
    if (q->atEnd())
        return;
    q->edit();
    if (in.loan) {
        const ImportedLoan& loan = *in.loan;
        q->setText(QStringLiteral("verliehen"), QStringLiteral("Ja"));
        store.events().announceLoans({key}); // heard with the import's commit, or never
        // no longer than the lend dialog lets the user type them
        q->setText(QStringLiteral("verliehen_an"), loan.borrower.left(kBorrowerLength));
        q->setText(QStringLiteral("verliehen_datum"),
                   loan.date.isValid() ? loan.date.toString(QStringLiteral("dd.MM.yyyy"))
                                       : loan.dateText.left(10));
        q->setText(QStringLiteral("verliehen_kommentar"), loan.note.left(kLoanNoteLength));
    }
    if (thumbnail && q->isNull(QStringLiteral("cover_thumb")))
        q->writePicture(QStringLiteral("cover_thumb"), in.thumbnail);
    if (in.added.isValid())
        q->setDate(QStringLiteral("eingabedatum"), in.added.startOfDay());
    // the save keeps only a picture that is here; the other catalog's path stays where none is
    if (!in.storedCover.isEmpty() && q->text(QStringLiteral("cover")).isEmpty())
        q->setText(QStringLiteral("cover"), in.storedCover.left(kCoverPathLength));
    q->post();
}

// The titles the catalog holds, compared as the catalog compares texts: German and without
// regard to case, as "select ... where titel = :titel" does. Read once for the whole import
// instead of one pass over haupt for every entry. Titles equal in that order are also equal
// in lower case, so the lower case picks the few candidates the catalog's order then decides.
class KnownTitles
{
  public:
    explicit KnownTitles(store::RecordSet& haupt)
    {
        store::BorrowedQuery q(haupt, {QStringLiteral("select titel from haupt")});
        const int column = q->fieldIndex(QStringLiteral("titel"));
        // a missing title reads as "", which no check asks for: blank titles are skipped first
        for (; !q->atEnd(); q->next())
            add(q->text(column));
    }

    bool contains(const QString& titel) const
    {
        const QByteArray utf8 = titel.toUtf8();
        const auto it = m_titles.constFind(key(utf8));
        if (it == m_titles.cend())
            return false;
        return std::any_of(it->cbegin(), it->cend(), [&utf8](const QByteArray& known) {
            return GermanCollation::compareUtf8(known.constData(), int(known.size()),
                                                utf8.constData(), int(utf8.size())) == 0;
        });
    }

    void add(const QString& titel)
    {
        const QByteArray utf8 = titel.toUtf8();
        m_titles[key(utf8)] << utf8;
    }

  private:
    // the text as the catalog compares it: its UTF-8 form
    static QString key(const QByteArray& utf8) { return QString::fromUtf8(utf8).toLower(); }

    QHash<QString, QList<QByteArray>> m_titles;
};

// The width the save cuts a title to; a catalog of an older version may have a wider column.
int titleWidth(const store::CatalogDatabase& db)
{
    for (const auto& column : db.columns(QStringLiteral("haupt")))
        if (column.name.compare(QLatin1String("titel"), Qt::CaseInsensitive) == 0)
            return column.type.kind == store::ColumnType::ShortText ? column.type.width : 0;
    return 0;
}

// A field the add dialog holds in a one-line control cannot hold a line break (a CSV cell
// or a Tellico field may): each becomes a blank.
QString oneLine(QString text)
{
    // nearly every field has no break: spare it the expression
    const bool hasBreak = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
    });
    if (!hasBreak)
        return text;
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    text.replace(lineBreak, QStringLiteral(" "));
    return text;
}

// The one-line fields of an entry folded; the description and the extras are multi-line, and
// the comment keeps its breaks as the comment editor's "<br>".
void foldLines(entry::MovieEntry& e)
{
    for (const auto& field : entry::EntryFields::all()) {
        if (!field.text || field.field == entry::EntryFields::Field::Comment)
            continue;
        if (field.kind == entry::EntryFields::Kind::Line ||
            field.kind == entry::EntryFields::Kind::List)
            e.*field.text = oneLine(e.*field.text);
    }
}

// A title as the save will store it: folded to one line and cut to the column, so that the
// duplicate check compares what is stored.
QString storedTitle(const QString& titel, int width)
{
    QString t = oneLine(titel);
    if (width > 0 && t.size() > width)
        t.truncate(width);
    return t;
}

QString describe(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Error*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString coverFolder(const QString& catalogPath)
{
    return QFileInfo(catalogPath).absoluteDir().filePath(QStringLiteral("Cover"));
}

ImportOutcome importEntries(store::CatalogStore& store, store::EntryNumbers& numbers,
                            const QList<ImportedEntry>& entries, const ImportOptions& options)
{
    ImportOutcome outcome;
    // the used numbers follow the catalog only once the import has landed
    store::EntryNumbers working = numbers;
    WrittenFiles written;
    std::unique_ptr<TellicoReader::ImageArchive> archive;
    qint64 coverBudget = options.coverBytes;
    const QString catalogPath = store.database().path();
    store.closeEntrySets();
    int key = store::EntryNumbers::nextEntryKey(store.haupt());
    int nextNumber = working.getnextfreenumber();
    CoverNames coverNames{QDir(coverFolder(catalogPath))};
    const int width = titleWidth(store.database());
    std::optional<KnownTitles> known;
    if (options.duplicates == Duplicates::Skip)
        known.emplace(store.haupt());
    const int total = int(entries.size());
    store::Transaction t(store.database());
    for (int i = 0; i < total; ++i) {
        if (options.cancelled && options.cancelled()) {
            outcome = {};
            outcome.cancelled = true;
            return outcome; // the transaction rolls back, the files go
        }
        const ImportedEntry& in = entries[i];
        const QString titel = storedTitle(in.entry.titel, width);
        try {
            if (options.beforeEntry)
                options.beforeEntry(i);
            // a row of separators or an entry without a title would become a blank entry
            if (titel.trimmed().isEmpty() || (known && known->contains(titel))) {
                ++outcome.skipped;
            } else {
                entry::MovieEntry e = in.entry;
                foldLines(e);
                e.titel = titel;
                if (!in.commentTagged)
                    e.kommentar = HtmlText::fromPlainText(in.entry.kommentar);
                e.nummer = QString::number(nextNumber);
                e.cover = placeCover(in, coverNames, written, archive, coverBudget);
                key = entry::saveNewEntry(store, working, e, key, options.today, options.thumbnail);
                if (known)
                    known->add(titel);
                writeKept(store, key, in);
                ++key;
                ++outcome.imported;
                // every number below the one just given is in use: the next free one lies
                // above it (asking the set again would sort all numbers for each entry)
                while (nextNumber < std::numeric_limits<int>::max() && working.contains(nextNumber))
                    ++nextNumber;
            }
        } catch (const std::exception& e) {
            throw store::StoreError(
                QStringLiteral("Der Eintrag %1 (\"%2\") konnte nicht importiert werden: %3\n"
                               "Es wurde nichts importiert.")
                    .arg(i + 1)
                    .arg(titel, describe(e)));
        }
        if (options.progress)
            options.progress(int(qint64(i + 1) * 100 / total));
    }
    // "Abbrechen" during the last entry is only seen here: nothing may land after it
    if (options.cancelled && options.cancelled()) {
        outcome = {};
        outcome.cancelled = true;
        return outcome;
    }
    // The windows hear of the import at its commit: the used numbers must be the import's by
    // then (an open add dialog proposes its next number from them), and the old ones again
    // when the commit itself fails.
    const store::EntryNumbers before = numbers;
    numbers = working;
    try {
        t.commit();
    } catch (...) {
        if (t.committed())
            written.keep(); // the entries landed: their covers stay with them
        else
            numbers = before;
        throw;
    }
    written.keep();
    return outcome;
}

} // namespace korvel::importing
