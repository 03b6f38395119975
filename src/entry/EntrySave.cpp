/*
 * Carries whole entries between the form's MovieEntry and the catalog's three tables: haupt holds
 * one record per entry, while sprachen and untertitel hold its audio and subtitle rows under the
 * same nummer. Loading reads haupt through a borrowed query, then both track tables. Adding,
 * editing and deleting each do their writes inside one store::Transaction. Only after the commit
 * do they update the register of visible numbers and announce the change through the store's
 * events.
 */
#include "entry/EntrySave.h"

#include "entry/EntryRules.h"
#include "store/CatalogDatabase.h"
#include "store/CatalogStore.h"
#include "store/EntryNumbers.h"
#include "store/StoreError.h"

#include <optional>

namespace korvel::entry {

namespace {
const QString kNummer = QStringLiteral("nummer");

QStringList oneEntry(const QString& table)
{
    // One query text selecting all rows of a table with a given nummer, bound later as :nummer;
    // shared by the three tables.
    return {QStringLiteral("select *from %1 where nummer = :nummer").arg(table)};
}

void requirePrice(const MovieEntry& entry)
{
    // Runs before any transaction opens, so a bad price throws without touching the catalog.
    if (!EntryRules::storedPrice(entry.preis))
        throw store::StoreError(EntryRules::kPriceError);
}

void deleteAll(store::RecordSet& rs, const QString& table, int key)
{
    store::BorrowedQuery q(rs, oneEntry(table), {{kNummer, key}});
    // Removes rows until the query reports its end, so every row under the key goes.
    while (!q->atEnd())
        q->remove();
}
} // namespace

std::optional<LoadedEntry> loadStoredEntry(store::CatalogStore& store, int key)
{
    LoadedEntry loaded;
    {
        store::BorrowedQuery q(store.haupt(),
                               {QStringLiteral("select *from haupt where nummer = :nummer")},
                               {{kNummer, key}});
        if (q->atEnd())
            return std::nullopt;
        loaded.entry = readEntry(*q);
        loaded.visibleNumber = int(q->integer(QStringLiteral("visiblenr")));
    }
    loaded.entry.audio = readAudioTracks(store.sprachen(), key);
    loaded.entry.subtitles = readSubtitleTracks(store.untertitel(), key);
    return loaded;
}

bool titleExists(store::RecordSet& haupt, const QString& titel)
{
    store::BorrowedQuery q(haupt, {QStringLiteral("select *from haupt where titel = :titel")},
                           {{QStringLiteral("titel"), titel}});
    return !q->atEnd();
}

int saveNewEntry(store::CatalogStore& store, store::EntryNumbers& numbers, const MovieEntry& entry,
                 int wantedKey, const QDate& today, const ThumbnailMaker& thumbnail)
{
    requirePrice(entry);
    store::Transaction t(store.database());
    // The key is chosen inside the transaction, so a key taken by another entry in the meantime is
    // replaced by a free one before the record is appended.
    const int key = store::EntryNumbers::freeEntryKey(store.database(), wantedKey);
    {
        store::BorrowedQuery h(store.haupt(), oneEntry(QStringLiteral("haupt")), {{kNummer, key}});
        h->append();
        const SaveOutcome out = writeEntry(entry, *h, {SaveOptions::Mode::Add, key, today, false});
        // A thumbnail is stored only when writeEntry asks for one, a maker was given and it
        // produced bytes.
        if (out.makeThumbnail && thumbnail) {
            const QByteArray bytes = thumbnail(entry.cover);
            if (!bytes.isEmpty())
                h->writePicture(QStringLiteral("cover_thumb"), bytes);
        }
        if (!entry.audio.isEmpty())
            writeAudioTracks(store.sprachen(), key, entry.audio);
        if (!entry.subtitles.isEmpty())
            writeSubtitleTracks(store.untertitel(), key, entry.subtitles);
        h->post();
    }
    // Number registration and the announcement follow the commit; an exception thrown earlier
    // skips both.
    t.commit();
    if (const auto n = entry.visibleNumber())
        numbers.addnumber(*n);
    // after the number is held: a window hearing of it proposes the next free one
    store.events().announceAdded({key});
    // May differ from wantedKey when that key was already in use.
    return key;
}

void saveEditedEntry(store::CatalogStore& store, store::EntryNumbers& numbers,
                     const MovieEntry& entry, int key, int oldVisibleNumber, bool coverChanged,
                     const ThumbnailMaker& thumbnail)
{
    requirePrice(entry);
    store::Transaction t(store.database());
    {
        store::BorrowedQuery h(store.haupt(), oneEntry(QStringLiteral("haupt")), {{kNummer, key}});
        h->edit();
        const SaveOutcome out =
            writeEntry(entry, *h, {SaveOptions::Mode::Edit, key, {}, coverChanged});
        // Here the thumbnail field is written whenever writeEntry asks, with empty bytes when no
        // maker was given.
        if (out.makeThumbnail)
            h->writePicture(QStringLiteral("cover_thumb"),
                            thumbnail ? thumbnail(entry.cover) : QByteArray());
        h->post();
    }
    // Unlike the add path, the track tables are written even for empty lists.
    writeAudioTracks(store.sprachen(), key, entry.audio);
    writeSubtitleTracks(store.untertitel(), key, entry.subtitles);
    t.commit();
    // Freed first and then registered, so an unchanged visible number ends up held again.
    numbers.deletenumber(oldVisibleNumber);
    if (const auto n = entry.visibleNumber())
        numbers.addnumber(*n);
    store.events().announceChanged({key});
}

void deleteEntries(store::CatalogStore& store, store::EntryNumbers& numbers, const QList<int>& keys)
{
    QList<int> freed;
    store::Transaction t(store.database());
    for (int key : keys) {
        deleteAll(store.untertitel(), QStringLiteral("untertitel"), key);
        deleteAll(store.sprachen(), QStringLiteral("sprachen"), key);
        store::BorrowedQuery h(store.haupt(), oneEntry(QStringLiteral("haupt")), {{kNummer, key}});
        if (!h->atEnd()) {
            // A visiblenr that is empty or not a whole number frees nothing.
            if (const auto n = EntryRules::toWholeNumber(h->text(QStringLiteral("visiblenr"))))
                freed << *n;
            h->remove();
        }
    }
    t.commit();
    for (int n : freed)
        numbers.deletenumber(n);
    // Announces every key passed in, whether or not a haupt record was found for it.
    store.events().announceDeleted(keys);
}

} // namespace korvel::entry
