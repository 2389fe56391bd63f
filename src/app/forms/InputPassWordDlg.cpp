/*
 * Provides the login dialog and RunLogin, which fills it from the Users table and runs it. Row 0
 * of the name list is a placeholder checked against the developer pass phrase. Any other row is
 * located in the table to load the expected password, and that locate leaves the cursor on the row
 * whose name and level OkBtnClick copies into SysParam.CurrentUser. The expected password is
 * reloaded on window activation, on focus leaving the list and on each change of choice. The table
 * stays open for the whole modal run.
 */
#include "app/forms/InputPassWordDlg.h"

#include "app/ConfigFiles.h"
#include "app/DataModules.h"
#include "app/Login.h"
#include "app/SysParam.h"
#include "platform/db/Field.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/PasswordBox.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dorvex {

namespace {

db::TableCursor& usersTable()
{
    return DataModules().SysAdoTable;
}

} // namespace

TInputPassWordDlg::TInputPassWordDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputPassWordDlg"));
    setWindowTitle(QStringLiteral("用户验证"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    YHMC_BOX = new QComboBox(this);
    YHMC_BOX->setEditable(false);
    YHMC_BOX->setMinimumWidth(200);
    PASS_Edit = new QLineEdit(this);
    ui::showAsPasswordBox(*PASS_Edit);
    // Window managers may cut a long caption short; the dialog itself always says it.
    AttemptsLabel = new QLabel(this);
    AttemptsLabel->setObjectName(QStringLiteral("AttemptsLabel"));
    AttemptsLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    AttemptsLabel->hide();
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("用户名称"), this), 0, 0);
    fields->addWidget(YHMC_BOX, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("验证密码"), this), 1, 0);
    fields->addWidget(PASS_Edit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(AttemptsLabel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkBtn, &QPushButton::clicked, this, ui::showingErrors(this, &TInputPassWordDlg::OkBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The expected password follows the list when it loses the focus, and also when the
    // choice changes, so that Enter pressed in the list checks against the entry shown.
    YHMC_BOX->installEventFilter(this);
    connect(YHMC_BOX, &QComboBox::currentIndexChanged, this,
            ui::showingErrors(this, &TInputPassWordDlg::LoadExpectedPassword));
    PASS_Edit->setFocus();
}

bool TInputPassWordDlg::placeholderShown() const
{
    // Also true for index -1, an empty list.
    return YHMC_BOX->currentIndex() <= 0;
}

void TInputPassWordDlg::LoadExpectedPassword()
{
    if (placeholderShown()) {
        expectedPassword_ = DeveloperPassPhrase;
        return;
    }
    db::TableCursor& users = usersTable();
    // On a match the shared cursor rests on this row until the next locate.
    if (users.locate(QStringLiteral("UserName"), {YHMC_BOX->currentText()},
                     db::LocateOption::CaseInsensitive))
        expectedPassword_ = storedPassword(users.fieldByName(QStringLiteral("PassWord"))->asString());
    else
        expectedPassword_.reset(); // the user is gone from the table: nothing matches
}

void TInputPassWordDlg::OkBtnClick()
{
    // The entry is normalised with typedPassword before comparing; an unset expected password
    // fails every entry.
    const QString typed = typedPassword(PASS_Edit->text());
    if (!expectedPassword_ || typed != *expectedPassword_) {
        // Each failure counts; e.g. with LoginAttempts 3, the third wrong entry shows the refusal
        // and rejects the dialog.
        ++wrongAttempts_;
        setWindowTitle(wrongPasswordCaption(wrongAttempts_));
        AttemptsLabel->setText(wrongPasswordCaption(wrongAttempts_));
        AttemptsLabel->show();
        PASS_Edit->clear();
        PASS_Edit->setFocus();
    } else if (!placeholderShown()) {
        db::TableCursor& users = usersTable();
        // Name and level are read from the row the last locate left current.
        SysParam.CurrentUser = {QStringLiteral("001"),
                                users.fieldByName(QStringLiteral("UserName"))->asString(),
                                users.fieldByName(QStringLiteral("UserType"))->asString()};
        loggedIn_ = true;
    } else {
        SysParam.CurrentUser = {QStringLiteral("999"), DeveloperUserName, DeveloperLevel};
        loggedIn_ = true;
    }
    if (loggedIn_)
        accept();
    else if (wrongAttempts_ >= LoginAttempts) {
        // The refusal names SysParam.CurrentUser, still the previous user since no login
        // succeeded.
        ui::prompter().warning(loginRefusedMessage(SysParam.CurrentUser.UserName));
        reject();
    }
}

bool TInputPassWordDlg::event(QEvent* event)
{
    // Reloading each time the dialog becomes the active window keeps the expected password in step
    // with the choice shown.
    if (event->type() == QEvent::WindowActivate)
        LoadExpectedPassword();
    return QDialog::event(event);
}

bool TInputPassWordDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == YHMC_BOX && event->type() == QEvent::FocusOut)
        LoadExpectedPassword();
    return QDialog::eventFilter(watched, event);
}

bool RunLogin(const std::function<void()>& applyUser)
{
    TInputPassWordDlg dialog;
    const int lastChoice = config::lastLoginChoice();
    dialog.YHMC_BOX->addItem(LoginPlaceholder);

    TDataModules& modules = DataModules();
    db::TableCursor& users = modules.SysAdoTable;
    // The cursor is reopened on the system connection without sort fields, so the list follows the
    // table's own row order.
    users.close();
    users.setConnection(&modules.SysADOConnection);
    users.setSortFields(QString());
    users.setTableName(QStringLiteral("Users"));
    users.open();
    // Closes the table on every way out of RunLogin, exceptions included, and only after the modal
    // run, since LoadExpectedPassword locates in it.
    struct CloseUsers
    {
        db::TableCursor& table;
        ~CloseUsers() { table.close(); }
    } closeUsers{users};

    db::Field* userName = users.fieldByName(QStringLiteral("UserName"));
    for (users.first(); !users.eof(); users.next())
        dialog.YHMC_BOX->addItem(userName->asString());
    // A remembered position past the end of the list (users deleted since) falls back to
    // the placeholder rather than to whatever row the table was left on.
    const int count = dialog.YHMC_BOX->count();
    // E.g. a saved choice of 5 with three users (count 4) falls back to 0.
    dialog.YHMC_BOX->setCurrentIndex(lastChoice >= 0 && lastChoice < count ? lastChoice : 0);
    // Called directly because setCurrentIndex emits no change signal when the index stays 0.
    dialog.LoadExpectedPassword();
    dialog.PASS_Edit->setFocus();

    ui::prompter().runModal(dialog);
    if (!dialog.loggedIn())
        return false;
    // The caller's update runs before the choice is saved, so a failing save, shown as an error,
    // still counts as a login.
    if (applyUser)
        applyUser();
    try {
        config::setLastLoginChoice(dialog.YHMC_BOX->currentIndex());
    } catch (const std::exception& error) {
        ui::showError(error);
    }
    return true;
}

} // namespace dorvex
