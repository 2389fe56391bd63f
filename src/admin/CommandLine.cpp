/*
 * Splits a command's arguments in one pass. A listed value option takes the next argument, a
 * listed switch is recorded, any other word starting with "--" is refused, and the rest stay
 * positional in order. The accessors only read what the constructor stored, and every refusal goes
 * through fail as a UsageError prefixed with the command name.
 */
#include "admin/CommandLine.h"

#include "admin/Console.h"

namespace dorvex::admin {

CommandLine::CommandLine(QString command, const QStringList& arguments, const QStringList& valueOptions,
                         const QStringList& switches)
    : command_(std::move(command))
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (valueOptions.contains(argument)) {
            // An option given as the last argument has no value; fail never returns, so the ++i
            // read below stays in range.
            if (i + 1 >= arguments.size())
                fail(QStringLiteral("%1 needs a value").arg(argument));
            // A repeated option keeps its last value, since insert replaces the earlier one.
            values_.insert(argument, arguments[++i]);
        } else if (switches.contains(argument)) {
            switches_.append(argument);
        } else if (argument.startsWith(QLatin1String("--"))) {
            fail(QStringLiteral("unknown option %1").arg(argument));
        } else {
            positional_.append(argument);
        }
    }
}

QString CommandLine::value(const QString& option, const QString& otherwise) const
{
    return values_.value(option, otherwise);
}

bool CommandLine::has(const QString& option) const
{
    return switches_.contains(option) || values_.contains(option);
}

QDate CommandLine::date(const QString& option, const QDate& otherwise) const
{
    if (!values_.contains(option))
        return otherwise;
    const QDate date = QDate::fromString(values_.value(option), Qt::ISODate);
    if (!date.isValid())
        fail(QStringLiteral("%1 is not a date YYYY-MM-DD").arg(values_.value(option)));
    return date;
}

void CommandLine::fail(const QString& message) const
{
    throw UsageError(command_ + QStringLiteral(": ") + message);
}

} // namespace dorvex::admin
