#pragma once

#include <QLineEdit>
#include <QPointer>

namespace dorvex::db {
class DataSource;
}

namespace dorvex {

// A box that only shows a field of the current record as grids show it (money with its display
// format, dates in the short date format); it takes no focus, so Enter and Tab pass it by.
class TFieldBox : public QLineEdit
{
    Q_OBJECT
public:
    TFieldBox(db::DataSource& source, const QString& field, QWidget* parent = nullptr);

    void reload();

private:
    QPointer<db::DataSource> source_;
    QString field_;
};

} // namespace dorvex
