// The services' text formats: form bodies, character references, list and detail replies,
// update replies, and the cipher of the stored proxy credentials.
#include "online/CredentialCipher.h"
#include "online/LookupProtocol.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace korvel::online;
namespace P = korvel::online::LookupProtocol;

// Needed so that QList<LookupCandidate> can serve as a QTest data column in parseList_data.
Q_DECLARE_METATYPE(QList<LookupCandidate>)

class tst_LookupProtocol : public QObject
{
    Q_OBJECT

  private slots:
    void formBody_data();
    void formBody();
    void decodeEntities_data();
    void decodeEntities();
    void parseList_data();
    void parseList();
    void parseListAppends();
    void getElement_data();
    void getElement();
    void updateReply_data();
    void updateReply();
    void cipherKnownAnswer();
    void cipherRoundTrip_data();
    void cipherRoundTrip();
};

// The rows fix the joining rule: one item goes out bare, but with two or more items each one is
// followed by &, the last one included.
void tst_LookupProtocol::formBody_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("single item, no trailing &")
        << QStringList{u"titel=Alien"_s} << QByteArray("titel=Alien");
    // Only the value is escaped: the blank becomes + and the ampersand becomes %26, while the key
    // and the = before it stay as given.
    QTest::newRow("two items, trailing &")
        << QStringList{u"action=search"_s, u"suchbegriff=Rock & Roll"_s}
        << QByteArray("action=search&suchbegriff=Rock+%26+Roll&");
    // Only the first = splits the item; a later = belongs to the value and is escaped to %3D, and
    // the dot in the key stays.
    QTest::newRow("only the part after the first = is encoded")
        << QStringList{u"a.b=c=d"_s} << QByteArray("a.b=c%3Dd");
    QTest::newRow("bare item goes out unchanged")
        << QStringList{u"x=1"_s, u"medienzahl-1"_s} << QByteArray("x=1&medienzahl-1&");
    QTest::newRow("empty value") << QStringList{u"titel="_s} << QByteArray("titel=");
    // Each character becomes a single byte, and the euro sign becomes 80 hex, so the body is
    // written in a one-byte code page and not in UTF-8; hex digits are upper case.
    QTest::newRow("upper-case hex for high bytes")
        << QStringList{u"t=\u00ff\u00e9\u20ac"_s} << QByteArray("t=%FF%E9%80");
    // With no items the body is empty, and there is no stray &.
    QTest::newRow("no items") << QStringList{} << QByteArray();
}

void tst_LookupProtocol::formBody()
{
    QFETCH(QStringList, items);
    QFETCH(QByteArray, body);
    QCOMPARE(P::encode_form_body(items), body);
}

void tst_LookupProtocol::decodeEntities_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("a umlaut") << "B&#228;r"
                              << "Bär";
    QTest::newRow("euro sign of the code page") << "5 &#8364;"
                                                << "5 €";
    // A number that the code page cannot hold becomes ?, just as a character would when written
    // out in that code page.
    QTest::newRow("character the code page lacks") << "&#9731;!"
                                                   << "?!";
    QTest::newRow("&lt; &gt; &nbsp; &apos; stay") << "&lt;b&gt;&nbsp;&apos;"
                                                  << "&lt;b&gt;&nbsp;&apos;";
    // Numeric references are decoded before &amp;. Here &amp;amp; collapses all the way to a
    // single &, yet in the next row &amp;#233; stops at &#233;, so a reference that &amp; uncovers
    // is not decoded again.
    QTest::newRow("double-escaped ampersand") << "Tom &amp;amp; Jerry"
                                              << "Tom & Jerry";
    QTest::newRow("escaped numeric reference stays a reference") << "&amp;#233;"
                                                                 << "&#233;";
    QTest::newRow("escaped quot becomes a quote") << "&amp;quot;"
                                                  << "\"";
    QTest::newRow("numeric quote") << "&#34;x&#34;"
                                   << "\"x\"";
    QTest::newRow("quot") << "&quot;Alien&quot;"
                          << "\"Alien\"";
    // A reference that a numeric replacement produces is decoded in turn: &#38; gives &, which
    // makes &#65;, which gives A.
    QTest::newRow("reference formed by a replacement") << "&#38;#65;"
                                                       << "A";
    QTest::newRow("reference formed with an ampersand before it") << "&&#35;66;"
                                                                  << "B";
    // Broken references are cut by length, not parsed: with no digits, &#; goes as three
    // characters, and in the next row &#12 without a semicolon loses &#1, leaving 2.
    QTest::newRow("empty digits remove three characters") << "a&#;b"
                                                          << "ab";
    QTest::newRow("no semicolon: three characters go") << "a&#12 b"
                                                       << "a2 b";
    QTest::newRow("reference at the very end") << "ab&#"
                                               << "ab";
    QTest::newRow("leading zeros") << "&#0065;"
                                   << "A";
    QTest::newRow("hexadecimal reference") << "&#x41;&#XE4;"
                                           << "Aä";
    // A letter after &# removes only the two characters &#, so the T and the semicolon stay.
    QTest::newRow("not a number: the &# goes") << "AT&#T; x"
                                               << "ATT; x";
    // Zero, a number beyond the character range and one too long for any integer all give ?,
    // rather than being dropped or wrapped around.
    QTest::newRow("zero and out of range") << "&#0;&#70000;&#99999999999999999999;"
                                           << "???";
    QTest::newRow("C1 control the code page lacks") << "&#129;"
                                                    << "?";
    QTest::newRow("no reference at all") << "plain text"
                                         << "plain text";
}

