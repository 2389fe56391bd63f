#pragma once

#include <QString>
#include <stdexcept>

namespace dorvex {

// The one exception type of the system. Its text is what the user reads in the
// error box (Chinese for the system's own messages, the engine's text for
// database failures). Windows never catch it: the application's error display does.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString& message);

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace dorvex
