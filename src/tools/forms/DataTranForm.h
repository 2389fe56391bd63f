#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"
#include "tools/RecordTransfer.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace dorvex::ui {
class DbGrid;
}

namespace dorvex {

// "数据记录转移工具": copies the rows of a table of one database into a table of another
// through a field mapping kept per source table in init.Ini.
class TDataTranForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDataTranForm(QWidget* parent = nullptr);
    ~TDataTranForm() override;

    db::Connection SADOConnection; // the source database
    db::Connection OADOConnection; // the target database
    db::QueryCursor SourceTable;   // the source rows
    db::TableCursor ObjectTable;   // the target table; rows are appended to it
    db::DataSource SourceData;
    db::DataSource ObjectData;

    QToolBar* ToolBar1;
    QAction* BtnReset;    // "重置源表"
    QAction* BtnClear;    // "清空目标"
    QAction* BtnTest;     // "数据测试"
    QAction* BtnErrors;   // "错误信息", a toggle
    QAction* BtnTransfer; // "数据转移"
    QAction* BtnHelp;     // "帮助信息"
    QAction* BtnExit;     // "退出系统"
    QComboBox* SourceBox; // the source tables, "< 请选择一个数据库 >" first
    QToolButton* BtnOpenSource;
    QComboBox* TargetBox;
    QToolButton* BtnOpenTarget;
    QTableWidget* SourceFields; // 序号, 字段名称, 字段类型, 长度
    QTableWidget* TargetFields;
    QPlainTextEdit* MappingMemo;
    QPushButton* BtnDerive;      // "取对应值"
    QPushButton* BtnSaveMapping; // "保存信息"
    ui::DbGrid* SourceGrid;
    ui::DbGrid* TargetGrid;
    QPlainTextEdit* ErrorMemo; // hidden at first
    QLabel* PercentLabel;
    QProgressBar* ProgressBar;
    QLabel* HintLabel;
    QLabel* SourcePosLabel;
    QLabel* TargetCountLabel;

    const tools::TransferErrorLog& errorLog() const { return log_; }

    void BtnOpenSourceClick();
    void BtnOpenTargetClick();
    void SourceBoxChange();
    void TargetBoxChange();
    void BtnDeriveClick();
    void BtnSaveMappingClick();
    void BtnTestClick();
    void BtnTransferClick();
    void BtnClearClick();
    void BtnResetClick();
    void BtnErrorsClick();
    void BtnHelpClick();

private:
    QWidget* buildLeftColumn();
    QWidget* buildMiddleColumn();
    QWidget* buildRightColumn();
    void buildToolBar();
    void buildStatusBar(QLayout& layout);
    void fillTableList(QComboBox& box, db::Connection& connection);
    void run(tools::TransferMode mode);
    void showErrorLog();
    void showSourcePosition();
    void showTargetCount();

    tools::TransferErrorLog log_;
    QString sourceTableName_;
    QString targetTableName_;
};

// The transfer window, modal; freed when it closes.
void ShowDataTransfer();

} // namespace dorvex
