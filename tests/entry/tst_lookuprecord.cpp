// A lookup's detail record as it goes into an entry form: defaults, age ratings, extras,
// year, price, media count and region.
#include "entry/LookupRecord.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel::entry;

// Data-driven tests of the static LookupRules conversions and of LookupRecord::fromDetails. Each
// *_data slot fills a table, and QTest runs the slot of the same name without the suffix once for
// each of its rows.
class TestLookupRecord : public QObject
{
    Q_OBJECT

  private slots:
    // The rows fix the shown age rating. Empty input shows "o. A.", a text containing "o. A." is
    // cut down to it, and "Keine Jugendfreigabe" or a J shows "18". Input with SPIO gives
    // "JK/SPIO", and anything else passes through unchanged. "o. A. / J" giving "18" shows the J
    // check decides after the "o. A." match. Lower-case "spio" staying as it is shows the matching
    // is case-sensitive.
    void ageRating_data()
    {
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << "o. A.";
        QTest::newRow("o. A. in a longer text") << "ohne Altersangabe (o. A.)"
                                                << "o. A.";
        QTest::newRow("Keine Jugendfreigabe") << "Keine Jugendfreigabe"
                                              << "18";
        QTest::newRow("a J alone") << "JK"
                                   << "18";
        QTest::newRow("SPIO wins over the J") << "SPIO/JK"
                                              << "JK/SPIO";
        QTest::newRow("o. A. and J: the later test wins") << "o. A. / J"
                                                          << "18";
        QTest::newRow("16 stays") << "16"
                                  << "16";
        QTest::newRow("case-sensitive: lower-case spio stays") << "spio"
                                                               << "spio";
    }
    // The rating is a pure function of the fetched text, so the comparison needs no record or
    // form.
    void ageRating()
    {
        QFETCH(QString, fetched);
        QFETCH(QString, shown);
        QCOMPARE(LookupRules::ageRating(fetched), shown);
    }

    // The expected lines show the text is split at "<br>" and then at " , " (a comma with a blank
    // on each side), with empty pieces dropped. A " , " in text before a "<br>" stays inside its
    // line. In "<br>A<br><br>B , , C , " the last piece splits into "B", ", C" and an empty tail.
    // The empty pieces are dropped, so three lines remain.
    void extras_data()
    {
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("br then comma") << "A<br>B , C" << QStringList{u"A"_s, u"B"_s, u"C"_s};
        QTest::newRow("comma before br stays in the line")
            << "A , B<br>C" << QStringList{u"A , B"_s, u"C"_s};
        QTest::newRow("empty pieces dropped")
            << "<br>A<br><br>B , , C , " << QStringList{u"A"_s, u"B"_s, u", C"_s};
        QTest::newRow("comma without blanks is no separator") << "A,B" << QStringList{u"A,B"_s};
        // A null input yields an empty list rather than a list holding one empty line.
        QTest::newRow("nothing") << QString() << QStringList{};
    }
    void extras()
    {
        QFETCH(QString, fetched);
        QFETCH(QStringList, lines);
        QCOMPARE(LookupRules::extrasLines(fetched), lines);
    }

