/*
 * Runs the library tree view, which shows LibraryTree through LibraryTreeModel. It turns menu
 * choices, double-clicks, keys, drags and drops into calls on LibraryCommands and
 * CLibraryDropTarget. Every dialog those objects open goes through DialogsProxy, which asks the
 * view at each call whether a replacement from setDialogs is set and otherwise uses the widget
 * dialogs. Expansion is kept in step both ways: the model expands the view, and the view's expand
 * and collapse write back into the items. A drop is only recorded in dropEvent and is carried out
 * by runPendingDrop once the drag is over; forgetRemoved discards it if its items are removed
 * first.
 */
#include "library/ui/stationlibrarytree.h"
#include "library/librarymessages.h"
#include "platform/ui/pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace marlog::library {

// Forwards to whichever dialogs the tree uses at the time of the call.
class DialogsProxy : public LibraryDialogs {
public:
    // The target is a function rather than a reference, so each forwarded call picks up whatever
    // dialogs() returns at that moment.
    explicit DialogsProxy(std::function<LibraryDialogs&()> target) : m_target(std::move(target)) { }
    bool FolderName(QString* name) override { return m_target().FolderName(name); }
    void DefineSensor(ITLVSensor* s, DefineSensorSetup t, bool* st) override { m_target().DefineSensor(s, t, st); }
    bool VirtualSetup(VirtualSetupFields* f, bool e) override { return m_target().VirtualSetup(f, e); }
    void QuickView(const QString& h, const QString& b) override { m_target().QuickView(h, b); }
    QString SaveFileName(const QString& e, const QString& n, const QString& f) override
    {
        return m_target().SaveFileName(e, n, f);
    }
    QString OpenFileName(const QString& f) override { return m_target().OpenFileName(f); }
    bool Password(QString* typed) override { return m_target().Password(typed); }
    bool SamplingInterval(int* minutes) override { return m_target().SamplingInterval(minutes); }
    bool ChannelAssignment(const QString& n, ISiteModel* s, QString* f) override
    {
        return m_target().ChannelAssignment(n, s, f);
    }

private:
    std::function<LibraryDialogs&()> m_target;
};

CStationLibraryTree::CStationLibraryTree(QWidget* parent)
    : QTreeView(parent), m_widgetDialogs(this)
{
    setObjectName(QStringLiteral("StationLibraryTree"));
    setProperty("controlId", kControlId);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setExpandsOnDoubleClick(true);
    m_model = new LibraryTreeModel(m_tree, this);
    setModel(m_model);
    // The proxy must exist before the commands and the drop target, which keep a reference to it.
    // Because of this, a later setDialogs reaches them without rebuilding them.
    m_proxy = std::make_unique<DialogsProxy>([this]() -> LibraryDialogs& { return dialogs(); });
    m_commands = std::make_unique<LibraryCommands>(m_tree, m_builder, *m_proxy);
    m_drop = std::make_unique<CLibraryDropTarget>(m_tree, m_builder, *m_proxy);
    // The builder's folder-name prompt also goes through dialogs(), so it follows setDialogs as
    // well.
    m_builder.setFolderNamePrompt([this](QString* name) { return dialogs().FolderName(name); });
    // Model to view: expansion decided by the library shows in the view.
    connect(m_model, &LibraryTreeModel::expansionChanged, this, &QTreeView::setExpanded);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CStationLibraryTree::forgetRemoved);
    // View to item: a user's expand or collapse is written back into the library item.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { syncExpanded(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { syncExpanded(index, false); });
    // The fixed items were made before the view could hear of them.
    for (LibraryItem* fixed : {m_tree.systemsDatabase(), m_tree.templateLibrary(), m_tree.customLibrary(),
                               m_tree.sensorTemplates(), m_tree.stationTemplates()})
        setExpanded(indexOf(fixed), fixed->expanded);
}

