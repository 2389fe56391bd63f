/*
 * Keeps the message as UTF-8 for what() and as a QString.
 */
#include "platform/error/AppError.h"

namespace dorvex {

AppError::AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

} // namespace dorvex
