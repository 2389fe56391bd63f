#pragma once

#include "platform/error/AppError.h"

#include <functional>

namespace dorvex {

// A save refused because another user changed or removed what it relied on since it was read.
// The user's edit is kept; where the row can be read again, the error carries how.
class ConflictError : public AppError
{
public:
    explicit ConflictError(const QString& message, std::function<void()> reload = {})
        : AppError(message), reload_(std::move(reload))
    {
    }

    bool canReload() const { return bool(reload_); }
    // Shows the other user's values in place of the edit.
    void reload() const
    {
        if (reload_)
            reload_();
    }

private:
    std::function<void()> reload_;
};

} // namespace dorvex
