#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class QScrollBar;

namespace dorvex::db {
class DataSource;
}

namespace dorvex::ui {

// A grid that repeats one panel of data-aware controls for several records at once. The
// panel of the current record is live; the others show their records read-only, and
// entering one of their controls makes its record current. Scrolling brings further
// records into view; the current record is always shown.
class DbPanelGrid : public QWidget
{
    Q_OBJECT
public:
    // Fills an empty panel with controls bound to the data source (DbEdit, DbComboBox, ...).
    using PanelBuilder = std::function<void(QWidget* panel, db::DataSource* source)>;

    DbPanelGrid(db::DataSource* source, int panelCount, PanelBuilder build, QWidget* parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    QFrame* panel(int index) const { return panels_.value(index); }
    // The displayed row of the first panel.
    int topRow() const { return topRow_; }
    // The panel showing the current record; -1 when there is none.
    int currentPanel() const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void refresh();
    void scrollTo(int topRow);
    void showRows();

    QPointer<db::DataSource> source_;
    QList<QFrame*> panels_;
    QScrollBar* scrollBar_;
    int topRow_ = 0;
    bool scrolling_ = false;
};

} // namespace dorvex::ui
