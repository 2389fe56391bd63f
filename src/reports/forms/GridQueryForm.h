#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace dorvex {

namespace db {
class DataSource;
}
namespace reports {
class DataSetRows;
enum class ExportFormat;
}

class ColumnChooser;
class GroupByBox;
class QueryGrid;

// "统计分析": one data set of the application database grouped, counted, sorted, copied and
// exported; it changes no data.
class TGridQueryForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGridQueryForm(QWidget* parent = nullptr);
    ~TGridQueryForm() override;

    // Builds the grid over the data module's shared table cursor, which is open on the set.
    void PrepareGrid();

    QueryGrid* Grid() const { return grid_; }
    GroupByBox* GroupBox() const { return groupBox_; }
    QLabel* SummaryFooter() const { return summary_; }
    ColumnChooser* Chooser() const { return chooser_; }
    QMenu* pmDetail;
    QAction* GroupPanelItem;
    QAction* SummaryPanelItem;
    QAction* ColumnChooserItem;
    QAction* AutoWidthItem;
    QAction* AutoPreviewItem;

    void ExpandAllClick();
    void CollapseAllClick();
    void CopyToClipboardClick();
    void SaveSelectedToTextClick();
    void SaveToXmlClick();
    void SaveToHtmlClick();
    void SaveToExcelClick();

private:
    void buildMenus();
    void showGrouping();
    void showHiddenColumns();
    // Every row to a file chosen under the entry: the format is the entry's (of those it offers,
    // the one the name's extension names, else the first), the proposed name's extension added
    // to a name without one.
    void exportAll(const QString& title, const QString& filter, const QList<reports::ExportFormat>& offered,
                   const QString& name);

    db::DataSource* QuerySource;
    std::unique_ptr<reports::DataSetRows> rows_;
    QMenuBar* menuBar_;
    GroupByBox* groupBox_;
    QueryGrid* grid_ = nullptr;
    QLabel* summary_;
    ColumnChooser* chooser_;
    QString lastTextFile_;
    QString exportFolder_;
};

// Opens the query grid on a data set of the catalogue, with a filter (empty: all rows) and in
// the set's key order when asked, and returns when the user closes it. An unknown set or a
// filter the cursor refuses is an error; the window is then not shown.
void ShowGridQuery(const QString& identifier, const QString& filter, bool useIndex);

} // namespace dorvex
