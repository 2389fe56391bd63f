#pragma once

#include "market/ExpiringStalls.h"
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dorvex {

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
    ExpiringStallsList list_;
};

// The lease-expiry reminder: lists the due stalls in a modal window. When nothing is due it
// says so only when announce is set.
void ShowExpiringStalls(bool announce);

} // namespace dorvex
