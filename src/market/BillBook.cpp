/*
 * Edits the bills of one stall's present owner, together with the fee lines of the current bill.
 * Bills and lines form a master-detail pair of data sets on the application connection. The
 * constructor reads the stall and wires the data set handlers, and start() must be called before
 * use. Lines follow the current bill through openLines, which is keyed on the bill number. Moving
 * to another bill first settles the line being edited. A new line is checked against the database
 * in the same transaction that posts it. Deleting a bill removes its lines and the bill together.
 */
#include "market/BillBook.h"

#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "market/BillNumber.h"
#include "market/MarketNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

namespace dorvex::market {

namespace {

const QString IssueDate = QStringLiteral("KPRQ");
const QString Amount = QStringLiteral("JE");

} // namespace

BillBook::BillBook(db::Connection& application, const QString& area, const QString& stallNumber,
                   BillBookTables tables, QObject* parent)
    : QObject(parent), application_(application), tables_(std::move(tables)),
      stall_(readBillStall(application, area, stallNumber))
{
    // A stall with no owner gets no book at all.
    if (stall_.owner.isEmpty())
        throw AppError(QStringLiteral("摊位“%1”还没有业主，没有票据可开。").arg(stall_.number));
    billSource_.setDataSet(&bills_);
    lineSource_.setDataSet(&lines_);
    bills_.setConnection(&application_);
    lines_.setConnection(&application_);
    // Only the present owner's bills are shown, selected through the payer column. Ordering by
    // rowid puts the newest bill last.
    bills_.setSql(QStringLiteral("SELECT * FROM ") + tables_.bills + QStringLiteral(" WHERE SSGQ=") +
                  db::quoted(stall_.area) + QStringLiteral(" AND TWBH=") + db::quoted(stall_.number) +
                  QStringLiteral(" AND ") + tables_.payer + QLatin1Char('=') + db::quoted(stall_.owner) +
                  QStringLiteral(" ORDER BY rowid"));

    // Every bill post needs a valid bill number, because the lines refer to the bill by that
    // number.
    bills_.beforePost = [](db::DataSet& bill) { RequireBillNumber(bill.fieldByName(bill::Number)->value()); };
    bills_.onNewRecord = [this](db::DataSet& bill) {
        // The stall is read again for each new bill, so the owner and sort key reflect changes
        // made since the book opened. The area and number are still those read at construction.
        const BillStall now = currentStall();
        bill.fieldByName(QStringLiteral("SSGQ"))->setValue(stall_.area);
        bill.fieldByName(QStringLiteral("TWBH"))->setValue(stall_.number);
        bill.fieldByName(QStringLiteral("TWXH"))->setValue(now.sortKey);
        bill.fieldByName(tables_.payer)->setValue(now.owner);
        fillNewBill(bill, now);
    };
    // Moving to another bill first settles the line being edited, then shows the new bill's lines.
    bills_.beforeInsert = [this](db::DataSet&) { settleLines(); };
    bills_.beforeScroll = [this](db::DataSet&) { settleLines(); };
    const auto followBill = [this](db::DataSet&) {
        // While deleteBill runs, the lines are not reopened mid-transaction; deleteBill reopens
        // them itself afterwards.
        if (!deleting_)
            openLines();
    };
    bills_.afterScroll = followBill;
    bills_.afterPost = followBill;
    bills_.afterCancel = followBill;

    lines_.beforeInsert = [this](db::DataSet& lines) {
        // A line needs a saved bill, because it carries that bill's number.
        if (bills_.isEmpty() || newBillEditing())
            throw AppError(QStringLiteral("请先增加票据并保存它的票据编号，再填写费用。"));
        // This checks only the lines already loaded. requireRoomForLine checks the table again
        // when the line is posted.
        if (lines.recordCount() >= tables_.lineLimit)
            throw AppError(tables_.lineLimitMessage);
    };
    lines_.onNewRecord = [this](db::DataSet& line) {
        line.fieldByName(bill::Number)->setValue(currentNumber());
        // A new line takes the issue date of its bill.
        line.fieldByName(IssueDate)->setValue(bills_.fieldByName(IssueDate)->value());
        fillNewLine(line);
    };
    // The check and the new line are one transaction: another window may have deleted the bill or
    // filled it since this one read its lines.
    lines_.setPostsInOneTransaction(true);
    lines_.beforePost = [this](db::DataSet& line) {
        // Only new lines are counted against the limit; edits to existing lines skip the check.
        if (line.state() == db::DataSet::State::Insert)
            requireRoomForLine(line.fieldByName(bill::Number)->asString());
        computeLine(line);
    };
}

BillBook::~BillBook()
{
    // The handlers call into this book: none may run while its parts go.
    for (db::DataSet* set : {static_cast<db::DataSet*>(&lines_), static_cast<db::DataSet*>(&bills_)}) {
        set->beforeInsert = nullptr;
        set->beforeScroll = nullptr;
        set->afterScroll = nullptr;
        set->afterPost = nullptr;
        set->afterCancel = nullptr;
        set->onNewRecord = nullptr;
        set->beforePost = nullptr;
    }
}

void BillBook::start()
{
    bills_.open();
    ApplyItemCaptions(bills_, tables_.bills);
    // The newest bill becomes current. openLines returns early if the lines already belong to its
    // number, so the call after this costs nothing extra in that case.
    bills_.last();
    openLines();
}

QDate BillBook::issueDate()
{
    // The work date from the system parameters is used when it is set; otherwise today's date is
    // used.
    return SysParam.WorkDate.isValid() ? SysParam.WorkDate : QDate::currentDate();
}

BillStall BillBook::currentStall() const
{
    return readBillStall(application_, stall_.area, stall_.number);
}

QString BillBook::currentNumber() const
{
    // The result is empty when no bill is current. A new bill in edit gives whatever number has
    // been typed so far.
    if (!bills_.isActive() || (bills_.isEmpty() && !bills_.isEditing()))
        return QString();
    return bills_.fieldByName(bill::Number)->asString();
}

void BillBook::openLines()
{
    const QString number = currentNumber();
    // Lines are reopened only when the current bill's number differs from the one they were loaded
    // for.
    if (linesOpen_ && lines_.isActive() && number == linesNumber_)
        return;
    lines_.close();
    lines_.setSql(QStringLiteral("SELECT * FROM ") + tables_.lines + QStringLiteral(" WHERE PJBH=") +
                  db::quoted(number) + QStringLiteral(" ORDER BY rowid"));
    lines_.open();
    ApplyItemCaptions(lines_, tables_.lines);
    linesNumber_ = number;
    linesOpen_ = true;
}

void BillBook::requireRoomForLine(const QString& number) const
{
    const auto countOf = [this, &number](const QString& table) {
        const auto rows = application_.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                               QStringLiteral(" WHERE PJBH=?"));
        rows->bind(1, number);
        // The query returns one COUNT row; if there is none, the count is taken as 0.
        return rows->step() ? rows->value(0).toInt() : 0;
    };
    if (countOf(tables_.bills) == 0)
        throw AppError(QStringLiteral("票据“%1”已被其他用户删除，这一项费用没有保存。").arg(number));
    if (countOf(tables_.lines) >= tables_.lineLimit)
        throw AppError(tables_.lineLimitMessage);
}

