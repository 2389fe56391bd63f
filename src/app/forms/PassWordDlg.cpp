/*
 * Lets the logged-in user change his password through a modal dialog over the shared SysAdoTable.
 * ChangePassword builds the dialog and calls LoadUser before running it. LoadUser puts the table
 * on the user's row and keeps the expected old password. OkBtnClick later edits and posts that
 * same row, so it relies on the table still being there. A failed check is thrown as AppError,
 * which leaves the dialog open for another try.
 */
#include "app/forms/PassWordDlg.h"

#include "app/DataModules.h"
#include "app/SysParam.h"
#include "app/UserRules.h"
#include "platform/db/Field.h"
#include "platform/error/AppError.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

const QString NameField = QStringLiteral("UserName");
const QString PasswordField = QStringLiteral("PassWord");

// A password box: "*" for every character, letters typed become capitals.
QLineEdit* passwordBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    ui::showAsPasswordBox(*box);
    ui::typeInCapitals(*box);
    return box;
}

} // namespace

TPassWordDlg::TPassWordDlg(QWidget* parent)
    : QDialog(parent), UserNameLabel(new QLabel(this)), OldEdit(passwordBox(this)),
      NewEdit(passwordBox(this)), ConfirmEdit(passwordBox(this)),
      OkBtn(new QPushButton(QStringLiteral("确定"), this)),
      CancelBtn(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("PassWordDlg"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名称"), UserNameLabel);
    fields->addRow(QStringLiteral("旧密码"), OldEdit);
    fields->addRow(QStringLiteral("新密码"), NewEdit);
    fields->addRow(QStringLiteral("确认新密码"), ConfirmEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    OkBtn->setDefault(true);
    // The width is at least 300 pixels and the height comes from the layout: a hint of 240 by 150
    // gives a fixed 300 by 150.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    // Enter moves from box to box; only on 确定 itself does it change the password.
    new ui::EnterAsTab(this);

    UserNameLabel->setText(SysParam.CurrentUser.UserName);
    // The click runs through showingErrors, so an AppError thrown by OkBtnClick is shown and the
    // dialog stays open.
    connect(OkBtn, &QPushButton::clicked, this, ui::showingErrors(this, &TPassWordDlg::OkBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPassWordDlg::LoadUser()
{
    db::TableCursor& users = DataModules().SysAdoTable;
    users.close();
    users.setConnection(&DataModules().SysADOConnection);
    // The table is shared, so a sort order left on it by another use is cleared before it opens.
    users.setSortFields(QString());
    users.setTableName(QStringLiteral("Users"));
    users.open();
    // A missing user throws here, before the dialog is shown, so ChangePassword never runs it.
    if (!users.locate(NameField, {SysParam.CurrentUser.UserName}, db::LocateOption::CaseInsensitive))
        throw AppError(
            QStringLiteral("用户表中没有用户“%1”，不能修改密码。").arg(SysParam.CurrentUser.UserName));
    expectedOld_ = changedPassword(users.fieldByName(PasswordField)->asString());
}

void TPassWordDlg::OkBtnClick()
{
    switch (checkPasswordChange(expectedOld_, OldEdit->text(), NewEdit->text(), ConfirmEdit->text())) {
    // A wrong old password empties all three boxes, so the new one must be typed again too.
    case PasswordCheck::OldMismatch:
        for (QLineEdit* box : {OldEdit, NewEdit, ConfirmEdit})
            box->clear();
        OldEdit->setFocus();
        throw AppError(OldPasswordMismatchMessage);
    case PasswordCheck::NewMismatch:
        NewEdit->clear();
        ConfirmEdit->clear();
        NewEdit->setFocus();
        throw AppError(NewPasswordMismatchMessage);
    case PasswordCheck::Accepted:
        break;
    }
    // An empty new password needs a yes to a question whose default is no; a no goes back to the
    // new box with nothing written.
    if (changedPassword(NewEdit->text()).isEmpty() &&
        !ui::prompter().confirmDefaultNo(emptyNewPasswordQuestion(SysParam.CurrentUser.UserName))) {
        NewEdit->setFocus();
        return;
    }
    db::TableCursor& users = DataModules().SysAdoTable;
    users.edit();
    users.fieldByName(PasswordField)->setValue(changedPassword(NewEdit->text()));
    try {
        users.post();
    } catch (...) {
        // The edit is cancelled so the shared table is not left editing the row, and the rethrown
        // error is shown by the click's wrapper.
        users.cancel();
        throw;
    }
    ui::prompter().message(ui::MessageKind::Information,
                           passwordChangedMessage(SysParam.CurrentUser.UserName), QStringLiteral("提示信息"));
    accept();
}

void ChangePassword()
{
    TPassWordDlg dialog(QApplication::activeWindow());
    dialog.LoadUser();
    ui::prompter().runModal(dialog);
}

} // namespace dorvex
