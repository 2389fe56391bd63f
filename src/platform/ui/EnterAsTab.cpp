#include "platform/ui/EnterAsTab.h"

#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace dorvex::ui {

namespace {

bool isPlainEnter(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    return enter && others == Qt::NoModifier;
}

bool isMultiLine(QObject* control)
{
    return qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control);
}

// A push or tool button: Enter presses it, as Space does. Check and radio boxes are fields.
QAbstractButton* pressableButton(QObject* control)
{
    if (auto* push = qobject_cast<QPushButton*>(control))
        return push;
    return qobject_cast<QToolButton*>(control);
}

} // namespace

EnterAsTab::EnterAsTab(QWidget* window) : QObject(window), window_(window)
{
    // Application-wide, so that controls added later are seen before they handle the key.
    qApp->installEventFilter(this);
}

void EnterAsTab::setAction(QWidget* control, std::function<void()> action)
{
    actions_.insert(control, std::move(action));
    connect(control, &QObject::destroyed, this, [this, control] { actions_.remove(control); });
}

void EnterAsTab::clearAction(QWidget* control)
{
    actions_.remove(control);
}

bool EnterAsTab::belongsToWindow(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && window_ && (widget == window_ || window_->isAncestorOf(widget));
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !belongsToWindow(watched))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!isPlainEnter(key))
        return false;
    // A key ignored by a control travels on to its parents: act on the first delivery only.
    auto* control = static_cast<QWidget*>(watched);
    if (control != control->window()->focusWidget() && control->window()->focusWidget())
        return false;
    if (auto action = actions_.find(watched); action != actions_.end()) {
        const std::function<void()> run = action.value();
        run();
        return true;
    }
    if (isMultiLine(watched))
        return false;
    if (QAbstractButton* button = pressableButton(watched)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    // In a grid Enter goes to the next cell, which Ctrl+Tab is there (Tab leaves the grid).
    const Qt::KeyboardModifiers modifiers = qobject_cast<DbGrid*>(watched) ? Qt::ControlModifier : Qt::NoModifier;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, modifiers);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}

} // namespace dorvex::ui
