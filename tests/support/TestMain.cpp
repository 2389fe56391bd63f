// Every test program runs inside the programs' own Application (offscreen, no display), so
// that widget tests and plain logic tests share one entry and errors thrown by handlers reach
// the error display as they do for the user. Outside a test's own ScriptedPrompter, any
// prompt fails the test instead of waiting for a user who is not there. A program started as a
// clerk of a simulation works as that clerk instead of running tests.
#include "platform/ui/Application.h"
#include "support/ClerkWorker.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    dorvex::ui::Application app(argc, argv, QStringLiteral("Dorvex"));
    dorvex::test::ScriptedPrompter noPromptExpected;
    if (dorvex::test::isClerkWorker())
        return dorvex::test::runClerkWorker();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
