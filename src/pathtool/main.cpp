// Dorvexpath: points the desktop program at another data folder through ShellDesktop.ini.
#include "app/forms/PathTool.h"
#include "platform/ui/Application.h"
#include "platform/ui/ErrorDisplay.h"

int main(int argc, char** argv)
{
    dorvex::ui::Application app(argc, argv, QStringLiteral("Dorvexpath"));
    try {
        dorvex::RunPathTool();
    } catch (const std::exception& error) {
        dorvex::ui::showError(error);
        return 1;
    }
    return 0;
}
