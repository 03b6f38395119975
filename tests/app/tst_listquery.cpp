/*
 * Tests how ListQuery builds and reads the "order by" line of the movie list's query, which is
 * kept as a list of lines: the select line, then the order line. orderLineFromSettings builds the
 * line from the saved sort field and direction at start-up; sortForSettings parses a query text
 * back into those two for saving; orderLineAfterClick works out the next order after a column
 * caption, mapped to its field by ColumnVocabulary::getdbfieldname, is clicked. Every order line
 * shown ends with titel as the second key, in the same direction as the first.
 */
#include "app/ListQuery.h"
#include "entry/ColumnVocabulary.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace korvel;
using namespace korvel::app;

namespace {
// Unlike the design query's select line, this one has no trailing space.
const QString kSelect = QStringLiteral("select *from haupt");

QStringList query(const QString& order)
{
    return {kSelect, order};
}
} // namespace

class TestListQuery : public QObject
{
    Q_OBJECT

  private slots:
    void fromSettings_data();
    void fromSettings();
    void forSettings_data();
    void forSettings();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void afterClick_data();
    void afterClick();
    void clickSequence();
};

void TestListQuery::fromSettings_data()
{
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<QString>("line");
    // Only the exact text "ASC" or an empty order ascends; anything else, even lower-case "asc",
    // gives DESC on both keys. Only "Darsteller" in this exact case is wrapped in trim();
    // "darsteller" stays bare.
    QTest::newRow("ascending") << "genre"
                               << "ASC"
                               << "order by genre, titel";
    QTest::newRow("order empty is ascending") << "genre"
                                              << ""
                                              << "order by genre, titel";
    QTest::newRow("descending") << "genre"
                                << "DESC"
                                << "order by genre DESC, titel DESC";
    QTest::newRow("anything but ASC descends") << "genre"
                                               << "asc"
                                               << "order by genre DESC, titel DESC";
    QTest::newRow("Darsteller ascending") << "Darsteller"
                                          << "ASC"
                                          << "order by trim(Darsteller), titel";
    QTest::newRow("Darsteller descending") << "Darsteller"
                                           << "DESC"
                                           << "order by trim(Darsteller) DESC, titel DESC";
    QTest::newRow("darsteller other case, no trim") << "darsteller"
                                                    << "ASC"
                                                    << "order by darsteller, titel";
}

void TestListQuery::fromSettings()
{
    QFETCH(QString, sortBy);
    QFETCH(QString, sortOrder);
    QFETCH(QString, line);
    QCOMPARE(ListQuery::orderLineFromSettings(sortBy, sortOrder), line);
}

void TestListQuery::forSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<QString>("sortOrder");
    // Query texts use \r\n line breaks. The design clause, the click form without a space after
    // the comma, and the settings form with a space all parse; trim(Darsteller) is saved as plain
    // Darsteller.
    QTest::newRow("design clause") << "select *from haupt \r\norder by titel\r\n"
                                   << true << "titel"
                                   << "ASC";
    QTest::newRow("click ascending") << "select *from haupt\r\norder by Genre,titel\r\n"
                                     << true << "Genre"
                                     << "ASC";
    QTest::newRow("click descending") << "select *from haupt\r\norder by Genre DESC, titel DESC\r\n"
                                      << true << "Genre"
                                      << "DESC";
    QTest::newRow("settings ascending") << "select *from haupt\r\norder by laufzeit, titel\r\n"
                                        << true << "laufzeit"
                                        << "ASC";
    QTest::newRow("Darsteller descending")
        << "select *from haupt\r\norder by trim(Darsteller) DESC, titel DESC\r\n"
        << true << "Darsteller"
        << "DESC";
    QTest::newRow("Darsteller click ascending")
        << "select *from haupt\r\norder by trim(Darsteller),titel\r\n"
        << true << "Darsteller"
        << "ASC";
    QTest::newRow("Darsteller settings ascending")
        << "select *from haupt\r\norder by trim(Darsteller), titel\r\n"
        << true << "Darsteller"
        << "ASC";
    // A text with no order line, or an empty one, yields no value, so nothing is saved.
    QTest::newRow("no order by") << "select *from haupt where nummer = 5\r\n"
                                 << false << ""
                                 << "";
    QTest::newRow("empty text") << "" << false << ""
                                << "";
}

void TestListQuery::forSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, saved);
    const auto sort = ListQuery::sortForSettings(text);
    QCOMPARE(sort.has_value(), saved);
    if (saved) {
        // The sort fields are compared only when a value came back, since dereferencing an empty
        // optional is undefined.
        QTEST(sort->sortBy, "sortBy");
        QTEST(sort->sortOrder, "sortOrder");
    }
}

void TestListQuery::settingsRoundTrip_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    QTest::newRow("Darsteller DESC") << "Darsteller"
                                     << "DESC";
    QTest::newRow("Darsteller ASC") << "Darsteller"
                                    << "ASC";
    QTest::newRow("visiblenr DESC") << "visiblenr"
                                    << "DESC";
    QTest::newRow("verliehen_an ASC") << "verliehen_an"
                                      << "ASC";
}

