/*
 * Checks, after the clerk processes have run, that what their logs claim they committed matches
 * the databases they left behind. checkClerkLogs first reads every clerk's tab-separated log into
 * one ClerkRecord. It then opens the application and system databases in the plan's folder and
 * runs the owner-chain, bill, user and integrity checks in turn. Each mismatch between logged
 * events and rows read back adds to one of the figures (lost, doubled, overLimit, orphans) and
 * appends a readable line to faults. The starting rows and user names in ClerkStart serve as the
 * state before any logged write.
 */
#include "support/ClerkLogCheck.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "market/MarketNames.h"
#include "market/ReceiptBook.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace dorvex::test {

namespace {

// One committed owner change: from is the holder token the clerk saw, and to is the one it wrote.
struct OwnerWrite
{
    QString from;
    QString to;
};

// What the clerks' logs say they committed and were told.
struct ClerkRecord
{
    QHash<QString, QList<OwnerWrite>> ownerWrites; // by stall key
    // Counts saves per bill number, so a bill logged as saved twice holds 2.
    QHash<QString, int> billsAdded;
    QHash<QString, int> billsDeleted;
    QHash<QString, QStringList> linesAdded; // tags by bill number
    // Keys here and in usersDeleted are names passed through comparableUserName.
    QHash<QString, int> usersAdded;
    QHash<QString, int> usersDeleted;
};

// Names are compared trimmed and in upper case, so " ann" and "ANN" count as one user in every
// user check.
QString comparableUserName(const QString& name)
{
    return name.trimmed().toUpper();
}

// An empty or blank owner name stands for a free stall. It is written as FreeHolderToken so that
// it can take part in the chain like any other holder.
QString holderTokenOf(const QVariantMap& row)
{
    const QString name = row.value(QStringLiteral("YZXM")).toString().trimmed();
    return name.isEmpty() ? FreeHolderToken : name;
}

// Each line holds the event, then tab-separated fields, and a missing field reads as empty through
// value(). The first chain of branches records what the event changed. The second tallies the
// event, and anything other than a conflict, a failure or Done counts as a commit, unknown events
// included. A log without Done is a fault, but whatever it did log still counts.
void readLog(const QString& file, int clerk, ClerkRecord& record, ClerkSimulationFigures& figures)
{
    QFile in(file);
    // A clerk with no log adds one fault and nothing else, so none of its writes reach the record.
    if (!in.open(QIODevice::ReadOnly)) {
        figures.faults.append(QStringLiteral("clerk %1 left no log").arg(clerk));
        return;
    }
    bool done = false;
    for (const QByteArray& bytes : in.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(bytes).split(QLatin1Char('\t'));
        const QString& event = f.first();
        if (event.isEmpty())
            continue;
        const QString a = f.value(1);
        if (event == clerk_event::Owner)
            record.ownerWrites[a].append({f.value(2), f.value(3)});
        else if (event == clerk_event::Bill)
            ++record.billsAdded[a];
        else if (event == clerk_event::Line)
            record.linesAdded[a].append(f.value(2));
        else if (event == clerk_event::BillDeleted)
            ++record.billsDeleted[a];
        else if (event == clerk_event::UserAdded)
            ++record.usersAdded[comparableUserName(a)];
        else if (event == clerk_event::UserDeleted)
            ++record.usersDeleted[comparableUserName(a)];
        if (event == clerk_event::Conflict) {
            ++figures.conflicts;
        } else if (event == clerk_event::Failure) {
            ++figures.failures;
            figures.faults.append(QStringLiteral("clerk %1 failed at %2: %3").arg(clerk).arg(a, f.value(2)));
        } else if (event == clerk_event::Done) {
            // Done carries the clerk's operation count in its first field, and text that is not a
            // number adds 0.
            figures.operations += a.toInt();
            done = true;
        } else {
            ++figures.commits;
        }
    }
    if (!done)
        figures.faults.append(QStringLiteral("clerk %1 did not finish its log").arg(clerk));
}

// The row's owner columns as the last committed write left them: all from one token, the first
// holder's own, or a free stall's (empty, or as it was before anyone touched it).
bool rowIsWhole(const QVariantMap& row, const QVariantMap& initial)
{
    // Values are compared trimmed and as text. A column absent from other reads as empty, which is
    // how the free-stall case demands all five columns empty.
    const auto same = [&row](const QVariantMap& other) {
        for (const QString& column : checkedOwnerColumns())
            if (row.value(column).toString().trimmed() != other.value(column).toString().trimmed())
                return false;
        return true;
    };
    const QString token = holderTokenOf(row);
    // A row still equal to its start passes first, even when those start values match no token.
    if (same(initial))
        return true;
    if (token == FreeHolderToken)
        return same({});
    // Otherwise every column must equal what ownerValuesOf gives for the holder named in YZXM.
    const OwnerValues owner = ownerValuesOf(token);
    return same({{QStringLiteral("YZXM"), owner.name},
                 {QStringLiteral("SFZH"), owner.idNumber},
                 {QStringLiteral("NL"), owner.age},
                 {QStringLiteral("LXDZ"), owner.address},
                 {QStringLiteral("LXDH"), owner.phone}});
}

// The committed writes of a stall, each from the holder its clerk saw to the holder it wrote, must
// form one path from the first holder to the row's holder: a holder left by two writes is a write
// that overwrote another's without a refusal.
void checkOwnerChain(const QString& key, const QList<OwnerWrite>& writes, const QVariantMap& initial,
                     const QVariantMap& final, ClerkSimulationFigures& figures)
{
    const QString start = holderTokenOf(initial);
    const QString end = holderTokenOf(final);
    QHash<QString, int> out;
    QHash<QString, int> in;
    QHash<QString, QStringList> next;
    for (const OwnerWrite& write : writes) {
        ++out[write.from];
        ++in[write.to];
        next[write.from].append(write.to);
    }
    QSet<QString> holders{start, end};
    for (const OwnerWrite& write : writes)
        holders << write.from << write.to;
    for (const QString& holder : holders) {
        // On one path from start to end, each holder receives as many writes as it passes on. The
        // exceptions are the start, which passes on one more, and the end, which receives one
        // more, and when start equals end the two corrections cancel. Example: start S, writes S→A
        // and S→B, row holder B. S gives 2-0-1 = 1 lost, while A gives -1 and B gives 0, and
        // negative results are not reported.
        const int left =
            out.value(holder) - in.value(holder) - (holder == start ? 1 : 0) + (holder == end ? 1 : 0);
        if (left > 0) {
            figures.lost += left;
            figures.faults.append(
                QStringLiteral("stall %1: %2 more write(s) from holder %3 than it was given")
                    .arg(key)
                    .arg(left)
                    .arg(holder));
        }
        // The free token is exempt. Any other holder that received more than one write counts each
        // extra write as doubled.
        if (holder != FreeHolderToken && in.value(holder) > 1) {
            figures.doubled += in.value(holder) - 1;
            figures.faults.append(QStringLiteral("stall %1: holder %2 written twice").arg(key, holder));
        }
    }
    // A row whose holder changed but was never the target of a logged write counts as one lost.
    if (end != start && in.value(end) == 0) {
        ++figures.lost;
        figures.faults.append(
            QStringLiteral("stall %1: its row's holder %2 came from no committed write").arg(key, end));
    }
    // A breadth-first walk follows the writes out of the start holder. reached stops revisits, so
    // a cycle, such as one through the free token, ends the walk.
    QSet<QString> reached{start};
    QStringList queue{start};
    while (!queue.isEmpty()) {
        for (const QString& to : next.value(queue.takeFirst()))
            if (!reached.contains(to)) {
                reached.insert(to);
                queue.append(to);
            }
    }
    // A write from a holder the walk never reaches is not on the chain from the start, and each
    // such write counts as lost.
    for (const OwnerWrite& write : writes)
        if (!reached.contains(write.from)) {
            ++figures.lost;
            figures.faults.append(
                QStringLiteral("stall %1: write %2 -> %3 is off the chain").arg(key, write.from, write.to));
        }
    // Finally the row's five columns must all come from one holder, in the sense rowIsWhole
    // defines.
    if (!rowIsWhole(final, initial)) {
        ++figures.lost;
        figures.faults.append(QStringLiteral("stall %1: its row mixes owners' values").arg(key));
    }
}

void checkBills(db::Connection& application, const ClerkRecord& record, ClerkSimulationFigures& figures)
{
    // Only bills and lines whose number starts with SimulatedBillPrefix are read, so other rows in
    // these tables are ignored.
    QSet<QString> bills;
    const auto billRows = application.prepare(QStringLiteral("SELECT PJBH FROM ") + market::ReceiptTable);
    while (billRows->step())
        if (const QString number = billRows->value(0).toString(); number.startsWith(SimulatedBillPrefix))
            bills.insert(number);
    QHash<QString, QStringList> lines;
    const auto lineRows =
        application.prepare(QStringLiteral("SELECT PJBH, BZ FROM ") + market::ReceiptLineTable);
    while (lineRows->step())
        if (const QString number = lineRows->value(0).toString(); number.startsWith(SimulatedBillPrefix))
            lines[number].append(lineRows->value(1).toString());

    // Raises the given figure and records the text in one step.
    const auto fault = [&figures](int& figure, const QString& text) {
        ++figure;
        figures.faults.append(text);
    };
    for (auto bill = record.billsAdded.cbegin(); bill != record.billsAdded.cend(); ++bill) {
        const int deleted = record.billsDeleted.value(bill.key());
        if (bill.value() > 1)
            fault(figures.doubled,
                  QStringLiteral("bill %1 saved %2 times").arg(bill.key()).arg(bill.value()));
        if (deleted > 1)
            fault(figures.doubled, QStringLiteral("bill %1 deleted %2 times").arg(bill.key()).arg(deleted));
        // A deleted bill must be gone and an undeleted one present. Deleted yet still there is a
        // lost delete, and not deleted yet missing is a lost save.
        if (bills.contains(bill.key()) == (deleted > 0))
            fault(figures.lost,
                  QStringLiteral("bill %1: its %2 is lost").arg(bill.key(), deleted ? "delete" : "save"));
    }
    // A stored bill that no log saved counts as doubled.
    for (const QString& number : bills) {
        if (!record.billsAdded.contains(number))
            fault(figures.doubled, QStringLiteral("bill %1 is there with no committed save").arg(number));
        const QStringList& stored = lines.value(number);
        const QStringList& added = record.linesAdded.value(number);
        if (stored.size() > market::ReceiptLineLimit)
            fault(figures.overLimit, QStringLiteral("bill %1 has %2 lines").arg(number).arg(stored.size()));
        for (const QString& tag : added)
            if (!stored.contains(tag))
                fault(figures.lost, QStringLiteral("bill %1 lost line %2").arg(number, tag));
        // The loop runs once per stored line, so a tag stored twice is counted at each of its
        // occurrences. A tag stored once but committed zero or two times also counts as doubled.
        for (const QString& tag : stored)
            if (stored.count(tag) > 1 || added.count(tag) != 1)
                fault(figures.doubled,
                      QStringLiteral("bill %1: line %2 is there %3 times, committed %4 times")
                          .arg(number, tag)
                          .arg(stored.count(tag))
                          .arg(added.count(tag)));
    }
    // Lines whose bill is not in the table are orphans, counted one per line.
    for (auto line = lines.cbegin(); line != lines.cend(); ++line)
        if (!bills.contains(line.key())) {
            figures.orphans += int(line.value().size());
            figures.faults.append(QStringLiteral("%1 line(s) of bill %2 without the bill")
                                      .arg(line.value().size())
                                      .arg(line.key()));
        }
}

void checkUsers(const QStringList& before, const QStringList& after, const ClerkRecord& record,
                const QStringList& pool, ClerkSimulationFigures& figures)
{
    // The stored names are counted by comparable name, so one user stored in two casings counts as
    // one duplicate.
    QHash<QString, int> stored;
    for (const QString& name : after)
        ++stored[comparableUserName(name)];
    for (auto name = stored.cbegin(); name != stored.cend(); ++name)
        if (name.value() > 1) {
            figures.doubled += name.value() - 1;
            figures.faults.append(
                QStringLiteral("user %1 is there %2 times").arg(name.key()).arg(name.value()));
        }
    // Only pool names are checked one by one: presence at the start counts 1, each logged add +1
    // and each delete -1. Example: a name there at the start, added once and deleted twice, should
    // be absent (1+1-2 = 0), so finding it once adds 1 to lost.
    for (const QString& name : pool) {
        const QString key = comparableUserName(name);
        const bool there = std::any_of(before.cbegin(), before.cend(),
                                       [&key](const QString& n) { return comparableUserName(n) == key; });
        const int expected = (there ? 1 : 0) + record.usersAdded.value(key) - record.usersDeleted.value(key);
        if (expected != stored.value(key)) {
            figures.lost += std::abs(expected - stored.value(key));
            figures.faults.append(
                QStringLiteral("user %1: %2 committed adds and deletes leave %3, the table has %4")
                    .arg(name)
                    .arg(record.usersAdded.value(key) + record.usersDeleted.value(key))
                    .arg(expected)
                    .arg(stored.value(key)));
        }
    }
    // The total covers every name, in the pool or not, and a mismatch only adds a fault line
    // without touching any figure.
    const int expectedCount = int(before.size()) +
                              std::accumulate(record.usersAdded.cbegin(), record.usersAdded.cend(), 0) -
                              std::accumulate(record.usersDeleted.cbegin(), record.usersDeleted.cend(), 0);
    if (expectedCount != after.size())
        figures.faults.append(
            QStringLiteral("users: %1 expected, %2 there").arg(expectedCount).arg(after.size()));
}

void checkIntegrity(db::Connection& connection, const QString& file, ClerkSimulationFigures& figures)
{
    // SQLite's integrity_check returns one row reading ok when it finds nothing wrong. Any other
    // text is a fault, and so is no row at all, which leaves result empty.
    const auto check = connection.prepare(QStringLiteral("PRAGMA integrity_check"));
    const QString result = check->step() ? check->value(0).toString() : QString();
    if (result != QStringLiteral("ok"))
        figures.faults.append(QStringLiteral("%1 fails the integrity check: %2").arg(file, result));
}

} // namespace

