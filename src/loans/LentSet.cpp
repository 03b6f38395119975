/*
 * Keeps an in-memory map from entry key to loan in step with the catalog. reload rebuilds the map
 * from every entry marked 'Ja', and reloadKeys patches only the keys it is given. follow connects
 * both to the catalog's events, together with a plain removal for deleted entries. Both reads
 * borrow the shared haupt component for their query.
 */
#include "loans/LentSet.h"

#include "store/CatalogStore.h"

namespace korvel::loans {

void LentSet::reload(store::CatalogStore& store)
{
    m_loans.clear();
    // only the loan's columns: whole entries would carry every description and cover
    // picture of the catalog along
    store::BorrowedQuery q(
        store.haupt(), {QStringLiteral("select nummer, verliehen_an, verliehen_datum, "
                                       "verliehen_kommentar from haupt where verliehen = 'Ja'")});
    // The column positions are looked up once, so each row is read by index inside the loop.
    const int key = q->fieldIndex(QStringLiteral("nummer"));
    const int borrower = q->fieldIndex(QStringLiteral("verliehen_an"));
    const int date = q->fieldIndex(QStringLiteral("verliehen_datum"));
    const int remark = q->fieldIndex(QStringLiteral("verliehen_kommentar"));
    for (; !q->atEnd(); q->next())
        m_loans.insert(q->text(key).toInt(), {q->text(borrower), q->text(date), q->text(remark)});
}

void LentSet::reloadKeys(store::CatalogStore& store, const QList<int>& keys)
{
    if (keys.isEmpty())
        return;
    // the list's query stays open on the shared component as the list left it
    store::keepingOpen(store.haupt(), [&] {
        store::BorrowedQuery q(store.haupt(),
                               {QStringLiteral("select nummer, verliehen, verliehen_an, "
                                               "verliehen_datum, verliehen_kommentar from haupt "
                                               "where nummer = :nummer")},
                               {{QStringLiteral("nummer"), keys.first()}});
        // The first key is already bound when the query is built, so only the later keys rebind
        // and requery. For keys [7, 9], key 7 is read as opened and key 9 after bind and requery.
        bool first = true;
        for (int key : keys) {
            if (!first) {
                q->bind(QStringLiteral("nummer"), key);
                q->requery();
            }
            first = false;
            // A missing row or any verliehen other than "Ja" drops the key, so an entry that was
            // returned ("Nein") leaves the set.
            if (q->atEnd() || q->text(QStringLiteral("verliehen")) != QLatin1String("Ja")) {
                m_loans.remove(key);
                continue;
            }
            m_loans.insert(key, {q->text(QStringLiteral("verliehen_an")),
                                 q->text(QStringLiteral("verliehen_datum")),
                                 q->text(QStringLiteral("verliehen_kommentar"))});
        }
        // keepingOpen passes back the lambda's result, and this 0 is not used.
        return 0;
    });
}

void LentSet::follow(store::CatalogStore& store, Runner run)
{
    // Without a runner, each re-read runs at once inside the signal handler.
    if (!run)
        run = [](const std::function<void()>& fn) { fn(); };
    store::CatalogEvents& events = store.events();
    QObject::connect(&events, &store::CatalogEvents::catalogOpened, &m_follower,
                     [this, &store, run] { run([&] { reload(store); }); });
    QObject::connect(
        &events, &store::CatalogEvents::loansChanged, &m_follower,
        [this, &store, run](const QList<int>& keys) { run([&] { reloadKeys(store, keys); }); });
    QObject::connect(&events, &store::CatalogEvents::entriesDeleted, &m_follower,
                     [this](const QList<int>& keys) {
                         // Deleted keys need no read: they leave the set directly, without going
                         // through run.
                         for (int key : keys)
                             m_loans.remove(key);
                     });
}

} // namespace korvel::loans
