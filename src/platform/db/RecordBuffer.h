#pragma once

#include <QVariant>
#include <vector>

namespace dorvex::db {

// The record being edited or inserted: its values (normal values, FieldValue.h), which
// fields were assigned, and for an edit what the row held when the edit began.
struct RecordBuffer
{
    std::vector<QVariant> values;
    std::vector<QVariant> originals;
    std::vector<bool> assigned;
    // Set by assignments after the record began (not by new-record defaults).
    bool modified = false;
    // The edited row; -1 for a new record.
    qint64 slot = -1;
    // Where a new record goes among the visible rows.
    int position = 0;

    explicit RecordBuffer(std::size_t fieldCount)
        : values(fieldCount), originals(fieldCount), assigned(fieldCount, false)
    {
    }
};

} // namespace dorvex::db
