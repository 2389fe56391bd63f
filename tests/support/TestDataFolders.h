#pragma once

#include "app/DataFolderSetup.h"

#include <QDate>
#include <QString>

namespace dorvex::test {

// The day the shared demo folder's leases are counted from.
inline const QDate DemoDay(2024, 1, 29);

// The market's demo rows counted from the day, for createDataFolder.
DemoFiller marketDemo(const QDate& today);

// Data folders made once per test run by the CTest fixture (named in DORVEX_TEST_SEED_FOLDER and
// DORVEX_TEST_DEMO_FOLDER), or once per program when a test program runs alone: the seed without
// demo rows, and the seed with the demo rows of DemoDay. Never write to them: copy them first.
QString seedDataFolder();
QString demoDataFolder();

// Copies the three databases of a made folder into another, existing folder.
void copyDatabases(const QString& fromFolder, const QString& toFolder);

} // namespace dorvex::test