void tst_LookupProtocol::decodeEntities()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(P::decode_entities(in), out);
}

// Blocks are numbered from DVD1 and read until the first missing number. Each block yields one
// candidate from its Titel, dvdid, Herstellungsjahr and Amazonlink tags, and any other tag (Egal)
// is ignored.
void tst_LookupProtocol::parseList_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QList<LookupCandidate>>("rows");
    QTest::newRow("two candidates")
        << "<xml><DVD1><Titel>Alien</Titel><dvdid>11</dvdid><Herstellungsjahr>1979</"
           "Herstellungsjahr>"
           "<Amazonlink>http://shop/a</Amazonlink><Egal>x</Egal></DVD1>"
           "<DVD2><Titel>Aliens &amp; Co</Titel><dvdid>12</dvdid></DVD2></xml>"
        << QList<LookupCandidate>{{u"Alien"_s, u"11"_s, u"1979"_s, u"http://shop/a"_s},
                                  {u"Aliens & Co"_s, u"12"_s, u""_s, u""_s}};
    QTest::newRow("blocks 1 and 3: stops at 2")
        << "<DVD1><Titel>Eins</Titel></DVD1><DVD3><Titel>Drei</Titel></DVD3>"
        << QList<LookupCandidate>{{u"Eins"_s, u""_s, u""_s, u""_s}};
    // The next block is found by its bare text, so DVD2 inside a title counts: block 2 yields an
    // empty candidate, and the search goes on to DVD3.
    QTest::newRow("a title mentioning DVD2 carries on")
        << "<DVD1><Titel>Best of DVD2</Titel></DVD1><DVD3><Titel>Drei</Titel></DVD3>"
        << QList<LookupCandidate>{{u"Best of DVD2"_s, u""_s, u""_s, u""_s},
                                  {u""_s, u""_s, u""_s, u""_s},
                                  {u"Drei"_s, u""_s, u""_s, u""_s}};
    QTest::newRow("no DVD1 at all") << "Keine Treffer" << QList<LookupCandidate>{};
    // DVD10 contains the text DVD1, so block 1 exists, but there is no </DVD1> to end it, so its
    // fields stay empty.
    QTest::newRow("DVD10 does not open block 1 but mentions 1")
        << "<DVD10><Titel>Zehn</Titel></DVD10>"
        << QList<LookupCandidate>{{u""_s, u""_s, u""_s, u""_s}};
    QTest::newRow("block without closing tag gives empty values")
        << "<DVD1><Titel>Offen</Titel>" << QList<LookupCandidate>{{u""_s, u""_s, u""_s, u""_s}};
    // A value needs its closing tag inside the block: </Titel> comes only after </DVD1>, so the
    // title is empty while dvdid is read. The Titel after block 2 likewise stays out of it.
    QTest::newRow("tag without closing inside the block gives empty value")
        << "<DVD1><Titel>Offen<dvdid>3</dvdid></DVD1><DVD2></DVD2><Titel>x</Titel>"
        << QList<LookupCandidate>{{u""_s, u"3"_s, u""_s, u""_s}, {u""_s, u""_s, u""_s, u""_s}};
    QTest::newRow("tags of a later block are not taken")
        << "<DVD1><Titel>A</Titel></DVD1><DVD2><dvdid>7</dvdid></DVD2>"
        << QList<LookupCandidate>{{u"A"_s, u""_s, u""_s, u""_s}, {u""_s, u"7"_s, u""_s, u""_s}};
    // Entities are decoded before the tags are searched, so &#60; turns into the < that forms the
    // tags.
    QTest::newRow("escaped tags count after decoding")
        << "&#60;DVD1>&#60;Titel>E&#60;/Titel>&#60;/DVD1>"
        << QList<LookupCandidate>{{u"E"_s, u""_s, u""_s, u""_s}};
}