void TestListQuery::settingsRoundTrip()
{
    // shutdown saves what start-up builds the same order line from
    QFETCH(QString, field);
    QFETCH(QString, order);
    const QString line = ListQuery::orderLineFromSettings(field, order);
    // The text is built in the saved form: the select line and the order line, each ending in
    // \r\n.
    const QString text = kSelect + QStringLiteral("\r\n") + line + QStringLiteral("\r\n");
    const auto sort = ListQuery::sortForSettings(text);
    QVERIFY(sort);
    QCOMPARE(sort->sortBy, field);
    QCOMPARE(sort->sortOrder, order);
    // Building from the parsed values must give back the same line, so a shutdown followed by a
    // start-up keeps the sort unchanged.
    QCOMPARE(ListQuery::orderLineFromSettings(sort->sortBy, sort->sortOrder), line);
}

void TestListQuery::afterClick_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");
    // Clicking on the design query, whose select line ends in a space, or on a one-line query
    // first sorts descending. Otherwise another field sorts ascending, and the current field flips
    // direction, whether its line has the click or the settings form. Field names are compared
    // case-sensitively, so "genre" counts as another field than "Genre". The caption "Spieldauer"
    // maps to laufzeit.
    QTest::newRow("design clause, first click descends")
        << QStringList{u"select *from haupt "_s, u"order by titel"_s} << "Genre"
        << "order by Genre DESC, titel DESC";
    QTest::newRow("one-line query counts as current") << QStringList{kSelect} << "Regie"
                                                      << "order by Regie DESC, titel DESC";
    QTest::newRow("another column sorts ascending") << query(u"order by Regie,titel"_s) << "Genre"
                                                    << "order by Genre,titel";
    QTest::newRow("same column ascending toggles") << query(u"order by Genre,titel"_s) << "Genre"
                                                   << "order by Genre DESC, titel DESC";
    QTest::newRow("same column descending toggles back")
        << query(u"order by Genre DESC, titel DESC"_s) << "Genre"
        << "order by Genre,titel";
    QTest::newRow("settings form counts as current") << query(u"order by Genre, titel"_s) << "Genre"
                                                     << "order by Genre DESC, titel DESC";
    QTest::newRow("case of the field matters") << query(u"order by genre,titel"_s) << "Genre"
                                               << "order by Genre,titel";
    QTest::newRow("renamed caption") << query(u"order by laufzeit,titel"_s) << "Spieldauer"
                                     << "order by laufzeit DESC, titel DESC";
    QTest::newRow("Darsteller ascending, trim") << query(u"order by Genre,titel"_s) << "Darsteller"
                                                << "order by trim(Darsteller),titel";
    QTest::newRow("Darsteller toggles")
        << query(u"order by trim(Darsteller),titel"_s) << "Darsteller"
        << "order by trim(Darsteller) DESC, titel DESC";
    QTest::newRow("Darsteller descending toggles back")
        << query(u"order by trim(Darsteller) DESC, titel DESC"_s) << "Darsteller"
        << "order by trim(Darsteller),titel";
    QTest::newRow("Darsteller from settings toggles")
        << query(u"order by trim(Darsteller), titel"_s) << "Darsteller"
        << "order by trim(Darsteller) DESC, titel DESC";
    QTest::newRow("from a descending column to another")
        << query(u"order by Genre DESC, titel DESC"_s) << "Regie"
        << "order by Regie,titel";
    // A descending line without titel as second key still counts as another field, so Genre sorts
    // ascending.
    QTest::newRow("clause without secondary key, descending")
        << query(u"order by titel DESC"_s) << "Genre"
        << "order by Genre,titel";
}

void TestListQuery::afterClick()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, caption);
    QFETCH(QString, line);
    QCOMPARE(
        ListQuery::orderLineAfterClick(lines, entry::ColumnVocabulary::getdbfieldname(caption)),
        line);
}

void TestListQuery::clickSequence()
{
    // sorted by another column through a click, then "Genre" twice: ascending, descending
    QStringList q{QStringLiteral("select *from haupt "), QStringLiteral("order by titel")};
    // After each click the select line is replaced by kSelect, so only the first click sees the
    // design query.
    const auto click = [&](const QString& caption) {
        q[1] = ListQuery::orderLineAfterClick(q, entry::ColumnVocabulary::getdbfieldname(caption));
        q[0] = kSelect;
        return q[1];
    };
    // The design query makes the first click descend. "Titel" then maps to a field other than
    // Regie and ascends, as "order by Titel,titel". After that, each click on Genre flips its
    // direction: ascending, descending, then ascending again.
    QCOMPARE(click(QStringLiteral("Regie")), QStringLiteral("order by Regie DESC, titel DESC"));
    QCOMPARE(click(QStringLiteral("Titel")), QStringLiteral("order by Titel,titel"));
    QCOMPARE(click(QStringLiteral("Genre")), QStringLiteral("order by Genre,titel"));
    QCOMPARE(click(QStringLiteral("Genre")), QStringLiteral("order by Genre DESC, titel DESC"));
    QCOMPARE(click(QStringLiteral("Genre")), QStringLiteral("order by Genre,titel"));
}

QTEST_GUILESS_MAIN(TestListQuery)
#include "tst_listquery.moc"
