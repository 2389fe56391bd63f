#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvex {

// The login dialog: pick a user, type the password, three attempts.
// Reads the user table through the shared SysAdoTable, which the caller has opened.
class TInputPassWordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TInputPassWordDlg(QWidget* parent = nullptr);

    QComboBox* YHMC_BOX;
    QLineEdit* PASS_Edit;
    QLabel* AttemptsLabel; // after a wrong password: the attempts left, as in the caption
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    bool loggedIn() const { return loggedIn_; }
    int wrongAttempts() const { return wrongAttempts_; }

    // Loads the expected password of the entry the list shows.
    void LoadExpectedPassword();
    void OkBtnClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool placeholderShown() const;

    int wrongAttempts_ = 0;
    bool loggedIn_ = false;
    std::optional<QString> expectedPassword_; // none when the shown user is not in the table
};

// Runs the login; true when a user logged in. On success it sets CurrentUser, calls applyUser
// (the desktop's hint and menus for the new user) and only then remembers the chosen entry in
// ShellDesktop.ini. A failing write is shown as an error and the login stands: the program
// folder being read-only is no reason to refuse a user who gave the right password.
bool RunLogin(const std::function<void()>& applyUser = {});

} // namespace dorvex
