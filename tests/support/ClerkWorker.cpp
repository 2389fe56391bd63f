/*
 * Turns a started program into a clerk. runClerkWorker reads the plan named by the environment,
 * opens the system and application databases of the plan's folder, sets the work date and runs one
 * Clerk until the plan's seconds pass. The Clerk picks weighted random operations on the shared
 * hot stalls, receipt bills and user names. Each one reads, pauses briefly and then writes through
 * the application's own save routines, so that clerks running at once collide. Every committed
 * write, refusal and failure goes as a tab-separated line to the clerk's own log, which
 * checkClerkLogs compares with the databases afterwards.
 */
#include "support/ClerkWorker.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/SysParam.h"
#include "app/UserRules.h"
#include "dictionary/Catalogue.h"
#include "market/Industries.h"
#include "market/MarketNames.h"
#include "market/OwnerRules.h"
#include "market/ReceiptBook.h"
#include "market/StallDraw.h"
#include "market/StallDrawSave.h"
#include "market/StallHolder.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/Quote.h"
#include "platform/db/TableCursor.h"
#include "platform/error/ConflictError.h"
#include "program/ProgramAssembly.h"
#include "support/ClerkPlan.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace dorvex::test {

namespace {

const QString Area = QStringLiteral("SSGQ");
const QString Number = QStringLiteral("TWBH");
const QString BillNumber = QStringLiteral("PJBH");
const QString LineTag = QStringLiteral("BZ");
const QString UserName = QStringLiteral("UserName");
// addLines tries between one and this many lines per call.
constexpr int LinesTriedAtOnce = 3;

// Written unbuffered, a line at a time: what was committed is on disk before the next step.
class ClerkLog
{
public:
    explicit ClerkLog(const QString& file) : file_(file)
    {
        // Unbuffered writes reach the file at once, so a clerk that is killed still leaves every
        // line it wrote before.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw AppError(QStringLiteral("无法写入日志：") + file);
    }

    void write(const QStringList& fields)
    {
        QString line = fields.join(QLatin1Char('\t'));
        // Newlines inside a message become spaces, so each event stays on one log line.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        file_.write((line + QLatin1Char('\n')).toUtf8());
    }

private:
    QFile file_;
};

// A refusal the clerk is meant to meet: the database no longer held what the clerk read, or the
// bill was full. Anything else is a failure of the simulation.
bool isExpectedRefusal(const QString& message)
{
    // Sorts by message text: a fixed phrase anywhere, the receipt book's line-limit message
    // exactly, or a fixed prefix. attempt logs any other AppError text as a failure.
    return message.contains(QStringLiteral("其他用户")) || message == market::ReceiptLineLimitMessage ||
           message.startsWith(QStringLiteral("已经有名为"));
}

struct StallKey
{
    QString area;
    QString number;
};

StallKey stallKey(const QString& key)
{
    // Splits at the first "$": "A$12" gives area "A" and number "12", and any later "$" stays in
    // the number. A key without "$" gives the whole key as the area and an empty number.
    return {key.section(QLatin1Char('$'), 0, 0), key.section(QLatin1Char('$'), 1)};
}

QString holderToken(const market::StallHolder& holder)
{
    return holder.isFree() ? FreeHolderToken : holder.name;
}

class Clerk
{
public:
    Clerk(const ClerkPlan& plan, int number, TDataModules& modules)
        : plan_(plan), number_(number), modules_(modules), log_(plan.logFile(number)),
          random_(QRandomGenerator::securelySeeded())
    {
        // The industries are read once here and used for every owner and applicant this clerk
        // writes.
        industries_ = market::readIndustries(application());
    }

