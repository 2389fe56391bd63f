#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dorvex {

namespace db {
class TableCursor;
}

// A value that a new row receives.
struct FieldDefault
{
    QString field;
    QVariant value;
};

// A catalogue table of sets (data sets, reports or bills) with the table of their items, and
// what the rules do differently for each of the three.
struct CatalogueFamily
{
    db::TableCursor& sets;
    db::TableCursor& items;
    QString setTable;
    QString itemTable;
    // The identifying column of a set, which its items carry under the same name.
    QString keyField;
    std::vector<FieldDefault> setDefaults;
    std::vector<FieldDefault> itemDefaults;
    // The fields of a new item that receive its number.
    QStringList numberedFields;
    // The item table's requested positions are reset to the item numbers whenever it opens.
    bool resetsRequestedPositions = false;
    // Data sets only: every scroll of the sets puts the items on their last row and notes its number.
    bool numbersOnScroll = false;
    // Data sets only: after a rename the cursor goes to the last row, then looks for the new
    // identifier in capitals (the editors store identifiers in capitals).
    bool findsRenamedInCapitals = false;

    // The identifier that the row being edited had when its edit began; empty while none is
    // edited and while a row is inserted.
    QString rememberedKey{};
    // Whether the post under way writes a new row.
    bool postingInsert = false;
};

} // namespace dorvex
