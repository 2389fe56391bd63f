/*
 * Reads and writes connection strings made of key=value pieces separated by ";". pieces splits the
 * text, and readValue reads each value either raw up to the next ";" or as a quoted run in which a
 * doubled quote stands for one. parse keeps four keys, matched without regard to case, and drops
 * all others; when a key repeats, its last value wins. toText and valueText go the other way and
 * quote only values that would not read back as they are.
 */
#include "platform/db/ConnectionString.h"

#include <QList>
#include <utility>

namespace dorvex::db {

namespace {

using Piece = std::pair<QString, QString>;

// A value may be quoted ("..." or '...', the quote doubled inside) to hold a ";".
QString readValue(const QString& text, qsizetype& position)
{
    // Spaces are skipped first, so a quote after "= " still opens a quoted value.
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    const QChar quote = position < text.size() ? text.at(position) : QChar();
    if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) {
        // An unquoted value runs to the next ";" and is trimmed: "Data Source= a.db ;Mode=x" gives
        // "a.db", with position left on the ";".
        const qsizetype end = text.indexOf(QLatin1Char(';'), position);
        const qsizetype stop = end < 0 ? text.size() : end;
        QString value = text.mid(position, stop - position).trimmed();
        position = stop;
        return value;
    }
    QString value;
    ++position;
    while (position < text.size()) {
        const QChar c = text.at(position++);
        if (c != quote) {
            value += c;
        } else if (position < text.size() && text.at(position) == quote) {
            value += quote;
            ++position;
        } else {
            break;
        }
    }
    // Any text after the closing quote, up to the next ";", is dropped.
    const qsizetype end = text.indexOf(QLatin1Char(';'), position);
    position = end < 0 ? text.size() : end;
    return value;
}

QList<Piece> pieces(const QString& text)
{
    QList<Piece> result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), position);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), position);
        // When no "=" comes before the next ";", the piece is skipped. When no ";" follows either,
        // nothing more can be read.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A piece without "=" carries nothing.
            if (semicolon < 0)
                break;
            position = semicolon + 1;
            continue;
        }
        const QString key = text.mid(position, equals - position).trimmed();
        position = equals + 1;
        result.append({key, readValue(text, position)});
        // Steps over the ";" that readValue left position on, or past the end of the text.
        ++position;
    }
    return result;
}

bool sameKey(const QString& key, const char* name)
{
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString result;
    for (const auto& [key, value] : pieces(text)) {
        if (sameKey(key, "Provider"))
            result.provider = value;
        else if (sameKey(key, "Data Source"))
            result.dataSource = value;
        else if (sameKey(key, "Jet OLEDB:Database Password"))
            result.password = value;
        else if (sameKey(key, "Mode"))
            result.exclusive = value.contains(QStringLiteral("Share Exclusive"), Qt::CaseInsensitive);
    }
    return result;
}

namespace {

QString valueText(const QString& value)
{
    // Unquoted values are trimmed when read back, so a value with edge spaces must also be quoted:
    // " a" is written as "\" a\"".
    const bool plain = !value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('"')) &&
                       !value.startsWith(QLatin1Char('\'')) && value == value.trimmed();
    if (plain)
        return value;
    QString doubled = value;
    // The value is always wrapped in double quotes, so only double quotes are doubled, and single
    // quotes inside read back as they are.
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

QString ConnectionString::toText() const
{
    if (exclusive) {
        ConnectionString shared = *this;
        shared.exclusive = false;
        // The recursion builds the text without the mode, then adds the Mode piece at the end.
        return shared.toText() + QStringLiteral(";Mode=Share Exclusive");
    }
    // The Jet form is used when a password is set or when the provider is the Jet provider,
    // ignoring case. It adds the User ID and Persist Security Info pieces.
    if (!password.isEmpty() || provider.compare(QStringLiteral("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Provider=") + provider + QStringLiteral(";Jet OLEDB:Database Password=") +
               valueText(password) + QStringLiteral(";User ID=Admin;Data Source=") + valueText(dataSource) +
               QStringLiteral(";Persist Security Info=True");
    return QStringLiteral("Provider=") + provider + QStringLiteral(";Data Source=") + valueText(dataSource);
}

QString ConnectionString::forJetFile(const QString& fileName, const QString& password)
{
    // Unlike toText, this puts fileName and password in as they are, without valueText quoting.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;") +
           QStringLiteral("Jet OLEDB:Database Password=") + password + QStringLiteral(";User ID=Admin;") +
           QStringLiteral("Data Source=") + fileName + QStringLiteral(";Persist Security Info=True");
}

} // namespace dorvex::db
