// Dorvex, the desktop program: start-up, login, then the desktop until it closes.
#include "app/DataModules.h"
#include "app/StartUp.h"
#include "app/forms/FormSys.h"
#include "app/forms/InputPassWordDlg.h"
#include "platform/ui/Application.h"

#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    dorvex::ui::Application application(argc, argv, QStringLiteral("Dorvex"));
    try {
        dorvex::TDataModules dataModules;
        dorvex::OpenSystemDatabase(dataModules);
        if (!dorvex::RunLogin())
            return 0;
        dorvex::TFormSys desktop;
        // The whole screen, also where no window manager applies the full-screen state.
        desktop.setGeometry(desktop.screen()->geometry());
        desktop.showFullScreen();
        // Once the desktop is on the screen, so that the reminder shows above it.
        QTimer::singleShot(0, &desktop, &dorvex::TFormSys::CompleteStartUp);
        return application.exec();
    } catch (const std::exception& error) {
        // Before the desktop exists, an error ends the program once it has been shown.
        application.showError(error);
        return 1;
    }
}
