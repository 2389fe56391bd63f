#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace dorvex::db {
class Connection;
class DataSet;
class Statement;
} // namespace dorvex::db

namespace dorvex::market {

// Who holds a stall, as a window read it: what a save that registers, clears or draws relies on.
// Several clerks work on one data folder, so such a save compares this with the stall as it stands
// in the database, inside its own transaction, before it writes.
struct StallHolder
{
    QString idNumber; // SFZH
    QString name;     // YZXM; blank when the stall is free

    bool isFree() const;
};

// Two free stalls are the same whatever their leftover identity numbers; a let one is the same
// owner only by both name and identity number.
bool sameHolder(const StallHolder& a, const StallHolder& b);

// The holder at the current row of stall rows; a window takes it before anything is typed.
StallHolder stallHolderOf(const db::DataSet& stalls);
// Reads holders of stalls in the database as they are now, one statement for many stalls.
class StallHolderReader
{
public:
    explicit StallHolderReader(db::Connection& connection);
    ~StallHolderReader();
    // None when the stall has no row.
    std::optional<StallHolder> holderOf(const QString& area, const QString& number);

private:
    std::unique_ptr<db::Statement> statement_;
};
std::optional<StallHolder> readStallHolder(db::Connection& connection, const QString& area,
                                           const QString& number);

// "摊位 水产区 B1 已被其他用户登记（业主：张三）……": the stall no longer held by whom the window showed.
QString stallTakenMessage(const QString& area, const QString& number, const StallHolder& now);

// Throws AppError unless the stall still has its row and is held by `shown`. Run it inside the
// transaction that writes, so that nobody changes the stall between the check and the write.
void requireStallHolder(db::Connection& connection, const QString& area, const QString& number,
                        const StallHolder& shown);

// The owner form's saves, for any caller that edits the current row of stall rows. Each is one
// transaction that first requires the stall (area and number of the row) still held by `shown`;
// a refusal throws AppError and leaves the row in editing with what was typed.
// Posts the row as edited: registering a free stall or changing the owner shown.
void postStallOwner(db::Connection& connection, db::DataSet& stalls, const StallHolder& shown);
// Clears the stall to free; `beforeClear` runs once the check passed, before the row changes.
void clearShownStallOwner(db::Connection& connection, db::DataSet& stalls, const StallHolder& shown,
                          const std::function<void()>& beforeClear = {});

} // namespace dorvex::market