// The order of this list is the column order of the SELECT in ownerColumnsOf, which reads the
// values back by position.
const QStringList& checkedOwnerColumns()
{
    static const QStringList columns{QStringLiteral("YZXM"), QStringLiteral("SFZH"), QStringLiteral("NL"),
                                     QStringLiteral("LXDZ"), QStringLiteral("LXDH")};
    return columns;
}

// The stall key joins area and number with '$'. Section 0 is the text before the first '$' and
// section 1 is everything after it, so "east$A$7" binds east and A$7. A missing row gives an empty
// map, which holderTokenOf reads as a free stall.
QVariantMap ownerColumnsOf(db::Connection& application, const QString& stallKey)
{
    const auto row = application.prepare(
        QStringLiteral("SELECT ") + checkedOwnerColumns().join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
        market::StallTable + QStringLiteral(" WHERE SSGQ=? AND TWBH=?"));
    // Parameters are bound by their 1-based position.
    row->bind(1, stallKey.section(QLatin1Char('$'), 0, 0));
    row->bind(2, stallKey.section(QLatin1Char('$'), 1));
    QVariantMap values;
    if (row->step())
        for (int k = 0; k < checkedOwnerColumns().size(); ++k)
            values.insert(checkedOwnerColumns()[k], row->value(k));
    return values;
}

