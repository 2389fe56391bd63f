/*
 * Main window of the data dictionary manager. It shows a set grid over DD_SET beside an item grid
 * over DD_FLD, both read-only. Toolbar and menu actions open the set and item editors, copy a set,
 * and show its CREATE TABLE statement. Others drop, create or edit the matching table in the
 * application database. Every action works on the current DD_SET row. dressSetGrid and
 * dressItemGrid choose the visible columns and titles and run again after each model reset.
 * ShowDataDictionaryManager runs the window modally over the active window.
 */
#include "dictionary/forms/DDMMainForm.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "dictionary/CopyDataSet.h"
#include "dictionary/CreateTableSql.h"
#include "dictionary/forms/CatalogueManagerParts.h"
#include "dictionary/forms/EditTableForm.h"
#include "dictionary/forms/FormDD_FLD.h"
#include "dictionary/forms/FormDD_SET.h"
#include "platform/db/QueryCursor.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FormDialogs.h"
#include "platform/ui/GridListPrint.h"
#include "platform/ui/KeepOpenOnEscape.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// Used to read the current set and to hide the key column in the item grid.
const QString SetKey = QStringLiteral("数据集标识");

// The item columns the field list printout leaves out; 控件序号 is hidden in the grid anyway.
const QStringList ItemColumnsNotPrinted{QStringLiteral("控件序号"), QStringLiteral("控件类型"),
                                        QStringLiteral("控件宽度"), QStringLiteral("取值参数"),
                                        QStringLiteral("赋值参数"), QStringLiteral("编辑性"),
                                        QStringLiteral("浏览性"),   QStringLiteral("定位性")};

// Shows the item columns hidden for the printout again, whatever happened meanwhile.
class PrintedColumnsRestorer
{
public:
    // The constructor hides the columns left out of the printout, and the destructor shows them
    // again.
    explicit PrintedColumnsRestorer(ui::DbGrid& grid) : grid_(grid)
    {
        for (const QString& field : ItemColumnsNotPrinted)
            setColumnHidden(grid_, field, true);
    }
    ~PrintedColumnsRestorer()
    {
        // Every listed column is shown again except 控件序号, which dressItemGrid keeps hidden. This
        // also runs when the preview throws.
        for (const QString& field : ItemColumnsNotPrinted)
            setColumnHidden(grid_, field, field == QStringLiteral("控件序号"));
    }
    PrintedColumnsRestorer(const PrintedColumnsRestorer&) = delete;
    PrintedColumnsRestorer& operator=(const PrintedColumnsRestorer&) = delete;

private:
    ui::DbGrid& grid_;
};

// The table name is placed into the statement unquoted. open fails with the engine's error when
// the table is missing.
qint64 rowCount(db::Connection& connection, const QString& table)
{
    db::QueryCursor count;
    count.setConnection(&connection);
    // The count is read from the first column of the result's single row.
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    count.open();
    return count.field(0)->asInteger();
}

} // namespace

TDDMMainForm::TDDMMainForm(QWidget* parent)
    : QDialog(parent), MainMenu(new QMenuBar(this)), ToolBar1(new QToolBar(this)),
      LocateEdit(new QLineEdit(this)), Splitter1(new QSplitter(Qt::Horizontal, this)),
      DBGridEh1(new ui::DbGrid(Splitter1)), DBGridEh2(new ui::DbGrid(Splitter1)),
      StatusBar1(new QStatusBar(this))
{
    setWindowTitle(QStringLiteral("数据字典管理器"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    ui::keepOpenOnEscape(*this);
    buildToolBar();
    buildMenu();

    TDataModules& modules = DataModules();
    DBGridEh1->setDataSource(&modules.Source_DD_SET);
    DBGridEh2->setDataSource(&modules.Source_DD_FLD);
    // Both grids are read-only, so records change only through the editor dialogs.
    for (ui::DbGrid* grid : {DBGridEh1, DBGridEh2})
        grid->setReadOnly(true);
    // The grids are dressed once here and again after each reset, since reopening a cursor
    // rebuilds its fields and columns.
    dressSetGrid();
    dressItemGrid();
    // Reopening a catalogue cursor makes its fields and grid columns anew.
    connect(&DBGridEh1->dataModel(), &QAbstractItemModel::modelReset, this, &TDDMMainForm::dressSetGrid);
    connect(&DBGridEh2->dataModel(), &QAbstractItemModel::modelReset, this, &TDDMMainForm::dressItemGrid);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this,
            ui::showingErrors(this, &TDDMMainForm::EditDataSet));
    connect(DBGridEh2, &QAbstractItemView::doubleClicked, this,
            ui::showingErrors(this, &TDDMMainForm::EditDataItems));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ToolBar1);
    layout->addWidget(buildLocateBar());
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
}

