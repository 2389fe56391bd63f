#include "platform/ui/Application.h"

#include "platform/error/AppError.h"
#include "platform/ui/FontSubstitutions.h"
#include "platform/ui/Prompter.h"

namespace dorvex::ui {

Application::Application(int& argc, char** argv, const QString& title) : QApplication(argc, argv)
{
    setTitle(title);
    applyFontSubstitutions();
}

QString Application::title() const
{
    return applicationDisplayName();
}

void Application::setTitle(const QString& title)
{
    setApplicationName(title);
    setApplicationDisplayName(title);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(error);
    }
    return false;
}

void Application::showError(const std::exception& error) const
{
    prompter().error(errorText(error), title());
}

QString errorText(const std::exception& error)
{
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->message();
    return QString::fromUtf8(error.what());
}

} // namespace dorvex::ui
