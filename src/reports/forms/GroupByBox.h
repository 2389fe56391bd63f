#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QLabel;

namespace dorvex {

// The box above the query grid that holds the grouping columns, left to right by level. A column
// heading dropped into it groups by that column (at the place it is dropped); a column dragged
// out of it and dropped elsewhere ungroups it.
class GroupByBox : public QFrame
{
    Q_OBJECT
public:
    explicit GroupByBox(QWidget* parent = nullptr);

    // The columns with the headings to show for them.
    void setGrouping(const QList<int>& columns, const QStringList& headings);
    const QList<int>& grouping() const { return columns_; }

signals:
    void groupingChanged(const QList<int>& columns);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int dropPosition(const QPoint& at) const;

    QHBoxLayout* layout_;
    QLabel* hint_;
    QList<QLabel*> chips_;
    QList<int> columns_;
    QPoint pressedAt_;
    bool droppedInside_ = false;
};

} // namespace dorvex
