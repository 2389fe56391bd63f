#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace dorvex::ui {

// Makes Enter move the focus to the next control of one window, as Tab does (in a grid: the
// next cell). Multi-line text boxes keep their Enter; a focused push or tool button is pressed. A control can be given its own action
// instead (Enter in the last field saves, Enter in the last box confirms).
// Controls created after the filter are covered too. Lives as a child of its window.
class EnterAsTab : public QObject
{
    Q_OBJECT
public:
    explicit EnterAsTab(QWidget* window);

    void setAction(QWidget* control, std::function<void()> action);
    void clearAction(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* object) const;

    QPointer<QWidget> window_;
    QHash<QObject*, std::function<void()>> actions_;
};

} // namespace dorvex::ui
