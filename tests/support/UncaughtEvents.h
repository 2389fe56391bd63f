#pragma once

#include <QPoint>
#include <Qt>

class QEvent;
class QObject;
class QWidget;

namespace dorvex::test {

// Delivers user input as the application does (event filters, the widget, its parents) but
// without the application's last-resort catch, so that an error a handler lets pass through
// Qt's own code reaches the test, where it fails it, instead of being shown.
bool sendUncaught(QObject* receiver, QEvent* event);
// A left-button press and release at the point of the widget.
void clickUncaught(QWidget* widget, QPoint point);
// The centre of the widget.
void clickUncaught(QWidget* widget);
void keyUncaught(QWidget* widget, Qt::Key key);

} // namespace dorvex::test