void TDDMMainForm::buildToolBar()
{
    // With a null handler the action is left unconnected, and the caller wires it up itself where
    // needed.
    const auto add = [this](QStyle::StandardPixmap picture, const QString& hint,
                            void (TDDMMainForm::*handler)()) {
        QAction* action = addToolButton(*ToolBar1, picture, hint);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
        return action;
    };
    BtnPrintSets = add(QStyle::SP_FileDialogListView, QStringLiteral("打印数据集列表"),
                       &TDDMMainForm::PrintSetListClick);
    BtnPrintItems = add(QStyle::SP_FileDialogDetailedView, QStringLiteral("打印数据集字段列表"),
                        &TDDMMainForm::PrintItemListClick);
    ToolBar1->addSeparator();
    BtnEditSet = add(QStyle::SP_FileDialogInfoView, QStringLiteral("编辑数据集"), &TDDMMainForm::EditDataSet);
    BtnEditItems =
        add(QStyle::SP_FileDialogContentsView, QStringLiteral("编辑数据项"), &TDDMMainForm::EditDataItems);
    BtnCopySet = add(QStyle::SP_FileDialogNewFolder, QString(), &TDDMMainForm::CopyDataSetClick);
    // The copy button gets an empty tip, in line with its empty hint.
    BtnCopySet->setToolTip(QString());
    ToolBar1->addSeparator();
    BtnGenerateSql =
        add(QStyle::SP_FileIcon, QStringLiteral("生成创建表的SQL语句"), &TDDMMainForm::GenerateSqlClick);
    BtnDropTable =
        add(QStyle::SP_TrashIcon, QStringLiteral("删除数据集对应的表"), &TDDMMainForm::DropTableClick);
    BtnCreateTable =
        add(QStyle::SP_DriveHDIcon, QStringLiteral("创建数据集对应的表"), &TDDMMainForm::CreateTableClick);
    BtnEditTable =
        add(QStyle::SP_DirOpenIcon, QStringLiteral("编辑数据集对应的表"), &TDDMMainForm::EditTableClick);
    ToolBar1->addSeparator();
    BtnAbout = add(QStyle::SP_MessageBoxInformation, QStringLiteral("关于"), nullptr);
    BtnExit = add(QStyle::SP_DialogCloseButton, QStringLiteral("退出"), nullptr);
    connect(BtnExit, &QAction::triggered, this, &QDialog::close);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TDDMMainForm::buildMenu()
{
    QMenu* file = MainMenu->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("另存"));
    file->addAction(QStringLiteral("打印"));
    file->addSeparator();
    connect(file->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QDialog::close);
    QMenu* tools = MainMenu->addMenu(QStringLiteral("工具"));
    connect(tools->addAction(QStringLiteral("编辑数据集")), &QAction::triggered, this,
            ui::showingErrors(this, &TDDMMainForm::EditDataSet));
    connect(tools->addAction(QStringLiteral("编辑数据项")), &QAction::triggered, this,
            ui::showingErrors(this, &TDDMMainForm::EditDataItems));
    tools->addSeparator();
    connect(tools->addAction(QStringLiteral("生成SQL语句")), &QAction::triggered, this,
            ui::showingErrors(this, &TDDMMainForm::GenerateSqlClick));
    tools->addSeparator();
    connect(tools->addAction(QStringLiteral("删除对应表")), &QAction::triggered, this,
            ui::showingErrors(this, &TDDMMainForm::DropTableClick));
    connect(tools->addAction(QStringLiteral("创建对应表")), &QAction::triggered, this,
            ui::showingErrors(this, &TDDMMainForm::CreateTableClick));
    MainMenu->addMenu(QStringLiteral("关于"))->addAction(QStringLiteral("关于"));
}

QWidget* TDDMMainForm::buildLocateBar()
{
    // Enter in the locate box runs LocateEditEnter through ui::showingErrors.
    connect(LocateEdit, &QLineEdit::returnPressed, this,
            ui::showingErrors(this, &TDDMMainForm::LocateEditEnter));
    return makeLocateBar(this, QStringLiteral("转到指定的数据集："), *LocateEdit);
}

void TDDMMainForm::dressSetGrid()
{
    // The set grid shows only the identifier and the name.
    showOnlyColumns(*DBGridEh1, {SetKey, QStringLiteral("数据集名称")});
}

