// The profile editor's rules without its window: the page width a field may still take,
// adding and changing fields, removing and moving rows, and the size label texts.
#include "print/ProfileEditorState.h"

#include <QTest>

using namespace korvel::print;
using namespace Qt::StringLiterals;
using Check = ProfileEditorState::WidthCheck;

namespace {

// Every test field is built with a default font and the same three trailing arguments, so the
// tests differ only in caption and width.
ProfileField field(const QString& caption, int width)
{
    return ProfileField::make(caption, width, ProfileFont{}, 1, 0, 16777215);
}

// Appends straight to the profile's field list, so no width check runs; this lets tests set up
// pages that are already full or over the limit, such as 80 plus 40.
ProfileEditorState withWidths(const QList<std::pair<QString, int>>& widths)
{
    ProfileEditorState s;
    for (const auto& [caption, width] : widths)
        s.profile().fields << field(caption, width);
    return s;
}

// Lists captions in row order, so the order tests can compare a whole layout in one step.
QStringList captions(const ProfileEditorState& s)
{
    QStringList out;
    for (const ProfileField& f : s.fields())
        out << f.caption;
    return out;
}

using Widths = QList<std::pair<QString, int>>;

} // namespace

class TestProfileEditorState : public QObject
{
    Q_OBJECT

  private slots:
    // Pins the defaults a fresh state starts from: no fields, no name, and the listed orientation,
    // colour and mark settings.
    void newProfile()
    {
        const ProfileEditorState s;
        QVERIFY(s.fields().isEmpty());
        QCOMPARE(s.profile().orientation, 1);
        QCOMPARE(s.profile().colourMode, 1);
        QVERIFY(!s.profile().markLent);
        QCOMPARE(s.profile().markColour, 16744576u);
        QVERIFY(s.profile().name.isEmpty());
        QCOMPARE(s.profile().description, u"Kurze Beschreibung"_s);
    }

