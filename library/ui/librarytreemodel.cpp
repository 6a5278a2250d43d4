/*
 * Presents LibraryTree to Qt views without a copy: each index carries its LibraryItem pointer as
 * the internal pointer, and rows come from asking the tree for an item's place among its siblings.
 * The model registers itself as the tree's listener and turns each insert, remove, change and
 * expansion callback into the matching row calls or signals. The tree must therefore call each
 * about-to callback and its done callback in pairs around the change. There is one column, and
 * every valid item can be dragged and dropped onto.
 */
#include "library/ui/librarytreemodel.h"
#include "platform/ui/pictures.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace marlog::library {

QIcon LibraryIcon(int image)
{
    // The item images of strip 210, by index.
    QIcon icon;
    // Frames 1 and 2 are added to one icon, one pixmap each per image index. An index outside the
    // range gives an empty icon.
    const QList<QPixmap> normal = marlog::ui::PictureFrames(marlog::ui::kLibraryScope, 210, 1);
    const QList<QPixmap> sharp = marlog::ui::PictureFrames(marlog::ui::kLibraryScope, 210, 2);
    if (image >= 0 && image < kLibraryImageCount && image < normal.size()) {
        icon.addPixmap(normal[image]);
        icon.addPixmap(sharp[image]);
    }
    return icon;
}

LibraryTreeModel::LibraryTreeModel(LibraryTree& tree, QObject* parent) : QAbstractItemModel(parent), m_tree(tree)
{
    m_tree.setListener(this);
}

LibraryTreeModel::~LibraryTreeModel()
{
    // The listener is cleared only if it is still this model, so a listener set on the tree later
    // is kept.
    if (m_tree.listener() == this)
        m_tree.setListener(nullptr);
}

LibraryItem* LibraryTreeModel::item(const QModelIndex& index) const
{
    // An invalid index, or one from another model, gives null instead of casting a foreign
    // pointer.
    return index.isValid() && index.model() == this ? static_cast<LibraryItem*>(index.internalPointer()) : nullptr;
}

QModelIndex LibraryTreeModel::indexOf(const LibraryItem* item) const
{
    const int row = m_tree.rowOf(item);
    // A negative row from rowOf yields the invalid index, which Qt reads as the root.
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<LibraryItem*>(item));
}

QModelIndex LibraryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const LibraryItem* p = item(parent);
    if (parent.isValid() && !p)
        return {};
    // Without a parent the top level is used. For example, row 2 under the root is the third
    // top-level item, and its pointer goes into the index.
    const auto& siblings = p ? p->children() : m_tree.topLevel();
    if (row >= int(siblings.size()))
        return {};
    return createIndex(row, 0, siblings[std::size_t(row)].get());
}

QModelIndex LibraryTreeModel::parent(const QModelIndex& child) const
{
    const LibraryItem* c = item(child);
    return c ? indexOf(c->parent()) : QModelIndex();
}

int LibraryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_tree.topLevel().size());
    const LibraryItem* p = item(parent);
    // Only column 0 has children.
    return p && parent.column() == 0 ? p->childCount() : 0;
}

int LibraryTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool LibraryTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_tree.topLevel().empty();
    const LibraryItem* p = item(parent);
    // An item inserted with the has-children flag shows its button even
    // while it is still empty.
    return p && (p->childCount() > 0 || p->hasChildrenFlag);
}

QVariant LibraryTreeModel::data(const QModelIndex& index, int role) const
{
    const LibraryItem* i = item(index);
    if (!i)
        return {};
    switch (role) {
    case Qt::DisplayRole: return i->text;
    // ImageNone gives no icon; otherwise LibraryIcon builds a new icon on each request.
    case Qt::DecorationRole: return i->image == ImageNone ? QVariant() : QVariant(LibraryIcon(i->image));
    case Qt::FontRole: {
        if (!i->bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::ForegroundRole:
        // The template and custom library items are drawn in dark blue.
        if (i == m_tree.templateLibrary() || i == m_tree.customLibrary())
            return QColor(0, 0, 128);
        return {};
    default: return {};
    }
}

Qt::ItemFlags LibraryTreeModel::flags(const QModelIndex& index) const
{
    if (!item(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void LibraryTreeModel::itemAboutToBeInserted(LibraryItem* parent, int row)
{
    // The row is reserved under the parent before the tree adds the item; endInsertRows follows in
    // itemInserted.
    beginInsertRows(indexOf(parent), row, row);
}

void LibraryTreeModel::itemInserted(LibraryItem* item)
{
    endInsertRows();
    // An item inserted already expanded asks the view to open it once its row exists.
    if (item->expanded)
        emit expansionChanged(indexOf(item), true);
}

void LibraryTreeModel::itemAboutToBeRemoved(LibraryItem* item)
{
    // The row is looked up here, while the item is still in the tree.
    const int row = m_tree.rowOf(item);
    beginRemoveRows(indexOf(item->parent()), row, row);
}

void LibraryTreeModel::itemRemoved() { endRemoveRows(); }

void LibraryTreeModel::itemChanged(LibraryItem* item)
{
    const QModelIndex index = indexOf(item);
    if (!index.isValid())
        return;
    // Only the text and icon roles are reported as changed.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
}

void LibraryTreeModel::itemExpansionChanged(LibraryItem* item)
{
    const QModelIndex index = indexOf(item);
    if (index.isValid())
        emit expansionChanged(index, item->expanded);
}

} // namespace marlog::library
