#pragma once

#include "market/BillStall.h"
#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"
#include "platform/text/Currency.h"

#include <QObject>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// The tables and limits of one kind of bill.
struct BillBookTables
{
    QString bills;            // NM_009 or NM_012
    QString lines;            // NM_010 or NM_013
    QString payer;            // the column naming who paid: JKDW or FKF
    int lineLimit = 0;        // lines the form has room for
    QString lineLimitMessage; // said when one more is added
};

// The bills one stall's present owner paid, with the lines of the current bill: what the receipt
// and invoice windows work on, without their windows. The bills are those of the stall whose
// payer is the owner the stall had when the book was made; the lines follow the current bill.
//
// A bill can be saved only with a number; a line can be added only to a bill that exists in the
// database and only up to the form's room there. Deleting a bill deletes its lines with it, in one
// transaction.
class BillBook : public QObject
{
    Q_OBJECT
public:
    ~BillBook() override;

    db::Connection& application() const { return application_; }
    // The stall as it was when the book was made: its area, number and owner.
    const BillStall& stall() const { return stall_; }
    // The stall as it stands now.
    BillStall currentStall() const;
    // The entries of the lines' drop-down: the fee names or service items, in table order.
    virtual QStringList choiceNames() const = 0;

    db::QueryCursor& bills() { return bills_; }
    db::QueryCursor& lines() { return lines_; }
    // The bill has room for one more line.
    bool hasRoomForLine() const { return lines_.isActive() && lines_.recordCount() < tables_.lineLimit; }
    db::DataSource& billSource() { return billSource_; }
    db::DataSource& lineSource() { return lineSource_; }

    // The number of the current bill; empty when there is none.
    QString currentNumber() const;
    bool headerEditing() const { return bills_.isEditing(); }
    bool newBillEditing() const { return bills_.state() == db::DataSet::State::Insert; }
    bool lineEditing() const { return lines_.isEditing(); }

    // Appends a bill with the stall's values, the working date and the default signatories.
    void newBill();
    void saveBill();
    // Deletes the current bill and its lines; when either delete fails, neither happens.
    void deleteBill();
    // Appends a line to the current bill, saving the bill first when it is being edited.
    void newLine();
    void saveLine();
    void cancelLine();
    // Deletes the current line without asking.
    void deleteLine();

    // The sum of the current bill's saved line amounts (an empty amount counts as 0).
    Currency total() const;

    // A bill or line edit holds values not saved yet.
    bool hasUnsavedWork() const;
    // Saves the line, then the bill, as far as they are being edited.
    void saveAll();
    void discardAll();

protected:
    BillBook(db::Connection& application, const QString& area, const QString& stallNumber,
             BillBookTables tables, QObject* parent);

    // Opens the bills on the last one and its lines; called once the derived book is ready.
    void start();

    // The working date, today when none is set: the date of new bills.
    static QDate issueDate();

    // A new bill's values beyond those of every bill (none), from the stall as it stands now.
    virtual void fillNewBill(db::DataSet& bill, const BillStall& stall) = 0;
    // A new line's values beyond its bill number and date.
    virtual void fillNewLine(db::DataSet& line) = 0;
    // Sets the line's amount just before it is saved.
    virtual void computeLine(db::DataSet& line) = 0;

private:
    void openLines();
    void settleLines();
    // Counted in the database inside the transaction that adds the line: the bill must still exist
    // and have room, whatever this window's copy of its lines shows.
    void requireRoomForLine(const QString& number) const;

    db::Connection& application_;
    BillBookTables tables_;
    BillStall stall_;
    db::QueryCursor bills_;
    db::QueryCursor lines_;
    db::DataSource billSource_;
    db::DataSource lineSource_;
    QString linesNumber_;
    bool linesOpen_ = false;
    bool deleting_ = false;
};

} // namespace dorvex::market
