#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dorvex::ui {

// Builds a connection string from its pieces: the provider (every engine the data layer offers),
// the database file and, for the encrypted file, its password.
class TConnectionBuildDlg : public QDialog
{
    Q_OBJECT
public:
    // Preset from the pieces of the given string.
    explicit TConnectionBuildDlg(const QString& connectionString, QWidget* parent = nullptr);

    QComboBox* ProviderBox;
    QLineEdit* FileEdit;
    QPushButton* BtnBrowse;
    QLineEdit* PasswordEdit;
    QPushButton* BtnTest; // "测试连接"
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    QString connectionString() const;

    void BtnBrowseClick();
    // Opens the database once, as the string says, and tells how it went.
    void BtnTestClick();
    void accept() override;

private:
    void providerChanged();
    // The pieces are complete and name a file that exists; otherwise says what is missing,
    // puts the focus there and returns false.
    bool checkPieces();
};

} // namespace dorvex::ui
