#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dorvex::db {
class Connection;
}

namespace dorvex::ui {

// The connection-string editor: the user types a connection string (or builds one from its
// pieces) or names a data link file that holds one.
class TConnectionEditForm : public QDialog
{
    Q_OBJECT
public:
    explicit TConnectionEditForm(const QString& connectionString, QWidget* parent = nullptr);

    QRadioButton* UseLinkFile;   // "使用数据连接文件"
    QLineEdit* LinkFileEdit;
    QPushButton* BtnBrowseLink;
    QRadioButton* UseString;     // "使用连接字符串"
    QLineEdit* ConnectionEdit;
    QPushButton* BtnBuild;       // "生成...": the pieces dialog
    QPushButton* BtnSaveLink;    // writes the string into a data link file
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // The string confirmed by OK (read from the link file when that was chosen).
    const QString& connectionString() const { return chosen_; }

    void BtnBrowseLinkClick();
    void BtnBuildClick();
    void BtnSaveLinkClick();
    void accept() override;

private:
    void sourceChanged();

    QString chosen_;
};

// Runs the editor on the connection's string. True when the user confirmed a string other than
// the one it had, which the connection then carries (it is not opened); otherwise the connection
// is left alone.
bool EditConnectionString(db::Connection& connection, QWidget* parent = nullptr);

// A tool's "open the database": the editor, then the connection opened on the chosen string. A
// string that does not open throws the engine's error and leaves the connection as it was, its
// string and whether it was open. Cancelled, an open connection stays open and a closed one is
// opened on the string it keeps (none is an error).
void ChooseAndOpenConnection(db::Connection& connection, QWidget* parent = nullptr);

} // namespace dorvex::ui
