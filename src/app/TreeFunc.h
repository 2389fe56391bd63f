#pragma once

#include <QStandardItemModel>
#include <QStringList>
#include <QVariant>

namespace dorvex {

// The routines that keep a tree of nodes in step with a table: a path is the list of node texts
// from the top level down (the user tree: level word, then user name).

// The reference a node carries to its row (a bookmark); none on nodes made as ancestors.
inline constexpr int TreeReferenceRole = Qt::UserRole + 1;
// The state picture of a node by its depth: 1 at the top level, 2 below it.
inline constexpr int TreeStateImageRole = Qt::UserRole + 2;

// The first child of parent (of the top level when parent is null) whose text is exactly text.
QStandardItem* FindTreeChild(QStandardItemModel& tree, QStandardItem* parent, const QString& text);
// Walks the path from the top, reusing the nodes that exist and creating those that do not; a
// created last node carries the reference. With sort, the children of a created node's parent are
// sorted by text. Returns the last node.
QStandardItem* AddTreePath(QStandardItemModel& tree, const QStringList& path, const QVariant& reference,
                           bool sort);
// AddTreePath without a reference and without sorting: a missing path is created.
QStandardItem* FindTreePath(QStandardItemModel& tree, const QStringList& path);
// Deletes the path's last node, then each ancestor left without children, as long as the node's
// depth is not below lowestDepth.
void RemoveTreePath(QStandardItemModel& tree, const QStringList& path, int lowestDepth);
// Sorts the nodes by text at every depth.
void SortTree(QStandardItemModel& tree);

} // namespace dorvex
