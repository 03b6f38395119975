/*
 * Checks, through the real dialog, that DialogFileChooser's openFile gives QFileDialog a filter
 * list whose type combo shows each caption exactly once. A zero-delay timer reads the combo's
 * items while the modal dialog runs and then rejects the dialog, so openFile returns an empty
 * string and the recorded items can be compared with the expected ones.
 */
#include "ui/FileChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace korvel;

// The real file chooser as the user sees it: the filter list shows each filter's caption once.
class TestFileChooser : public QObject
{
    Q_OBJECT

  private slots:
    // In the first two rows each caption already carries its masks in parentheses, followed by a
    // second mask group, and only the caption should show. The third row names its masks once and
    // must appear unchanged.
    void filterCaptionsAreShownOnce_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("cover filter of the add dialog")
            << QStringLiteral("Jpeg-Dateien (*.jpg, *.jpeg) (*.jpg *.jpeg);;Bitmap-Dateien "
                              "(*.bmp) (*.bmp);;Alle Bilddateien (*.jpg,*.bmp) (*.jpg *.jpeg "
                              "*.bmp)")
            << QStringList{u"Jpeg-Dateien (*.jpg, *.jpeg)"_s, u"Bitmap-Dateien (*.bmp)"_s,
                           u"Alle Bilddateien (*.jpg,*.bmp)"_s};
        QTest::newRow("cover filter of the edit dialog")
            << QStringLiteral("Jpeg-Dateien (*.jpg; *,jpeg) (*.jpg *.jpeg);;Bitmap-Dateien "
                              "(*.bmp) (*.bmp)")
            << QStringList{u"Jpeg-Dateien (*.jpg; *,jpeg)"_s, u"Bitmap-Dateien (*.bmp)"_s};
        QTest::newRow("masks named once stay as written")
            << QStringLiteral("Filmdatenbank (*.mdb);;Alle Dateien (*.*)")
            << QStringList{u"Filmdatenbank (*.mdb)"_s, u"Alle Dateien (*.*)"_s};
    }
    void filterCaptionsAreShownOnce()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QStringList seen;
        // The timer fires only once the event loop runs, which is inside the dialog's modal loop,
        // so by then activeModalWidget is the file dialog.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            for (int i = 0; i < types->count(); ++i)
                seen << types->itemText(i);
            dialog->reject();
        });
        ui::DialogFileChooser chooser;
        QCOMPARE(
            chooser.openFile(nullptr, QStringLiteral("Cover suchen"), filter, QDir::tempPath()),
            QString());
        QCOMPARE(seen, shown);
    }
};

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
