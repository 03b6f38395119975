/*
 * Expands a template line by line, replacing each %%NAME%% token with a value of the current entry
 * from haupt, escaped as HTML text. WHILE NOT EOF, MOVE NEXT and END NOT EOF form a loop that
 * jumps back to the line of WHILE NOT EOF while entries remain. Before the first line,
 * buildKeyIndex maps each key to its rowid in one scan and points haupt at a one-row query by
 * rowid, which openEntry rebinds for every entry. run_template_export borrows haupt, reads the
 * template, expands it inside one read transaction and writes the page. Progress is shown during
 * the loop, and events are processed at most every 15 ms.
 */
#include "export/TemplateEngine.h"

#include "common/Cp1252.h"
#include "common/Rounding.h"
#include "entry/DomainLists.h"
#include "export/CoverThumbnail.h"
#include "export/ExportError.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/RecordSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace korvel::exporting {

namespace {

// The first three steer the loop and Link yields nothing; Plain copies a column as it is, and the
// rest format their column.
enum class Kind
{
    WhileNotEof,
    MoveNext,
    EndNotEof,
    Link,
    Plain,
    Dauer,
    Wertung,
    Bildtyp,
    Bildformat,
    Thumb
};

struct TokenInfo
{
    Kind kind;
    // Lower-case column name, looked up in m_columns, which openEntry keys by lower-cased names.
    QString column;
};

const QHash<QString, TokenInfo>& tokenTable()
{
    // Names are matched exactly and case-sensitively; a name not in the table comes back as
    // itself, without the delimiters.
    static const QHash<QString, TokenInfo> table{
        {QStringLiteral("WHILE NOT EOF"), {Kind::WhileNotEof, {}}},
        {QStringLiteral("MOVE NEXT"), {Kind::MoveNext, {}}},
        {QStringLiteral("END NOT EOF"), {Kind::EndNotEof, {}}},
        {QStringLiteral("LINK"), {Kind::Link, {}}},
        {QStringLiteral("NR"), {Kind::Plain, QStringLiteral("visiblenr")}},
        {QStringLiteral("ABS_NR"), {Kind::Plain, QStringLiteral("nummer")}},
        {QStringLiteral("TITEL"), {Kind::Plain, QStringLiteral("titel")}},
        {QStringLiteral("ORIGINALTITEL"), {Kind::Plain, QStringLiteral("originaltitel")}},
        {QStringLiteral("GENRE"), {Kind::Plain, QStringLiteral("genre")}},
        {QStringLiteral("DAUER"), {Kind::Dauer, QStringLiteral("laufzeit")}},
        {QStringLiteral("WERTUNG"), {Kind::Wertung, QStringLiteral("wertung")}},
        {QStringLiteral("DARSTELLER"), {Kind::Plain, QStringLiteral("darsteller")}},
        {QStringLiteral("REGIE"), {Kind::Plain, QStringLiteral("regie")}},
        {QStringLiteral("MUSIK"), {Kind::Plain, QStringLiteral("musik")}},
        {QStringLiteral("PRODUZENT"), {Kind::Plain, QStringLiteral("produzent")}},
        {QStringLiteral("DREHBUCH"), {Kind::Plain, QStringLiteral("buch")}},
        {QStringLiteral("KOSTÜME"), {Kind::Plain, QStringLiteral("kostueme")}},
        {QStringLiteral("EFFEKTE"), {Kind::Plain, QStringLiteral("visuelle_effekte")}},
        {QStringLiteral("BESCHREIBUNG"), {Kind::Plain, QStringLiteral("beschreibung")}},
        {QStringLiteral("DVDEXTRAS"), {Kind::Plain, QStringLiteral("dvdextras")}},
        {QStringLiteral("DATUM"), {Kind::Plain, QStringLiteral("datum")}},
        {QStringLiteral("EAN"), {Kind::Plain, QStringLiteral("ean")}},
        {QStringLiteral("REGION"), {Kind::Plain, QStringLiteral("region")}},
        {QStringLiteral("FSK"), {Kind::Plain, QStringLiteral("fsk")}},
        {QStringLiteral("DVDTYP"), {Kind::Plain, QStringLiteral("dvdtyp")}},
        {QStringLiteral("MASTERING"), {Kind::Plain, QStringLiteral("mastering")}},
        {QStringLiteral("BILDTYP"), {Kind::Bildtyp, QStringLiteral("bildtyp")}},
        {QStringLiteral("BILDFORMAT"), {Kind::Bildformat, QStringLiteral("bildformat")}},
        {QStringLiteral("THUMB"), {Kind::Thumb, QStringLiteral("nummer")}},
    };
    return table;
}

// Opens and closes a token; a "%%" with no closing one is replaced by nothing.
const QString kDelimiter = QStringLiteral("%%");

// Catalog values are plain text, some of them as the online lookup sent them: on the page they
// must read as text, in an element as well as in a quoted attribute of a user's template
// ("&lt;script&gt;" instead of a script; a quote in a title does not end the attribute). The
// page is written in Windows-1252: a character that code page lacks (Cyrillic, "ł", ...) goes
// as a numeric reference instead of turning into "?".
QString htmlText(const QString& value)
{
    const auto special = [](QChar c) {
        return c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'' ||
               !Cp1252::canEncode(c);
    };
    // Most values need no escaping and are returned unchanged.
    if (std::none_of(value.cbegin(), value.cend(), special))
        return value;
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            if (Cp1252::canEncode(c)) {
                out += c;
            } else if (c.isHighSurrogate() && i + 1 < value.size() &&
                       value.at(i + 1).isLowSurrogate()) {
                // A pair outside the basic plane becomes one reference, e.g. U+1F600 becomes
                // "&#128512;", and the low half is skipped.
                out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, value.at(i + 1)));
                ++i;
            } else if (!c.isSurrogate()) {
                // E.g. Cyrillic "Ж" (U+0416) becomes "&#1046;".
                out += QStringLiteral("&#%1;").arg(c.unicode());
            } else {
                out += u'?'; // half a pair: no character to name
            }
        }
    }
    return out;
}

} // namespace