CStationLibraryTree::~CStationLibraryTree()
{
    // The view lets go of the model before the library it shows goes.
    disconnect(this, nullptr, this, nullptr);
    // The self-connections, including the expand and collapse lambdas, are removed first. The
    // model is then detached before it is deleted, so the view holds no pointer to a dead model.
    // m_tree and the other members are destroyed only after this body, later than the model.
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void CStationLibraryTree::setDialogs(LibraryDialogs* dialogs) { m_dialogs = dialogs; }

// A null replacement falls back to the widget dialogs, which is what setDialogs(nullptr) restores.
LibraryDialogs& CStationLibraryTree::dialogs() { return m_dialogs ? *m_dialogs : m_widgetDialogs; }

void CStationLibraryTree::syncExpanded(const QModelIndex& index, bool expanded)
{
    // Indexes without a library item are ignored.
    LibraryItem* item = libraryItem(index);
    if (!item)
        return;
    item->setExpanded(expanded);
    CStationItemBuilder::UpdateFolderImage(item, false);
}

// The popup number comes from LibraryCommands::ContextPopup. Any other number gives an empty list,
// which showPopup turns into an empty menu. In case 5, the run -2, CmdImportDatabase,
// CmdImportSti, -1 builds an "Import" submenu with two entries, and -3, CmdExportDatabase, -1
// builds an "Export" submenu.
QList<int> CStationLibraryTree::PopupEntries(int popup)
{
    switch (popup) {
    case 0: return {CmdEditStation, 0, CmdRemoveStation, CmdRemoveLastSensor, 0, CmdWriteSti, 0, CmdTransferStation};
    case 1: return {CmdAddRealSensor, CmdAddVirtualSensor};
    case 2: return {CmdAddRealStation};
    case 3: return {CmdOpenTemplate, CmdRemoveSelected};
    case 4: return {CmdEditSensor, 0, CmdMakeEmpty, CmdRemoveLastSensor};
    case 5:
        return {CmdAddFolder, 0, CmdAddEmptyStation, 0, -2, CmdImportDatabase, CmdImportSti, -1, -3,
                CmdExportDatabase, -1};
    case 6: return {CmdAddFolder, CmdRenameFolder, CmdDeleteFolder, 0, CmdAddEmptyStation};
    case 7: return {CmdRemoveSelected, CmdEditSelected};
    case 8: return {CmdRemoveLastSensor, CmdMakeEmpty};
    case 9: return {CmdAddVirtualSensor, 0, -3, CmdExportVirtualTemplates, -1, -2, CmdImportVirtualTemplates, -1};
    default: return {};
    }
}

QString CStationLibraryTree::CommandText(int command)
{
    // The negative ids -2 and -3 are submenu titles; ids not listed give an empty string.
    switch (command) {
    case -2: return QStringLiteral("Import");
    case -3: return QStringLiteral("Export");
    case CmdAddRealSensor: return QStringLiteral("Add Real sensor...");
    case CmdAddRealStation: return QStringLiteral("Add Real Station...");
    case CmdRemoveSelected: return QStringLiteral("Remove selected");
    case CmdAddVirtualSensor: return QStringLiteral("Add Virtual Sensor...");
    case CmdEditStation: return QStringLiteral("Edit Station...");
    case CmdMakeEmpty: return QStringLiteral("Make Empty...");
    case CmdOpenTemplate: return QStringLiteral("Open...");
    case CmdRemoveStation: return QStringLiteral("Remove Station...");
    case CmdRemoveLastSensor: return QStringLiteral("Remove last sensor...");
    case CmdAddEmptyStation: return QStringLiteral("Add Empty Station...");
    case CmdAddFolder: return QStringLiteral("Add Folder");
    case CmdRenameFolder: return QStringLiteral("Rename Folder...");
    case CmdEditSensor: return QStringLiteral("Edit Sensor...");
    case CmdImportDatabase: return QStringLiteral("7413 Database file...");
    case CmdDeleteFolder: return QStringLiteral("Delete Folder...");
    case CmdImportSti: return QStringLiteral("6237 STI File...");
    case CmdExportDatabase: return QStringLiteral("7413 Database File...");
    case CmdWriteSti: return QStringLiteral("Make 6237 STI File...");
    case CmdTransferStation: return QStringLiteral("Transfer Station to Document");
    case CmdEditSelected: return QStringLiteral("Edit Selected");
    case CmdExportVirtualTemplates: return QStringLiteral("Custom Virtual Tepmlates...");
    case CmdImportVirtualTemplates: return QStringLiteral("Custom Virtual Templates...");
    default: return QString();
    }
}

void CStationLibraryTree::showPopup(int popup, const QPoint& globalPos, LibraryItem* item)
{
    QMenu menu(this);
    QMenu* current = &menu;
    // 0 adds a separator to whichever menu is current, even inside a submenu. -1 returns to the
    // top menu. Any other negative id opens a submenu that stays current until -1. A positive id
    // adds an action whose data carries the id.
    for (int entry : PopupEntries(popup)) {
        if (entry == 0) {
            current->addSeparator();
        } else if (entry == -1) {
            current = &menu;
        } else if (entry < 0) {
            current = menu.addMenu(CommandText(entry));
        } else {
            QAction* action = current->addAction(CommandText(entry));
            action->setData(entry);
        }
    }
    int chosen = 0;
    // chosen is captured by reference. This holds because menu.exec blocks and both live until the
    // function returns. If the menu is dismissed, chosen stays 0 and no command runs.
    connect(&menu, &QMenu::triggered, this, [&chosen](QAction* action) { chosen = action->data().toInt(); });
    menu.exec(globalPos);
    if (chosen > 0)
        runCommand(chosen, item);
}

void CStationLibraryTree::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint pos = event->pos();
    QModelIndex index = indexAt(pos);
    const bool hit = index.isValid();
    // A keyboard-opened menu lands here too, since its position rarely hits an item.
    if (!hit) {
        // Empty space or the menu key: the selected item, at its middle.
        index = currentIndex();
        if (index.isValid())
            pos = visualRect(index).center();
    }
    // No menu is shown while this tree's own drag runs.
    if (!index.isValid() || m_dragging)
        return;
    LibraryItem* item = libraryItem(index);
    // Recorded before the label check, so contextItem can name an item whose menu did not open;
    // runCommand clears it.
    m_contextItem = item;
    if (!item)
        return;
    // A click on the indent or on the blank space right of the text opens nothing. The fallback to
    // the current item skips this check.
    if (hit && !onLabel(index, pos))
        return;
    setCurrentIndex(index);
    const int popup = m_commands->ContextPopup(item);
    // A negative popup number means the item has no menu.
    if (popup >= 0)
        showPopup(popup, viewport()->mapToGlobal(pos), item);
}