QStringList userNamesOf(db::Connection& system)
{
    QStringList names;
    // Names come back exactly as stored and are made comparable only in checkUsers.
    const auto rows = system.prepare(QStringLiteral("SELECT UserName FROM Users"));
    while (rows->step())
        names.append(rows->value(0).toString());
    return names;
}

// All logs are read before any database is opened, so each check sees the writes of every clerk
// together. Clerks are numbered 0 to processes-1, and plan.logFile names each one's file.
void checkClerkLogs(const ClerkPlan& plan, int processes, const ClerkStart& start,
                    ClerkSimulationFigures& figures)
{
    ClerkRecord record;
    for (int clerk = 0; clerk < processes; ++clerk)
        readLog(plan.logFile(clerk), clerk, record, figures);
    const QDir folder(plan.dataFolder);
    db::Connection application;
    db::Connection system;
    OpenJetDatabase(application, folder.filePath(ApplicationDatabaseFile), SystemDatabasePassword);
    OpenJetDatabase(system, folder.filePath(SystemDatabaseFile), SystemDatabasePassword);
    // A hot stall with no logged write gets an empty list, so its row's holder must still be its
    // start holder.
    for (const QString& key : plan.hotStalls)
        checkOwnerChain(key, record.ownerWrites.value(key), start.hotStalls.value(key),
                        ownerColumnsOf(application, key), figures);
    checkBills(application, record, figures);
    checkUsers(start.userNames, userNamesOf(system), record, plan.userNames, figures);
    // Both database files are checked for corruption last, after the content checks.
    checkIntegrity(application, ApplicationDatabaseFile, figures);
    checkIntegrity(system, SystemDatabaseFile, figures);
}

} // namespace dorvex::test
