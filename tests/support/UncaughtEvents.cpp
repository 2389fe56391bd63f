/*
 * Builds mouse and key events on the stack and hands each to QApplication::notify called by
 * qualified name, which skips the program's own notify override.
 */
#include "support/UncaughtEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace dorvex::test {

bool sendUncaught(QObject* receiver, QEvent* event)
{
    // Qt's own dispatch, past the program's override that catches.
    return static_cast<QApplication*>(QCoreApplication::instance())->QApplication::notify(receiver, event);
}

void clickUncaught(QWidget* widget, QPoint point)
{
    const QPointF local(point);
    // The global position is mapped from the same widget point, so handlers reading either
    // coordinate see one place.
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sendUncaught(widget, &press);
    // The release reports no buttons held, as after a real click.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    sendUncaught(widget, &release);
}

void clickUncaught(QWidget* widget)
{
    // The rect is in the widget's own coordinates, so its centre is a local point.
    clickUncaught(widget, widget->rect().center());
}

void keyUncaught(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    sendUncaught(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    sendUncaught(widget, &release);
}

} // namespace dorvex::test
