/*
 * Turns caught errors into prompter messages: showError picks the text and the caption, and a
 * conflict error that can reload offers to read the row again. The deferred variant queues the
 * error on the event loop and waits until no message box is modal before it shows it.
 * runShowingErrorsLater relies on this so that errors thrown inside Qt callbacks are caught there
 * and shown afterwards.
 */
#include "platform/ui/ErrorDisplay.h"

#include "platform/error/AppError.h"
#include "platform/error/ConflictError.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace dorvex::ui {

void showError(const std::exception& error)
{
    QString caption = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    // DefaultCaption is used when there is no application object or it has no name.
    if (caption.isEmpty())
        caption = DefaultCaption;
    const auto* conflict = dynamic_cast<const ConflictError*>(&error);
    if (conflict == nullptr || !conflict->canReload()) {
        prompter().error(errorText(error), caption);
        return;
    }
    // No: the typed values stay, to be saved again or compared with the other user's by hand.
    const QString question = QStringLiteral("\n\n是否重新读取这条记录（显示其他用户保存的内容）？");
    if (prompter().message(MessageKind::Warning, conflict->message() + question, caption, Buttons::YesNo) !=
        Answer::Yes)
        return;
    // A failed reload is shown as a plain error, not as another conflict question.
    try {
        conflict->reload();
    } catch (const std::exception& failed) {
        prompter().error(errorText(failed), caption);
    }
}

void showError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        showError(caught);
    } catch (...) {
        // An exception not derived from std::exception is reported as an internal AppError.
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
        // Returns instead of rethrowing, so nothing passes back through the Qt caller.
        showErrorLater(std::current_exception());
        return false;
    }
}

namespace {

// One message at a time: an error that comes due while a message box is open waits for its
// answer rather than covering the question.
void showWhenNoMessageIsOpen(const std::exception_ptr& error, const std::function<void()>& first)
{
    if (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Retries on the next turn of the loop after the box is destroyed, and checks again
        // because another box may be open by then; first runs only when the error is finally
        // shown.
        QObject::connect(open, &QObject::destroyed, QCoreApplication::instance(), [error, first] {
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [error, first] { showWhenNoMessageIsOpen(error, first); });
        });
        return;
    }
    if (first)
        first();
    showError(error);
}

} // namespace

void showErrorLater(std::exception_ptr error, std::function<void()> first)
{
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [error, first = std::move(first)] { showWhenNoMessageIsOpen(error, first); });
}

} // namespace dorvex::ui
