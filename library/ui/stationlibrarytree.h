#pragma once
// The library tree window: shows the LibraryTree through its item model,
// opens the context menus, runs double-clicks, the F9 password and the
// Delete key, starts drags of stations (the hand-over text) and of other
// library items, and carries the library's drop target.
#include "library/librarycommands.h"
#include "library/librarydrop.h"
#include "library/libraryfiles.h"
#include "library/ui/librarydialogs.h"
#include "library/ui/librarytreemodel.h"

#include <QTreeView>

class QMimeData;

#include <memory>
#include <optional>

namespace marlog::library {

class DialogsProxy;

class CStationLibraryTree : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kControlId = 101;

    explicit CStationLibraryTree(QWidget* parent = nullptr);
    ~CStationLibraryTree() override;

    LibraryTree& tree() { return m_tree; }
    CStationItemBuilder& builder() { return m_builder; }
    LibraryCommands& commands() { return *m_commands; }
    LibraryTreeModel& model() const { return *m_model; }
    // Carries out a drop of the selected item onto the target. A drop
    // event only takes the drop; this runs after the drag has ended, so
    // that its dialogs never open inside the drag.
    void dropOn(LibraryItem* target, bool onItem);
    // Replaces the dialogs (tests script them); null restores the widgets.
    void setDialogs(LibraryDialogs* dialogs);

    QModelIndex indexOf(const LibraryItem* item) const { return m_model->indexOf(item); }
    LibraryItem* libraryItem(const QModelIndex& index) const { return m_model->item(index); }
    LibraryItem* currentLibraryItem() const { return libraryItem(currentIndex()); }
    void setCurrentLibraryItem(const LibraryItem* item) { setCurrentIndex(indexOf(item)); }
    // The rectangle of an item's icon and label (viewport coordinates):
    // where menus, double-clicks, drags and drops take an item.
    QRect labelRect(const QModelIndex& index) const;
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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Runs the drag with its data (tests replace it).
    virtual void runDrag(QMimeData* mime);

private:
    // True when the point (viewport coordinates) lies on the item's icon
    // or label.
    bool onLabel(const QModelIndex& index, const QPoint& pos) const;
    DropEffect dropEffectAt(const QPoint& pos, LibraryItem** target, bool* onItem) const;
    void syncExpanded(const QModelIndex& index, bool expanded);
    void runPendingDrop();
    void forgetRemoved(const QModelIndex& parent, int first, int last);
    void showPopup(int popup, const QPoint& globalPos, LibraryItem* item);
    LibraryDialogs& dialogs();

    LibraryTree m_tree;
    CStationItemBuilder m_builder;
    CStorage m_templateFile {m_tree};
    CStorageCustom m_customFile {m_tree, m_builder};
    LibraryTreeModel* m_model = nullptr;
    WidgetLibraryDialogs m_widgetDialogs;
    LibraryDialogs* m_dialogs = nullptr;
    std::unique_ptr<DialogsProxy> m_proxy;
    std::unique_ptr<LibraryCommands> m_commands;
    std::unique_ptr<CLibraryDropTarget> m_drop;
    LibraryItem* m_contextItem = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    // A drop taken by the drop event, carried out once the drag is over.
    struct PendingDrop {
        LibraryItem* source = nullptr;
        LibraryItem* target = nullptr;
        bool onItem = false;
    };
    std::optional<PendingDrop> m_pendingDrop;
};

} // namespace marlog::library
