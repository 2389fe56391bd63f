#pragma once

#include "tools/ScriptText.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dorvex {

// The find and the replace dialog of the script manager in one window: it stays open beside the
// editor; its buttons call the manager back.
class TScriptFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TScriptFindDialog(QWidget* parent = nullptr);

    QLineEdit* FindEdit;
    QLabel* ReplaceLabel;
    QLineEdit* ReplaceEdit;
    QCheckBox* MatchCase; // "区分大小写"
    QCheckBox* WholeWord; // "全字匹配"
    QPushButton* BtnFindNext;
    QPushButton* BtnReplace;
    QPushButton* BtnReplaceAll;
    QPushButton* BtnClose;

    // Find only, or find and replace.
    void setReplacing(bool replacing);
    tools::FindOptions options() const;

signals:
    void findNext();
    void replace();
    void replaceAll();
};

} // namespace dorvex
