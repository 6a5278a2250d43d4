#pragma once
// The library tree window: shows the LibraryTree, opens the context menus,
// runs double-clicks, the F9 password and the Delete key, and starts
// drags of stations (the hand-over text) and of other library items.
#include "library/librarycommands.h"
#include "library/librarydrop.h"
#include "library/ui/librarydialogs.h"

#include <QHash>
#include <QTreeWidget>

class QMimeData;

#include <memory>

namespace marlog::library {

class DialogsProxy;

class CStationLibraryTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 101;

    explicit CStationLibraryTree(QWidget* parent = nullptr);
    ~CStationLibraryTree() override;

    LibraryTree& tree() { return m_tree; }
    StationItemBuilder& builder() { return m_builder; }
    LibraryCommands& commands() { return *m_commands; }
    // Carries out a drop of the selected item onto the target, as the
    // drop event does.
    void dropOn(LibraryItem* target, bool onItem);
    // Replaces the dialogs (tests script them); null restores the widgets.
    void setDialogs(LibraryDialogs* dialogs);

    QTreeWidgetItem* widgetItem(const LibraryItem* item) const { return m_widgetItems.value(item); }
    LibraryItem* libraryItem(const QTreeWidgetItem* item) const;
    // The item whose context menu was opened last.
    LibraryItem* contextItem() const { return m_contextItem; }
    // The entries (command id, or 0 for a separator) of a popup; submenus
    // are given by a negative id followed by their entries and -1.
    static QList<int> PopupEntries(int popup);
    static QString CommandText(int command);

    void storeLibrary(const QString& folder);
    void loadLibrary(const QString& folder);
    bool addStationToLibrary(IUnknown* station);

    // Runs a command on the item as if chosen from its context menu.
    void runCommand(int command, LibraryItem* item);
    // Hands over the station of the item: StationOnClipboard with its token.
    void transferStation(LibraryItem* item);

signals:
    void ImageListActive(const QVariant& imageList);
    void ImageListPassive();
    void StationOnClipboard(int token);

public slots:
    // Shows the tree again from the library items.
    void rebuild();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Runs the drag with its data (tests replace it).
    virtual void runDrag(QMimeData* mime);

private:
    void addWidgetItems(QTreeWidgetItem* parentItem, LibraryItem* item);
    // True when the point (viewport coordinates) lies on the item's icon
    // or label.
    bool onLabel(QTreeWidgetItem* item, const QPoint& pos) const;
    DropEffect dropEffectAt(const QPoint& pos, LibraryItem** target, bool* onItem) const;
    void syncExpanded(QTreeWidgetItem* item, bool expanded);
    void showPopup(int popup, const QPoint& globalPos, LibraryItem* item);
    LibraryDialogs& dialogs();

    LibraryTree m_tree;
    StationItemBuilder m_builder;
    WidgetLibraryDialogs m_widgetDialogs;
    LibraryDialogs* m_dialogs = nullptr;
    std::unique_ptr<DialogsProxy> m_proxy;
    std::unique_ptr<LibraryCommands> m_commands;
    std::unique_ptr<LibraryDrop> m_drop;
    QHash<const LibraryItem*, QTreeWidgetItem*> m_widgetItems;
    LibraryItem* m_contextItem = nullptr;
    bool m_dragging = false;
    bool m_rebuildQueued = false;
    bool m_rebuilding = false;
};

// The item images 0 to 14.
QIcon LibraryIcon(int image);

} // namespace marlog::library