    void work()
    {
        // The deadline is checked only between operations, so an operation started just before it
        // runs to its end.
        const QDeadlineTimer deadline(plan_.seconds * 1000);
        int tried = 0;
        // The weights add up to 100. Example: a pick of 30 passes registerOwner (25), leaving 5,
        // which is below 10, so clearOwner runs.
        const QList<std::pair<int, std::function<bool()>>> mix{
            {25, [this] { return registerOwner(); }}, {10, [this] { return clearOwner(); }},
            {10, [this] { return draw(); }},          {12, [this] { return newBill(); }},
            {25, [this] { return addLines(); }},      {6, [this] { return deleteBill(); }},
            {6, [this] { return addUser(); }},        {6, [this] { return deleteUser(); }},
        };
        int total = 0;
        for (const auto& entry : mix)
            total += entry.first;
        while (!deadline.hasExpired()) {
            int pick = pickBelow(total);
            for (const auto& [weight, operation] : mix) {
                if (pick < weight) {
                    // Operations that return false found nothing to do and are not counted;
                    // operations that threw still count.
                    tried += attempt(operation) ? 1 : 0;
                    break;
                }
                pick -= weight;
            }
        }
        log_.write({clerk_event::Done, QString::number(tried)});
    }

private:
    db::Connection& application() { return modules_.UserADOConnection; }
    db::Connection& system() { return modules_.SysADOConnection; }

    // bounded gives a value from 0 to bound - 1, so pickOf needs a list that is not empty.
    int pickBelow(int bound) { return static_cast<int>(random_.bounded(bound)); }
    template <typename T>
    const T& pickOf(const QList<T>& list)
    {
        return list.at(pickBelow(int(list.size())));
    }

    // Time between reading and writing, as a clerk's typing: where another clerk's write gets in.
    void think() { QThread::msleep(static_cast<unsigned long>(pickBelow(15))); }

    // Example: clerk 2's fifth number gives "T2x5". The clerk number keeps tokens apart across
    // clerks. sequence_ also numbers bills, lines and passwords, so every value a clerk makes is
    // distinct.
    QString newToken() { return QStringLiteral("T%1x%2").arg(number_).arg(++sequence_); }

    // Runs one operation; false when it found nothing to do.
    bool attempt(const std::function<bool()>& operation)
    {
        try {
            // ConflictError is caught first and always logged as a conflict. Any other AppError is
            // sorted by its message. Each caught error returns true, so the attempt still counts
            // as tried.
            return operation();
        } catch (const ConflictError& conflict) {
            // operation_, set at the start of each operation, names which one was refused.
            log_.write({clerk_event::Conflict, operation_, conflict.message()});
        } catch (const AppError& error) {
            log_.write({isExpectedRefusal(error.message()) ? clerk_event::Conflict : clerk_event::Failure,
                        operation_, error.message()});
        } catch (const std::exception& error) {
            log_.write({clerk_event::Failure, operation_, QString::fromLocal8Bit(error.what())});
        }
        return true;
    }

    std::unique_ptr<db::QueryCursor> openStall(const QString& key)
    {
        const StallKey stall = stallKey(key);
        auto rows = std::make_unique<db::QueryCursor>();
        rows->setConnection(&application());
        rows->setSql(QStringLiteral("SELECT * FROM ") + market::StallTable + QStringLiteral(" WHERE SSGQ=") +
                     db::quoted(stall.area) + QStringLiteral(" AND TWBH=") + db::quoted(stall.number));
        rows->open();
        return rows;
    }

    // Registers a new owner on a hot stall, or changes the owner it has, as the owner form saves.
    bool registerOwner()
    {
        operation_ = QStringLiteral("登记业主");
        const QString key = pickOf(plan_.hotStalls);
        auto rows = openStall(key);
        // The holder is read before the pause and then given to postStallOwner and to the log, so
        // the log records the holder this write replaced.
        const market::StallHolder shown = market::stallHolderOf(*rows);
        think();
        const QString token = newToken();
        const OwnerValues owner = ownerValuesOf(token);
        rows->edit();
        const auto set = [&rows](const char* column, const QVariant& value) {
            rows->fieldByName(QString::fromLatin1(column))->setValue(value);
        };
        set("YZXM", owner.name);
        set("SFZH", owner.idNumber);
        set("XB", QStringLiteral("男"));
        set("NL", owner.age);
        set("LXDZ", owner.address);
        set("LXDH", owner.phone);
        set("CSHY", industries_.isEmpty() ? QString() : industries_.first().name);
        set("KSRQ", plan_.workDate);
        set("ZYQX", 6);
        // These run after the columns are set, because they derive further columns from the
        // industry and term just written.
        market::deriveIndustryNumber(*rows, industries_);
        market::deriveLeaseFromTerm(*rows);
        market::postStallOwner(application(), *rows, shown);
        // The log line is written only after postStallOwner returns, so a refused save leaves no
        // owner line.
        log_.write({clerk_event::Owner, key, holderToken(shown), token});
        return true;
    }