    // Each row names the rule, the fetched text and the expected result. "<keep>" means the helper
    // returned an empty result. A date gives its four-digit year, and a bare "99" stays whole. An
    // empty or "0" price becomes "0.00". A disc count is padded to two digits and capped at 99, so
    // 250 shows "99". Empty, zero or non-numeric counts keep the field. Region 0 and 2 are taken,
    // while 8, -1 and "x" keep it.
    void singleValues_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QString>("result"); // "<keep>": the field stays as it was
        QTest::newRow("year of a date") << "year"
                                        << "12.05.2003"
                                        << "2003";
        QTest::newRow("short year whole") << "year"
                                          << "99"
                                          << "99";
        QTest::newRow("price 0") << "price"
                                 << "0"
                                 << "0.00";
        QTest::newRow("price empty") << "price"
                                     << ""
                                     << "0.00";
        QTest::newRow("price kept") << "price"
                                    << "12.99"
                                    << "12.99";
        QTest::newRow("one disc") << "media"
                                  << "1"
                                  << "01";
        QTest::newRow("twelve discs") << "media"
                                      << "12"
                                      << "12";
        QTest::newRow("more than the counter shows") << "media"
                                                     << "250"
                                                     << "99";
        QTest::newRow("no count") << "media"
                                  << ""
                                  << "<keep>";
        QTest::newRow("zero discs") << "media"
                                    << "0"
                                    << "<keep>";
        QTest::newRow("count not a number") << "media"
                                            << "zwei"
                                            << "<keep>";
        QTest::newRow("region 2") << "region"
                                  << "2"
                                  << "2";
        QTest::newRow("region 0") << "region"
                                  << "0"
                                  << "0";
        QTest::newRow("region not a number") << "region"
                                             << "x"
                                             << "<keep>";
        QTest::newRow("region above 6") << "region"
                                        << "8"
                                        << "<keep>";
        QTest::newRow("region negative") << "region"
                                         << "-1"
                                         << "<keep>";
    }
    void singleValues()
    {
        QFETCH(QString, rule);
        QFETCH(QString, fetched);
        QFETCH(QString, result);
        // Turns the two helper results into comparable text. A result that tests false becomes
        // "<keep>". The if constexpr picks, at compile time, QString::number for an int payload or
        // the payload itself for a QString, so one lambda serves mediaCount and regionIndex.
        const auto shown = [](const auto& value) -> QString {
            if (!value)
                return QStringLiteral("<keep>");
            if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, int>)
                return QString::number(*value);
            else
                return *value;
        };
        // Any rule name other than year, price or media falls through to regionIndex.
        if (rule == QLatin1String("year"))
            QCOMPARE(LookupRules::productionYear(fetched), result);
        else if (rule == QLatin1String("price"))
            QCOMPARE(LookupRules::price(fetched), result);
        else if (rule == QLatin1String("media"))
            QCOMPARE(shown(LookupRules::mediaCount(fetched)), result);
        else
            QCOMPARE(shown(LookupRules::regionIndex(fetched)), result);
    }

    // With the option on, a non-empty Darsteller_EXT value becomes the shown cast. With the option
    // off, or with an empty extended value, the plain Darsteller value is used.
    void cast_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("extended");
        QTest::addColumn<QString>("cast");
        QTest::newRow("option on") << true << "Reeves (Neo)"
                                   << "Reeves (Neo)";
        QTest::newRow("option off") << false << "Reeves (Neo)"
                                    << "Reeves";
        QTest::newRow("option on, no extended cast") << true << ""
                                                     << "Reeves";
    }
    void cast()
    {
        QFETCH(bool, option);
        QFETCH(QString, extended);
        QFETCH(QString, cast);
        // The detail map is built inline from key/value pairs, with only the two cast keys
        // present.
        const LookupRecord r = LookupRecord::fromDetails(
            {{u"Darsteller"_s, u"Reeves"_s}, {u"Darsteller_EXT"_s, extended}}, option);
        QCOMPARE(r.darsteller, cast);
        // fetchedCast keeps the plain Darsteller value whatever the option, so it can differ from
        // darsteller.
        QCOMPARE(r.fetchedCast, QStringLiteral("Reeves")); // the upload's value either way
    }

    // With an empty detail map, seven text fields fall back to "---", fsk to "o. A." and the price
    // to "0.00". Seven other fields stay empty, the extras list is empty, and the media count and
    // region results test false.
    void emptyRecordGivesDefaults()
    {
        const LookupRecord r = LookupRecord::fromDetails({}, true);
        for (const QString& v :
             {r.musik, r.genre, r.drehbuch, r.produzent, r.kostueme, r.effekte, r.originaltitel})
            QCOMPARE(v, QStringLiteral("---"));
        QCOMPARE(r.fsk, QStringLiteral("o. A."));
        QCOMPARE(r.preis, QStringLiteral("0.00"));
        for (const QString& v :
             {r.titel, r.darsteller, r.regie, r.datum, r.laufzeit, r.beschreibung, r.ean})
            QCOMPARE(v, QString());
        QVERIFY(r.dvdextras.isEmpty());
        QVERIFY(!r.medienanzahl);
        QVERIFY(!r.region);
    }
};

QTEST_GUILESS_MAIN(TestLookupRecord)
#include "tst_lookuprecord.moc"