TemplateEngine::TemplateEngine(store::RecordSet& haupt, const QList<qint64>& entryKeys,
                               const QString& targetFolder, ExportProgress* progress)
    : m_haupt(haupt), m_keys(entryKeys), m_targetFolder(targetFolder), m_progress(progress)
{
    // Keeps the window responding during a long export, and does nothing when there is no
    // application object.
    m_pump = [this] {
        if (QCoreApplication::instance() && m_sincePump.elapsed() >= 15) {
            QCoreApplication::processEvents();
            m_sincePump.restart();
        }
    };
}

// All loop state is reset, so an engine can expand more than once. With no keys, m_current stays
// -1: field tokens give empty text and END NOT EOF never jumps.
QStringList TemplateEngine::expand(const QStringList& lines)
{
    m_sincePump.start();
    m_current = m_keys.isEmpty() ? -1 : 0;
    m_loopStart = -1;
    m_advanced = 0;
    m_progressShown = false;
    m_moves = 0;
    m_movesAtLastJump = -1;
    if (m_current >= 0) {
        // The index must exist before openEntry, which binds the rowid it finds there.
        buildKeyIndex();
        openEntry();
    }

    QStringList out;
    out.reserve(lines.size());
    int r = 0;
    while (r < lines.size()) {
        // Normally the following line; END NOT EOF may set it back to the loop start.
        int next = r + 1;
        QString line = lines[r];
        qsizetype p = line.indexOf(kDelimiter);
        while (p >= 0) {
            const qsizetype q = line.indexOf(kDelimiter, p + 2);
            const QString name = q < 0 ? QString() : line.mid(p + 2, q - p - 2);
            const QString value = replacement(name, r, next);
            // E.g. in "<td>%%TITEL%%</td>", p is 4 and q is 11, so the 9 characters "%%TITEL%%"
            // are replaced by the title.
            line.replace(p, q < 0 ? 2 : q + 2 - p, value);
            // A line left as exactly "<>" after a replacement is emptied.
            if (line == QLatin1String("<>"))
                line.clear();
            pump();
            // Go on after the inserted value: a value is never read as template text, so a
            // title holding "%%" neither breaks the line nor loops forever.
            p = line.indexOf(kDelimiter, std::min(p + value.size(), line.size()));
        }
        // Each pass over a template line yields one output line, an empty one for a line holding
        // only control tokens.
        out << line;
        r = next;
    }
    // Hides the progress also when the template ends without leaving its loop.
    if (m_progress)
        m_progress->hide();
    return out;
}

