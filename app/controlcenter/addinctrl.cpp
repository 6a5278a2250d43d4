/*
 * A tool box with two icon lists, wizards and tools. A fixed download wizard comes first; the rest
 * are filled from the plug-in lists in the user's registry. Each listed ProgID is created once to
 * read its icons and label; the item is then added, and its label mapped to the ProgID. A click
 * looks the ProgID up by label and, when a document is active, posts a run request to the main
 * window. Plug-ins are not kept after their information is read.
 */
#include "addinctrl.h"

#include "resources/appresources.h"
#include "mainframe/frameaccess.h"

#include "interfaces/itoolplugin.h"
#include "interfaces/iwizardplugin.h"
#include "interfaces/pluginrequest.h"
#include "listkit/widgets/controlid.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QListWidget>

namespace {

const QString WizardCaption = QStringLiteral("Wizzard Plug-in Manager");
const QString ToolCaption = QStringLiteral("Tool Plug-in Manager");

// A single top-to-bottom column of icon items on a fixed 200 by 64 grid, which the user cannot
// rearrange.
QListWidget* makeGroup(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setViewMode(QListWidget::IconMode);
    list->setIconSize(QSize(32, 32));
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setGridSize(QSize(200, 64));
    list->setWordWrap(true);
    return list;
}

// The value names of a plug-in list, in order; nullopt when the key is
// missing. The list is only read.
std::optional<QStringList> pluginNames(const QString& path)
{
    RegistryKey key;
    if (!key.open(Hive::Users, path, true))
        return std::nullopt;
    return key.valueNames();
}

// Creates the plug-in once for its information; null on any failure.
template <class I>
ComPtr<I> createForInfo(const QString& progId)
{
    // A ProgID that FitsPlugInRequest rejects is never created.
    if (!FitsPlugInRequest(progId))
        return {};
    CLSID clsid;
    if (FAILED(marlog::com::CLSIDFromProgID(progId, &clsid)))
        return {};
    ComPtr<IClassFactory> factory;
    if (FAILED(marlog::com::GetClassObject(clsid, IClassFactory::iid, factory.putVoid())) || !factory)
        return {};
    ComPtr<IUnknown> unknown;
    if (FAILED(factory->CreateInstance(nullptr, IUnknown::iid, unknown.putVoid())) || !unknown)
        return {};
    // The factory is no longer needed once the instance exists, so it is released before the
    // interface query.
    factory = nullptr;
    ComPtr<I> plugin;
    // A plug-in that lacks the interface yields null and is released when `unknown` goes out of
    // scope.
    if (FAILED(unknown->QueryInterface(I::iid, plugin.putVoid())))
        return {};
    return plugin;
}

} // namespace

CAddInCtrl::CAddInCtrl(QWidget* parent) : QToolBox(parent)
{
    // The resources must be ready before the AppIcon calls below.
    InitMarlogResources();
    SetControlId(this, AddInCtrlId);
    m_wizards = makeGroup(this);
    m_tools = makeGroup(this);
    addItem(m_wizards, AppIcon(125, 16), QStringLiteral("Wizards"));
    // The download entry uses one icon for both sizes: the 32-pixel icon with the 16-pixel file
    // added.
    QIcon download = AppIcon(124, 32);
    download.addFile(AppIconPath(124, 16));
    // It is added before the registry plug-ins, so it is always the first wizard.
    AddWizardItem(download, download, QString::fromLatin1(ReadKvbRequestKey), QStringLiteral("Download KVB"));
    addItem(m_tools, AppIcon(126, 16), QStringLiteral("Tools"));
    LoadWizardPlugins();
    LoadToolPlugins();
    // The tool box opens on the Wizards page.
    setCurrentIndex(0);
    // Each lambda passes its own list, so one handler can tell which group was clicked.
    connect(m_wizards, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { itemClicked(m_wizards, item); });
    connect(m_tools, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { itemClicked(m_tools, item); });
}

void CAddInCtrl::addGroupItem(QListWidget* group, QHash<QString, QString>& map, const QIcon& large, const QIcon& small,
    const QString& progId, const QString& label)
{
    QIcon icon = large;
    // Merges every size of the small icon into the large one, so the item has both sizes.
    for (const QSize& s : small.availableSizes())
        icon.addPixmap(small.pixmap(s));
    new QListWidgetItem(icon, label, group);
    // A label already present gets a second item and maps to the new ProgID.
    map.insert(label, progId);
}

