/*
 * Keeps a QStandardItemModel tree addressed by paths of node texts, walked level by level with a
 * null parent standing for the top level. AddTreePath creates what is missing. FindTreePath is the
 * same walk without a reference or sorting, so it creates too. RemoveTreePath first finds (and so
 * may create) the path, then deletes upward.
 */
#include "app/TreeFunc.h"

namespace dorvex {

namespace {

int childCount(QStandardItemModel& tree, QStandardItem* parent)
{
    return parent ? parent->rowCount() : tree.rowCount();
}

QStandardItem* childAt(QStandardItemModel& tree, QStandardItem* parent, int row)
{
    return parent ? parent->child(row) : tree.item(row);
}

void sortChildren(QStandardItemModel& tree, QStandardItem* parent)
{
    (parent ? parent : tree.invisibleRootItem())->sortChildren(0);
}

} // namespace

QStandardItem* FindTreeChild(QStandardItemModel& tree, QStandardItem* parent, const QString& text)
{
    // A linear scan in row order, so among children with the same text the lowest row wins.
    for (int row = 0; row < childCount(tree, parent); ++row) {
        QStandardItem* child = childAt(tree, parent, row);
        if (child->text() == text)
            return child;
    }
    return nullptr;
}

QStandardItem* AddTreePath(QStandardItemModel& tree, const QStringList& path, const QVariant& reference,
                           bool sort)
{
    QStandardItem* node = nullptr;
    // An empty path leaves node null, so the result is nullptr.
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        QStandardItem* parent = node;
        // An existing node is kept untouched, so a reference given for an existing last node is
        // not stored.
        node = FindTreeChild(tree, parent, path[depth]);
        if (node)
            continue;
        node = new QStandardItem(path[depth]);
        node->setEditable(false);
        node->setData(depth == 0 ? 1 : 2, TreeStateImageRole);
        if (depth == path.size() - 1 && reference.isValid())
            node->setData(reference, TreeReferenceRole);
        (parent ? parent : tree.invisibleRootItem())->appendRow(node);
        if (sort)
            sortChildren(tree, parent);
    }
    return node;
}

QStandardItem* FindTreePath(QStandardItemModel& tree, const QStringList& path)
{
    return AddTreePath(tree, path, QVariant(), false);
}

void RemoveTreePath(QStandardItemModel& tree, const QStringList& path, int lowestDepth)
{
    QStandardItem* node = FindTreePath(tree, path);
    int depth = int(path.size()) - 1;
    while (node && depth >= lowestDepth) {
        QStandardItem* parent = node->parent();
        (parent ? parent : tree.invisibleRootItem())->removeRow(node->row());
        // The loop stops at the first ancestor that still has children or after a top-level node
        // goes. E.g. path {level, name} with lowestDepth 1 removes the name but never the level
        // node; with lowestDepth 0 an emptied level node goes too.
        if (!parent || parent->rowCount() > 0)
            return;
        node = parent;
        --depth;
    }
}

void SortTree(QStandardItemModel& tree)
{
    tree.invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
    // QStandardItem sorts recursively: every depth is in order now.
}

} // namespace dorvex