    // The expected free widths imply a page of 100. A caption already listed counts its own width
    // as free: with Genre 60 and Nummer 40, Genre may take up to 60. An over-full file (80 plus
    // 40) reports 0 free, not a negative number.
    void widthCheck_data()
    {
        QTest::addColumn<Widths>("listed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("freeWidth");
        QTest::newRow("first field, any width")
            << Widths{} << u"Titel"_s << 250 << int(Check::Take) << 100;
        // 50 plus 30 leaves 20; asking for 30 gets Offer with the 20 that remains.
        QTest::newRow("30 with 80 used: 20 offered") << Widths{{u"Genre"_s, 50}, {u"Nummer"_s, 30}}
                                                     << u"Titel"_s << 30 << int(Check::Offer) << 20;
        QTest::newRow("20 with 80 used fits")
            << Widths{{u"Genre"_s, 80}} << u"Titel"_s << 20 << int(Check::Take) << 20;
        QTest::newRow("page full refuses a new field")
            << Widths{{u"Genre"_s, 60}, {u"Nummer"_s, 40}} << u"Titel"_s << 1 << int(Check::Refuse)
            << 0;
        QTest::newRow("page full, changing within the own share")
            << Widths{{u"Genre"_s, 60}, {u"Nummer"_s, 40}} << u"Genre"_s << 60 << int(Check::Take)
            << 60;
        QTest::newRow("page full, changing beyond the own share")
            << Widths{{u"Genre"_s, 60}, {u"Nummer"_s, 40}} << u"Genre"_s << 70 << int(Check::Offer)
            << 60;
        QTest::newRow("a hand-made file over the page refuses")
            << Widths{{u"Genre"_s, 80}, {u"Nummer"_s, 40}} << u"Titel"_s << 5 << int(Check::Refuse)
            << 0;
        // Unlike the empty page, where 250 is taken outright, the only listed field asking 120
        // gets Offer with 100.
        QTest::newRow("the only field changed to any width")
            << Widths{{u"Genre"_s, 100}} << u"Genre"_s << 120 << int(Check::Offer) << 100;
    }
    // The outcome is compared as an int because the data column stores the enum as an int.
    void widthCheck()
    {
        QFETCH(Widths, listed);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(int, outcome);
        QFETCH(int, freeWidth);
        const Check c = withWidths(listed).checkWidth(caption, width);
        QCOMPARE(int(c.outcome), outcome);
        QCOMPARE(c.freeWidth, freeWidth);
    }

    // A new caption is appended, a listed one rewritten in its place.
    void putAddsOrChanges()
    {
        // Genre is appended at row 2, and Nummer is rewritten in row 0 with width 15, stored as
        // the text "15". That makes 15 plus 30 plus 20, or 65 used, so 35 is free. freeWidth(1)
        // leaves out row 1, Titel at 30, and gives 100 minus 35, which is 65.
        ProfileEditorState s = withWidths({{u"Nummer"_s, 10}, {u"Titel"_s, 30}});
        QCOMPARE(s.put(field(u"Genre"_s, 20)), 2);
        QCOMPARE(s.put(field(u"Nummer"_s, 15)), 0);
        QCOMPARE(captions(s), (QStringList{u"Nummer"_s, u"Titel"_s, u"Genre"_s}));
        QCOMPARE(s.fields()[0].width, u"15"_s);
        QCOMPARE(s.freeWidth(), 35);
        QCOMPARE(s.freeWidth(1), 65);
    }

    void removeRows()
    {
        ProfileEditorState s =
            withWidths({{u"A"_s, 1}, {u"B"_s, 1}, {u"C"_s, 1}, {u"D"_s, 1}, {u"E"_s, 1}});
        // Indices refer to the rows before removal, and their order does not matter. The duplicate
        // 3 and the out-of-range 9 are ignored, so only A and D go.
        s.removeRows({3, 0, 3, 9});
        QCOMPARE(captions(s), (QStringList{u"B"_s, u"C"_s, u"E"_s}));
    }

    // The before index refers to the rows as they were, and moved rows keep their list order
    // whatever order they were selected in: {3, 1} yields B then D. The placed column gives the
    // moved rows' new indices.
    void moveRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QList<int>>("placed");
        QTest::newRow("two rows before the first")
            << QList<int>{3, 1} << 0 << QStringList{u"B"_s, u"D"_s, u"A"_s, u"C"_s, u"E"_s}
            << QList<int>{0, 1};
        QTest::newRow("below the last row: to the end")
            << QList<int>{0, 2} << 5 << QStringList{u"B"_s, u"D"_s, u"E"_s, u"A"_s, u"C"_s}
            << QList<int>{3, 4};
        // Before 3 means ahead of D. Once A leaves row 0, that slot is index 2, so A lands there.
        QTest::newRow("down before a later row")
            << QList<int>{0} << 3 << QStringList{u"B"_s, u"C"_s, u"A"_s, u"D"_s, u"E"_s}
            << QList<int>{2};
        // Dropping onto a row that is itself being moved leaves the order unchanged and reports
        // the rows where they were.
        QTest::newRow("dropped on one of the moved rows")
            << QList<int>{1, 2} << 2 << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
            << QList<int>{1, 2};
        QTest::newRow("nothing selected")
            << QList<int>{} << 0 << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
            << QList<int>{};
    }
    void moveRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, before);
        QFETCH(QStringList, order);
        QFETCH(QList<int>, placed);
        ProfileEditorState s =
            withWidths({{u"A"_s, 1}, {u"B"_s, 1}, {u"C"_s, 1}, {u"D"_s, 1}, {u"E"_s, 1}});
        QCOMPARE(s.moveRows(rows, before), placed);
        QCOMPARE(captions(s), order);
    }

    // The dialog label writes the style in lower case, the field label capitalises it, and
    // "Standard" reads the same in both.
    void sizeLabels_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("afterDialog");
        QTest::addColumn<QString>("afterCaption");
        QTest::newRow("standard") << int(ProfileFont::Standard) << u"Größe 12px, Standard"_s
                                  << u"Größe 12px, Standard"_s;
        QTest::newRow("bold") << int(ProfileFont::Bold) << u"Größe 12px, fett"_s
                              << u"Größe 12px, Fett"_s;
        QTest::newRow("italic") << int(ProfileFont::Italic) << u"Größe 12px, kursiv"_s
                                << u"Größe 12px, Kursiv"_s;
        QTest::newRow("both") << int(ProfileFont::BoldItalic) << u"Größe 12px, fett/kursiv"_s
                              << u"Größe 12px, Fett/Kursiv"_s;
    }
    void sizeLabels()
    {
        QFETCH(int, style);
        QFETCH(QString, afterDialog);
        QFETCH(QString, afterCaption);
        QCOMPARE(ProfileEditorState::fontDialogLabel(12, ProfileFont::Style(style)), afterDialog);
        QCOMPARE(ProfileEditorState::fieldLabel(12, ProfileFont::Style(style)), afterCaption);
    }

    // The .tpf suffix is added only when the file name has no extension of its own. A dot in a
    // folder name does not count as one.
    void profileSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("no extension") << u"/p/mein"_s << u"/p/mein.tpf"_s;
        QTest::newRow("own extension kept") << u"/p/mein.txt"_s << u"/p/mein.txt"_s;
        QTest::newRow("tpf kept") << u"/p/mein.tpf"_s << u"/p/mein.tpf"_s;
        QTest::newRow("dot in the folder") << u"/p.d/mein"_s << u"/p.d/mein.tpf"_s;
    }
    void profileSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(ProfileEditorState::withProfileSuffix(chosen), path);
    }

    // Each row gives the text before and after an edit, the cursor after it, and the length limit;
    // the expected text and cursor are what typed keeps.
    void typedText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("fits") << u"abc"_s << u"abxc"_s << 3 << 5 << u"abxc"_s << 3;
        QTest::newRow("full, typed at the start")
            << u"abc"_s << u"xabc"_s << 1 << 3 << u"abc"_s << 0;
        QTest::newRow("repeated letter placed by the cursor")
            << u"aaa"_s << u"aaaa"_s << 1 << 3 << u"aaa"_s << 0;
        QTest::newRow("paste cut to what fits")
            << u"ab"_s << u"a1234b"_s << 5 << 4 << u"a12b"_s << 3;
        QTest::newRow("paste over a selection")
            << u"abcd"_s << u"a12345d"_s << 6 << 5 << u"a123d"_s << 4;
        QTest::newRow("too long already, deleting works")
            << u"abcdef"_s << u"abcde"_s << 5 << 3 << u"abcde"_s << 5;
        QTest::newRow("too long already, typing refused")
            << u"abcdef"_s << u"abcdefg"_s << 7 << 3 << u"abcdef"_s << 6;
        QTest::newRow("foreign characters dropped")
            << u"x"_s << u"xŁódź"_s << 5 << 80 << u"xód"_s << 3;
        QTest::newRow("euro sign kept") << QString() << u"5 €"_s << 3 << 80 << u"5 €"_s << 3;
        // Both UTF-16 halves of the emoji go together, leaving the cursor at 1.
        QTest::newRow("emoji dropped whole") << u"ab"_s << u"a😀b"_s << 3 << 80 << u"ab"_s << 1;
    }
    // An edit keeps what it inserted only as far as it fits and the code page holds it; text
    // that was there stays.
    void typedText()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        const auto result = ProfileEditorState::typed(before, after, cursor, limit);
        QCOMPARE(result.text, kept);
        QCOMPARE(result.cursor, keptCursor);
    }
};

// The tests run with a QCoreApplication and no GUI application, since no window is needed.
QTEST_GUILESS_MAIN(TestProfileEditorState)
#include "tst_profileEditorState.moc"
