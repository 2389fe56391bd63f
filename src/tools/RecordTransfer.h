#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dorvex::db {
class Connection;
class DataSet;
class TableCursor;
}

namespace dorvex::tools {

inline const QString NoSourceMessage = QStringLiteral("请先打开数据源表再进行此操作！");
inline const QString NoTargetMessage = QStringLiteral("请先打开目标数据库再进行此操作！");
inline const QString NoTargetTableMessage = QStringLiteral("目标数据库还没有打开！");
inline const QString NothingMappedMessage =
    QStringLiteral("字段对应表中没有要转入目标库的字段，没有转移任何记录。");

// The error log of the transfer window and its counter. The counter starts at 0 when the window
// opens; a test run starts it again at 1.
class TransferErrorLog
{
public:
    void restart();
    // "<counter>.错误信息:<error>" and "  <table>  <row>  <field>=<text>"; the counter goes up.
    void add(const QString& error, const QString& sourceTable, int sourceRow, const QString& sourceField,
             const QString& sourceText);
    const QStringList& lines() const { return lines_; }
    int counter() const { return counter_; }

private:
    int counter_ = 0;
    QStringList lines_;
};

enum class TransferMode {
    Test,  // every row converted, nothing written; each failing row logged and the test goes on
    Write, // rows posted; the first failing row is logged and ends the run
};

struct TransferStep
{
    int position = 0; // rows done
    int maximum = 0;  // rows of the source
};
using TransferMonitor = std::function<void(const TransferStep&)>;

// "75%": position / maximum * 100, rounded to a whole number.
QString percentText(const TransferStep& step);

// Copies the source rows from its current row (the first when there is none) to its last into
// the target cursor's table, through the mapping text. Each mapped target field takes the text of
// its source field (the value itself when both are of one kind). The rows go through one bulk
// write: a failing row ends it, the rows before it stay, and the error "错误信息： ..." is thrown.
// Afterwards the source stands on the last row done (a test returns it to where it started, so
// that a transfer right after a test copies the same rows). The target cursor shows the new rows
// after its refresh().
// Returns the rows posted (Write) or the rows that converted (Test).
int runTransfer(db::DataSet& source, const QString& sourceTable, db::TableCursor& target, const QString& mapping,
                TransferMode mode, TransferErrorLog& log, const TransferMonitor& monitor = {});

// "清空目标": every row of the table deleted in one transaction; returns how many.
qint64 clearTargetTable(db::Connection& connection, const QString& table);
QString clearTargetQuestion(const QString& table);

} // namespace dorvex::tools