void CAddInCtrl::AddWizardItem(const QIcon& large, const QIcon& small, const QString& progId, const QString& label)
{
    addGroupItem(m_wizards, m_wizardMap, large, small, progId, label);
}

void CAddInCtrl::AddToolItem(const QIcon& large, const QIcon& small, const QString& progId, const QString& label)
{
    addGroupItem(m_tools, m_toolMap, large, small, progId, label);
}

void CAddInCtrl::loadPlugins(const QString& listKey, const QString& missingText, const QString& caption,
    const std::function<void(const QString& progId)>& addPlugin)
{
    // A missing key shows an information box and adds nothing. A key with no values adds nothing,
    // without a message.
    const auto names = pluginNames(listKey);
    if (!names) {
        marlog::ui::ShowMessageBox(missingText, caption, MB_ICONINFORMATION | MB_OK);
        return;
    }
    for (const QString& progId : *names)
        addPlugin(progId);
}

void CAddInCtrl::LoadWizardPlugins()
{
    loadPlugins(WizardListKey, QStringLiteral("Wizzard registry entry not found!"), WizardCaption,
        [this](const QString& progId) {
            ComPtr<IWizardPlugin> plugin = createForInfo<IWizardPlugin>(progId);
            QIcon large, small;
            QString label;
            double version = 0;
            BYTE flag = 0;
            // Only S_OK counts. Any other result, or a plug-in that was not created, leaves the
            // ProgID out.
            if (plugin && plugin->GetInfo(&large, &small, &label, &version, &flag) == S_OK)
                AddWizardItem(large, small, progId, label);
        });
}

void CAddInCtrl::LoadToolPlugins()
{
    loadPlugins(ToolListKey, QStringLiteral("Tool registry entry not found!"), ToolCaption,
        [this](const QString& progId) {
            ComPtr<IToolPlugin> plugin = createForInfo<IToolPlugin>(progId);
            QIcon large, small;
            QString label;
            double version = 0;
            // Same rule as for wizards: the item is added only when GetInfo returns S_OK.
            if (plugin && plugin->GetInfo(&large, &small, &label, &version) == S_OK)
                AddToolItem(large, small, progId, label);
        });
}

QStringList CAddInCtrl::WizardLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_wizards->count(); ++i)
        labels << m_wizards->item(i)->text();
    return labels;
}

QStringList CAddInCtrl::ToolLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_tools->count(); ++i)
        labels << m_tools->item(i)->text();
    return labels;
}

void CAddInCtrl::itemClicked(QListWidget* group, QListWidgetItem* item)
{
    if (!item)
        return;
    // The group is identified by its page label, so a renamed page would make clicks only return
    // focus.
    const QString groupLabel = itemText(indexOf(group));
    if (groupLabel == QLatin1String("Wizards"))
        OnWizardItemClicked(item->text());
    else if (groupLabel == QLatin1String("Tools"))
        OnToolItemClicked(item->text());
    // Focus goes back to the list after the click is handled.
    group->setFocus();
}

void CAddInCtrl::OnWizardItemClicked(const QString& label)
{
    itemClicked(true, label);
}

void CAddInCtrl::OnToolItemClicked(const QString& label)
{
    itemClicked(false, label);
}

void CAddInCtrl::itemClicked(bool wizard, const QString& label)
{
    // The label is the key: with duplicate labels, every item runs the ProgID added last. An
    // unknown label gives an empty ProgID, and nothing happens.
    const QString progId = (wizard ? m_wizardMap : m_toolMap).value(label);
    if (progId.isEmpty())
        return;
    // Without an active document, an error box over this control explains this and nothing is
    // posted.
    if (!GetActiveDocument()) {
        marlog::ui::ShowMessageBox(
            QStringLiteral("There is no active document!\nSelect File->New to open a new document"),
            wizard ? WizardCaption : ToolCaption, MB_ICONERROR | MB_OK, this);
        return;
    }
    // When no request can be built for the ProgID, nothing is posted.
    const auto block = MakePlugInRequest(progId);
    if (!block)
        return;
    // The request is posted, not sent, so the main window runs the wizard or tool after this click
    // returns.
    PostWindowMessage(marlog::ui::MainWindow(), wizard ? WM_RUN_WIZARD : WM_OPEN_TOOL, 0, 0,
        PlugInRequestPayload(*block));
}
