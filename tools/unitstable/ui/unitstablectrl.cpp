/*
 * Hosts the engineering-values list as a tool: it creates the list view, lays out the toolbar and
 * its tips, and handles the rebuild and recalculate commands itself. SetData hands the store to
 * the view, so it comes before Initialize, Refresh or a rebuild, each of which refills the view.
 * MarkDirty only asks for a repaint. The host hears of changed values through EngdataChanged,
 * emitted right after a recalculation, or through a posted WM_ENGDATA_CHANGED message after a
 * station drop.
 */
#include "unitstablectrl.h"

#include "engdatalistview.h"
#include "unitstableids.h"

#include "interfaces/itlvengdata.h"
#include "platform/comruntime.h"
#include "tools/common/ui/toolruntime.h"
#include "platform/winmessages.h"
#include "tools/common/ui/toolabout.h"
#include "tools/common/ui/toolicons.h"

CUnitsTableCtrl::CUnitsTableCtrl(QWidget* parent)
    : CToolControl(ToolNames { QStringLiteral("UnitsTable"), QStringLiteral("Engineering Data Frame"),
                               QStringLiteral("Engineering Data View") },
          parent)
{
    m_view = new CEngdataListView;
    SetView(m_view);
    // A dropped station reaches the host as EngdataChanged, after the drop
    // has returned.
    connect(m_view, &CEngdataListView::StationDropped, this,
        [this] { PostWindowMessage(this, WM_ENGDATA_CHANGED, 0, 0); });
    SetCommandTip(ID_COPY_ENGDATA, QStringLiteral("Copy selected or all values to clipboard"));
    SetCommandTip(ID_REBUILD_LIST, QStringLiteral("Rebuild list"));
    SetCommandTip(ID_RECALC_ENGDATA, QStringLiteral("Recalculate Engineering Values"));
}

CUnitsTableCtrl::~CUnitsTableCtrl() = default;

ToolInfo CUnitsTableCtrl::Info()
{
    return ToolInfo { QStringLiteral("Engineering Data List"), QStringLiteral("Engineering List"),
        ToolIcon(marlog::ui::kUnitsTableScope, 202), IDR_UNITSTABLE_TOOLBAR };
}

QList<int> CUnitsTableCtrl::ToolBarLayout()
{
    return { ID_COPY_ENGDATA, ID_SEPARATOR, ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR,
        ID_REBUILD_LIST, ID_RECALC_ENGDATA };
}

void CUnitsTableCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    m_engdata = engdata;
    m_view->SetData(rawdata, engdata);
}

void CUnitsTableCtrl::Initialize()
{
    m_view->FillEngdataList();
}

void CUnitsTableCtrl::Refresh()
{
    m_view->FillEngdataList();
}

// No fill here: the view's paint runs FollowEngdata, which recalculates lagging values and adds
// rows, removes rows or refills as the store's counts changed.
void CUnitsTableCtrl::MarkDirty()
{
    m_view->viewport()->update();
}

void CUnitsTableCtrl::RebuildList()
{
    SendBusyBegin();
    m_view->FillEngdataList();
    SendBusyEnd();
}

void CUnitsTableCtrl::RecalculateEngdata()
{
    SendBusyBegin();
    // EngdataChanged is emitted even when there is no store to recalculate.
    if (m_engdata)
        RecalculateToolEngdata(this, m_engdata);
    emit EngdataChanged();
    SendBusyEnd();
}

bool CUnitsTableCtrl::event(QEvent* event)
{
    // The message posted for a dropped station arrives here and becomes EngdataChanged, consumed
    // here. Every other event goes to the base control.
    if (const auto* message = WindowMessageEvent::from(event); message && message->message() == WM_ENGDATA_CHANGED) {
        emit EngdataChanged();
        return true;
    }
    return CToolControl::event(event);
}

bool CUnitsTableCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_REBUILD_LIST:
        RebuildList();
        return true;
    case ID_RECALC_ENGDATA:
        RecalculateEngdata();
        return true;
    default:
        return CToolControl::OnCommand(id);
    }
}

void CUnitsTableCtrl::AboutBox()
{
    ShowToolAboutBox(this, QStringLiteral("UnitsTable"), Info().icon);
}

// Registers the same ProgId, class id and factory as the plug-in module's class table, so both
// create a CUnitsTableObject.
void RegisterUnitsTableClasses()
{
    marlog::com::RegisterComClass({ QString::fromLatin1(UnitsTableProgId), UnitsTableClsid,
        &marlog::com::CreateInstanceOf<CUnitsTableObject> });
}
