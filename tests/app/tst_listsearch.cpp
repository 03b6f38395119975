/*
 * Tests narrowing the movie list to rows whose shown cells contain a text, and the type-ahead that
 * collects typed keys into a prefix and finds the first matching title. Before each test, init
 * builds a temporary catalog of six entries and fills a MovieListModel with the design columns
 * plus a price column. Afterwards, cleanup drops both, so every test starts from the full,
 * unnarrowed list. Narrowing is checked on formatted cell text with locale upper-casing, on a list
 * that is already narrowed, and through the scope a column selector yields. The type-ahead is
 * checked key by key, then against plain title lists and the model.
 */
#include "app/ListSearch.h"
#include "app/MovieListModel.h"
#include "store/EntryNumbers.h"
#include "support/TempCatalog.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

// Narrowing the shown rows by a text, and the type-ahead's prefix and title match.
class TestListSearch : public QObject
{
    Q_OBJECT

  private:
    // Owned per test: init creates both, and cleanup destroys the model before the catalog it was
    // filled from.
    std::unique_ptr<testsupport::TempCatalog> m_catalog;
    std::unique_ptr<MovieListModel> m_model;

    // Maps row indices returned by ListSearch::narrow to their titles. The indices are read as
    // positions in allRows, the full unnarrowed list, and the title column is found by its caption
    // rather than a fixed index.
    QStringList titlesOf(const std::vector<int>& rows) const
    {
        QStringList out;
        const int titel = m_model->getfieldpos(QStringLiteral("Titel"));
        for (int i : rows)
            out << m_model->allRows()[size_t(i)].cells[titel];
        return out;
    }

  private slots:
    void init()
    {
        m_catalog = std::make_unique<testsupport::TempCatalog>();
        // Adds one entry with key n + 100 and visible number n. The keys are therefore 101 to 106,
        // so a search for 10 can only meet the hidden key column, never a shown cell.
        const auto add = [&](int n, const char* titel, const char* darsteller, const char* genre,
                             QVariant preis, const char* laufzeit) {
            m_catalog->insertEntry(n + 100, n, // keys unlike the visible numbers
                                   {{u"titel"_s, QString::fromUtf8(titel)},
                                    {u"darsteller"_s, QString::fromUtf8(darsteller)},
                                    {u"genre"_s, QString::fromUtf8(genre)},
                                    {u"preis"_s, preis},
                                    {u"laufzeit"_s, QString::fromUtf8(laufzeit)}});
        };
        // Six entries chosen so that mat hits titles and actors, drama hits a list of genres, only
        // two have a running time, and prices differ in their decimals.
        add(1, "Matrix", "Keanu Reeves", "Science-Fiction", 12.5, "131");
        add(2, "The Matrix Reloaded", "Carrie-Anne Moss", "Action", QVariant(), "");
        add(3, "Amélie", "Audrey Tautou", "Komödie, Drama", 7, "");
        add(4, "Mathilde", "Audrey Tautou", "Drama", QVariant(), "");
        add(5, "Straße der Ölmühlen", "Matt Damon, Mathis", "Dokumentation", 3.456, "95");
        add(6, "Zorro", "Antonio Banderas", "Abenteuer", 9, "");
        m_model = std::make_unique<MovieListModel>();
        // Design columns plus Preis, so price cells with their euro suffix also become searchable.
        QList<MovieListModel::Column> columns = MovieListModel::designColumns();
        columns.append({QStringLiteral("Preis"), 60});
        m_model->setColumns(columns);
        store::EntryNumbers numbers;
        // The EntryNumbers here only receives the visible numbers and is not read afterwards.
        m_model->fill(m_catalog->store(), numbers);
        // Guards every test against a catalog that failed to fill.
        QCOMPARE(m_model->rowCount(), 6);
    }
    void cleanup()
    {
        m_model.reset();
        m_catalog.reset();
    }