// A line with nothing typed is dropped, one with values is saved (and may refuse, which stops
// whatever asked).
void BillBook::settleLines()
{
    if (!lines_.isEditing())
        return;
    if (lines_.isModified())
        lines_.post();
    else
        lines_.cancel();
}

void BillBook::newBill()
{
    bills_.append();
}

void BillBook::saveBill()
{
    if (bills_.isEditing())
        bills_.post();
}

void BillBook::deleteBill()
{
    // A new bill that was never saved is just dropped, with no database delete.
    if (newBillEditing()) {
        bills_.cancel();
        return;
    }
    if (bills_.isEmpty())
        return;
    // Both sets are cancelled first, so the number read next is the stored one and not a
    // half-typed edit.
    lines_.cancel();
    bills_.cancel();
    const QString number = currentNumber();
    // deleting_ is cleared on failure as well as success, and the error is passed on.
    deleting_ = true;
    try {
        db::Transaction transaction(application_);
        // The lines go first, in the same transaction as the bill, so a failure keeps both.
        application_.execute(QStringLiteral("DELETE FROM ") + tables_.lines + QStringLiteral(" Where PJBH=") +
                             db::quoted(number));
        bills_.deleteRecord();
        transaction.commit();
    } catch (...) {
        deleting_ = false;
        throw;
    }
    deleting_ = false;
    // After the delete, the lines follow whichever bill is now current.
    openLines();
}

void BillBook::newLine()
{
    // A new bill is posted first, with its number checked, because lines_.beforeInsert refuses
    // while a new bill is still in edit.
    saveBill();
    lines_.append();
}

void BillBook::saveLine()
{
    if (lines_.isEditing())
        lines_.post();
}

void BillBook::cancelLine()
{
    lines_.cancel();
}

void BillBook::deleteLine()
{
    // The current line is deleted if one is in edit or any saved lines exist.
    if (lines_.isActive() && (lines_.isEditing() || !lines_.isEmpty()))
        lines_.deleteRecord();
}

Currency BillBook::total() const
{
    if (!lines_.isActive())
        return {};
    // The sum covers the JE values of the loaded lines of the current bill; NULL amounts are
    // skipped.
    const int amount = lines_.fieldByName(Amount)->index();
    Currency sum;
    for (int row = 0; row < lines_.recordCount(); ++row) {
        const QVariant value = lines_.valueAt(row, amount);
        if (!value.isNull())
            sum += value.value<Currency>();
    }
    return sum;
}

bool BillBook::hasUnsavedWork() const
{
    // An edit that changed nothing does not count as unsaved work.
    return (bills_.isEditing() && bills_.isModified()) || (lines_.isEditing() && lines_.isModified());
}

void BillBook::saveAll()
{
    // The line is saved first, before posting the bill runs followBill and reopens the lines.
    saveLine();
    saveBill();
}

void BillBook::discardAll()
{
    // The line is cancelled before the bill, so the bill's afterCancel reopens lines that have no
    // edit pending.
    lines_.cancel();
    bills_.cancel();
}

} // namespace dorvex::market
