#pragma once
// The tool plug-in contract between the main program (the host) and a tool.
//
// A tool is a plug-in module (kind "tool") whose class factory creates the
// tool control. The control answers IControlWindow (its window, see
// icontrolwindow.h), IToolPlugin and, for tools that read every open
// document, IToolDataLink (with the same interface pointer as
// IToolPlugin). Its window has the signal `void EngdataChanged()` when the
// tool can change engineering values.
//
// Every method returns S_OK; the host ignores the results and relies only
// on the out-parameters and the effects. Texts cross as QString, icons as
// QIcon, windows as QWidget*.
//
// The host attaches a tool to a document in this order:
//   CreateComObject(progId) -> IControlWindow::CreateControlWindow(tab
//   window, 1075) -> QueryInterface(IToolPlugin) -> GetTabInfo -> SetData
//   -> GetToolBar(main frame) -> [IToolDataLink::SetDataServer, only when
//   the tool answers IToolDataLink] -> toolbar docked at the right of the
//   document frame when both the id and the toolbar are non-zero -> tab
//   added and activated -> Initialize.
// Then any number of Refresh (whole data changed) and MarkDirty (records
// edited) calls, always with 0. The host destroys a document's tools
// before it releases the document's stores.
//
// The plug-in discovery creates one instance without window, stores or
// toolbar, calls GetInfo and releases it.
#include "platform/unknown.h"

#include <cstdint>

class QIcon;
class QString;
class QToolBar;
class QWidget;

struct IKVBRawdata;
struct ITLVEngdata;
struct IKVBDataInterface;

struct IToolPlugin : IUnknown {
    static constexpr IID iid = MakeGuid("{9E075973-A3F3-11D2-B0E4-969D4B000000}");

    // The document's data changed as a whole: graphs mark their display
    // stale, lists refill at once. `reserved` is not read.
    virtual HRESULT Refresh(std::int32_t reserved) = 0;
    // Control Center item: icon at 32x32 and 16x16, label, version (1.0).
    // Needs no window and no data.
    virtual HRESULT GetInfo(QIcon* largeIcon, QIcon* smallIcon, QString* label, double* version) = 0;
    // Document tab: the same icons and the tab name; the host uses the
    // small icon and the name.
    virtual HRESULT GetTabInfo(QIcon* largeIcon, QIcon* smallIcon, QString* tabName) = 0;
    // First build of the display; called once, after the tab was added and
    // activated.
    virtual HRESULT Initialize() = 0;
    // Records were edited. `reserved` is not read.
    virtual HRESULT MarkDirty(std::int32_t reserved) = 0;
    // Does nothing; never called.
    virtual HRESULT Reserved(std::int32_t reserved) = 0;
    // hostFrame: the window that receives WM_TOOL_BUSY_BEGIN / _END (sent
    // around long work). *owner: the control's window (commands of the
    // toolbar go to it). *toolBarId: the tool's toolbar resource id, 0 for
    // none. *toolBar: the toolbar the tool built from its own resources,
    // nullptr for none. The host docks the toolbar only when both *toolBarId
    // and *toolBar are non-zero; ownership of *toolBar passes to the host
    // with the call (a toolbar it does not dock it deletes).
    virtual HRESULT GetToolBar(QWidget* hostFrame, QWidget** owner, std::uint32_t* toolBarId,
                               QToolBar** toolBar) = 0;
    // The document's stores, borrowed: the tool keeps them without a
    // reference until it is destroyed. Called before GetToolBar and
    // Initialize.
    virtual HRESULT SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata) = 0;
};

struct IToolDataLink : IToolPlugin {
    static constexpr IID iid = MakeGuid("{3899356A-1D9C-42BA-AE1D-FDB6F3B66046}");
    using BaseInterface = IToolPlugin;

    // The process's registry of open documents, borrowed; kept in one
    // variable of the tool library shared by all its instances.
    virtual HRESULT SetDataServer(IKVBDataInterface* server) = 0;
};

// The id the host gives every tool control window.
inline constexpr int ToolControlId = 1075;
