/*
 * Upgrades a catalog database's schema inside one transaction, which is committed only after every
 * step and ensureEntryIndexes() have succeeded. steps() first probes the current shape through the
 * store's shared haupt and sprachen record sets and records which tables and columns are missing,
 * or are numeric or short text. It then issues the ALTER and CREATE statements those findings call
 * for and moves data: code conversion, loans and entry numbers. Each statement passes the optional
 * beforeStatement hook and is added to the result before it runs, and beforeStep is called before
 * each numbered step. The shared components' SQL texts are saved first and put back at the end, or
 * in the catch before the failure is rethrown.
 */
#include "store/SchemaUpgrade.h"

#include "store/CatalogStore.h"
#include "store/DefaultGenres.h"
#include "store/StoreError.h"

#include <QRegularExpression>

namespace korvel::store {

namespace SchemaUpgrade {

QString doneMessage()
{
    return QStringLiteral("Die Aktualisierung wurde durchgeführt. Das Datenbankformat entspricht "
                          "der aktuellsten Version.");
}

QString mediumTypeText(int code)
{
    static const char* const texts[] = {"DVD-5",    "DVD-9",     "DVD-10",     "DVD-18",
                                        "Video-CD", "SVideo-CD", "DivX-Video", "VHS"};
    // Codes 0 to 7 index the list; anything else, such as 8 or -1, gives an empty text, which
    // convertCodes() takes as leaving the field alone.
    return code >= 0 && code < 8 ? QString::fromLatin1(texts[code]) : QString();
}

// "Kopie (reauthored)" is what older versions meant by code 2; it is kept as it was written
// then, although today's list spells the kind "Kopie (re-authored)".
QString masteringText(int code)
{
    static const char* const texts[] = {"Original-DVD", "Kopie (1:1)", "Kopie (reauthored)",
                                        "Eigene Aufnahme"};
    // Codes 0 to 3 index the list; any other code gives an empty text.
    return code >= 0 && code < 4 ? QString::fromLatin1(texts[code]) : QString();
}

bool isDecimalInteger(const QString& text, int* value)
{
    // Admits only an optional sign and ASCII digits, so "1.0", " 12" and "0x1" fail.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    // toInt() still fails on overflow, so "99999999999" returns false. *value is written only on
    // success, and only when a pointer is given.
    const int v = text.toInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace SchemaUpgrade

namespace {

const QString kSelectHaupt = QStringLiteral("select *from haupt");

class Upgrade
{
  public:
    Upgrade(CatalogStore& store, const UpgradeHooks& hooks)
        : m_store(store), m_db(store.database()), m_haupt(store.haupt()), m_hooks(hooks)
    {
    }

    UpgradeResult run()
    {
        // Saved before any step replaces them, so that the catch below can restore them.
        const QStringList listQuery = m_haupt.sql();
        const QStringList sprachenSql = m_store.sprachen().sql();
        {
            Transaction transaction(m_db);
            try {
                steps(listQuery, sprachenSql);
                m_db.ensureEntryIndexes();
                transaction.commit();
            } catch (...) {
                // Cursors must be gone before the transaction rolls back.
                m_haupt.close();
                m_store.sprachen().close();
                m_store.tempVerleih().close();
                // Only the texts of haupt and sprachen are restored here; tempVerleih is just
                // closed.
                m_haupt.setSql(listQuery);
                m_store.sprachen().setSql(sprachenSql);
                throw;
            }
        }
        return m_result;
    }

  private:
    void step(int n)
    {
        if (m_hooks.beforeStep)
            m_hooks.beforeStep(n);
    }

    void statement(const QString& sql)
    {
        if (m_hooks.beforeStatement)
            m_hooks.beforeStatement(sql);
        // The statement is recorded and shown to the hook before it runs, so a failing statement
        // has already passed through beforeStatement.
        m_result.statements << sql;
        m_db.execute(sql);
    }

    void statements(std::initializer_list<const char*> sql)
    {
        for (const char* s : sql)
            statement(QString::fromUtf8(s));
    }

    void steps(const QStringList& listQuery, const QStringList& sprachenSql)
    {
        UpgradeFindings& f = m_result.findings;

        step(1);
        f.hasWunschliste = m_db.hasTable(QStringLiteral("wunschliste"));
        f.hasGenres = m_db.hasTable(QStringLiteral("genres"));

        step(2);
        m_haupt.close();
        RecordSet& sprachen = m_store.sprachen();
        sprachen.close();
        // The plain select reveals the table's columns whatever the component's own text is. The
        // own text is set back right after.
        sprachen.setSql({QStringLiteral("Select *from sprachen")});
        sprachen.open();
        f.noKanaele = !sprachen.hasColumn(QStringLiteral("kanaele"));
        sprachen.close();
        sprachen.setSql(sprachenSql);

        step(3);
        m_haupt.setSql({kSelectHaupt});
        m_haupt.open();
        f.noFsk = !m_haupt.hasColumn(QStringLiteral("fsk"));
        f.noCoverThumb = !m_haupt.hasColumn(QStringLiteral("cover_thumb"));
        f.noWertung = !m_haupt.hasColumn(QStringLiteral("wertung"));
        f.noVerliehen = !m_haupt.hasColumn(QStringLiteral("verliehen"));
        f.noOriginaltitel = !m_haupt.hasColumn(QStringLiteral("originaltitel"));
        f.noVisiblenr = !m_haupt.hasColumn(QStringLiteral("visiblenr"));

        step(4);
        // An empty catalog has no first record and so nothing to convert.
        f.dvdtypIsNumber = !m_haupt.atEnd() &&
                           SchemaUpgrade::isDecimalInteger(m_haupt.text(QStringLiteral("dvdtyp")));
        if (f.dvdtypIsNumber) {
            convertCodes();
            // convertCodes() leaves the cursor at the end; rewinding keeps haupt open for the
            // checks in step 5.
            m_haupt.first();
        }

        step(5);
        // The column must exist before its type can be read.
        f.visiblenrIsText = m_haupt.hasColumn(QStringLiteral("visiblenr")) &&
                            m_haupt.isShortText(QStringLiteral("visiblenr"));
        m_haupt.close();

        step(6);
        if (f.noKanaele)
            statement(QStringLiteral("ALTER TABLE sprachen ADD COLUMN kanaele varchar(12)"));
        step(7);
        if (f.noFsk)
            statement(QStringLiteral("ALTER TABLE haupt ADD COLUMN fsk varchar(10)"));
        step(8);
        if (f.noCoverThumb)
            statement(QStringLiteral("ALTER TABLE haupt ADD COLUMN cover_thumb IMAGE"));
        step(9);
        if (f.noWertung)
            statement(QStringLiteral("ALTER TABLE haupt ADD COLUMN wertung INTEGER"));

        step(10);
        if (f.noVerliehen)
            moveLoans();

        step(11);
        // A catalog without originaltitel lacks all six of these columns. Otherwise only a
        // short-text kommentar is widened to memo, together with dvdextras.
        if (f.noOriginaltitel) {
            statements({"ALTER TABLE haupt ADD COLUMN originaltitel varchar(80)",
                        "ALTER TABLE haupt ADD COLUMN ean varchar(12)",
                        "ALTER TABLE haupt ADD COLUMN kommentar memo",
                        "ALTER TABLE haupt ADD COLUMN region varchar(1)",
                        "ALTER TABLE haupt ADD COLUMN dvdextras memo",
                        "ALTER TABLE haupt ADD COLUMN preis double"});
        } else {
            m_haupt.open();
            const bool shortKommentar = m_haupt.isShortText(QStringLiteral("kommentar"));
            m_haupt.close();
            if (shortKommentar)
                statements({"ALTER TABLE haupt ALTER COLUMN kommentar memo",
                            "ALTER TABLE haupt ALTER COLUMN dvdextras memo"});
        }

        step(12);
        // The new table is created first and then gets its columns one statement at a time.
        if (!f.hasWunschliste)
            statements({"CREATE TABLE wunschliste",
                        "ALTER TABLE wunschliste ADD COLUMN nummer integer",
                        "ALTER TABLE wunschliste ADD COLUMN titel varchar(80)",
                        "ALTER TABLE wunschliste ADD COLUMN preis double",
                        "ALTER TABLE wunschliste ADD COLUMN releasedatum varchar(10)",
                        "ALTER TABLE wunschliste ADD COLUMN kauflink varchar(255)",
                        "ALTER TABLE wunschliste ADD COLUMN internetlink varchar(255)"});

        step(13);
        if (!f.hasGenres) {
            statements(
                {"CREATE TABLE genres", "ALTER TABLE genres ADD COLUMN genre_name varchar(40)"});
            // One insert per default genre name, each recorded as its own statement.
            for (const QString& name : defaultGenres())
                statement(QStringLiteral("INSERT INTO genres (genre_name) VALUES ('") + name +
                          QStringLiteral("')"));
        }

        step(14);
        // visiblenrIsText needs the column to exist and noVisiblenr needs it to be missing, both
        // from the findings taken before any change, so at most one of steps 14 and 15 runs.
        if (f.visiblenrIsText) {
            statements({"ALTER TABLE haupt ALTER COLUMN visiblenr integer",
                        "ALTER TABLE haupt ALTER COLUMN darsteller memo",
                        "ALTER TABLE haupt ADD COLUMN eingabedatum date",
                        "ALTER TABLE haupt ADD COLUMN medienanzahl integer"});
            numberEntries();
        }

        step(15);
        if (f.noVisiblenr) {
            statements({"ALTER TABLE haupt ALTER COLUMN darsteller memo",
                        "ALTER TABLE haupt ADD COLUMN visiblenr integer",
                        "ALTER TABLE haupt ADD COLUMN eingabedatum date",
                        "ALTER TABLE haupt ADD COLUMN medienanzahl integer"});
            numberEntries();
        }

        step(16);
        // Widening runs only when cover_thumb was missing at the start, that is, on catalogs older
        // than the column added in step 8.
        if (f.noCoverThumb)
            widenColumns();

        step(17);
        // Reopening reads the declared type as it stands after the earlier steps.
        m_haupt.open();
        const bool shortDarsteller = m_haupt.isShortText(QStringLiteral("darsteller"));
        m_haupt.close();
        if (shortDarsteller)
            statement(QStringLiteral("ALTER TABLE haupt ALTER COLUMN darsteller memo"));

        step(18);
        // haupt gets its list query back but stays closed.
        m_haupt.setSql(listQuery);
    }

    // Older versions stored the medium type and the mastering kind as item numbers.
    void convertCodes()
    {
        const int dvdtyp = m_haupt.fieldIndex(QStringLiteral("dvdtyp"));
        const int mastering = m_haupt.fieldIndex(QStringLiteral("mastering"));
        // Walks from the current row, which is the first, to the end. Each row is judged on its
        // own: dvdtyp "1" with mastering "DVD" only changes dvdtyp, to "DVD-9".
        for (; !m_haupt.atEnd(); m_haupt.next()) {
            int medium = -1;
            int master = -1;
            const bool mediumIsNumber =
                SchemaUpgrade::isDecimalInteger(m_haupt.text(dvdtyp), &medium);
            const bool masterIsNumber =
                SchemaUpgrade::isDecimalInteger(m_haupt.text(mastering), &master);
            const QString mediumText =
                mediumIsNumber ? SchemaUpgrade::mediumTypeText(medium) : QString();
            const QString masterText =
                masterIsNumber ? SchemaUpgrade::masteringText(master) : QString();
            if (mediumText.isEmpty() && masterText.isEmpty())
                continue; // numbers outside the lists stay as they are
            // haupt runs the plain "select *from haupt" here, so it is updatable by row id. After
            // post() the overlay keeps reads consistent until next().
            m_haupt.edit();
            if (!mediumText.isEmpty())
                m_haupt.setText(QStringLiteral("dvdtyp"), mediumText);
            if (!masterText.isEmpty())
                m_haupt.setText(QStringLiteral("mastering"), masterText);
            m_haupt.post();
            ++m_result.convertedEntries;
        }
    }

    void moveLoans()
    {
        statements({"ALTER TABLE haupt ADD COLUMN verliehen varchar(4)",
                    "ALTER TABLE haupt ADD COLUMN verliehen_an varchar(50)",
                    "ALTER TABLE haupt ADD COLUMN verliehen_datum varchar(10)",
                    "ALTER TABLE haupt ADD COLUMN verliehen_kommentar varchar(100)"});
        m_db.ensureEntryIndexes(); // the one-entry lookups of the move below

        RecordSet& verleih = m_store.tempVerleih();
        verleih.close();
        // Loan rows are read in order of entry number.
        verleih.setSql({QStringLiteral("select *from verleih order by nummer")});
        verleih.open();

        // Every entry starts as not lent: one write for all rows rather than one per row.
        m_db.execute(QStringLiteral("update haupt set verliehen = 'Nein'"));

        // The list text is saved because the loop replaces haupt's text once per loan.
        const QStringList saved = m_haupt.sql();

        for (; !verleih.atEnd(); verleih.next()) {
            // A loan row without an entry number, or for an entry deleted since, has nowhere
            // to go; it stays in the old table like every other row.
            const QString nummer = verleih.text(QStringLiteral("nummer"));
            if (!SchemaUpgrade::isDecimalInteger(nummer))
                continue;
            // Only text that passed isDecimalInteger() goes into the where clause. Two loan rows
            // for one entry both match; the later one wins, and both are counted.
            m_haupt.setSql({QStringLiteral("select *from haupt where nummer = ") + nummer});
            m_haupt.open();
            if (!m_haupt.atEnd()) {
                m_haupt.edit();
                m_haupt.setText(QStringLiteral("verliehen"), QStringLiteral("Ja"));
                m_haupt.setText(QStringLiteral("verliehen_an"),
                                verleih.text(QStringLiteral("verliehen_an")));
                m_haupt.setText(QStringLiteral("verliehen_datum"),
                                verleih.text(QStringLiteral("verleihdatum")));
                m_haupt.setText(QStringLiteral("verliehen_kommentar"),
                                verleih.text(QStringLiteral("bemerkungen")));
                m_haupt.post();
                ++m_result.movedLoans;
            }
            m_haupt.close();
        }
        // Puts back the text saved before the loop.
        m_haupt.setSql(saved);
        verleih.close();
    }

    // Each entry's visible number becomes its key, on one disc; the day of entry stays
    // unknown. The same assignment for every row, so one write does it.
    void numberEntries()
    {
        // Adds the value execute() returns for this single update.
        m_result.numberedEntries +=
            m_db.execute(QStringLiteral("update haupt set visiblenr = nummer, medienanzahl = 1"));
    }

    // Widths through the dao component, whose third and fourth lines name the column and
    // its type. A width change never cuts a stored text: a column that holds longer texts
    // than the new width keeps its wider width.
    void widenColumns()
    {
        static const std::pair<const char*, int> widths[] = {
            {"titel", 80},    {"regie", 80},
            {"musik", 80},    {"laufzeit", 10},
            {"datum", 12},    {"genre", 40},
            {"fsk", 10},      {"produzent", 100},
            {"buch", 100},    {"visuelle_effekte", 100},
            {"kostueme", 100}};
        RecordSet& dao = m_store.dao();
        // Each listed column is widened unless its stored texts are longer than the new width.
        for (const auto& [name, width] : widths) {
            const QString column = QString::fromLatin1(name);
            if (wouldCut(column, width))
                continue;
            // setSqlLine() pads the dao's text when it has fewer lines.
            dao.setSqlLine(2, column);
            dao.setSqlLine(3, QStringLiteral("varchar(%1)").arg(width));
            const QString sql = dao.sqlText();
            // Reported and recorded like statement(), but run through the dao component with no
            // bound values.
            if (m_hooks.beforeStatement)
                m_hooks.beforeStatement(sql);
            m_result.statements << sql;
            dao.execute(sql);
        }
    }

    bool wouldCut(const QString& column, int width)
    {
        // Column names are matched without regard to case, and the first match decides.
        for (const CatalogDatabase::Column& c : m_db.columns(QStringLiteral("haupt"))) {
            if (c.name.compare(column, Qt::CaseInsensitive) != 0)
                continue;
            // A short-text column no wider than the target can only grow: titel varchar(60)
            // against 80 is widened. Any wider or non-short-text column is checked against the
            // data.
            if (c.type.kind == ColumnType::ShortText && c.type.width <= width)
                return false;
            // Only text values count, and the limit stops at the first one found. A 95-character
            // titel in a varchar(120) column makes the check skip the change to 80.
            RecordSet longer(m_db, QStringLiteral("width check"),
                             {QStringLiteral("select 1 from haupt where typeof(%1) = 'text' and "
                                             "length(%1) > %2 limit 1")
                                  .arg(quoteIdentifier(c.name))
                                  .arg(width)});
            longer.open();
            // The local record set closes and detaches when it leaves scope at this return.
            return !longer.atEnd();
        }
        return false; // a missing column fails in the statement with the engine's message
    }

    CatalogStore& m_store;
    CatalogDatabase& m_db;
    RecordSet& m_haupt;
    const UpgradeHooks& m_hooks;
    UpgradeResult m_result;
};

} // namespace

UpgradeResult updateto16(CatalogStore& store, const UpgradeHooks& hooks)
{
    // A fresh Upgrade per call, so the findings, statements and counts start empty.
    return Upgrade(store, hooks).run();
}

} // namespace korvel::store
