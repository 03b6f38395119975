/*
 * Checks the quicklink helpers at two levels. Pure functions turn a target string into a symbol, a
 * picture, a classified desktop action or a title-expanded address, and are checked row by row
 * from data tables. Row operations add, list, change and remove quicklinks in the favourites
 * record set of a throwaway catalog made by TempCatalog. Those checks write through Quicklinks and
 * read back through all, forForm and targetOf. Each such slot depends on the keys and orders that
 * earlier calls in the same slot produced.
 */
#include "support/TempCatalog.h"
#include "ui/Quicklinks.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;

// The quicklink rows, the title placeholder and what a target means to the desktop.
class TestQuicklinks : public QObject
{
    Q_OBJECT

  private:
    // Reduces the loaded quicklinks to their names in the order given, so one comparison checks
    // both which rows came back and how they are sorted.
    static QStringList names(const QList<ui::Quicklink>& links)
    {
        QStringList out;
        for (const ui::Quicklink& l : links)
            out << l.name;
        return out;
    }

  private slots:
    void symbol_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("web address") << "http://www.example.org/?q=%TITEL%"
                                     << "WEBLINK";
        QTest::newRow("secure address") << "https://example.org"
                                        << "WEBLINK";
        QTest::newRow("upper case scheme") << "HTTP://EXAMPLE.ORG"
                                           << "WEBLINK";
        QTest::newRow("scheme only") << "Http"
                                     << "WEBLINK";
        QTest::newRow("program") << "C:\\Programme\\player.exe"
                                 << "PRGLINK";
        QTest::newRow("address without scheme") << "www.example.org"
                                                << "PRGLINK";
        QTest::newRow("too short") << "htt"
                                   << "PRGLINK";
        QTest::newRow("empty") << ""
                               << "PRGLINK";
    }
    void symbol()
    {
        QFETCH(QString, target);
        QFETCH(QString, symbol);
        QCOMPARE(ui::Quicklinks::symbolFor(target), symbol);
    }

    void title_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expanded");
        // Every %TITEL% is replaced, not just the first; an empty title leaves the query
        // parameters empty.
        QTest::newRow("twice") << "http://x.de/?q=%TITEL%&t=%TITEL%"
                               << "Alien"
                               << "http://x.de/?q=Alien&t=Alien";
        QTest::newRow("twice without title") << "http://x.de/?q=%TITEL%&t=%TITEL%"
                                             << ""
                                             << "http://x.de/?q=&t=";
        // The title goes in as it stands, with no URL encoding of blanks, the dash or the
        // ampersand.
        QTest::newRow("title unchanged") << "%TITEL%"
                                         << "Léon – der Profi & Co"
                                         << "Léon – der Profi & Co";
        // A title that itself reads %TITEL% is not expanded a second time, so the replacement does
        // not loop.
        QTest::newRow("title holding the placeholder") << "a%TITEL%b"
                                                       << "%TITEL%"
                                                       << "a%TITEL%b";
        QTest::newRow("no placeholder") << "http://x.de"
                                        << "Alien"
                                        << "http://x.de";
        // The placeholder is matched case-sensitively, so lower case is left as literal text.
        QTest::newRow("lower case is no placeholder") << "%titel%"
                                                      << "Alien"
                                                      << "%titel%";
    }
    void title()
    {
        QFETCH(QString, target);
        QFETCH(QString, title);
        QFETCH(QString, expanded);
        QCOMPARE(ui::Quicklinks::withTitle(target, title), expanded);
    }

    void classify_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using K = ui::LinkTarget::Kind;
        QTest::newRow("empty") << "" << int(K::Nothing) << "";
        // A target of only blanks counts as nothing to open, and its text comes back empty.
        QTest::newRow("blanks") << "   " << int(K::Nothing) << "";
        QTest::newRow("web address")
            << "http://x.de/?q=Alien" << int(K::Address) << "http://x.de/?q=Alien";
        QTest::newRow("mail address") << "mailto:a@b.de" << int(K::Address) << "mailto:a@b.de";
        QTest::newRow("www without scheme") << "www.x.de" << int(K::Address) << "http://www.x.de";
        QTest::newRow("drive path")
            << "C:\\Filme\\liste.txt" << int(K::File) << "C:\\Filme\\liste.txt";
        // A file path is a File even when nothing exists there.
        QTest::newRow("missing file") << "/nicht/da.txt" << int(K::File) << "/nicht/da.txt";
        // Quotes around a path are stripped before it is handed on.
        QTest::newRow("path copied with its quotes")
            << "\"/nicht/da.txt\"" << int(K::File) << "/nicht/da.txt";
    }
    void classify()
    {
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const ui::LinkTarget t = ui::Quicklinks::classify(target);
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.text, text);
    }

    // Programs start, other files and folders open in their program.
    void localTargetsAndPictures()
    {
        // The temporary folder and both files are deleted when dir leaves scope at the end of this
        // slot.
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("player"));
        const QString document = dir.filePath(QStringLiteral("liste.txt"));
        for (const QString& p : {program, document}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The execute bit is what makes this file a Program; the document is created without it
        // and stays a File.
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ui::Quicklinks::classify(program).kind, ui::LinkTarget::Kind::Program);
        QCOMPARE(ui::Quicklinks::classify(document).kind, ui::LinkTarget::Kind::File);
        // A folder is classified as File, opened by the desktop like a document.
        QCOMPARE(ui::Quicklinks::classify(dir.path()).kind, ui::LinkTarget::Kind::File);
        // a path relative to the working folder reaches the desktop whole
        QVERIFY(QDir::setCurrent(dir.path()));
        // A relative name is resolved against the working folder, with or without quotes, and
        // comes back as the absolute path.
        QCOMPARE(ui::Quicklinks::classify(QStringLiteral("liste.txt")).text, document);
        QCOMPARE(ui::Quicklinks::classify(QStringLiteral("\"liste.txt\"")).text, document);
        // a bare program name is found where the system finds programs
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        // Needs an sh on the program search path; the bare name then classifies as Program and its
        // text becomes the full path found there.
        QVERIFY(!sh.isEmpty());
        QCOMPARE(ui::Quicklinks::classify(QStringLiteral("sh")).kind,
                 ui::LinkTarget::Kind::Program);
        QCOMPARE(ui::Quicklinks::classify(QStringLiteral("sh")).text, sh);
        // A bare name found neither as a file nor on the search path falls back to File.
        QCOMPARE(ui::Quicklinks::classify(QStringLiteral("gibt-es-nicht-42")).kind,
                 ui::LinkTarget::Kind::File);

        using P = ui::Quicklinks::Picture;
        const auto picture = [](const QString& target) {
            // Builds a throwaway quicklink whose symbol is the one symbolFor gives, so the picture
            // is derived the same way it is for stored rows.
            return ui::Quicklinks::pictureFor(
                {1, 0, QStringLiteral("x"), target, ui::Quicklinks::symbolFor(target)});
        };
        QCOMPARE(picture(program), P::OwnIcon);
        QCOMPARE(picture(document), P::OwnIcon);
        QCOMPARE(picture(dir.path()), P::Folder);
        // A target that does not exist gets the folder picture even when it ends in .exe, as does
        // an empty target below.
        QCOMPARE(picture(dir.filePath(QStringLiteral("fehlt.exe"))), P::Folder);
        QCOMPARE(picture(QStringLiteral("http://x.de/?q=%TITEL%")), P::Web);
        QCOMPARE(picture(QString()), P::Folder);
    }

    void geometryAndWheel()
    {
        // Each label sits 24 pixels below the last, starting at 8: 8 + 24 × 2 = 56, and the second
        // argument is subtracted, 56 − 6 = 50.
        QCOMPARE(ui::Quicklinks::labelTop(0), 8);
        QCOMPARE(ui::Quicklinks::labelTop(1), 32);
        QCOMPARE(ui::Quicklinks::labelTop(2), 56);
        QCOMPARE(ui::Quicklinks::labelTop(2, 6), 50);
        // A label is 16 pixels narrower than the width it is given: 161 − 16 = 145.
        QCOMPARE(ui::Quicklinks::labelWidth(161), 145);
        int offset = 0;
        // Three wheel steps with true move 2 each, 0 → 2 → 4 → 6.
        for (int i = 0; i < 3; ++i)
            offset = ui::Quicklinks::wheelOffset(offset, true);
        QCOMPARE(offset, 6);
        // Five steps back would reach −4, but the offset stops at 0.
        for (int i = 0; i < 5; ++i)
            offset = ui::Quicklinks::wheelOffset(offset, false);
        QCOMPARE(offset, 0);
    }

    // Rows by window in the order form number, name; keys, changes and removal.
    void rows()
    {
        testsupport::TempCatalog cat;
        store::RecordSet& fav = cat.store().favoritendb();
        const QStringList design = fav.sql();
        // add returns the new row's key; in an empty set the keys run 1, 2, 3, 4 in order of
        // adding.
        QCOMPARE(ui::Quicklinks::add(fav, 0, QStringLiteral("Zeta"), QStringLiteral("http://z.de")),
                 1);
        QCOMPARE(ui::Quicklinks::add(fav, 1, QStringLiteral("Imdb"),
                                     QStringLiteral("http://i.de/%TITEL%")),
                 2);
        QCOMPARE(
            ui::Quicklinks::add(fav, 0, QStringLiteral("alpha"), QStringLiteral("/usr/bin/env")),
            3);
        // Quotes in the name and a backslash and blank in the target must come back unchanged, as
        // the later checks show.
        QCOMPARE(ui::Quicklinks::add(fav, 2, QStringLiteral("O'Brien \"X\""),
                                     QStringLiteral("C:\\a b\\c.exe")),
                 4);
        // The record set's own query must be the same after the writes as before.
        QCOMPARE(fav.sql(), design); // the component's query survives

        // Sorted by form number, then by name ignoring case: "alpha" comes before "Zeta", although
        // in plain code order upper-case Z sorts first.
        QCOMPARE(names(ui::Quicklinks::all(fav)),
                 (QStringList{u"alpha"_s, u"Zeta"_s, u"Imdb"_s, u"O'Brien \"X\""_s}));
        const QList<ui::Quicklink> main = ui::Quicklinks::forForm(fav, 0);
        QCOMPARE(names(main), (QStringList{u"alpha"_s, u"Zeta"_s}));
        QCOMPARE(main[0].key, 3);
        QCOMPARE(main[0].symbol, QStringLiteral("PRGLINK"));
        QCOMPARE(main[1].symbol, QStringLiteral("WEBLINK"));
        QCOMPARE(names(ui::Quicklinks::forForm(fav, 2)), QStringList{u"O'Brien \"X\""_s});
        QCOMPARE(ui::Quicklinks::targetOf(fav, 2), QStringLiteral("http://i.de/%TITEL%"));
        // A key with no row gives an empty string.
        QCOMPARE(ui::Quicklinks::targetOf(fav, 99), QString());

        // change moves key 3 to form 1 and replaces its name and target; its symbol is worked out
        // again from the new target, so it becomes WEBLINK.
        ui::Quicklinks::change(fav, 3, 1, QStringLiteral("Beta"), QStringLiteral("https://b.de"));
        const QList<ui::Quicklink> add = ui::Quicklinks::forForm(fav, 1);
        QCOMPARE(names(add), (QStringList{u"Beta"_s, u"Imdb"_s}));
        QCOMPARE(add[0].symbol, QStringLiteral("WEBLINK"));
        QCOMPARE(add[0].target, QStringLiteral("https://b.de"));

        // Removes Imdb; removing key 42, which has no row, changes nothing and raises nothing.
        ui::Quicklinks::remove(fav, 2);
        ui::Quicklinks::remove(fav, 42); // nothing there: nothing happens
        QCOMPARE(names(ui::Quicklinks::all(fav)),
                 (QStringList{u"Zeta"_s, u"Beta"_s, u"O'Brien \"X\""_s}));
        QCOMPARE(fav.sql(), design);
    }

    // A row out of key order or an odd form number must not confuse keys or windows.
    void oddRows()
    {
        testsupport::TempCatalog cat;
        store::RecordSet& fav = cat.store().favoritendb();
        QCOMPARE(ui::Quicklinks::add(fav, 0, QStringLiteral("a"), QStringLiteral("x")), 1);
        // Rows written straight into the table, with keys out of order and form numbers stored as
        // text, including one that is not a number and one with a leading blank.
        cat.insert(QStringLiteral("favoriten"),
                   {{u"formularnummer"_s, u"0"_s}, {u"nummer"_s, 7}, {u"name"_s, u"b"_s}});
        cat.insert(QStringLiteral("favoriten"),
                   {{u"formularnummer"_s, u"0"_s}, {u"nummer"_s, 3}, {u"name"_s, u"c"_s}});
        cat.insert(QStringLiteral("favoriten"),
                   {{u"formularnummer"_s, u"x"_s}, {u"nummer"_s, 4}, {u"name"_s, u"d"_s}});
        cat.insert(QStringLiteral("favoriten"),
                   {{u"formularnummer"_s, u" 1"_s}, {u"nummer"_s, 5}, {u"name"_s, u"e"_s}});
        // The new key is one above the largest key present (1, 7, 3, 4, 5 → 8), not the row count
        // plus one and not the last key plus one.
        QCOMPARE(ui::Quicklinks::add(fav, 0, QStringLiteral("f"), QStringLiteral("y")), 8);
        // Within form 0 the rows come back by name, not by key, so "b" with key 7 still precedes
        // "c" with key 3.
        QCOMPARE(names(ui::Quicklinks::forForm(fav, 0)),
                 (QStringList{u"a"_s, u"b"_s, u"c"_s, u"f"_s}));
        // " 1" with its leading blank counts as form 1, while "x" belongs to neither form checked
        // here.
        QCOMPARE(names(ui::Quicklinks::forForm(fav, 1)), QStringList{u"e"_s});
    }
};

QTEST_GUILESS_MAIN(TestQuicklinks)
#include "tst_quicklinks.moc"
