/*
 * Holds the library's shared state and its item tree. The current library folder and the box
 * presenter live in function-local statics, so each exists from first use; every store or load
 * call sets the folder anew. LibraryTree owns its items through unique_ptr lists, the top level in
 * its own list and the rest in their parent's children; insertItem and deleteItem bracket each
 * change with listener calls. The item setters notify the listener only when a value actually
 * changes.
 */
#include "library/librarytree.h"
#include "library/librarymessages.h"

#include <algorithm>

namespace marlog::library {

namespace {

QString& folderText()
{
    static QString folder;
    return folder;
}

LibraryBoxPresenter& presenter()
{
    static LibraryBoxPresenter p;
    return p;
}

// The library password; compared in upper case.
constexpr const char kPassword[] = "qv47tm93";

} // namespace

QString LibraryFolder() { return folderText(); }
void SetLibraryFolder(const QString& folder) { folderText() = folder; }

void SetLibraryBoxPresenter(LibraryBoxPresenter p) { presenter() = std::move(p); }

int LibraryMessageBox(const QString& text, unsigned type)
{
    // Example: type 0 becomes 0x00 | 0x30, an OK box with the warning icon.
    if (type == 0)
        type = kBoxOk | kBoxIconWarning;
    // Without a presenter the result is 0, never kResultYes, so a yes/no question counts as no.
    if (!presenter())
        return 0;
    return presenter()(text, QString::fromLatin1(kLibraryCaption), type);
}

int LibraryMessageBox(const char* text, unsigned type)
{
    return LibraryMessageBox(QString::fromLatin1(text), type);
}

// Linear scan of the siblings; an item without a parent gives -1.
int LibraryItem::indexInParent() const
{
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return -1;
}

void LibraryItem::setText(const QString& value)
{
    // The early return means listeners hear only of real changes.
    if (text == value)
        return;
    text = value;
    if (m_tree && m_tree->listener())
        m_tree->listener()->itemChanged(this);
}

void LibraryItem::setImage(int value)
{
    if (image == value)
        return;
    image = value;
    if (m_tree && m_tree->listener())
        m_tree->listener()->itemChanged(this);
}

void LibraryItem::setExpanded(bool value)
{
    if (expanded == value)
        return;
    expanded = value;
    if (m_tree && m_tree->listener())
        m_tree->listener()->itemExpansionChanged(this);
}

LibraryTree::LibraryTree()
{
    // Fixed roots are bold and carry data with their kind. Custom Library takes KindFolder, so
    // StoreLevel and LoadFolder handle it like any other folder.
    auto fixed = [this](LibraryItem* parent, const char* text, int image, std::uint32_t kind, bool hasChildren) {
        LibraryItem* item = insertItem(parent, QString::fromLatin1(text), image, hasChildren);
        item->bold = true;
        item->data = std::make_unique<LibraryItemData>();
        item->data->kind = kind;
        return item;
    };
    m_systemsDatabase = fixed(nullptr, "Systems Database", ImageSystemsDatabase, KindSystemsDatabaseRoot, true);
    m_templateLibrary = fixed(m_systemsDatabase, "Template Library", ImageTemplateLibrary, KindTemplateLibraryRoot, true);
    m_customLibrary = fixed(m_systemsDatabase, "Custom Library", ImageCustomLibrary, KindFolder, false);
    m_sensorTemplates = fixed(m_templateLibrary, "Sensor Templates", ImageSensorTemplates, KindSensorTemplatesRoot, true);
    m_stationTemplates = fixed(m_templateLibrary, "Station Templates", ImageStationTemplates, KindStationTemplatesRoot, true);
    expand(m_systemsDatabase);
}

LibraryTree::~LibraryTree() = default;

LibraryItem* LibraryTree::insertItem(LibraryItem* parent, const QString& text, int image, bool hasChildren)
{
    auto item = std::make_unique<LibraryItem>();
    item->text = text;
    item->image = image;
    item->hasChildrenFlag = hasChildren;
    item->m_parent = parent;
    item->m_tree = this;
    LibraryItem* raw = item.get();
    // A null parent puts the item on the top level.
    auto& siblings = parent ? parent->m_children : m_top;
    // Items are always appended, so the new row is the current sibling count.
    if (m_listener)
        m_listener->itemAboutToBeInserted(parent, int(siblings.size()));
    siblings.push_back(std::move(item));
    if (m_listener)
        m_listener->itemInserted(raw);
    return raw;
}

// Null, or an item not found in its sibling list, is a no-op. Erasing destroys the item and its
// whole subtree, so no pointer to any of them may be kept.
void LibraryTree::deleteItem(LibraryItem* item)
{
    if (!item)
        return;
    auto& siblings = item->m_parent ? item->m_parent->m_children : m_top;
    auto it = std::find_if(siblings.begin(), siblings.end(), [item](const auto& p) { return p.get() == item; });
    if (it == siblings.end())
        return;
    if (m_listener)
        m_listener->itemAboutToBeRemoved(item);
    siblings.erase(it);
    if (m_listener)
        m_listener->itemRemoved();
}

int LibraryTree::rowOf(const LibraryItem* item) const
{
    if (!item)
        return -1;
    if (item->m_parent)
        return item->indexInParent();
    for (std::size_t i = 0; i < m_top.size(); ++i)
        if (m_top[i].get() == item)
            return int(i);
    return -1;
}

bool LibraryTree::tryOpenEditLock(const QString& password)
{
    // Both sides are upper-cased, so case is ignored; nothing here closes the lock again.
    if (password.toUpper() == QString::fromLatin1(kPassword).toUpper()) {
        m_editLockOpen = true;
        return true;
    }
    return false;
}

bool IsAncestor(const LibraryItem* a, const LibraryItem* b)
{
    if (!a || !b)
        return false;
    // The walk starts at b's parent, so an item is not its own ancestor.
    for (const LibraryItem* p = b->parent(); p; p = p->parent())
        if (p == a)
            return true;
    return false;
}

} // namespace marlog::library
