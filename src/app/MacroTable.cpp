#include "app/MacroTable.h"

#include "app/ConfigFiles.h"
#include "app/SysParam.h"
#include "platform/error/AppError.h"

namespace dorvex {

MacroTableType MacroTable;

qsizetype MacroTableType::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString MacroTableType::value(const QString& name) const
{
    const qsizetype index = indexOf(name);
    return index < 0 ? QString() : entries_.at(index).second;
}

void MacroTableType::setValue(const QString& name, const QString& value)
{
    if (name.isEmpty())
        throw AppError(QStringLiteral("宏名不能为空"));
    const qsizetype index = indexOf(name);
    if (value.isEmpty()) {
        if (index >= 0)
            entries_.removeAt(index);
    } else if (index >= 0) {
        entries_[index].second = value;
    } else {
        entries_.append({name, value});
    }
}

QStringList MacroTableType::lines() const
{
    QStringList lines;
    for (const auto& [name, value] : entries_)
        lines += name + QLatin1Char('=') + value;
    return lines;
}

void MacroTableType::clear()
{
    entries_.clear();
}

void RefillMacroTable()
{
    const QDate& date = SysParam.WorkDate;
    MacroTable.setValue(QStringLiteral("日期"), date.toString(QStringLiteral("yyyyMMdd")));
    MacroTable.setValue(QStringLiteral("年"), date.toString(QStringLiteral("yyyy")));
    MacroTable.setValue(QStringLiteral("月"), date.toString(QStringLiteral("MM")));
    MacroTable.setValue(QStringLiteral("日"), date.toString(QStringLiteral("dd")));
    for (const config::MacroSetting& macro : config::macroSettings())
        MacroTable.setValue(macro.name, macro.value);
}

QString ExpandMacros(const QString& text)
{
    const QChar tilde = QLatin1Char('~');
    QString result;
    QString rest = text;
    for (qsizetype open = rest.indexOf(tilde); open >= 0; open = rest.indexOf(tilde)) {
        result += rest.left(open);
        const qsizetype close = rest.indexOf(tilde, open + 1);
        const qsizetype nameEnd = close < 0 ? rest.size() : close;
        result += MacroTable.value(rest.mid(open + 1, nameEnd - open - 1));
        rest = rest.mid(nameEnd + 1);
    }
    return result + rest;
}

QString MacroTableText()
{
    QString text;
    for (const QString& line : MacroTable.lines())
        text += line + QLatin1Char('\r');
    return text;
}

} // namespace dorvex
