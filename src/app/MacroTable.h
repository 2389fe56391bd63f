#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace dorvex {

// Ordered name=value entries; names match without regard to case.
class MacroTableType
{
public:
    // Absent names read as empty text.
    QString value(const QString& name) const;
    // Replaces an existing entry in place, appends a new one at the end, and removes the
    // entry when the value is empty. An empty name is refused.
    void setValue(const QString& name, const QString& value);
    QStringList lines() const; // "name=value", in order
    void clear();

private:
    qsizetype indexOf(const QString& name) const;

    QList<std::pair<QString, QString>> entries_;
};

// The process-wide macro table, empty at program start.
extern MacroTableType MacroTable;

// Sets the date entries from SysParam.WorkDate ("日期" 20050301, "年" 2005, "月" 03, "日" 01)
// and the entries configured in init.Ini.
void RefillMacroTable();

// Replaces every ~NAME~ by the value of NAME in MacroTable (empty when absent; "~~" gives
// nothing). A name is at most 30 characters without blanks or line breaks: a lone "~", and two
// "~" with anything else between them, stay as they are. Values are inserted as they are,
// never expanded again.
QString ExpandMacros(const QString& text);

// Every entry as "name=value" followed by a carriage return, for showing the table.
QString MacroTableText();

} // namespace dorvex
