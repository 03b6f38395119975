#include "ui/FileChooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace korvel::ui {

namespace {
// A filter entry may name its masks twice: once as its caption shows them ("Jpeg-Dateien
// (*.jpg, *.jpeg)") and once as the chooser reads them ("(*.jpg *.jpeg)"). Such filters show
// their captions only, or the masks would be listed twice.
QFileDialog::Options filterOptions(const QString& filter)
{
    static const QRegularExpression twice(QStringLiteral("\\([^()]*\\)\\s*\\([^()]*\\)\\s*$"));
    for (const QString& entry : filter.split(QStringLiteral(";;")))
        if (!twice.match(entry).hasMatch())
            return {};
    return QFileDialog::HideNameFilterDetails;
}
} // namespace

QString DialogFileChooser::openFile(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& directory)
{
    return QFileDialog::getOpenFileName(parent, title, directory, filter, nullptr,
                                        QFileDialog::ReadOnly | filterOptions(filter));
}

QString DialogFileChooser::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& directory)
{
    return QFileDialog::getSaveFileName(parent, title, directory, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString DialogFileChooser::chooseFolder(QWidget* parent, const QString& title,
                                        const QString& directory)
{
    return QFileDialog::getExistingDirectory(parent, title, directory);
}

} // namespace korvel::ui
