/*
 * Builds the fixed-size string input dialog and InputString, which runs it. A vertical layout
 * holds the prompt, the box and the right-aligned buttons, and its SetFixedSize constraint keeps
 * the dialog at its size hint. Each InputString call fills a fresh dialog, runs it through the
 * current prompter, and copies the text back only on Accepted.
 */
#include "platform/ui/FormDialogs.h"

#include "platform/ui/PasswordBox.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

TFormDialogs::TFormDialogs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      LabelPrompt(new QLabel(this)), Edits(new QLineEdit(this)),
      BitBtn1(new QPushButton(QIcon(QStringLiteral(":/icons/ok.png")), QStringLiteral("确定(Y)"), this)),
      BitBtn2(new QPushButton(QIcon(QStringLiteral(":/icons/cancel.png")), QStringLiteral("取消(N)"), this))
{
    setObjectName(QStringLiteral("FormDialogs"));
    setWindowTitle(QStringLiteral("字符串输入对话框"));
    LabelPrompt->setObjectName(QStringLiteral("LabelPrompt"));
    Edits->setObjectName(QStringLiteral("Edits"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // The prompt's mnemonic, if it has one, moves the focus to the box.
    LabelPrompt->setBuddy(Edits);
    Edits->setMinimumWidth(300);

    // Enter in the box presses the default button; Esc and the close box cancel.
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    // Without auto-default, tabbing to BitBtn2 does not make it take over Enter from BitBtn1.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPrompt);
    layout->addWidget(Edits);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool InputString(const QString& caption, const QString& prompt, QString& value, bool password)
{
    // The dialog lives on the stack for this call only. With no active window, it opens top-level.
    TFormDialogs dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.LabelPrompt->setText(prompt);
    if (password)
        ui::showAsPasswordBox(*dialog.Edits);
    dialog.Edits->setText(value);
    // The whole old value is selected, so typing replaces it and Enter alone keeps it.
    dialog.Edits->selectAll();
    dialog.Edits->setFocus();
    // The modal run goes through whichever prompter setPrompter installed, or the default one.
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    value = dialog.Edits->text();
    return true;
}

} // namespace dorvex