    bool clearOwner()
    {
        operation_ = QStringLiteral("注销业主");
        const QString key = pickOf(plan_.hotStalls);
        auto rows = openStall(key);
        const market::StallHolder shown = market::stallHolderOf(*rows);
        // A stall that is already free has no owner to clear, so this returns false and is not
        // counted.
        if (shown.isFree())
            return false;
        think();
        market::clearShownStallOwner(application(), *rows, shown);
        log_.write({clerk_event::Owner, key, holderToken(shown), FreeHolderToken});
        return true;
    }

    // Draws applicants onto one or two of the hot stalls that are free, as the draw window saves.
    bool draw()
    {
        operation_ = QStringLiteral("自动选号");
        const market::OfferedStalls offered = market::readOfferedStalls(application(), plan_.hotStalls);
        QStringList free;
        for (const QString& key : plan_.hotStalls)
            if (offered.contains(key) && offered.value(key).isFree())
                free.append(key);
        if (free.isEmpty())
            return false;
        std::shuffle(free.begin(), free.end(), random_);
        // Takes one or two stalls; with only one free stall, mid still gives one.
        free = free.mid(0, 1 + pickBelow(2));
        QStringList lines;
        QList<market::DrawApplicant> applicants;
        for (const QString& key : free) {
            const OwnerValues owner = ownerValuesOf(newToken());
            market::DrawApplicant applicant;
            applicant.idNumber = owner.idNumber;
            applicant.name = owner.name;
            applicant.industry = industries_.isEmpty() ? QString() : industries_.first().name;
            applicant.sex = QStringLiteral("男");
            applicant.age = owner.age;
            applicant.address = owner.address;
            applicant.phone = owner.phone;
            applicants.append(applicant);
            // The lines and the applicants stay in the same order, one per chosen stall.
            lines.append(key + QStringLiteral("  ") + owner.name);
        }
        think();
        market::saveDrawResult(application(), lines, applicants, offered, plan_.workDate);
        for (qsizetype i = 0; i < free.size(); ++i)
            log_.write({clerk_event::Owner, free[i], FreeHolderToken, applicants[i].name});
        return true;
    }

    std::unique_ptr<market::ReceiptBook> openReceipts()
    {
        // A receipt stall is picked anew on every call, so clerks keep meeting on the same bills.
        const StallKey stall = stallKey(pickOf(plan_.receiptStalls));
        return std::make_unique<market::ReceiptBook>(application(), stall.area, stall.number);
    }

    // Goes to one of the simulation's bills of the book, any clerk's; false when it has none.
    bool goToSimulatedBill(market::ReceiptBook& book)
    {
        QStringList numbers;
        db::QueryCursor& bills = book.bills();
        const int column = bills.fieldByName(BillNumber)->index();
        for (int row = 0; row < bills.recordCount(); ++row) {
            const QString number = bills.valueAt(row, column).toString();
            // The prefix leaves out the demo's own bills.
            if (number.startsWith(SimulatedBillPrefix))
                numbers.append(number);
        }
        // Returns false when the book has no simulated bill or the chosen number can no longer be
        // located.
        return !numbers.isEmpty() && bills.locate(BillNumber, {pickOf(numbers)});
    }

    bool newBill()
    {
        operation_ = QStringLiteral("新增收据");
        auto book = openReceipts();
        // Example: clerk 1 with a sequence of 7 gives the prefix followed by "1-7", a number no
        // other clerk makes.
        const QString number = SimulatedBillPrefix + QStringLiteral("%1-%2").arg(number_).arg(++sequence_);
        book->newBill();
        book->bills().fieldByName(BillNumber)->setValue(number);
        book->saveBill();
        log_.write({clerk_event::Bill, number});
        return true;
    }

