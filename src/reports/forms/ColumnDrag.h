#pragma once

#include <QString>
#include <Qt>
#include <optional>

class QMimeData;
class QWidget;

namespace dorvex {

// A query grid column carried by drag and drop between the heading, the group-by box and the
// column chooser. Returns the drop action that ended the drag.
Qt::DropAction dragColumn(QWidget* source, int column, const QString& label);

// The column a drag carries; nothing for other data.
std::optional<int> draggedColumn(const QMimeData* data);

} // namespace dorvex