QRect CStationLibraryTree::labelRect(const QModelIndex& index) const
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return {};
    // Example: a 16-pixel icon plus 8 plus a text advance of 60 gives 84 pixels, clipped to the
    // row's width.
    const int width = iconSize().width() + 8 + fontMetrics().horizontalAdvance(index.data().toString());
    return QRect(rect.left(), rect.top(), qMin(width, rect.width()), rect.height());
}

bool CStationLibraryTree::onLabel(const QModelIndex& index, const QPoint& pos) const
{
    // Only the icon and the label count, not the indent or the space right
    // of the text.
    return index.isValid() && labelRect(index).contains(pos);
}

DropEffect CStationLibraryTree::dropEffectAt(const QPoint& pos, LibraryItem** target, bool* onItem) const
{
    const QModelIndex index = indexAt(pos);
    *target = libraryItem(index);
    *onItem = onLabel(index, pos);
    // The current item is the source because startDrag only begins a drag from the current index.
    // target is null over empty space.
    return CLibraryDropTarget::Effect(currentLibraryItem(), *target, *onItem);
}

void CStationLibraryTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags of this tree's own items are taken.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CStationLibraryTree::dragMoveEvent(QDragMoveEvent* event)
{
    LibraryItem* target = nullptr;
    bool onItem = false;
    const QPoint pos = event->position().toPoint();
    // A drag from elsewhere is refused without asking CLibraryDropTarget.
    const DropEffect effect = event->source() == this ? dropEffectAt(pos, &target, &onItem) : DropNone;
    if (effect == DropNone) {
        event->ignore();
    } else {
        // The effect only chooses the cursor: copy or move.
        event->setDropAction(effect == DropCopy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    }
    // The rows beside the pointer come into view, so a drag can reach
    // items above and below the visible part.
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) {
        // Each move scrolls the neighbouring rows into view, so holding the pointer at an edge
        // keeps the view scrolling.
        if (const QModelIndex above = indexAbove(index); above.isValid())
            scrollTo(above);
        if (const QModelIndex below = indexBelow(index); below.isValid())
            scrollTo(below);
    }
}

void CStationLibraryTree::dropEvent(QDropEvent* event)
{
    LibraryItem* target = nullptr;
    bool onItem = false;
    if (event->source() != this || dropEffectAt(event->position().toPoint(), &target, &onItem) == DropNone) {
        event->ignore();
        return;
    }
    // The tree shows the result itself; the drag's source changes nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The drop may ask questions (a station's set-up, Define Sensor, the
    // channel assignment): they come once the drag has finished.
    // The drag that brought it started here (only the tree's own drags
    // are taken) and runs the drop when it has ended; a drop that comes
    // some other way runs from the event loop.
    m_pendingDrop = PendingDrop {currentLibraryItem(), target, onItem};
    // During this tree's own drag, startDrag runs the drop after runDrag returns. Any other drop
    // is queued for the event loop.
    if (!m_dragging)
        QMetaObject::invokeMethod(this, &CStationLibraryTree::runPendingDrop, Qt::QueuedConnection);
}

void CStationLibraryTree::runPendingDrop()
{
    if (!m_pendingDrop)
        return;
    const PendingDrop drop = *m_pendingDrop;
    // Cleared before Drop runs, so a nested call made while Drop's dialogs are open finds nothing
    // to repeat.
    m_pendingDrop.reset();
    m_drop->Drop(drop.source, drop.target, drop.onItem);
}

