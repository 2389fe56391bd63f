#include "platform/ui/ErrorDisplay.h"

#include "platform/error/AppError.h"
#include "platform/ui/Prompter.h"

#include <QCoreApplication>
#include <QTimer>

namespace dorvex::ui {

void showError(const std::exception& error)
{
    QString caption = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (caption.isEmpty())
        caption = DefaultCaption;
    prompter().error(errorText(error), caption);
}

void showError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        showError(caught);
    } catch (...) {
        showError(AppError(QStringLiteral("程序内部错误：未知的异常。")));
    }
}

QString errorText(const std::exception& error)
{
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->message();
    return QStringLiteral("程序内部错误：") + QString::fromUtf8(error.what());
}

bool runShowingErrorsLater(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        showErrorLater(std::current_exception());
        return false;
    }
}

void showErrorLater(std::exception_ptr error)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [error] { showError(error); });
}

} // namespace dorvex::ui