    // Rows of search text, selector caption and expected titles. Straße der Ölmühlen matches mat
    // only through its actor cell, where it matches twice, yet it is expected once.
    void narrowsOverTheShownCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("titles");
        // list order is by title
        QTest::newRow("mat in every column keeps each row once")
            << "mat"
            << "Alle"
            << QStringList{u"Mathilde"_s, u"Matrix"_s, u"Straße der Ölmühlen"_s,
                           u"The Matrix Reloaded"_s};
        // Amélie's genre cell reads Komödie, Drama, so a cell holding several genres still matches
        // by substring.
        QTest::newRow("genre drama only in the genre column")
            << "drama"
            << "Genre" << QStringList{u"Amélie"_s, u"Mathilde"_s};
        // Only Matrix and Straße have a running time, shown as 131 min. and 95 min. Empty running
        // times get no suffix, so min. picks exactly those two.
        QTest::newRow("the running time's suffix is searched")
            << "min."
            << "Alle" << QStringList{u"Matrix"_s, u"Straße der Ölmühlen"_s};
        // Every row gets a formatted price cell even when the stored price is null, so the euro
        // sign matches all six.
        QTest::newRow("euro sign finds every priced cell")
            << QString::fromUtf8("€") << "Alle" << QStringList{u"Amélie"_s,
                                                               u"Mathilde"_s,
                                                               u"Matrix"_s,
                                                               u"Straße der Ölmühlen"_s,
                                                               u"The Matrix Reloaded"_s,
                                                               u"Zorro"_s};
        // 3.456 is stored but shown rounded to 3.46 €, and the search sees only the shown text.
        QTest::newRow("formatted price, not the stored one")
            << "3.46"
            << "Alle" << QStringList{u"Straße der Ölmühlen"_s};
        // The accented upper-case query matches a lower-case é, so both sides are compared after
        // upper-casing.
        QTest::newRow("accented letters in upper case")
            << QString::fromUtf8("AMÉ") << "Alle" << QStringList{u"Amélie"_s};
        QTest::newRow("umlaut typed in lower case")
            << QString::fromUtf8("ölm") << "Titel" << QStringList{u"Straße der Ölmühlen"_s};
        // Upper-casing turns ß into SS on both sides, so straß and Straße meet as STRASS.
        QTest::newRow("sharp s upper-cases to SS")
            << QString::fromUtf8("straß") << "Titel" << QStringList{u"Straße der Ölmühlen"_s};
        // The lower-case genre matches no column caption, so nothing is kept: the caption
        // comparison is case-sensitive.
        QTest::newRow("selector caption is exact") << "drama"
                                                   << "genre" << QStringList{};
        // A caption naming no column yields an empty result instead of falling back to all
        // columns.
        QTest::newRow("selector text naming no column") << "a"
                                                        << "Irgendwas" << QStringList{};
        QTest::newRow("nothing found") << "xyz"
                                       << "Alle" << QStringList{};
        // The keys 101 to 106 contain 10, but the key column is hidden and no shown cell contains
        // 10.
        QTest::newRow("hidden key column is not searched") << "10"
                                                           << "Alle" << QStringList{};
    }
    // Index 0 together with Alle selects all columns. Every other caption is passed with a nonzero
    // index, so the caption decides which column is searched.
    void narrowsOverTheShownCells()
    {
        QFETCH(QString, text);
        QFETCH(QString, selector);
        QFETCH(QStringList, titles);
        const int index = selector == QStringLiteral("Alle") ? 0 : 3;
        const auto kept = ListSearch::narrow(*m_model, text, ListSearch::scopeFor(index, selector));
        QCOMPARE(titlesOf(kept), titles);
    }

    // narrow works on the rows currently shown and returns full-list indices. After showOnly keeps
    // the two matr rows, a shorter text cannot widen the set and an empty text returns every shown
    // row. Once showAll restores the list, mat finds all four rows again.
    void narrowingNarrowsTheShownRowsOnly()
    {
        const ListSearch::Scope all = ListSearch::scopeFor(0, QStringLiteral("Alle"));
        m_model->showOnly(ListSearch::narrow(*m_model, QStringLiteral("matr"), all));
        QCOMPARE(m_model->rowCount(), 2);
        // a shorter text on the narrowed rows cannot bring removed rows back
        const auto kept = ListSearch::narrow(*m_model, QStringLiteral("mat"), all);
        QCOMPARE(titlesOf(kept), (QStringList{u"Matrix"_s, u"The Matrix Reloaded"_s}));
        // an empty text keeps what is shown
        QCOMPARE(ListSearch::narrow(*m_model, QString(), all).size(), size_t(2));
        m_model->showAll();
        QCOMPARE(ListSearch::narrow(*m_model, QStringLiteral("mat"), all).size(), size_t(4));
    }

    void selectorScope()
    {
        // Index 0 with Alle gives all columns. With index -1, meaning no current item, the text is
        // kept as a caption even when it reads Alle.
        QVERIFY(ListSearch::scopeFor(0, QStringLiteral("Alle")).allColumns);
        // an edited selector text counts as a caption even while item 0 is current
        QCOMPARE(ListSearch::scopeFor(0, QStringLiteral("Genre")).allColumns, false);
        QCOMPARE(ListSearch::scopeFor(-1, QStringLiteral("Alle")).caption, QStringLiteral("Alle"));
    }

    // LocaleUpper compares texts after upper-casing them under a given locale. Under German, Größe
    // contains GRÖSSE, and a needle Ä is not found in abc. The Turkish check does not fix what
    // film upper-cases to. It only requires upperContains to agree with the locale's own
    // upper-casing.
    void upperCaseFollowsTheLocale()
    {
        const LocaleUpper german(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(german.upperContains(QStringLiteral("the matrix"), QStringLiteral("MAT")));
        QVERIFY(german.upperContains(QString::fromUtf8("Größe"), QString::fromUtf8("GRÖSSE")));
        QVERIFY(!german.upperContains(QStringLiteral("abc"), QString::fromUtf8("Ä")));
        const LocaleUpper turkish(QLocale(QLocale::Turkish, QLocale::Turkey));
        // the quick way for ASCII must not bypass a locale that upper-cases i otherwise
        QCOMPARE(turkish(QStringLiteral("film")) == QStringLiteral("FILM"),
                 turkish.upperContains(QStringLiteral("film"), QStringLiteral("FILM")));
    }

    // Typed characters are fed one by one, and each row names the last action and the prefix left
    // afterwards. Letters, digits and a blank after text collect. A leading blank, umlauts, ß,
    // punctuation and any key with AltGr are dropped. Enter opens unless AltGr is held, and with
    // no rows a key only restarts.
    void typeAheadKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("altGr");
        QTest::addColumn<bool>("hasRows");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("letters collect")
            << "St" << false << true << int(TypeAhead::Action::Search) << "St";
        QTest::newRow("digits collect")
            << "12" << false << true << int(TypeAhead::Action::Search) << "12";
        QTest::newRow("blank after a letter")
            << "a " << false << true << int(TypeAhead::Action::Restart) << "a ";
        QTest::newRow("leading blank is dropped")
            << " " << false << true << int(TypeAhead::Action::Restart) << "";
        QTest::newRow("umlaut is ignored")
            << QString::fromUtf8("aä") << false << true << int(TypeAhead::Action::Ignore) << "a";
        QTest::newRow("sharp s is ignored")
            << QString::fromUtf8("ß") << false << true << int(TypeAhead::Action::Ignore) << "";
        QTest::newRow("punctuation is ignored")
            << "-" << false << true << int(TypeAhead::Action::Ignore) << "";
        QTest::newRow("AltGr ignores letters")
            << "q" << true << true << int(TypeAhead::Action::Ignore) << "";
        QTest::newRow("Enter opens") << "\r" << false << true << int(TypeAhead::Action::Open) << "";
        QTest::newRow("AltGr ignores Enter")
            << "\r" << true << true << int(TypeAhead::Action::Ignore) << "";
        QTest::newRow("empty list collects nothing")
            << "s" << false << false << int(TypeAhead::Action::Restart) << "";
    }
    // One TypeAhead takes the whole sequence. The last action starts as Ignore for an empty
    // sequence, and reset must clear the prefix whatever came before.
    void typeAheadKeys()
    {
        QFETCH(QString, typed);
        QFETCH(bool, altGr);
        QFETCH(bool, hasRows);
        QFETCH(int, action);
        QFETCH(QString, prefix);
        TypeAhead t;
        TypeAhead::Action last = TypeAhead::Action::Ignore;
        for (QChar c : typed)
            last = t.type(c, altGr, hasRows);
        QCOMPARE(int(last), action);
        QCOMPARE(t.prefix(), prefix);
        t.reset();
        QVERIFY(t.prefix().isEmpty());
    }

    // find returns the index of the first title that starts with the prefix, ignoring case, in
    // list order. So st hits Stalker before Star Wars, and t hits Terminator before tote Zeit. An
    // empty prefix or an empty list gives -1.
    void typeAheadFindsTheFirstTitleWithThePrefix()
    {
        const QStringList titles{u"Alien"_s,  u"Stalker"_s,    u"Star Wars"_s,
                                 u"Straße"_s, u"Terminator"_s, u"tote Zeit"_s};
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("st")), 1);
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("STAR")), 2);
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("Star ")), 2);
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("STRAS")), -1); // ß counts as one character
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("t")), 4);
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("to")), 5);
        QCOMPARE(TypeAhead::find(titles, QStringLiteral("x")), -1);
        QCOMPARE(TypeAhead::find(titles, QString()), -1);
        QCOMPARE(TypeAhead::find({}, QStringLiteral("a")), -1);

        // findInList searches the title column in the model's order: Amélie, Mathilde, Matrix and
        // so on. So ma gives row 1 and matr gives row 2.
        QCOMPARE(TypeAhead::findInList(*m_model, QStringLiteral("ma")), 1); // Mathilde
        QCOMPARE(TypeAhead::findInList(*m_model, QStringLiteral("matr")), 2);
        // With only Genre shown there is no title column. Even Abenteuer, which starts with A, is
        // therefore not found.
        m_model->setColumns({{QStringLiteral("Genre"), 100}});
        QCOMPARE(TypeAhead::findInList(*m_model, QStringLiteral("a")), -1);
    }
};

// Only models and string helpers are used, so a core application without GUI suffices.
QTEST_GUILESS_MAIN(TestListSearch)
#include "tst_listsearch.moc"
