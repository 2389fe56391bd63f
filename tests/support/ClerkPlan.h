#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace dorvex::test {

// What every clerk of a simulation works on, written by the driver for the clerks it starts.
struct ClerkPlan
{
    QString dataFolder;
    QString logFolder;
    int seconds = 0;
    QDate workDate;
    // Stalls the clerks register, change, clear and draw at once: each as area + "$" + number.
    QStringList hotStalls;
    // Let stalls, none of them hot, whose receipts the clerks write.
    QStringList receiptStalls;
    // The user names the clerks add and delete.
    QStringList userNames;

    void save(const QString& file) const;
    static ClerkPlan load(const QString& file);
    QString logFile(int clerk) const;
};

// The environment that makes a started program a clerk: the plan's file and the clerk's number.
inline constexpr char ClerkPlanVariable[] = "DORVEX_CLERK_PLAN";
inline constexpr char ClerkNumberVariable[] = "DORVEX_CLERK_NUMBER";

// Bills the clerks make carry this before their numbers, so that the demo's bills stay out of the count.
inline const QString SimulatedBillPrefix = QStringLiteral("模拟");

// Every owner column a clerk writes comes from one token unique to the write, so that a row mixing
// two writes shows.
struct OwnerValues
{
    QString name;     // YZXM: the token itself
    QString idNumber; // SFZH
    QString address;  // LXDZ
    QString phone;    // LXDH
    int age = 0;      // NL
};
OwnerValues ownerValuesOf(const QString& token);

// The clerks' log: one line per event, fields apart by tabs.
namespace clerk_event {
inline const QString Owner = QStringLiteral("owner");         // stall, holder shown ("-" free), new holder
inline const QString Bill = QStringLiteral("bill");           // number
inline const QString Line = QStringLiteral("line");           // bill number, line tag
inline const QString BillDeleted = QStringLiteral("delbill"); // number
inline const QString UserAdded = QStringLiteral("useradd");   // name
inline const QString UserDeleted = QStringLiteral("userdel"); // name
inline const QString Conflict = QStringLiteral("conflict");   // operation, message
inline const QString Failure = QStringLiteral("failure");     // operation, message
inline const QString Done = QStringLiteral("done");           // operations tried
} // namespace clerk_event

// The holder a stall row names, as the log writes it.
inline const QString FreeHolderToken = QStringLiteral("-");

} // namespace dorvex::test
