#include "platform/ui/Application.h"

#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/FontSubstitutions.h"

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
    } catch (...) {
        showError(std::current_exception());
    }
    return false;
}

} // namespace dorvex::ui