void CStationLibraryTree::forgetRemoved(const QModelIndex& parent, int first, int last)
{
    // The rows are still in the model here, so their indexes resolve. Example: removing a folder
    // that contains the pending target discards the whole pending drop through the IsAncestor
    // test.
    if (!m_pendingDrop)
        return;
    for (int row = first; row <= last; ++row) {
        const LibraryItem* gone = libraryItem(m_model->index(row, 0, parent));
        for (const LibraryItem* kept : {m_pendingDrop->source, m_pendingDrop->target}) {
            if (kept == gone || IsAncestor(gone, kept)) {
                m_pendingDrop.reset();
                return;
            }
        }
    }
}

void CStationLibraryTree::dropOn(LibraryItem* target, bool onItem)
{
    // Unlike dropEvent, this runs at once, with the current item as the source.
    m_drop->Drop(currentLibraryItem(), target, onItem);
}

void CStationLibraryTree::runCommand(int command, LibraryItem* item)
{
    // Transfer is handled here because it emits this view's signal; every other command goes to
    // LibraryCommands.
    if (command == CmdTransferStation)
        transferStation(item);
    else
        m_commands->Run(command, item);
    m_contextItem = nullptr;
}

void CStationLibraryTree::transferStation(LibraryItem* item)
{
    const std::int32_t token = m_commands->TransferToken(item);
    // A token of 0 means no hand-over, so no signal is emitted.
    if (token != 0)
        emit StationOnClipboard(token);
}

void CStationLibraryTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A double-click off the icon and label gets the default tree handling.
    LibraryItem* item = onLabel(index, pos) ? libraryItem(index) : nullptr;
    // When the item's action is Default, the base class expands or collapses the row. Otherwise
    // the command runs and the base handling is skipped.
    if (item && m_commands->DoubleClick(item) != DoubleClickAction::Default) {
        m_commands->RunDoubleClick(item);
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void CStationLibraryTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9) {
        QString typed;
        // A cancelled password dialog leaves the commands untouched.
        if (dialogs().Password(&typed))
            m_commands->EnterPassword(typed);
    } else if (event->key() == Qt::Key_Delete) {
        const QModelIndex index = currentIndex();
        LibraryItem* item = libraryItem(index);
        // A current row without a library item shows the message and skips the base key handling.
        if (index.isValid() && !item) {
            LibraryMessageBox("Could not retrieve station object !");
            return;
        }
        // DeleteKey gets null when there is no current index.
        m_commands->DeleteKey(item);
    }
    // The base class still sees F9, Delete and every other key.
    QTreeView::keyPressEvent(event);
}

void CStationLibraryTree::mousePressEvent(QMouseEvent* event)
{
    // Kept because startDrag receives no position, and by then the pointer has already moved.
    m_pressPos = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void CStationLibraryTree::startDrag(Qt::DropActions)
{
    // A drag starts only from the item's icon or label, where the button
    // went down.
    const QModelIndex pressed = indexAt(m_pressPos);
    // The pressed row must also be the current index, since drop handling takes the current item
    // as the source.
    if (pressed != currentIndex() || !onLabel(pressed, m_pressPos))
        return;
    LibraryItem* item = libraryItem(pressed);
    if (!LibraryCommands::CanDrag(item, true))
        return;
    auto* mime = new QMimeData;
    // Only custom stations carry text; any other item drags empty mime data.
    if (item->kind() == KindCustomStation) {
        ISiteModel* station = item->data->station.get();
        if (!station) {
            delete mime;
            LibraryMessageBox("Could not retrieve station from item !");
            return;
        }
        const QString text = MakeStationText(station);
        mime->setText(text);
        // The text stays on the clipboard after the drag.
        QGuiApplication::clipboard()->setText(text);
    }
    // m_dragging stays true for the whole blocking drag. This defers drops to runPendingDrop below
    // and keeps context menus closed. The two image-list signals bracket the drag for the host.
    m_dragging = true;
    emit ImageListActive(QVariant(qint32(item->image)));
    runDrag(mime);
    m_dragging = false;
    emit ImageListPassive();
    runPendingDrop();
}

void CStationLibraryTree::runDrag(QMimeData* mime)
{
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, and the QDrag itself is parented to this view.
    drag->setMimeData(mime);
    if (const LibraryItem* item = currentLibraryItem())
        drag->setPixmap(LibraryIcon(item->image).pixmap(16, 16));
    drag->setHotSpot(QPoint(12, 12));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void CStationLibraryTree::storeLibrary(const QString& folder)
{
    StoreWholeLibrary(m_tree, folder);
}

void CStationLibraryTree::loadLibrary(const QString& folder)
{
    // Both storages read the same folder, the custom library file first.
    m_customFile.Load(folder);
    m_templateFile.Load(folder);
}

bool CStationLibraryTree::addStationToLibrary(IUnknown* station)
{
    return m_commands->AddStationToLibrary(station);
}

} // namespace marlog::library
