#pragma once

#include <QStringList>

namespace dorvex::admin {

// Each command takes the arguments after its name and returns the exit code.
// Failures of the system throw AppError, a bad command line UsageError.
int runInit(const QStringList& arguments);
int runSql(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runChart(const QStringList& arguments);
int runReport(const QStringList& arguments);
int runBill(const QStringList& arguments);
int runDraw(const QStringList& arguments);
int runExtract(const QStringList& arguments);
int runTemplate(const QStringList& arguments);
int runArrears(const QStringList& arguments);
int runBackup(const QStringList& arguments);
int runRestore(const QStringList& arguments);
int runCheck(const QStringList& arguments);

extern const char* const InitHelp;
extern const char* const SqlHelp;
extern const char* const ExportHelp;
extern const char* const ChartHelp;
extern const char* const ReportHelp;
extern const char* const BillHelp;
extern const char* const DrawHelp;
extern const char* const ExtractHelp;
extern const char* const TemplateHelp;
extern const char* const ArrearsHelp;
extern const char* const BackupHelp;
extern const char* const RestoreHelp;
extern const char* const CheckHelp;

} // namespace dorvex::admin
