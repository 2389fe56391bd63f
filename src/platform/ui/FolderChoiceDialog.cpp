/*
 * Puts a wrapped instruction label above a non-native, directories-only QFileDialog that is
 * embedded as a plain child widget. The inner dialog's finish code ends this dialog, so folder()
 * reads the inner selection only when this dialog was accepted.
 */
#include "platform/ui/FolderChoiceDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace dorvex::ui {

FolderChoiceDialog::FolderChoiceDialog(const QString& instruction, const QString& initialFolder,
                                       QWidget* parent)
    : QDialog(parent), Instruction(new QLabel(instruction, this)),
      Folders(new QFileDialog(this, QString(), initialFolder))
{
    setObjectName(QStringLiteral("FolderChoiceDialog"));
    setWindowTitle(QStringLiteral("浏览文件夹"));
    Instruction->setWordWrap(true);
    // Qt's own dialog, sitting inside this one, so that the instruction stands above it.
    Folders->setWindowFlags(Qt::Widget);
    Folders->setOption(QFileDialog::DontUseNativeDialog);
    Folders->setOption(QFileDialog::ShowDirsOnly);
    Folders->setFileMode(QFileDialog::Directory);
    Folders->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Instruction);
    layout->addWidget(Folders, 1);
    // Accepting or rejecting the inner view ends this dialog with the same result code.
    connect(Folders, &QDialog::finished, this, &QDialog::done);
    resize(640, 420);
}

QString FolderChoiceDialog::folder() const
{
    const QStringList chosen = Folders->selectedFiles();
    // An accepted dialog with no selection also gives an empty string.
    return result() == QDialog::Accepted && !chosen.isEmpty() ? chosen.constFirst() : QString();
}

} // namespace dorvex::ui
