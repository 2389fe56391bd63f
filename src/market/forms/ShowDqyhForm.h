#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dorvex {

struct ExpiringStallsList;

// The list of stalls whose lease has ended or ends within a week ("到期客户显示").
class TShowDqyhForm : public QDialog
{
    Q_OBJECT
public:
    explicit TShowDqyhForm(QWidget* parent = nullptr);

    void showList(const ExpiringStallsList& list);
    // The list as it is printed: the memo's lines, "\r\n" between them.
    QString listText() const;

    QPlainTextEdit* Memo;
    QLabel* SummaryLabel;
    QPushButton* BtnPrint; // "打印"
    QPushButton* BtnClose; // "关闭"

    void BtnPrintClick();

private:
    QString listText_;
};

// Title of the print job of the list.
inline const QString ExpiringListPrintTitle = QStringLiteral("到期用户列表");

// The lease-expiry reminder: lists the due stalls in a modal window. When nothing is due it
// says so only when announce is set.
void ShowExpiringStalls(bool announce);

} // namespace dorvex