void TDDMMainForm::dressItemGrid()
{
    db::DataSet& items = DataModules().DD_FLD;
    setTitle(items, QStringLiteral("数据项序号"), QStringLiteral("序号"));
    setTitle(items, QStringLiteral("数据类型"), QStringLiteral("类型"));
    // The type column of the grid is centered.
    if (db::Field* type = items.findField(QStringLiteral("数据类型")))
        type->setAlignment(Qt::AlignHCenter);
    // The set key is hidden because the set grid already shows it. 控件序号 is hidden as well.
    setColumnHidden(*DBGridEh2, SetKey, true);
    setColumnHidden(*DBGridEh2, QStringLiteral("控件序号"), true);
    // Runs after the titles are set, so the headers repaint and the columns refit to the new
    // titles.
    showNewTitles(*DBGridEh2);
}

QString TDDMMainForm::currentSet() const
{
    return DataModules().DD_SET.fieldByName(SetKey)->asString();
}

void TDDMMainForm::LocateEditEnter()
{
    locateByPrefix(DataModules().DD_SET, SetKey, *LocateEdit);
}

void TDDMMainForm::EditDataSet()
{
    runEditor<TFormDD_SET>(this);
}

void TDDMMainForm::EditDataItems()
{
    runEditor<TFormDD_FLD>(this);
}

void TDDMMainForm::CopyDataSetClick()
{
    QString identifier;
    // The copy runs only when InputString returns true, and it uses the identifier typed there.
    if (InputString(QStringLiteral("复制数据集"), QStringLiteral("请输入新的数据集标识："), identifier))
        CopyDataSet(DataModules(), identifier);
}

void TDDMMainForm::GenerateSqlClick()
{
    const QString sql = StoreCreateTableSql(DataModules());
    // UpperCaseAscii is applied to the generated statement before it is shown.
    ui::prompter().information(QStringLiteral("当前数据集的创建SQL语句如下：\r\n") + UpperCaseAscii(sql));
}

void TDDMMainForm::DropTableClick()
{
    const QString set = currentSet();
    // The table is dropped from the application database, which is a different connection from the
    // one holding the catalogue cursors.
    db::Connection& application = DataModules().UserADOConnection;
    // Counted first: a table that is not there fails here with the engine's error, unasked.
    const QString question =
        QStringLiteral("你确信要删除应用数据库中的“") + set +
        QStringLiteral("”表吗？\n表中现有%1条记录，删除后无法恢复。").arg(rowCount(application, set));
    // Cancel is the default button, so only an explicit OK drops the table. The table name goes
    // into the statement unquoted.
    if (ui::prompter().message(ui::MessageKind::Question, question, ui::DefaultCaption,
                               ui::Buttons::OkCancelDefaultCancel) == ui::Answer::Ok)
        ExecuteStatement(application, QStringLiteral("DROP TABLE ") + set);
}

void TDDMMainForm::CreateTableClick()
{
    TDataModules& modules = DataModules();
    // The statement comes from the 创建SQL column of the current DD_SET row. When that is empty,
    // nothing runs and no message is shown.
    const QString sql = modules.DD_SET.fieldByName(QStringLiteral("创建SQL"))->asString();
    if (sql.isEmpty())
        return;
    ExecuteStatement(modules.UserADOConnection, sql);
    // The application database named by its file.
    const QString database = QFileInfo(modules.UserADOConnection.databaseName()).fileName().toUpper();
    ui::prompter().information(QStringLiteral("数据库“") + database + QStringLiteral("”中的“") +
                               currentSet() + QStringLiteral("”表创建成功！"));
}

void TDDMMainForm::EditTableClick()
{
    ShowTableEditor(currentSet(), QString(), true, true);
}

void TDDMMainForm::PrintSetListClick()
{
    ui::previewPrintJob(GridListPrintJob(*DBGridEh1, QStringLiteral("数据集列表")));
}

void TDDMMainForm::PrintItemListClick()
{
    // The restorer hides the unprinted columns for as long as the preview runs, then shows them
    // again even if the preview throws.
    const PrintedColumnsRestorer restorer(*DBGridEh2);
    ui::previewPrintJob(GridListPrintJob(*DBGridEh2, QStringLiteral("表：") + currentSet() +
                                                         QStringLiteral("的数据字段列表")));
}

void ShowDataDictionaryManager()
{
    // The active window becomes the dialog's parent, so the modal window opens over whichever
    // window was in front.
    TDDMMainForm form(QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
