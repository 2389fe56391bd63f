#pragma once

#include "platform/ui/ErrorDisplay.h"

#include <exception>
#include <utility>

namespace dorvex::ui {

// Qt's widgets are built without exception support: an error thrown out of a slot that a button,
// an action or an editor calls would unwind through their frames without running their clean-ups
// (state left half-changed, memory lost). Handlers connected to widget signals are wrapped here so
// that their errors stop at the slot and are shown at once, as the event dispatch shows the rest.
//
//   connect(BtnSave, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnSaveClick));
//   connect(Box, &QComboBox::activated, this, ui::showingErrors([this] { choiceMade(); }));

namespace detail {

template <typename Lambda, typename Class, typename Result, typename... Args>
auto showingErrorsAs(Lambda lambda, Result (Class::*)(Args...) const)
{
    return [lambda = std::move(lambda)](Args... args) {
        try {
            lambda(std::forward<Args>(args)...);
        } catch (...) {
            showError(std::current_exception());
        }
    };
}

} // namespace detail

template <typename Lambda>
auto showingErrors(Lambda lambda)
{
    return detail::showingErrorsAs(std::move(lambda), &Lambda::operator());
}

template <typename Receiver, typename Class, typename Result, typename... Args>
auto showingErrors(Receiver* receiver, Result (Class::*handler)(Args...))
{
    return showingErrors(
        [receiver, handler](Args... args) { (receiver->*handler)(std::forward<Args>(args)...); });
}

} // namespace dorvex::ui