// nextLine is only changed by END NOT EOF; every other token just yields text.
QString TemplateEngine::replacement(const QString& name, int line, int& nextLine)
{
    const auto it = tokenTable().constFind(name);
    if (it == tokenTable().cend())
        return name;
    const TokenInfo& token = *it;
    switch (token.kind) {
    case Kind::WhileNotEof:
        // The jump goes back to this line, so WHILE NOT EOF is expanded again on each pass;
        // m_progressShown keeps the progress from being shown anew.
        m_loopStart = line;
        if (!m_progressShown) {
            m_progressShown = true;
            m_advanced = 0;
            if (m_progress)
                m_progress->show();
        }
        return {};
    case Kind::MoveNext:
        if (m_current >= 0) {
            // m_moves counts every move, also the one past the end, so END NOT EOF can tell
            // whether a pass moved.
            ++m_moves;
            if (++m_current < m_keys.size()) {
                ++m_advanced;
                openEntry();
                if (m_progress)
                    m_progress->setPosition(roundHalfEven(m_advanced * 100.0 / m_keys.size()));
            } else {
                // Past the last key: field tokens now give empty text and the loop is left.
                m_current = -1;
            }
        }
        return {};
    case Kind::EndNotEof:
        if (m_current >= 0) {
            // A pass that did not move on would repeat for ever; go on after the loop then.
            if (m_loopStart >= 0 && m_moves != m_movesAtLastJump) {
                m_movesAtLastJump = m_moves;
                nextLine = m_loopStart;
            }
        } else if (m_progressShown) {
            m_progressShown = false;
            if (m_progress)
                m_progress->hide();
        }
        return {};
    case Kind::Link:
        return {};
    default:
        break;
    }
    // Outside the data, such as after the loop or with no keys, every field token gives empty
    // text.
    if (m_current < 0)
        return {};
    const QString value = field(token.column);
    QString text;
    switch (token.kind) {
    case Kind::Dauer:
        text = value + QStringLiteral(" min.");
        break;
    case Kind::Wertung: {
        // A rating index outside the list leaves the text empty.
        const int index = value.toInt(); // no value counts as 0
        const QStringList& ratings = entry::DomainLists::ratings();
        if (index >= 0 && index < ratings.size())
            text = ratings[index];
        break;
    }
    case Kind::Bildtyp:
        // Empty or "0" reads as PAL, anything else as NTSC.
        text = !value.isEmpty() && value != QLatin1String("0") ? QStringLiteral("NTSC")
                                                               : QStringLiteral("PAL");
        break;
    case Kind::Bildformat:
        // Only "0" reads as 4:3, so an empty value gives 16:9, unlike Bildtyp.
        text = value != QLatin1String("0") ? QStringLiteral("16:9 Widescreen")
                                           : QStringLiteral("4:3 Fullscreen");
        break;
    case Kind::Thumb:
        text = thumb();
        break;
    default:
        text = value;
    }
    // Every field reaches the page as text, the composed and coded ones too.
    return htmlText(text);
}

QString TemplateEngine::field(const QString& column) const
{
    // An entry whose key was not found opens no row; its fields come out empty.
    if (m_haupt.atEnd())
        return {};
    const int index = m_columns.value(column, -1);
    return index < 0 ? QString() : m_haupt.text(index);
}

