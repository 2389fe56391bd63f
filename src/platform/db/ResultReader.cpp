#include "platform/db/ResultReader.h"

#include "platform/db/Statement.h"

namespace dorvex::db {

namespace {

// What the values of a computed column were: text wins over reals, reals over integers.
struct KindGuess
{
    int column = 0;
    std::size_t field = 0;
    bool integer = false;
    bool real = false;
    bool text = false;
    bool blob = false;

    void see(StorageClass type)
    {
        integer |= type == StorageClass::Integer;
        real |= type == StorageClass::Real;
        text |= type == StorageClass::Text;
        blob |= type == StorageClass::Blob;
    }

    FieldKind kind() const
    {
        if (text)
            return FieldKind::String;
        if (real)
            return FieldKind::Float;
        if (integer)
            return FieldKind::Integer;
        return blob ? FieldKind::Blob : FieldKind::Unknown;
    }
};

} // namespace

ResultData readResult(Statement& statement, bool firstColumnIsRowid, std::vector<FieldInfo> fields)
{
    ResultData result;
    const int columns = statement.columnCount();
    const int first = firstColumnIsRowid ? 1 : 0;
    if (fields.empty()) {
        for (int column = first; column < columns; ++column) {
            FieldInfo info;
            info.name = statement.columnName(column);
            const QString declared = statement.declaredType(column);
            info.kind = fieldKindFromDeclaredType(declared);
            info.size = fieldSizeFromDeclaredType(declared);
            info.originTable = statement.originTable(column);
            info.originColumn = statement.originColumn(column);
            fields.push_back(std::move(info));
        }
    }
    result.fields = std::move(fields);
    std::vector<KindGuess> guesses;
    for (std::size_t field = 0; field < result.fields.size(); ++field) {
        if (result.fields[field].kind == FieldKind::Unknown)
            guesses.push_back({int(field) + first, field});
    }

    result.rows = std::make_unique<RowTable>(firstColumnIsRowid);
    RowStore& store = result.rows->store();
    RowEncoder encoder;
    while (statement.step()) {
        encoder.clear();
        encoder.addStatementRow(statement, columns);
        store.append(encoder.data(), encoder.size());
        for (KindGuess& guess : guesses)
            guess.see(statement.storageClass(guess.column));
    }
    for (const KindGuess& guess : guesses)
        result.fields[guess.field].kind = guess.kind();
    return result;
}

} // namespace dorvex::db