    // Adds a few lines to a bill, which may take it up to its limit and past.
    bool addLines()
    {
        operation_ = QStringLiteral("增加费用");
        auto book = openReceipts();
        if (!goToSimulatedBill(*book))
            return false;
        const QString number = book->currentNumber();
        // Each of the one to three lines is saved and logged on its own, so if the bill fills
        // partway, the lines already saved stay committed and logged.
        const int lines = 1 + pickBelow(LinesTriedAtOnce);
        for (int k = 0; k < lines; ++k) {
            think();
            const QString tag = QStringLiteral("L%1x%2").arg(number_).arg(++sequence_);
            book->newLine();
            book->lines().fieldByName(LineTag)->setValue(tag);
            book->saveLine();
            log_.write({clerk_event::Line, number, tag});
        }
        return true;
    }

    bool deleteBill()
    {
        operation_ = QStringLiteral("删除收据");
        auto book = openReceipts();
        if (!goToSimulatedBill(*book))
            return false;
        // The number is taken before the pause, so the log names the bill this clerk chose.
        const QString number = book->currentNumber();
        think();
        book->deleteBill();
        log_.write({clerk_event::BillDeleted, number});
        return true;
    }

    // The user table as user management edits it: the name checked in the transaction that writes it.
    std::unique_ptr<db::TableCursor> openUsers()
    {
        auto users = std::make_unique<db::TableCursor>();
        users->setConnection(&system());
        users->setTableName(QStringLiteral("Users"));
        // Each post runs checkUserRow inside the same transaction that writes the row.
        users->setPostsInOneTransaction(true);
        users->beforePost = [](db::DataSet& row) { checkUserRow(row); };
        users->open();
        return users;
    }

    bool addUser()
    {
        operation_ = QStringLiteral("增加用户");
        // The pool holds only three names, so adds and deletes by different clerks often hit the
        // same name.
        const QString name = pickOf(plan_.userNames);
        auto users = openUsers();
        users->append();
        users->fieldByName(UserName)->setValue(name);
        // A password of its own tells this row from an earlier one of the same name.
        users->fieldByName(QStringLiteral("PassWord"))
            ->setValue(QStringLiteral("P%1x%2").arg(number_).arg(++sequence_));
        users->fieldByName(QStringLiteral("UserType"))->setValue(QStringLiteral("操作员级"));
        think();
        users->post();
        log_.write({clerk_event::UserAdded, name});
        return true;
    }

    bool deleteUser()
    {
        operation_ = QStringLiteral("删除用户");
        const QString name = pickOf(plan_.userNames);
        auto users = openUsers();
        // Deletes the first row found with the name; with no such row, this returns false.
        if (!users->locate(UserName, {name}))
            return false;
        think();
        users->deleteRecord();
        log_.write({clerk_event::UserDeleted, name});
        return true;
    }

    // A reference: the plan in runClerkWorker outlives the Clerk.
    const ClerkPlan& plan_;
    const int number_;
    TDataModules& modules_;
    ClerkLog log_;
    QRandomGenerator random_;
    QList<market::Industry> industries_;
    QString operation_;
    int sequence_ = 0;
};

} // namespace

bool isClerkWorker()
{
    // The plan variable only has to be set, even if empty, for the program to act as a clerk.
    return qEnvironmentVariableIsSet(ClerkPlanVariable);
}

int runClerkWorker()
{
    try {
        const ClerkPlan plan = ClerkPlan::load(qEnvironmentVariable(ClerkPlanVariable));
        // An unset or non-numeric number gives 0, so the program then writes clerk0.log.
        const int number = qEnvironmentVariableIntValue(ClerkNumberVariable);
        TDataModules modules;
        const QDir folder(plan.dataFolder);
        // The system database is opened and the folders and catalogue are attached before the
        // application database opens, and the work date is set before the Clerk starts.
        OpenJetDatabase(modules.SysADOConnection, folder.filePath(SystemDatabaseFile),
                        SystemDatabasePassword);
        AttachFolders(modules);
        OpenCatalogueTables();
        OpenJetDatabase(modules.UserADOConnection, folder.filePath(ApplicationDatabaseFile),
                        SystemDatabasePassword);
        SysParam.WorkDate = plan.workDate;
        Clerk(plan, number, modules).work();
        return 0;
    } catch (const std::exception& error) {
        // Any std::exception from setup or work is written to standard error, which the driver
        // sends to the .err file it reads back for the fault message.
        std::fprintf(stderr, "clerk could not work: %s\n", error.what());
        return 2;
    }
}

} // namespace dorvex::test
