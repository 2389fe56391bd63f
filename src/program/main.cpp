// Dorvex, the desktop program: start-up, login, then the desktop until it closes.
#include "app/DataModules.h"
#include "app/Folders.h"
#include "app/RestoreChannel.h"
#include "app/forms/FormSys.h"
#include "app/forms/InputPassWordDlg.h"
#include "app/forms/StartUpDatabase.h"
#include "program/ProgramAssembly.h"
#include "platform/ui/Application.h"
#include "platform/ui/ErrorDisplay.h"

#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    dorvex::ui::Application application(argc, argv, QStringLiteral("Dorvex"));
    try {
        // One desktop per program folder: a second start brings the running one to the front and
        // ends without a word. The channel is claimed before the login, so that two starts at
        // once cannot both get past it.
        dorvex::RestoreChannel restoreChannel;
        const QString channelName = dorvex::restoreChannelName(dorvex::programFolder());
        if (restoreChannel.listen(channelName) == dorvex::RestoreChannel::Claim::AnotherDesktop) {
            dorvex::sendRestoreMessage(channelName);
            return 0;
        }
        dorvex::TDataModules dataModules;
        dorvex::AttachFolders(dataModules);
        if (!dorvex::OpenDatabasesAtStartUp(dataModules))
            return 0;
        // A failing write of the remembered user is shown by the login and does not end the run.
        if (!dorvex::RunLogin())
            return 0;
        dorvex::TFormSys desktop(dorvex::MakeDesktopCommands());
        desktop.AnswerRestoreRequests(restoreChannel);
        // The whole screen, also where no window manager applies the full-screen state.
        desktop.setGeometry(desktop.screen()->geometry());
        desktop.showFullScreen();
        // Once the desktop is on the screen, so that the reminder shows above it.
        QTimer::singleShot(0, &desktop, &dorvex::TFormSys::CompleteStartUp);
        return application.exec();
    } catch (const std::exception& error) {
        // Before the desktop exists, an error ends the program once it has been shown.
        dorvex::ui::showError(error);
        return 1;
    }
}
