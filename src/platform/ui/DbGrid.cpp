#include "platform/ui/DbGrid.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/DisplayRows.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace dorvex::ui {

namespace {

constexpr int IndicatorMargin = 8;

// Typing into a cell puts the data set into Edit; the delegate remembers the editor it
// opens, so that the grid can hand its text over before a post.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(DbGrid* grid, QPointer<QWidget>& openEditor)
        : QStyledItemDelegate(grid), grid_(grid), openEditor_(openEditor)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            QObject::connect(line, &QLineEdit::textEdited, grid_, [grid = grid_] { startEditing(grid); });
        openEditor_ = editor;
        return editor;
    }

private:
    static void startEditing(DbGrid* grid)
    {
        db::DataSet* set = grid->dataModel().dataSet();
        runShowingErrorsLater([set] {
            if (set && !set->isEditing())
                set->edit();
        });
    }

    DbGrid* grid_;
    QPointer<QWidget>& openEditor_;
};

} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this))
{
    setModel(model_);
    setItemDelegate(new CellDelegate(this, openEditor_));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMultiSelect(false);
    setRowIndicator(false);
    setReadOnly(true);
    // A clerk without a mouse must be able to Tab past a grid.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The indicator's marks differ in width; the cells must not shift as the state changes.
    int indicatorWidth = 0;
    for (const QString& mark : {QStringLiteral("▶"), QStringLiteral("I"), QStringLiteral("*")})
        indicatorWidth = std::max(indicatorWidth, verticalHeader()->fontMetrics().horizontalAdvance(mark));
    verticalHeader()->setFixedWidth(indicatorWidth + 2 * IndicatorMargin);
    connect(model_, &DataSetModel::currentRowChanged, this, &DbGrid::followCurrentRecord);
    connect(model_, &DataSetModel::contentShapeChanged, this, &DbGrid::fitColumns);
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!control || !tab) {
        QTableView::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
    const QModelIndex next = moveCursor(back ? MovePrevious : MoveNext, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
    event->accept();
}

void DbGrid::fitColumns()
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown)
        horizontalHeader()->setMaximumSectionSize(std::max(shown->availableGeometry().width() / 2, 40));
    resizeColumnsToContents();
}

void DbGrid::setDataSource(db::DataSource* source)
{
    disconnect(updateRequest_);
    model_->setDataSource(source);
    if (source)
        updateRequest_ = connect(source, &db::DataSource::updateDataRequested, this,
                                 &DbGrid::commitOpenEditor, Qt::DirectConnection);
}

db::DataSource* DbGrid::dataSource() const
{
    return model_->dataSource();
}

void DbGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

bool DbGrid::isReadOnly() const
{
    return model_->isReadOnly();
}

void DbGrid::setRowIndicator(bool on)
{
    model_->setRowIndicator(on);
    verticalHeader()->setVisible(on);
}

void DbGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DbGrid::selectedRows() const
{
    QList<int> rows;
    const db::DataSet* set = model_->dataSet();
    if (!set)
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        const int row = dataSetRowAt(*set, index.row());
        if (row >= 0)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The data set moved: the grid's current row follows without moving the data set back.
void DbGrid::followCurrentRecord(int row)
{
    if (row < 0 || row == currentIndex().row())
        return;
    following_ = true;
    const int column = std::max(currentIndex().column(), 0);
    const auto flags = selectionMode() == QAbstractItemView::ExtendedSelection
                           ? QItemSelectionModel::NoUpdate
                           : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(model_->index(row, column), flags);
    following_ = false;
    // After a new row the view lays its rows out only later: scroll once it has, so that the
    // whole row shows.
    QTimer::singleShot(0, this, [this] {
        if (currentIndex().isValid())
            scrollTo(currentIndex(), QAbstractItemView::EnsureVisible);
    });
}

// The user picked another row: the data set moves there (posting a pending edit first).
// When it cannot, the grid goes back to the data set's row and the error is shown (later:
// this runs inside the view's own code, which an exception must not pass through).
void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    db::DataSet* set = model_->dataSet();
    if (following_ || !current.isValid() || !set || current.row() == model_->currentRow())
        return;
    const int target = dataSetRowAt(*set, current.row());
    if (target < 0)
        return;
    try {
        set->setRecNo(target + 1);
    } catch (...) {
        followCurrentRecord(model_->currentRow());
        showErrorLater(std::current_exception());
    }
}

void DbGrid::commitOpenEditor()
{
    if (openEditor_)
        commitData(openEditor_);
}

} // namespace dorvex::ui
