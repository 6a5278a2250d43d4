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
#include <QPainter>
#include <QScrollBar>

namespace marlog::library {

// Forwards to whichever dialogs the tree uses at the time of the call.
class DialogsProxy : public LibraryDialogs {
public:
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

// The item images of strip 210, by index.
QIcon LibraryIcon(int image)
{
    QIcon icon;
    const QList<QPixmap> normal = marlog::ui::PictureFrames(marlog::ui::kLibraryScope, 210, 1);
    const QList<QPixmap> sharp = marlog::ui::PictureFrames(marlog::ui::kLibraryScope, 210, 2);
    if (image >= 0 && image < kLibraryImageCount && image < normal.size()) {
        icon.addPixmap(normal[image]);
        icon.addPixmap(sharp[image]);
    }
    return icon;
}

CStationLibraryTree::CStationLibraryTree(QWidget* parent)
    : QTreeWidget(parent), m_widgetDialogs(this)
{
    setObjectName(QStringLiteral("StationLibraryTree"));
    setProperty("controlId", kControlId);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(DragDrop);
    setExpandsOnDoubleClick(true);
    m_proxy = std::make_unique<DialogsProxy>([this]() -> LibraryDialogs& { return dialogs(); });
    m_commands = std::make_unique<LibraryCommands>(m_tree, m_builder, *m_proxy);
    m_drop = std::make_unique<LibraryDrop>(m_tree, m_builder, *m_proxy);
    m_builder.setFolderNamePrompt([this](QString* name) { return dialogs().FolderName(name); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { syncExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { syncExpanded(item, false); });
    rebuild();
}

CStationLibraryTree::~CStationLibraryTree()
{
    // The items go with the base class, after the library they point into.
    disconnect(this, nullptr, this, nullptr);
    m_rebuilding = true;
}

void CStationLibraryTree::setDialogs(LibraryDialogs* dialogs) { m_dialogs = dialogs; }

LibraryDialogs& CStationLibraryTree::dialogs() { return m_dialogs ? *m_dialogs : m_widgetDialogs; }

LibraryItem* CStationLibraryTree::libraryItem(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    auto* lib = reinterpret_cast<LibraryItem*>(item->data(0, Qt::UserRole).value<quintptr>());
    // Only items that the current picture shows count.
    return lib && m_widgetItems.value(lib) == item ? lib : nullptr;
}

void CStationLibraryTree::addWidgetItems(QTreeWidgetItem* parentItem, LibraryItem* item)
{
    auto* w = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
    w->setText(0, item->text);
    if (item->image != ImageNone)
        w->setIcon(0, LibraryIcon(item->image));
    QFont font = w->font(0);
    font.setBold(item->bold);
    w->setFont(0, font);
    if (item == m_tree.templateLibrary() || item == m_tree.customLibrary())
        w->setForeground(0, QColor(0, 0, 128));
    w->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(item)));
    m_widgetItems.insert(item, w);
    for (const auto& child : item->children())
        addWidgetItems(w, child.get());
    if (item->hasChildrenFlag && item->childCount() == 0)
        w->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    w->setExpanded(item->expanded);
}

void CStationLibraryTree::rebuild()
{
    m_rebuilding = true;
    const LibraryItem* current = libraryItem(currentItem());
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    clear();
    m_widgetItems.clear();
    for (const auto& top : m_tree.topLevel())
        addWidgetItems(nullptr, top.get());
    if (QTreeWidgetItem* w = m_widgetItems.value(current))
        setCurrentItem(w);
    if (verticalScrollBar())
        verticalScrollBar()->setValue(scroll);
    m_rebuilding = false;
}

void CStationLibraryTree::syncExpanded(QTreeWidgetItem* w, bool expanded)
{
    if (m_rebuilding)
        return;
    LibraryItem* item = libraryItem(w);
    if (!item)
        return;
    item->expanded = expanded;
    StationItemBuilder::UpdateFolderImage(item, false);
    w->setIcon(0, LibraryIcon(item->image));
}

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
    connect(&menu, &QMenu::triggered, this, [&chosen](QAction* action) { chosen = action->data().toInt(); });
    menu.exec(globalPos);
    if (chosen > 0)
        runCommand(chosen, item);
}

void CStationLibraryTree::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint pos = event->pos();
    QTreeWidgetItem* w = itemAt(pos);
    bool hit = w != nullptr;
    if (!w) {
        w = currentItem();
        if (w)
            pos = visualItemRect(w).center();
    }
    if (!w || m_dragging)
        return;
    LibraryItem* item = libraryItem(w);
    m_contextItem = item;
    if (!item)
        return;
    if (hit && !onLabel(w, pos))
        return;
    setCurrentItem(w);
    const int popup = m_commands->ContextPopup(item);
    if (popup >= 0)
        showPopup(popup, viewport()->mapToGlobal(pos), item);
}

