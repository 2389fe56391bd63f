#pragma once

#include <QString>
#include <stdexcept>

namespace dorvex::admin {

// Console text is UTF-8, whatever the locale says.
void writeOut(const QString& text);
void writeError(const QString& text);

// A command line the program cannot make sense of: reported with exit code 2.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace dorvex::admin