void tst_LookupProtocol::parseList()
{
    QFETCH(QString, reply);
    QFETCH(QList<LookupCandidate>, rows);
    QList<LookupCandidate> got;
    // parse_list returns how many candidates it added, which here equals the expected rows because
    // got starts empty.
    QCOMPARE(P::parse_list(reply, got), rows.size());
    QCOMPARE(got.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(got[i].title, rows[i].title);
        QCOMPARE(got[i].id, rows[i].id);
        QCOMPARE(got[i].year, rows[i].year);
        QCOMPARE(got[i].shopLink, rows[i].shopLink);
    }
}

// parse_list appends to the list it is given: the candidate already there stays first, and the
// count covers only the new one.
void tst_LookupProtocol::parseListAppends()
{
    QList<LookupCandidate> rows{{u"alt"_s, u"1"_s, u""_s, u""_s}};
    QCOMPARE(P::parse_list(QStringLiteral("<DVD1><Titel>neu</Titel></DVD1>"), rows), 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].title, QStringLiteral("neu"));
}

void tst_LookupProtocol::getElement_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // A 12-digit EAN gains its check digit with weights 1 and 3 alternating:
    // 4·1+0·3+0·1+6·3+3·1+8·3+1·1+3·3+3·1+3·3+9·1+3·3 = 89, and 10 − 9 = 1.
    QTest::newRow("EAN of 12 digits gets its check digit") << "<EAN>400638133393</EAN>"
                                                           << "EAN"
                                                           << "4006381333931";
    // Here the weighted sum is 100, so the remainder is 0 and the check digit is 0, not 10.
    QTest::newRow("EAN of 12 digits, check digit 0") << "<EAN>978316148410</EAN>"
                                                     << "EAN"
                                                     << "9783161484100";
    QTest::newRow("EAN of 13 digits unchanged") << "<EAN>4006381333931</EAN>"
                                                << "EAN"
                                                << "4006381333931";
    QTest::newRow("EAN of 12 characters that are no digits") << "<EAN>40063813339X</EAN>"
                                                             << "EAN"
                                                             << "40063813339X";
    QTest::newRow("other element of 12 digits unchanged") << "<Laufzeit>400638133393</Laufzeit>"
                                                          << "Laufzeit"
                                                          << "400638133393";
    QTest::newRow("first occurrence") << "<Regie>A</Regie><Regie>B</Regie>"
                                      << "Regie"
                                      << "A";
    // The lookup is an exact text match on <Name> and </Name>, so the case must match and a
    // missing closing tag gives an empty value.
    QTest::newRow("names compare case-sensitively") << "<regie>A</regie>"
                                                    << "Regie"
                                                    << "";
    QTest::newRow("missing element") << "<Regie>A</Regie>"
                                     << "Musik"
                                     << "";
    QTest::newRow("missing closing tag") << "<Regie>A"
                                         << "Regie"
                                         << "";
    QTest::newRow("decoded value") << "<Genre>Kom&#246;die &amp; Drama</Genre>"
                                   << "Genre"
                                   << "Komödie & Drama";
    QTest::newRow("umlaut in the name") << "<Kostüme>Ruth</Kostüme>"
                                        << "Kostüme"
                                        << "Ruth";
    // The value is decoded but not stripped of markup, so a literal <br> inside it survives.
    QTest::newRow("extras with br kept") << "<Extras>A<br>B , C</Extras>"
                                         << "Extras"
                                         << "A<br>B , C";
}

void tst_LookupProtocol::getElement()
{
    QFETCH(QString, reply);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(P::get_element(reply, name), value);
}