bool CStationLibraryTree::onLabel(QTreeWidgetItem* w, const QPoint& pos) const
{
    // Only the icon and the label count, not the indent or the space right
    // of the text.
    const QRect rect = visualItemRect(w);
    const int labelRight = rect.left() + iconSize().width() + 8 + fontMetrics().horizontalAdvance(w->text(0));
    return rect.contains(pos) && pos.x() <= labelRight;
}

DropEffect CStationLibraryTree::dropEffectAt(const QPoint& pos, LibraryItem** target, bool* onItem) const
{
    QTreeWidgetItem* w = itemAt(pos);
    *target = libraryItem(w);
    *onItem = w && onLabel(w, pos);
    return LibraryDrop::Effect(libraryItem(currentItem()), *target, *onItem);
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
    const DropEffect effect =
        event->source() == this ? dropEffectAt(event->position().toPoint(), &target, &onItem) : DropNone;
    if (effect == DropNone) {
        event->ignore();
        return;
    }
    event->setDropAction(effect == DropCopy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    if (QTreeWidgetItem* w = itemAt(event->position().toPoint())) {
        if (QTreeWidgetItem* above = itemAbove(w))
            scrollToItem(above);
        if (QTreeWidgetItem* below = itemBelow(w))
            scrollToItem(below);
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
    dropOn(target, onItem);
}

void CStationLibraryTree::dropOn(LibraryItem* target, bool onItem)
{
    m_drop->Drop(libraryItem(currentItem()), target, onItem);
    rebuild();
}

void CStationLibraryTree::runCommand(int command, LibraryItem* item)
{
    if (command == CmdTransferStation)
        transferStation(item);
    else
        m_commands->Run(command, item);
    m_contextItem = nullptr;
    rebuild();
}

void CStationLibraryTree::transferStation(LibraryItem* item)
{
    const std::int32_t token = m_commands->TransferToken(item);
    if (token != 0)
        emit StationOnClipboard(token);
}

void CStationLibraryTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* w = itemAt(pos);
    LibraryItem* item = w && onLabel(w, pos) ? libraryItem(w) : nullptr;
    if (item && m_commands->DoubleClick(item) != DoubleClickAction::Default) {
        m_commands->RunDoubleClick(item);
        rebuild();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CStationLibraryTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9) {
        QString typed;
        if (dialogs().Password(&typed))
            m_commands->EnterPassword(typed);
    } else if (event->key() == Qt::Key_Delete) {
        LibraryItem* item = libraryItem(currentItem());
        if (currentItem() && !item) {
            LibraryMessageBox(QStringLiteral("Could not retrieve station object !"));
            return;
        }
        m_commands->DeleteKey(item);
        rebuild();
    }
    QTreeWidget::keyPressEvent(event);
}

void CStationLibraryTree::startDrag(Qt::DropActions)
{
    LibraryItem* item = libraryItem(currentItem());
    if (!LibraryCommands::CanDrag(item, true))
        return;
    auto* mime = new QMimeData;
    if (item->kind() == KindCustomStation) {
        ISiteModel* station = item->data->station.get();
        if (!station) {
            delete mime;
            LibraryMessageBox(QStringLiteral("Could not retrieve station from item !"));
            return;
        }
        const QString text = MakeStationText(station);
        mime->setText(text);
        // The text stays on the clipboard after the drag.
        QGuiApplication::clipboard()->setText(text);
    }
    m_dragging = true;
    emit ImageListActive(QVariant(qint32(item->image)));
    runDrag(mime);
    m_dragging = false;
    emit ImageListPassive();
}

void CStationLibraryTree::runDrag(QMimeData* mime)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (QTreeWidgetItem* w = currentItem())
        drag->setPixmap(w->icon(0).pixmap(16, 16));
    drag->setHotSpot(QPoint(12, 12));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void CStationLibraryTree::storeLibrary(const QString& folder)
{
    StoreCustomLibrary(m_tree, folder);
    StoreTemplateLibrary(m_tree, folder);
}

void CStationLibraryTree::loadLibrary(const QString& folder)
{
    LoadCustomLibrary(m_tree, m_builder, folder);
    LoadTemplateLibrary(m_tree, folder);
    rebuild();
}

bool CStationLibraryTree::addStationToLibrary(IUnknown* station)
{
    const bool added = m_commands->AddStationToLibrary(station);
    rebuild();
    return added;
}

} // namespace marlog::library
