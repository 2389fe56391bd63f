#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

namespace dorvex {

// The query grid's column chooser: a small window listing the hidden columns. A heading dragged
// into it hides its column; an entry dragged onto the grid's heading shows it there again.
class ColumnChooser : public QDialog
{
    Q_OBJECT
public:
    explicit ColumnChooser(QWidget* parent = nullptr);

    void setHiddenColumns(const QList<int>& columns, const QStringList& headings);
    QListWidget* list() const { return list_; }

signals:
    void columnDroppedIn(int column);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    QList<int> columns_;
    QPoint pressedAt_;
};

} // namespace dorvex
