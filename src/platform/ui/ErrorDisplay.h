#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace dorvex::ui {

// The general error display: every error caught anywhere in the programs (the application's
// event dispatch, start-up, the desktop's creation steps, close handlers, errors put off out of
// Qt's own code) is shown here, in one error box through the prompter, captioned with the
// program's title. A save refused because another user changed the row asks whether to read the
// row again (their values in place of the edit) or to go on editing.
void showError(const std::exception& error);
void showError(const std::exception_ptr& error);

// The text a user reads for an error: an AppError's message; anything else is an internal fault
// and says so in Chinese, with its own words after it.
QString errorText(const std::exception& error);

// For handlers that run inside Qt's own code (item views, delegates, focus changes), where an
// exception must not pass through Qt: runs the action, and an error it throws is shown as soon as
// the event loop runs again. True when the action ended without an error.
bool runShowingErrorsLater(const std::function<void()>& action);
// Shows the error once the event loop runs again and no message box is open (one message at a
// time); `first` runs just before it is shown (to put the focus where the error is).
void showErrorLater(std::exception_ptr error, std::function<void()> first = {});

} // namespace dorvex::ui
