/*
 * One non-modal window serves both find and replace: a grid holds the search and replacement
 * fields and two option boxes, and a column of buttons sits beside it. Each action button only
 * emits the dialog's findNext, replace or replaceAll signal, so the searching is done by whoever
 * connects them. setReplacing shows or hides the replace widgets and switches the title, and
 * options() packs the two check boxes for the search helpers.
 */
#include "tools/forms/ScriptFindDialog.h"
#include "platform/ui/ShowingErrors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

TScriptFindDialog::TScriptFindDialog(QWidget* parent)
    : QDialog(parent), FindEdit(new QLineEdit(this)), ReplaceLabel(new QLabel(QStringLiteral("替换为："), this)),
      ReplaceEdit(new QLineEdit(this)), MatchCase(new QCheckBox(QStringLiteral("区分大小写(&C)"), this)),
      WholeWord(new QCheckBox(QStringLiteral("全字匹配(&W)"), this)),
      BtnFindNext(new QPushButton(QStringLiteral("查找下一个(&F)"), this)),
      BtnReplace(new QPushButton(QStringLiteral("替换(&R)"), this)),
      BtnReplaceAll(new QPushButton(QStringLiteral("全部替换(&A)"), this)),
      BtnClose(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("ScriptFindDialog"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("查找内容："), this), 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(ReplaceLabel, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    grid->addWidget(WholeWord, 2, 0, 1, 2);
    grid->addWidget(MatchCase, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {BtnFindNext, BtnReplace, BtnReplaceAll, BtnClose})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    BtnFindNext->setDefault(true);
    // Each click emits the matching signal through ui::showingErrors.
    connect(BtnFindNext, &QPushButton::clicked, this, ui::showingErrors(this, &TScriptFindDialog::findNext));
    connect(BtnReplace, &QPushButton::clicked, this, ui::showingErrors(this, &TScriptFindDialog::replace));
    connect(BtnReplaceAll, &QPushButton::clicked, this,
            ui::showingErrors(this, &TScriptFindDialog::replaceAll));
    // Close only hides the dialog, so the typed text and the checks keep their values for the next
    // show.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::hide);
    // The dialog starts in find mode, and the replace widgets stay hidden until
    // setReplacing(true).
    setReplacing(false);
}

void TScriptFindDialog::setReplacing(bool replacing)
{
    setWindowTitle(replacing ? QStringLiteral("替换") : QStringLiteral("查找"));
    ReplaceLabel->setVisible(replacing);
    ReplaceEdit->setVisible(replacing);
    BtnReplace->setVisible(replacing);
    BtnReplaceAll->setVisible(replacing);
}

tools::FindOptions TScriptFindDialog::options() const
{
    return {MatchCase->isChecked(), WholeWord->isChecked()};
}

} // namespace dorvex
