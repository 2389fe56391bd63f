#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvex {

// The string input dialog ("字符串输入对话框"): a prompt, one text box, OK and cancel.
class TFormDialogs : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDialogs(QWidget* parent = nullptr);

    QLabel* LabelPrompt;
    QLineEdit* Edits;
    QPushButton* BitBtn1; // "确定(Y)", the default button
    QPushButton* BitBtn2; // "取消(N)", the cancel button
};

// Asks for one line of text under a caption and a prompt. Confirmed: value becomes the text
// typed (also when empty) and the result is true. Cancelled: value stays as it was, false.
// With password on, the box shows "*" for every character.
bool InputString(const QString& caption, const QString& prompt, QString& value, bool password = false);

} // namespace dorvex
