#pragma once

#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace korvel::test {

// Acts on a window that the code under test opens and waits for (a modal dialog, a context
// menu): polls until find() gives it, then runs act on it. Gives up after five seconds, or
// when owner goes (so a wait that a test did not use cannot act in the next test).
inline void whenShown(QObject* owner, std::function<QWidget*()> find,
                      std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(owner);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, find, act] {
        QWidget* w = find();
        if (!w && ++*waited < 500)
            return;
        poll->stop();
        poll->deleteLater();
        if (w)
            act(w);
    });
    poll->start(10);
}

// The target dialog TForm18 once it is shown modally.
inline QWidget* shownTargetDialog()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->objectName() == QStringLiteral("TForm18") && w->isVisible() ? w : nullptr;
}

// The target dialog's radio buttons, in the order shown.
inline QList<QRadioButton*> targetChoices(QWidget& dialog)
{
    return child<QWidget>(dialog, QStringLiteral("RadioGroup1"))->findChildren<QRadioButton*>();
}

// Answers the next target dialog as a user: picks the insert (-1 keeps the one checked) and
// clicks "Drucken"; cancel clicks "Schließen" instead. seen receives the dialog's position,
// its parent and the insert that was checked when it came.
struct TargetSeen
{
    QPoint pos;
    QWidget* parent = nullptr;
    int checked = -1;
    bool shown = false;
};
inline void answerTarget(QObject* owner, int choice, bool cancel = false,
                         TargetSeen* seen = nullptr)
{
    whenShown(owner, shownTargetDialog, [=](QWidget* dialog) {
        const QList<QRadioButton*> choices = targetChoices(*dialog);
        if (seen) {
            seen->shown = true;
            seen->pos = dialog->pos();
            seen->parent = dialog->parentWidget();
            for (int i = 0; i < choices.size(); ++i)
                if (choices[i]->isChecked())
                    seen->checked = i;
        }
        if (choice >= 0)
            QTest::mouseClick(choices.at(choice), Qt::LeftButton);
        QTest::mouseClick(child<QWidget>(*dialog, cancel ? QStringLiteral("XPHoverLabel1")
                                                         : QStringLiteral("XPHoverLabel2")),
                          Qt::LeftButton);
    });
}

// A picture file of one colour.
inline QString pictureFile(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    picture.save(path);
    return path;
}

// Page 1 of a PDF at 254 dpi in grey: one pixel is a tenth of a millimetre.
inline QImage renderedPage(const QString& pdf)
{
    const QString base = pdf + QStringLiteral(".page");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                       QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".pgm"));
}

// The smallest rectangle holding every pixel darker than light grey.
inline QRect inkBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 230)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace korvel::test