// The reply yields three things: whether an update exists, its announcement, and a failure text
// that tells a failed check from a plain no.
void tst_LookupProtocol::updateReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failure");
    const QString unreadable = QStringLiteral("die Antwort des Servers ist unlesbar");
    // With availability 0 any TEXT is ignored, and the announcement stays empty.
    QTest::newRow("availability 0") << "<AVAIL>0</AVAIL><TEXT>x</TEXT>" << false << ""
                                    << "";
    QTest::newRow("availability 1")
        << "<AVAIL>1</AVAIL><TEXT>Neu: 2.30</TEXT>" << true << "Neu: 2.30"
        << "";
    QTest::newRow("availability 1 without text") << "<AVAIL>1</AVAIL>" << true << ""
                                                 << "";
    QTest::newRow("no updates") << "Keine Updates verfügbar" << false << ""
                                << "";
    // The announcement keeps its entities as received, unlike get_element values.
    QTest::newRow("not decoded") << "<AVAIL>1</AVAIL><TEXT>&amp;</TEXT>" << true << "&amp;"
                                 << "";
    // Not an answer of the update service: the check failed, it found no "no update".
    QTest::newRow("no availability value") << "<TEXT>x</TEXT>" << false << "" << unreadable;
    QTest::newRow("availability never closed")
        << "<AVAIL>1<TEXT>x</TEXT>" << false << "" << unreadable;
    QTest::newRow("error page") << "<html><body>Wartungsarbeiten</body></html>" << false << ""
                                << unreadable;
    QTest::newRow("empty reply") << "" << false << ""
                                 << "die Antwort des Servers ist leer";
    // The same answers with what servers and editors add around them.
    QTest::newRow("no updates, line break behind") << "Keine Updates verfügbar\r\n"
                                                   << false << ""
                                                   << "";
    // The same phrase, arriving as UTF-8 with a byte order mark but read as single-byte
    // characters, still counts as no update, and so does a trailing line break; extra markup after
    // it does not.
    QTest::newRow("no updates, UTF-8 with byte order mark")
        << "ï»¿Keine Updates verfÃ¼gbar" << false << ""
        << "";
    // The availability value is trimmed of blanks and line breaks before it is compared.
    QTest::newRow("availability 0 with blanks") << "<AVAIL> 0\r\n</AVAIL>" << false << ""
                                                << "";
    QTest::newRow("no updates text with more behind")
        << "Keine Updates verfügbar<br>" << false << "" << unreadable;
}

void tst_LookupProtocol::updateReply()
{
    QFETCH(QString, reply);
    QFETCH(bool, available);
    QFETCH(QString, text);
    QFETCH(QString, failure);
    const UpdateReply r = P::parse_update_reply(reply);
    QCOMPARE(r.available, available);
    QCOMPARE(r.announcement, text);
    QCOMPARE(r.failure, failure);
}

// A fixed known answer pins the key and the mode, so stored credentials stay readable.
void tst_LookupProtocol::cipherKnownAnswer()
{
    QCOMPARE(CredentialCipher::encrypt(QStringLiteral("hello")), QStringLiteral("zKw1B6M="));
    QCOMPARE(CredentialCipher::decrypt(QStringLiteral("zKw1B6M=")), QStringLiteral("hello"));
    // Each value starts afresh: the same text twice gives the same cipher text.
    QCOMPARE(CredentialCipher::encrypt(QStringLiteral("hello")), QStringLiteral("zKw1B6M="));
    // CFB: a common prefix gives a common cipher prefix.
    QVERIFY(
        QByteArray::fromBase64(CredentialCipher::encrypt(QStringLiteral("hello world")).toLatin1())
            .startsWith(QByteArray::fromBase64("zKw1B6M=")));
}

// The expected lengths follow from one cipher byte per character: 5 bytes take 8 Base64
// characters, 1 byte takes 4, and 100 bytes take 34 groups of 4, which is 136.
void tst_LookupProtocol::cipherRoundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("base64Length");
    QTest::newRow("five characters give 8 Base64 characters") << "knut1" << 8;
    QTest::newRow("empty stays empty") << "" << 0;
    // Six characters, the euro sign among them, give six bytes and so 8 Base64 characters; each
    // character takes one byte.
    QTest::newRow("umlauts and euro") << "Grüße€" << 8;
    QTest::newRow("one character") << "x" << 4;
    QTest::newRow("long password") << QString(100, QLatin1Char('p')) << 136;
}

void tst_LookupProtocol::cipherRoundTrip()
{
    QFETCH(QString, plain);
    QFETCH(int, base64Length);
    const QString stored = CredentialCipher::encrypt(plain);
    QCOMPARE(stored.size(), base64Length);
    // Decoding the Base64 gives exactly as many bytes as the text has characters, so neither
    // padding nor a stored start value is added.
    QCOMPARE(QByteArray::fromBase64(stored.toLatin1()).size(), plain.size());
    QCOMPARE(CredentialCipher::decrypt(stored), plain);
}

QTEST_GUILESS_MAIN(tst_LookupProtocol)
#include "tst_LookupProtocol.moc"
