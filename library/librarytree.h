#pragma once
// The station library as a tree of items without any widget: the maker's
// template library and the user's custom library. Each item carries a
// LibraryItemData record that says what the item is and owns the station
// or sensor behind it. The browser's tree widget shows this tree; the file
// readers, the item builder and the commands work on it.
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/comptr.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace marlog::library {

enum LibraryItemKind : std::uint32_t {
    KindSensorTemplate = 0,
    KindChannel = 1,
    KindStationTemplate = 2,
    KindCustomStation = 3,
    KindFolder = 4,
    KindStationTemplatesRoot = 5,
    KindSensorTemplatesRoot = 6,
    KindTemplateLibraryRoot = 7,
    KindStationDetail = 8,
    KindNone = 9,
    KindChannelDetail = 10,
    KindSystemsDatabaseRoot = 11,
    KindVirtualTemplate = 12,
    KindCustomVirtualTemplate = 13,
};

// Indices of the item image list.
enum LibraryImage : int {
    ImageNone = -1,
    ImageTemplateLibrary = 0,
    ImageSensorTemplates = 1,
    ImageStationTemplates = 3,
    ImageSensorTemplate = 5,
    ImageRealChannel = 6,
    ImageStationTemplate = 7,
    ImageCustomStation = 8,
    ImageCustomLibrary = 9,
    ImageSystemsDatabase = 10,
    ImageFolderClosed = 11,
    ImageFolderOpen = 12,
    ImageVirtualTemplate = 13,
    ImageCustomVirtual = 14,
};
inline constexpr int kLibraryImageCount = 15;

// The record behind an item. It owns the object reference it holds.
struct LibraryItemData {
    std::int32_t isRoot = 1;                  // 0 for user folders
    std::optional<std::int32_t> channelIndex; // channel items: channel number - 1
    std::int32_t standardCoefficients = 0;
    ComPtr<ITLVSensor> sensor;                // kinds 0, 12, 13
    ComPtr<ISiteModel> station;               // kinds 2, 3
    std::uint32_t kind = KindNone;

    bool isUserFolder() const { return kind == KindFolder && isRoot == 0; }
};

class LibraryTree;

class LibraryItem {
public:
    // Read freely; change through the setters, which tell the tree's
    // listener (the view) what changed.
    QString text;
    int image = ImageNone;
    bool hasChildrenFlag = false;
    bool bold = false;
    bool expanded = false;
    std::unique_ptr<LibraryItemData> data;

    LibraryItem* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<LibraryItem>>& children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    LibraryItem* child(int i) const { return m_children[std::size_t(i)].get(); }
    LibraryItem* lastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }
    int indexInParent() const;
    std::uint32_t kind() const { return data ? data->kind : std::uint32_t(KindNone); }

    void setText(const QString& value);
    void setImage(int value);
    void setExpanded(bool value);

private:
    friend class LibraryTree;
    LibraryTree* m_tree = nullptr;
    LibraryItem* m_parent = nullptr;
    std::vector<std::unique_ptr<LibraryItem>> m_children;
};

// Told of every change to the tree, so that a view follows it without
// building itself again. Insertions and removals come in pairs around the
// change, as item views expect them.
class LibraryTreeListener {
public:
    virtual ~LibraryTreeListener() = default;
    virtual void itemAboutToBeInserted(LibraryItem* parent, int row) = 0;
    virtual void itemInserted(LibraryItem* item) = 0;
    virtual void itemAboutToBeRemoved(LibraryItem* item) = 0;
    virtual void itemRemoved() = 0;
    // Text or image.
    virtual void itemChanged(LibraryItem* item) = 0;
    virtual void itemExpansionChanged(LibraryItem* item) = 0;
};

class LibraryTree {
public:
    // Builds the five fixed items.
    LibraryTree();
    ~LibraryTree();
    LibraryTree(const LibraryTree&) = delete;
    LibraryTree& operator=(const LibraryTree&) = delete;

    LibraryItem* systemsDatabase() const { return m_systemsDatabase; }
    LibraryItem* templateLibrary() const { return m_templateLibrary; }
    LibraryItem* customLibrary() const { return m_customLibrary; }
    LibraryItem* sensorTemplates() const { return m_sensorTemplates; }
    LibraryItem* stationTemplates() const { return m_stationTemplates; }
    const std::vector<std::unique_ptr<LibraryItem>>& topLevel() const { return m_top; }

    // Inserts a last child (a top-level item when parent is null).
    LibraryItem* insertItem(LibraryItem* parent, const QString& text, int image = ImageNone,
                            bool hasChildren = false);
    // Removes the item and its subtree; their records go with them.
    void deleteItem(LibraryItem* item);
    void expand(LibraryItem* item) { item->setExpanded(true); }
    void collapse(LibraryItem* item) { item->setExpanded(false); }
    // The row of an item among its siblings (top-level items included).
    int rowOf(const LibraryItem* item) const;
    // One listener at a time; null detaches it.
    void setListener(LibraryTreeListener* listener) { m_listener = listener; }
    LibraryTreeListener* listener() const { return m_listener; }

    // The edit lock over the maker's template library: closed at first,
    // opened for good by the right password (compared ignoring case).
    bool editLockOpen() const { return m_editLockOpen; }
    bool tryOpenEditLock(const QString& password);

    // Library files this tree must never write: files whose load did not
    // complete and that could not be moved aside.
    void keepUnwritten(const QString& path) { m_keptUnwritten.append(path); }
    bool isKeptUnwritten(const QString& path) const { return m_keptUnwritten.contains(path); }

private:
    std::vector<std::unique_ptr<LibraryItem>> m_top;
    LibraryItem* m_systemsDatabase = nullptr;
    LibraryItem* m_templateLibrary = nullptr;
    LibraryItem* m_customLibrary = nullptr;
    LibraryItem* m_sensorTemplates = nullptr;
    LibraryItem* m_stationTemplates = nullptr;
    LibraryTreeListener* m_listener = nullptr;
    bool m_editLockOpen = false;
    QStringList m_keptUnwritten;
};

// The library folder: one text for the whole process, empty at start. Every
// load and store sets it; commands that save at once save into it.
QString LibraryFolder();
void SetLibraryFolder(const QString& folder);

// TRUE when a is a proper ancestor of b.
bool IsAncestor(const LibraryItem* a, const LibraryItem* b);

} // namespace marlog::library
