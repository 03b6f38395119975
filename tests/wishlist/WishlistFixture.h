/*
 * Builds a wishlist dialog over a temporary catalog, with a local HTTP server as the partner, and
 * lets tests drive it through real mouse and key events. Results are read back both from the tree
 * widget and from the stored rows. Rows added with addRow before start() are already in the
 * catalog when the dialog is created. start() must run before any widget accessor, because each
 * accessor dereferences dialog. Members are destroyed in reverse order, so dialog goes before
 * lookup, which it holds by reference, and both go before catalog, server and env.
 */
#pragma once

// The wishlist window over a fresh catalog, with the partner pointed at a local HTTP server,
// driven as the user does: typing into the fields, clicking links, rows and headers.

#include "online/LookupService.h"
#include "online/TestHttpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCatalog.h"
#include "ui/TaskPanel.h"
#include "wishlist/Wishlist.h"
#include "wishlist/WishlistDialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace korvel::test {

class WishlistFixture
{
  public:
    WishlistFixture() { env.clearSettings(); }

    // The partner's address as the settings name it (the local server unless given).
    void start(const QString& partner = {})
    {
        // The address is written into the raw settings before the LookupService is made from them.
        // An empty argument falls back to the local server, so only tests that need another
        // partner pass one.
        env.settings().raw().setValue(online::LookupService::kPartnerAddress,
                                      partner.isEmpty() ? server.address() : partner);
        // The lookup has to exist before the dialog, which is given it by reference.
        lookup = std::make_unique<online::LookupService>(env.settings().raw());
        lookup->setTimeouts({3000, 2000, 3000});
        dialog = std::make_unique<wishlist::WishlistDialog>(env.context, catalog.store(), *lookup);
        dialog->show();
        // QVERIFY in a void helper returns only from start(), not from the calling test, so a
        // caller keeps running after a failed wait.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

    void addRow(int nummer, const QString& titel, double preis = 0,
                const QString& internetlink = {}, const QString& kauflink = {},
                const QString& release = {})
    {
        // Writes straight into the catalog table and bypasses the dialog; tests that add rows to
        // an open dialog call reload before looking for them.
        catalog.insert(QStringLiteral("wunschliste"),
                       {{QStringLiteral("nummer"), nummer},
                        {QStringLiteral("titel"), titel},
                        {QStringLiteral("releasedatum"), release},
                        {QStringLiteral("preis"), preis},
                        {QStringLiteral("internetlink"), internetlink},
                        {QStringLiteral("kauflink"), kauflink}});
    }

    // Each call searches by object name again, so it always finds the current widget; every
    // accessor needs start() first.
    QTreeWidget* list() const { return child<QTreeWidget>(*dialog, QStringLiteral("ListView1")); }
    QLineEdit* field(const char* name) const
    {
        return child<QLineEdit>(*dialog, QString::fromLatin1(name));
    }
    QWidget* widget(const char* name) const
    {
        return child<QWidget>(*dialog, QString::fromLatin1(name));
    }

    void clickLink(const char* name)
    {
        // The point (3, 3) lies just inside the link's top-left corner, so the press lands on the
        // widget whatever its size.
        QTest::mouseClick(child<ui::HoverLink>(*dialog, QString::fromLatin1(name)), Qt::LeftButton,
                          {}, QPoint(3, 3));
    }
    // Types as the user does, also characters above 127.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Select-all followed by Backspace empties the field, so the text replaces the old
        // contents instead of being appended; empty text leaves the field cleared.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Each character is sent with the key code of its upper-case form and with itself as text;
        // for "4,50" that gives Key_4, Key_Comma, Key_5, Key_0.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
    }
    // Clicks the rows: the first plainly, the others with Ctrl held.
    void selectRows(const QList<int>& rows)
    {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // visualItemRect is in viewport coordinates, which is why the clicks go to the
            // viewport and not to the tree itself.
            const QRect r = list()->visualItemRect(list()->topLevelItem(rows[i]));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, r.center());
        }
    }
    void doubleClickRow(int row)
    {
        const QRect r = list()->visualItemRect(list()->topLevelItem(row));
        // A plain click comes first so the row is current and selected before the double click
        // arrives, as with a real mouse.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    }
    void clickHeader(int section)
    {
        QHeaderView* h = list()->header();
        // The point is 5 pixels right of the section's left edge at half the header height;
        // sectionViewportPosition is relative to the header's viewport.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }
    // Texts run top to bottom in display order, so after a header click the list reflects the new
    // sort.
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    QList<wishlist::WishEntry> stored()
    {
        // Reads the catalog itself, ordered by Nummer, whatever the tree's sort, so tests check
        // what was saved and not only what is shown.
        return wishlist::Wishlist::load(catalog.store(), wishlist::Wishlist::Column::Nummer);
    }

    TestEnvironment env;
    TestHttpServer server;
    testsupport::TempCatalog catalog;
    std::unique_ptr<online::LookupService> lookup;
    std::unique_ptr<wishlist::WishlistDialog> dialog;
};

} // namespace korvel::test
