/*
 * Turns the mapping text edited in the transfer window into lines, derives a default mapping from
 * two field lists, and loads and saves mappings through the config calls. Saving parses the text
 * with parseMapping, so it follows the same rules as reading.
 */
#include "tools/FieldMapping.h"

#include "app/ConfigFiles.h"

namespace dorvex::tools {

MappingLine parseMappingLine(const QString& line)
{
    MappingLine result;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) {
        result.source = line.trimmed();
        return result;
    }
    result.source = line.left(equals).trimmed();
    // Text after a second "=" is dropped: "a=b=c" gives source "a" and target "b".
    const qsizetype second = line.indexOf(QLatin1Char('='), equals + 1);
    const QString target = (second < 0 ? line.mid(equals + 1) : line.mid(equals + 1, second - equals - 1)).trimmed();
    if (target != EmptyField)
        result.target = target;
    return result;
}

QList<MappingLine> parseMapping(const QString& text)
{
    QList<MappingLine> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.append(parseMappingLine(line));
    return lines;
}

QString deriveMapping(const QStringList& sourceFields, const QStringList& targetFields)
{
    QStringList lines;
    for (const QString& field : sourceFields) {
        // The match ignores case, but the line repeats the source's spelling on both sides. For
        // example, source "Name" against target "NAME" gives "Name=Name".
        const bool there = targetFields.contains(field, Qt::CaseInsensitive);
        lines.append(field + QLatin1Char('=') + (there ? field : EmptyField));
    }
    return lines.join(QLatin1Char('\n'));
}

QString loadMapping(const QString& sourceTable)
{
    return config::transferMapping(sourceTable).join(QLatin1Char('\n'));
}

void saveMapping(const QString& sourceTable, const QString& text)
{
    // The section is erased first, so that lines deleted from the text do not stay in the file.
    config::eraseTransferMapping(sourceTable);
    for (const MappingLine& line : parseMapping(text)) {
        if (line.source.isEmpty())
            continue;
        config::writeTransferMapping(sourceTable, line.source, line.target.isEmpty() ? EmptyField : line.target);
    }
}

QString saveMappingQuestion(const QString& sourceTable)
{
    return QStringLiteral("你确信要保存: \"") + sourceTable + QStringLiteral("\" 的字段对应表吗 ?");
}

} // namespace dorvex::tools
