#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace dorvex::admin {

// A command's arguments as it reads them: options with a value ("--data DIR"), switches
// ("--force") and the rest in order. An unknown option or one without its value is a
// UsageError worded "COMMAND: ...".
class CommandLine
{
public:
    CommandLine(QString command, const QStringList& arguments, const QStringList& valueOptions,
                const QStringList& switches = {});

    QString value(const QString& option, const QString& otherwise = {}) const;
    bool has(const QString& option) const;
    // A date given as YYYY-MM-DD; anything else is a UsageError.
    QDate date(const QString& option, const QDate& otherwise) const;
    const QStringList& positional() const { return positional_; }

    // A UsageError for this command.
    [[noreturn]] void fail(const QString& message) const;

private:
    QString command_;
    QHash<QString, QString> values_;
    QStringList switches_;
    QStringList positional_;
};

} // namespace dorvex::admin
