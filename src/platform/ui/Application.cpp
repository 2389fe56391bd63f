#include "platform/ui/Application.h"

#include "platform/error/FileSizeLimit.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/FontSubstitutions.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dorvex::ui {

namespace {

// Qt's own dialogs (files, folders, printing, preview) and the texts of its standard buttons
// and context menus, in Chinese as the rest of the program.
void loadQtChineseTranslations(QApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

Application::Application(int& argc, char** argv, const QString& title) : QApplication(argc, argv)
{
    setTitle(title);
    failWritesPastTheFileSizeLimit();
    applyFontSubstitutions();
    // Dates and names that Qt's widgets word themselves (file lists, calendars) follow the
    // Chinese locale whatever the machine's own.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    loadQtChineseTranslations(*this);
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
