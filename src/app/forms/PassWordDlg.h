#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvex {

// "修改密码": the logged-in user replaces his password after typing the old one.
class TPassWordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPassWordDlg(QWidget* parent = nullptr);

    QLabel* UserNameLabel;
    QLineEdit* OldEdit;     // "旧密码"
    QLineEdit* NewEdit;     // "新密码"
    QLineEdit* ConfirmEdit; // "确认新密码"
    QPushButton* OkBtn;     // "确定"
    QPushButton* CancelBtn; // "取消"

    // Finds the logged-in user's row in the shared SysAdoTable (name without regard to case) and
    // keeps his stored password, trimmed and in capitals, as the one expected.
    void LoadUser();
    void OkBtnClick();

private:
    QString expectedOld_;
};

// The password change of the logged-in user, modal; freed when it closes.
void ChangePassword();

} // namespace dorvex
