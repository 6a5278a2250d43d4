#pragma once
// Drag and drop inside the library tree: which drop a position offers and
// what a drop does. The dragged item is always the tree's selected item.
#include "library/librarycommands.h"

namespace marlog::library {

enum DropEffect : int { DropNone = 0, DropCopy = 1, DropMove = 2 };

class CLibraryDropTarget {
public:
    CLibraryDropTarget(LibraryTree& tree, const CStationItemBuilder& builder, LibraryDialogs& dialogs);

    // The effect offered for dragging source over target (onItem: the
    // pointer lies on the target's icon or label).
    static DropEffect Effect(const LibraryItem* source, const LibraryItem* target, bool onItem);
    // Carries out the drop; false only when a virtual template meets a
    // station item without record.
    bool Drop(LibraryItem* source, LibraryItem* target, bool onItem);

private:
    void save();
    void dropStationTemplate(LibraryItem* source, LibraryItem* target);
    void dropSensorOnChannel(LibraryItem* source, LibraryItem* target);
    bool dropSensorOnStation(LibraryItem* source, LibraryItem* target);
    void dropChannelOnChannel(LibraryItem* source, LibraryItem* target);
    void moveStation(LibraryItem* source, LibraryItem* target);
    void defineDropped(ITLVSensor* sensor, const LibraryItemData& templateRecord);

    LibraryTree& m_tree;
    const CStationItemBuilder& m_builder;
    LibraryDialogs& m_dialogs;
};

} // namespace marlog::library
