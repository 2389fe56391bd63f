#pragma once

#include <exception>

namespace dorvex::ui {

// Rethrows the error from the event loop as soon as it runs again, so that the
// application's error display shows it. For handlers called from inside Qt's own code
// (item views, delegates), where an exception must not pass through Qt.
void showErrorLater(std::exception_ptr error);

} // namespace dorvex::ui
