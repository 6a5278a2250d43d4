#pragma once
// The library tree as an item model: the view reads the LibraryTree items
// directly and hears of every insertion, removal and change as it
// happens, so there is one tree and no second copy to keep in step.
#include "library/librarytree.h"

#include <QAbstractItemModel>

namespace marlog::library {

class LibraryTreeModel : public QAbstractItemModel, public LibraryTreeListener {
    Q_OBJECT
public:
    explicit LibraryTreeModel(LibraryTree& tree, QObject* parent = nullptr);
    ~LibraryTreeModel() override;

    LibraryItem* item(const QModelIndex& index) const;
    QModelIndex indexOf(const LibraryItem* item) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

signals:
    // An item was opened or closed in the library (not by the view).
    void expansionChanged(const QModelIndex& index, bool expanded);

private:
    void itemAboutToBeInserted(LibraryItem* parent, int row) override;
    void itemInserted(LibraryItem* item) override;
    void itemAboutToBeRemoved(LibraryItem* item) override;
    void itemRemoved() override;
    void itemChanged(LibraryItem* item) override;
    void itemExpansionChanged(LibraryItem* item) override;

    LibraryTree& m_tree;
};

// The item images 0 to 14.
QIcon LibraryIcon(int image);

} // namespace marlog::library
