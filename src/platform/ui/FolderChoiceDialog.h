#pragma once

#include <QDialog>

class QFileDialog;
class QLabel;

namespace dorvex::ui {

// The folder browser behind the folder choice: the caller's instruction above Qt's own folder
// view, which confirms folders of the file system only.
class FolderChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    FolderChoiceDialog(const QString& instruction, const QString& initialFolder, QWidget* parent = nullptr);

    QLabel* Instruction;
    QFileDialog* Folders;

    // The folder confirmed; empty before.
    QString folder() const;
};

} // namespace dorvex::ui
