#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace dorvex {

// "选择输出字段": picks fields of the data module's shared query, which the caller opens first,
// into an ordered list. The caller runs it modally and reads chosenFields() after OK.
class TOutputDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOutputDlg(QWidget* owner = nullptr);

    QStringList chosenFields() const;

    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExAllBtnClick();

    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

private:
    void moveSelected(QListWidget& from, QListWidget& to);
    void moveAll(QListWidget& from, QListWidget& to);
    void showMoved(QListWidget& from, QListWidget& to, QStringList fromEntries, QStringList toEntries, int select);
    void updateButtons();
};

} // namespace dorvex
