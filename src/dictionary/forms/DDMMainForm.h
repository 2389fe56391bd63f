#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace dorvex {

namespace ui {
class DbGrid;
}

// The data dictionary manager ("数据字典管理器"): the data sets of the catalogue beside the items
// of the current one, on the data module's shared catalogue cursors, with the commands that edit,
// reorder, copy and print them and that create, drop or edit a set's table.
class TDDMMainForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDDMMainForm(QWidget* parent = nullptr);

    QMenuBar* MainMenu;
    QToolBar* ToolBar1;
    QAction* BtnPrintSets;   // "打印数据集列表"
    QAction* BtnPrintItems;  // "打印数据集字段列表"
    QAction* BtnEditSet;     // "编辑数据集"
    QAction* BtnEditItems;   // "编辑数据项"
    QAction* BtnCopySet;     // no hint: copy the data set
    QAction* BtnGenerateSql; // "生成创建表的SQL语句"
    QAction* BtnDropTable;   // "删除数据集对应的表"
    QAction* BtnCreateTable; // "创建数据集对应的表"
    QAction* BtnEditTable;   // "编辑数据集对应的表"
    QAction* BtnAbout;       // "关于", no action
    QAction* BtnExit;        // "退出"
    QLineEdit* LocateEdit;
    QSplitter* Splitter1;
    ui::DbGrid* DBGridEh1; // the data sets
    ui::DbGrid* DBGridEh2; // the items of the current set
    QStatusBar* StatusBar1;

    // Handlers, callable as the user's actions.
    void LocateEditEnter();
    void EditDataSet();
    void EditDataItems();
    void CopyDataSetClick();
    void GenerateSqlClick();
    void DropTableClick();
    void CreateTableClick();
    void EditTableClick();
    void PrintSetListClick();
    void PrintItemListClick();

private:
    void buildToolBar();
    void buildMenu();
    QWidget* buildLocateBar();
    void dressSetGrid();
    void dressItemGrid();
    QString currentSet() const;
};

// Creates the manager, runs it modally and frees it.
void ShowDataDictionaryManager();

} // namespace dorvex
