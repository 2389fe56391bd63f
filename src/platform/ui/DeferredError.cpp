/*
 * A zero-delay timer on the application object rethrows the error inside the event loop.
 */
#include "platform/ui/DeferredError.h"

#include <QCoreApplication>
#include <QTimer>

namespace dorvex::ui {

void showErrorLater(std::exception_ptr error)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [error] { std::rethrow_exception(error); });
}

} // namespace dorvex::ui
