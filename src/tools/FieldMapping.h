#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dorvex::tools {

// The word that says a source field is not copied.
inline const QString EmptyField = QStringLiteral("空字段");

// One line of the mapping text "source field=target field": the source is the text before the
// first "=", the target the text after it up to a second "=", both trimmed; a target of
// "空字段", or none (a line without "="), copies nothing.
struct MappingLine
{
    QString source;
    QString target; // empty when nothing is copied

    bool copies() const { return !source.isEmpty() && !target.isEmpty(); }
};
MappingLine parseMappingLine(const QString& line);
QList<MappingLine> parseMapping(const QString& text);

// "取对应值": "name=name" for each source field that the target has (case ignored), else
// "name=空字段", in the source's order, one per line.
QString deriveMapping(const QStringList& sourceFields, const QStringList& targetFields);

// The mapping kept for a source table in init.Ini, as the text the window edits.
QString loadMapping(const QString& sourceTable);
// "保存信息": the table's section replaced by one key per line, the value "空字段" where the
// line names no target. Lines without a source name are left out.
void saveMapping(const QString& sourceTable, const QString& text);

// The question asked before saving.
QString saveMappingQuestion(const QString& sourceTable);

} // namespace dorvex::tools
