#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace dorvex::db {
class QueryCursor;
}

namespace dorvex {

// "重置数据源表的SQL语句": the source query's statement, edited and run again in place.
class TDataUpdateForm : public QDialog
{
    Q_OBJECT
public:
    TDataUpdateForm(db::QueryCursor& source, QWidget* parent = nullptr);

    QPlainTextEdit* SqlMemo;
    QPushButton* BtnRun;  // "执行(&R)": the source reopened on the text; the dialog stays
    QPushButton* BtnExit; // "退出(&X)"

    void BtnRunClick();

private:
    db::QueryCursor& source_;
};

} // namespace dorvex