QString TemplateEngine::thumb()
{
    // Named after the entry's key, such as "42.jpg", and written next to the page. The name is
    // returned even when there is no thumbnail column to write it from.
    const QString fileName = QString::number(m_keys[m_current]) + QStringLiteral(".jpg");
    if (!m_haupt.atEnd() && m_columns.contains(QStringLiteral("cover_thumb"))) {
        const QByteArray picture = m_haupt.readPicture(QStringLiteral("cover_thumb"));
        CoverThumbnail::write(picture, QDir(m_targetFolder).filePath(fileName));
    }
    return fileName;
}

void TemplateEngine::buildKeyIndex()
{
    // One pass over the keys instead of a full scan per entry: haupt has no index.
    m_rowOfKey.clear();
    m_haupt.close();
    m_haupt.clearBindings();
    m_haupt.setSql({QStringLiteral("select rowid as korvel_row, nummer from haupt")});
    m_haupt.open();
    const int rowIndex = m_haupt.fieldIndex(QStringLiteral("korvel_row"));
    const int keyIndex = m_haupt.fieldIndex(QStringLiteral("nummer"));
    for (; !m_haupt.atEnd(); m_haupt.next()) {
        // A key that is not a number reads as 0.
        const qint64 key = m_haupt.text(keyIndex).toLongLong();
        // Of rows sharing a key, the first one the scan returns is kept.
        if (!m_rowOfKey.contains(key))
            m_rowOfKey.insert(key, m_haupt.text(rowIndex).toLongLong());
    }
    m_haupt.close();
    // haupt is left closed on the one-row query; m_columns is cleared, so the next openEntry reads
    // the column names of that query.
    m_haupt.setSql({QStringLiteral("select *from haupt where rowid = :row")});
    m_columns.clear();
}

void TemplateEngine::openEntry()
{
    // A key missing from the index binds -1, which matches no row.
    m_haupt.bind(QStringLiteral("row"), m_rowOfKey.value(m_keys[m_current], -1));
    m_haupt.requery();
    // Column names are read once, from the first entry opened; the query's columns do not change
    // afterwards.
    if (m_columns.isEmpty())
        for (const QString& name : m_haupt.columnNames())
            m_columns.insert(name.toLower(), m_haupt.fieldIndex(name));
}

void TemplateEngine::pump()
{
    if (m_pump)
        m_pump();
}

void run_template_export(store::CatalogStore& store, const QList<qint64>& entryKeys,
                         const QString& templatePath, const QString& targetPath,
                         ExportProgress* progress)
{
    store::RecordSet& haupt = store.haupt();
    // The export takes the shared haupt over for its entries; the list's query, its bound
    // values and its open state come back afterwards, also after an error.
    store::keepingOpen(haupt, [&] {
        store::BorrowedQuery borrowed(haupt, {QStringLiteral("select nummer from haupt")});
        QStringList lines;
        if (!Cp1252::readLines(templatePath, lines))
            throw ExportError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.")
                                  .arg(QDir::toNativeSeparators(templatePath)));
        // Thumbnails go into the folder of the target file.
        TemplateEngine engine(haupt, entryKeys, QFileInfo(targetPath).absolutePath(), progress);
        QStringList out;
        {
            // One read transaction for all entries spares the file locking per entry. It only
            // reads, so it is released (never rolled back) whatever happens.
            store::Transaction reading(store.database());
            try {
                out = engine.expand(lines);
            } catch (...) {
                reading.commit();
                throw;
            }
            reading.commit();
        }
        QString reason;
        // The page is written only after the transaction is released; when reading or expanding
        // fails, nothing is written at the target.
        if (!Cp1252::writeLines(targetPath, out, &reason))
            throw ExportError(cannotWriteMessage(targetPath, reason));
        return 0;
    });
}

} // namespace korvel::exporting
