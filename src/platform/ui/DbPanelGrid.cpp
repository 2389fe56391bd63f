/*
 * Stacks panelCount framed panels, each filled by the builder, beside a vertical scroll bar whose
 * value is the display row of the first panel. Data source changes run refresh, which scrolls just
 * enough to show the current record; moving the scroll bar runs scrollTo. Both end in showRows,
 * which makes the current record's panel live and points the field links of the other panels at
 * fixed rows.
 */
#include "platform/ui/DbPanelGrid.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DisplayRows.h"
#include "platform/ui/FieldDataLink.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace dorvex::ui {

DbPanelGrid::DbPanelGrid(db::DataSource* source, int panelCount, PanelBuilder build, QWidget* parent)
    : QWidget(parent), source_(source), scrollBar_(new QScrollBar(Qt::Vertical, this))
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int i = 0; i < panelCount; ++i) {
        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        build(panel, source);
        column->addWidget(panel);
        panels_ << panel;
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(column, 1);
    layout->addWidget(scrollBar_);
    // Ignored while refresh sets the bar itself, so refresh's own setValue does not scroll a
    // second time.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!scrolling_)
            scrollTo(value);
    });
    if (source) {
        connect(source, &db::DataSource::dataSetChanged, this, &DbPanelGrid::refresh);
        connect(source, &db::DataSource::activeChanged, this, &DbPanelGrid::refresh);
        connect(source, &db::DataSource::stateChanged, this, &DbPanelGrid::refresh);
    }
    refresh();
}

int DbPanelGrid::currentPanel() const
{
    const db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    const int current = set ? currentDisplayRow(*set) : -1;
    // Example: top row 3, three panels and current row 5 give panel 2; current row 7 gives -1.
    return current >= topRow_ && current < topRow_ + panelCount() ? current - topRow_ : -1;
}

// Keeps the current record in view, scrolling no further than needed.
void DbPanelGrid::refresh()
{
    const db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    const int rows = set ? displayRowCount(*set) : 0;
    const int current = set ? currentDisplayRow(*set) : -1;
    // The old top is clamped first, so fewer rows after a change pull the view back; then it moves
    // by the least amount. Example: 10 rows, 3 panels, top 0 and current row 5 make top 3.
    int top = std::clamp(topRow_, 0, std::max(rows - panelCount(), 0));
    if (current >= 0 && current < top)
        top = current;
    else if (current >= top + panelCount())
        top = current - panelCount() + 1;
    scrolling_ = true;
    scrollBar_->setRange(0, std::max(rows - panelCount(), 0));
    scrollBar_->setPageStep(panelCount());
    scrollBar_->setValue(top);
    scrolling_ = false;
    topRow_ = top;
    showRows();
}

// Scrolling shows other records; the current record stays where it is in the data set.
void DbPanelGrid::scrollTo(int topRow)
{
    // The record number is left alone; when the current row leaves the window, currentPanel() is
    // -1 and every panel shows a fixed row.
    topRow_ = topRow;
    showRows();
}

void DbPanelGrid::showRows()
{
    const db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    const int rows = set ? displayRowCount(*set) : 0;
    const int current = currentPanel();
    for (int i = 0; i < panelCount(); ++i) {
        const int row = topRow_ + i;
        QFrame* panel = panels_[i];
        panel->setBackgroundRole(i == current ? QPalette::AlternateBase : QPalette::Window);
        for (FieldDataLink* link : panel->findChildren<FieldDataLink*>()) {
            if (i == current)
                link->showCurrentRecord();
            else
                link->showRow(row < rows ? dataSetRowAt(*set, row) : -1);
        }
    }
}

void DbPanelGrid::wheelEvent(QWheelEvent* event)
{
    // A wheel turned anywhere over the panels scrolls the bar, and the panels with it.
    QCoreApplication::sendEvent(scrollBar_, event);
}

} // namespace dorvex::ui
