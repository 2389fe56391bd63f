#pragma once

#include <QList>
#include <QString>

namespace dorvex::reports {

// The cells a spreadsheet export cut at its format's limit, told once when the export is done
// rather than cell by cell.
class CutCells
{
public:
    // A cell cut: its row as the spreadsheet numbers them (the heading row is 1) and its column's
    // heading.
    void add(qsizetype sheetRow, const QString& heading);
    bool isEmpty() const { return count_ == 0; }

    // Empty when nothing was cut; otherwise how many cells, the first of them, and the limit,
    // which reads like "每格最多 255 个字节".
    QString notice(const QString& limit) const;

private:
    struct Place
    {
        qsizetype row;
        QString heading;
    };
    // The cells named in the notice; the others are counted.
    static constexpr qsizetype NamedPlaces = 10;

    QList<Place> places_;
    qsizetype count_ = 0;
};

} // namespace dorvex::reports
