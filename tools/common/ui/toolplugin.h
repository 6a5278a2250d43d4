#pragma once
// The component object behind a tool control: it answers IControlWindow,
// IControlCommands, IToolPlugin and, for tools that read every open
// document, IToolDataLink, and hands the host's calls to the control
// window.
//
// Ctrl provides:
//   static ToolInfo Info();                      label, tab name, icon, toolbar
//   static QList<int> ToolBarLayout();
//   explicit Ctrl(QWidget* parent);              a CToolControl
//   void SetData(IKVBRawdata*, ITLVEngdata*);
//   void Initialize(); void Refresh(); void MarkDirty();
// and, with IToolDataLink:
//   static void SetLibraryDataServer(IKVBDataInterface*);
//   void FindOwnServerEntry();
#include "toolcontrol.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"

#include <QIcon>
#include <QPointer>
#include <QToolBar>


struct ToolInfo {
    QString label;   // Control Center item
    QString tabName; // document tab
    QIcon icon;      // drawn at 32x32 and 16x16
    std::uint32_t toolBarId = 0;
};

template <class Ctrl, class Plugin = IToolPlugin>
class CToolPluginObject : public ComObject<Plugin, IControlWindow, IControlCommands> {
public:
    CToolPluginObject() = default;
    ~CToolPluginObject() override { delete m_ctrl.data(); }

    // The control window, once created (null after its parent destroyed it).
    Ctrl* Control() const { return m_ctrl.data(); }

    HRESULT CreateControlWindow(QWidget* parent, int controlId, QWidget** window) override
    {
        if (!window)
            return E_POINTER;
        if (!m_ctrl) {
            m_ctrl = new Ctrl(parent);
            if (m_raw || m_eng)
                m_ctrl->SetData(m_raw, m_eng);
        } else if (m_ctrl->parentWidget() != parent) {
            m_ctrl->setParent(parent);
        }
        m_ctrl->setProperty("controlId", controlId);
        m_ctrl->show();
        *window = m_ctrl.data();
        return S_OK;
    }

    // The host's commands are those of the tool's toolbar, carried out as
    // its buttons carry them out.
    HRESULT QueryCommand(int commandId, bool* enabled) override
    {
        const bool offered = offers(commandId);
        if (enabled)
            *enabled = offered && m_ctrl->IsCommandEnabled(commandId);
        return offered ? S_OK : S_FALSE;
    }
    HRESULT RunCommand(int commandId) override
    {
        return offers(commandId) && m_ctrl->RunCommand(commandId) ? S_OK : S_FALSE;
    }

    HRESULT Refresh(std::int32_t) override
    {
        if (m_ctrl)
            m_ctrl->Refresh();
        return S_OK;
    }
    HRESULT GetInfo(QIcon* largeIcon, QIcon* smallIcon, QString* label, double* version) override
    {
        const ToolInfo info = Ctrl::Info();
        icons(info, largeIcon, smallIcon);
        if (label)
            *label = info.label;
        if (version)
            *version = 1.0;
        return S_OK;
    }
    HRESULT GetTabInfo(QIcon* largeIcon, QIcon* smallIcon, QString* tabName) override
    {
        const ToolInfo info = Ctrl::Info();
        icons(info, largeIcon, smallIcon);
        if (tabName)
            *tabName = info.tabName;
        return S_OK;
    }
    HRESULT Initialize() override
    {
        if (m_ctrl)
            m_ctrl->Initialize();
        return S_OK;
    }
    HRESULT MarkDirty(std::int32_t) override
    {
        if (m_ctrl)
            m_ctrl->MarkDirty();
        return S_OK;
    }
    HRESULT Reserved(std::int32_t) override { return S_OK; }
    HRESULT GetToolBar(QWidget* hostFrame, QWidget** owner, std::uint32_t* toolBarId, QToolBar** toolBar) override
    {
        QToolBar* bar = nullptr;
        if (m_ctrl) {
            m_ctrl->SetHostFrame(hostFrame);
            bar = m_ctrl->MakeToolBar(Ctrl::ToolBarLayout());
        }
        if (owner)
            *owner = m_ctrl.data();
        if (toolBarId)
            *toolBarId = m_ctrl ? Ctrl::Info().toolBarId : 0;
        if (toolBar)
            *toolBar = bar;
        else
            delete bar;
        return S_OK;
    }
    HRESULT SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata) override
    {
        m_raw = rawdata;
        m_eng = engdata;
        if (m_ctrl)
            m_ctrl->SetData(rawdata, engdata);
        return S_OK;
    }

private:
    bool offers(int commandId) const
    {
        return m_ctrl && commandId != ID_SEPARATOR && Ctrl::ToolBarLayout().contains(commandId);
    }

    static void icons(const ToolInfo& info, QIcon* largeIcon, QIcon* smallIcon)
    {
        // A tool's icon is a 16-pixel picture with its twice-as-large copy:
        // the copy is the 32-pixel icon, each shown at its own size.
        const auto image = [&info](qreal scale) {
            QPixmap pixmap = info.icon.pixmap(QSize(16, 16), scale);
            pixmap.setDevicePixelRatio(1);
            return QIcon(pixmap);
        };
        if (largeIcon)
            *largeIcon = image(2.0);
        if (smallIcon)
            *smallIcon = image(1.0);
    }

    QPointer<Ctrl> m_ctrl;
    IKVBRawdata* m_raw = nullptr;
    ITLVEngdata* m_eng = nullptr;
};

// The same for tools that also answer IToolDataLink.
template <class Ctrl>
class CToolDataLinkObject : public CToolPluginObject<Ctrl, IToolDataLink> {
public:
    HRESULT SetDataServer(IKVBDataInterface* server) override
    {
        Ctrl::SetLibraryDataServer(server);
        if (Ctrl* ctrl = this->Control())
            ctrl->FindOwnServerEntry();
        return S_OK;
    }
};
