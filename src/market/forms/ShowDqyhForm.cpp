/*
 * Shows the stalls found by FindExpiringStalls in a read-only memo with a summary line below, and
 * prints them on request. ShowExpiringStalls runs the lookup, then either reports that nothing is
 * due or fills a modal dialog. The dialog keeps its own copy of the list, so listText and printing
 * use the text as it was found, not the memo's converted lines.
 */
#include "market/forms/ShowDqyhForm.h"

#include "market/ExpiringStalls.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace dorvex {

TShowDqyhForm::TShowDqyhForm(QWidget* parent)
    : QDialog(parent), Memo(new QPlainTextEdit(this)), SummaryLabel(new QLabel(this)),
      BtnPrint(new QPushButton(QStringLiteral("打印"), this)),
      BtnClose(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("ShowDqyhForm"));
    setWindowTitle(QStringLiteral("到期客户显示"));
    Memo->setReadOnly(true);
    // No wrapping, so each line of the list stays one line on screen.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addWidget(SummaryLabel);
    layout->addLayout(buttons);
    setFixedSize(520, 400);

    connect(BtnPrint, &QPushButton::clicked, this, ui::showingErrors(this, &TShowDqyhForm::BtnPrintClick));
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TShowDqyhForm::showList(const ExpiringStallsList& list)
{
    // The stored copy keeps its "\r\n" breaks. Only the text put in the memo has them turned into
    // "\n".
    list_ = list;
    QString shown = list.text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo->setPlainText(shown);
    // Replacing the text can leave the view scrolled, so it goes back to the first line.
    Memo->moveCursor(QTextCursor::Start);
    SummaryLabel->setText(list.summary);
}

QString TShowDqyhForm::listText() const
{
    return list_.text;
}

void TShowDqyhForm::BtnPrintClick()
{
    // The job is built from the stored list and today's date, not from the memo.
    ui::printWithNotice(expiringListPrintJob(list_, QDate::currentDate()));
}

void ShowExpiringStalls(bool announce)
{
    // An empty optional means no stall is due. The dialog is then not built at all.
    const std::optional<ExpiringStallsList> list = FindExpiringStalls();
    if (!list) {
        if (announce)
            ui::prompter().message(ui::MessageKind::Information, NothingExpiringMessage,
                                   QStringLiteral("提示"));
        return;
    }
    // The parent is whatever window is active, which may be none. The form lives on the stack and
    // is destroyed when the modal run returns.
    TShowDqyhForm form(QApplication::activeWindow());
    form.showList(*list);
    ui::prompter().runModal(form);
}

} // namespace dorvex
