#pragma once

#include <QHeaderView>
#include <QList>

namespace dorvex {

// The query grid's heading: a click sorts by the column (Shift adds it to the sort), a heading
// dragged down out of the heading row is carried to the group-by box or the column chooser, a
// column dropped on the heading from the chooser is shown again.
class ColumnDragHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ColumnDragHeader(QWidget* parent = nullptr);

signals:
    void sortClicked(int column, bool addToSort);
    void columnDroppedIn(int column, int beforeVisualIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int pressedColumn_ = -1;
    QPoint pressedAt_;
    bool dragged_ = false;
};

} // namespace dorvex
