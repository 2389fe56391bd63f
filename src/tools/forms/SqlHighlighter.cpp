/*
 * Colours SQL one text block, that is one line, at a time. Block comments and quoted strings may
 * run over several lines: the state at the end of a block is stored with setCurrentBlockState, and
 * the next block reads it back through previousBlockState. QSyntaxHighlighter re-runs the
 * following blocks whenever a stored state changes.
 */
#include "tools/forms/SqlHighlighter.h"

#include <QSet>

namespace dorvex {

namespace {

// Built once on first use and shared by every highlighter. The entries are upper case, so each
// word is upper-cased before the lookup.
const QSet<QString>& keywords()
{
    static const QSet<QString> words{
        "SELECT", "FROM",   "WHERE",  "AND",    "OR",      "NOT",     "INSERT",   "INTO",    "VALUES", "UPDATE",
        "SET",    "DELETE", "CREATE", "TABLE",  "DROP",    "ALTER",   "INDEX",    "VIEW",    "ORDER",  "BY",
        "GROUP",  "HAVING", "AS",     "ON",     "JOIN",    "LEFT",    "RIGHT",    "INNER",   "OUTER",  "UNION",
        "ALL",    "DISTINCT", "NULL", "IS",     "IN",      "LIKE",    "BETWEEN",  "EXISTS",  "CASE",   "WHEN",
        "THEN",   "ELSE",   "END",    "BEGIN",  "COMMIT",  "ROLLBACK", "PRIMARY", "KEY",     "DEFAULT", "ASC",
        "DESC",   "LIMIT",  "COUNT",  "SUM",    "AVG",     "MIN",     "MAX",      "TOP",     "INTEGER", "VARCHAR",
        "TEXT",   "FLOAT",  "MONEY",  "DATE",   "DATETIME", "YESNO",  "ADD",      "COLUMN",  "CONSTRAINT", "UNIQUE"};
    return words;
}

enum BlockState { Plain = 0, InComment = 1, InString = 2 };

} // namespace

SqlHighlighter::SqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    keyword_.setForeground(QColor(0, 0, 160));
    keyword_.setFontWeight(QFont::Bold);
    string_.setForeground(QColor(160, 0, 0));
    comment_.setForeground(QColor(0, 128, 0));
    comment_.setFontItalic(true);
    macro_.setForeground(QColor(128, 0, 128));
}

void SqlHighlighter::highlightBlock(const QString& text)
{
    // The first block has state -1, which is read as Plain.
    int state = previousBlockState() < 0 ? Plain : previousBlockState();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (state == InComment) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i);
            const qsizetype stop = end < 0 ? n : end + 2;
            setFormat(int(i), int(stop - i), comment_);
            i = stop;
            if (end >= 0)
                state = Plain;
            continue;
        }
        if (state == InString) {
            qsizetype j = i;
            while (j < n) {
                if (text.at(j) == QLatin1Char('\'')) {
                    // Two quotes in a row are an escaped quote, so 'it''s' stays one string. A
                    // string still open at line end keeps InString for the next block.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype stop = j < n ? j + 1 : n;
            setFormat(int(i), int(stop - i), string_);
            i = stop;
            if (j < n)
                state = Plain;
            continue;
        }
        const QChar c = text.at(i);
        // A "--" comment runs to line end and leaves the state unchanged, so it never spills into
        // the next line.
        if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            setFormat(int(i), int(n - i), comment_);
            break;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            setFormat(int(i), 2, comment_);
            i += 2;
            state = InComment;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            setFormat(int(i), 1, string_);
            ++i;
            state = InString;
            continue;
        }
        if (c == QLatin1Char('~')) {
            // A macro runs from "~" to the next "~" on the same line. An unpaired "~" colours the
            // rest of the line but carries no state.
            const qsizetype end = text.indexOf(QLatin1Char('~'), i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            setFormat(int(i), int(stop - i), macro_);
            i = stop;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            // A word is matched whole, so "SELECTED" is no keyword. A digit cannot start a word:
            // in "2x" only "x" is looked up.
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_')))
                ++j;
            if (keywords().contains(text.mid(i, j - i).toUpper()))
                setFormat(int(i), int(j - i), keyword_);
            i = j;
            continue;
        }
        ++i;
    }
    setCurrentBlockState(state);
}

} // namespace dorvex
