#pragma once

#include "market/Industries.h"
#include "market/StallHolder.h"
#include "platform/db/DataSource.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QPushButton;

namespace dorvex {

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace ui {
class DataBound;
class DbComboBox;
class DbEdit;
} // namespace ui

class TFieldBox;

// "摊位管理": the owner and lease of one stall, edited in place on the current row of the stall
// rows. Leaving the start date, the term or the industry derives the end date, the user type,
// the total rent and the industry number; closing asks whether to save an edited row and refuses
// empty required fields; "注销" clears the stall to free at once.
class TOwnerForm : public QDialog
{
    Q_OBJECT
public:
    TOwnerForm(db::DataSet& stalls, db::Connection& connection, QWidget* parent = nullptr);
    ~TOwnerForm() override;

    TFieldBox* SSGQ_Box; // "所属管区"
    TFieldBox* TWBH_Box; // "摊位编号"
    ui::DbEdit* SFZH_Edit;
    ui::DbEdit* YZXM_Edit;
    ui::DbComboBox* XB_Box;
    ui::DbEdit* NL_Edit;
    ui::DbEdit* LXDZ_Edit;
    ui::DbEdit* LXDH_Edit;
    ui::DbComboBox* CSHY_Box;
    ui::DbEdit* KSRQ_Edit;
    ui::DbEdit* ZYQX_Edit;
    TFieldBox* JSRQ_Box;
    ui::DbComboBox* YHLX_Box;
    TFieldBox* YZJG_Box;
    TFieldBox* ZZJ_Box;
    TFieldBox* TWLX_Box;
    TFieldBox* TWMJ_Box;
    QPushButton* BtnClear; // "注销"
    QPushButton* BtnExit;  // "退出"

    const QList<market::Industry>& industries() const { return industries_; }

    // The lease hooks, run when the control is left.
    void KSRQExit();
    void ZYQXExit();
    void CSHYExit();
    void BtnClearClick();
    // Whether the form may close: an edited row is saved (or dropped) as the user answers.
    bool FormCloseQuery();
    void reject() override;

private:
    ui::DbEdit* addEdit(const QString& column);
    ui::DbComboBox* addList(const QString& column, const QStringList& items);
    TFieldBox* addBox(const QString& column);
    void focusChanged(QWidget* left, QWidget* entered);
    void saveStall();

    db::DataSet& stalls_;
    db::Connection& connection_;
    db::DataSource source_;
    QList<market::Industry> industries_;
    // The controls the user types in, by column, in the order Enter moves through them.
    QList<ui::DataBound*> bound_;
    QHash<QString, QWidget*> controls_;
    // Who held the stall when the form was read: what a save relies on.
    market::StallHolder shown_;
    QMetaObject::Connection focusWatch_;
};

// The owner form on the current stall of the shared stall rows (UserADOQuery), modal.
void ShowOwnerForm();

} // namespace dorvex
