// Tool controls that record the host's calls (see testtool.h).
#include "testtool.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/itoolplugin.h"
#include "platform/commodule.h"
#include "platform/winmessages.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

namespace {

// Numbers each control from 1 in creation order across all control classes. The number goes into
// names, labels and log lines.
int g_instances = 0;
// Data server most recently handed to a RecordingTool.
IKVBDataInterface* g_server = nullptr;

// Reads, extends and stores back a string list held as a dynamic property on the application
// object. Any code with the application can read the calls as "instance call" lines under
// TestToolLogProperty.
void logCall(int instance, const QString& call)
{
    QCoreApplication* app = QCoreApplication::instance();
    QStringList log = app->property(TestToolLogProperty).toStringList();
    log << QStringLiteral("%1 %2").arg(instance).arg(call);
    app->setProperty(TestToolLogProperty, log);
}

// A solid square icon of the given size.
QIcon toolIcon(int size)
{
    QPixmap p(size, size);
    p.fill(Qt::darkCyan);
    return QIcon(p);
}

} // namespace

// The window of every test control; EngdataChanged is its event.
class TestToolWindow : public QWidget {
    Q_OBJECT
public:
    explicit TestToolWindow(int instance) : m_instance(instance)
    {
        // The numbered object name lets a test find a particular control's window.
        setObjectName(QStringLiteral("TestTool%1").arg(instance));
    }
    int Instance() const { return m_instance; }
    // Invokable through the meta-object system, so a caller can fire the signal by name.
    Q_INVOKABLE void FireEngdataChanged() { emit EngdataChanged(); }

signals:
    void EngdataChanged();

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(235, 245, 250));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Test tool %1").arg(m_instance));
    }

private:
    int m_instance;
};

namespace {

// The control object is its window: the last Release deletes both.
template <class Tool, class... More>
class ToolControl : public TestToolWindow, public ComObject<Tool, IControlWindow, More...> {
public:
    ToolControl(bool hasToolBar, const QString& label)
        : TestToolWindow(++g_instances), m_hasToolBar(hasToolBar), m_label(label)
    {
        logCall(Instance(), QStringLiteral("Created"));
    }
    ~ToolControl() override
    {
        // The host destroys its tools while their document's stores still
        // live: the store's reference count shows whether its document
        // still holds it.
        if (m_rawdata) {
            // AddRef then Release brings the count back to where it was, and Release returns that
            // count, which is logged as StoreRefs.
            m_rawdata->AddRef();
            logCall(Instance(), QStringLiteral("StoreRefs %1").arg(m_rawdata->Release()));
        }
        logCall(Instance(), QStringLiteral("Destroyed"));
    }

    // Reports E_POINTER when there is no out pointer. Otherwise it reparents itself into the
    // host's widget, keeps controlId as a property, shows itself and hands itself back as the
    // window.
    HRESULT CreateControlWindow(QWidget* parent, int controlId, QWidget** window) override
    {
        if (!window)
            return E_POINTER;
        setParent(parent);
        setProperty("controlId", controlId);
        show();
        *window = this;
        logCall(Instance(), QStringLiteral("CreateControlWindow"));
        return S_OK;
    }
    HRESULT Refresh(std::int32_t) override
    {
        logCall(Instance(), QStringLiteral("Refresh"));
        return S_OK;
    }
    HRESULT GetInfo(QIcon* large, QIcon* small, QString* label, double* version) override
    {
        *large = toolIcon(32);
        *small = toolIcon(16);
        *label = m_label;
        *version = 1.0;
        logCall(Instance(), QStringLiteral("GetInfo"));
        return S_OK;
    }
    HRESULT GetTabInfo(QIcon* large, QIcon* small, QString* tabName) override
    {
        *large = toolIcon(32);
        *small = toolIcon(16);
        *tabName = m_label + QStringLiteral(" Tab");
        logCall(Instance(), QStringLiteral("GetTabInfo"));
        return S_OK;
    }
    HRESULT Initialize() override
    {
        logCall(Instance(), QStringLiteral("Initialize"));
        // A build brackets itself with the busy messages.
        if (m_host) {
            SendWindowMessage(m_host, WM_TOOL_BUSY_BEGIN);
            SendWindowMessage(m_host, WM_TOOL_BUSY_END);
        }
        return S_OK;
    }
    HRESULT MarkDirty(std::int32_t) override
    {
        logCall(Instance(), QStringLiteral("MarkDirty"));
        return S_OK;
    }
    HRESULT Reserved(std::int32_t) override { return S_OK; }
    // Always names itself as owner. With a toolbar it builds one holding a single Zoom action
    // under RecordingToolBarId; without one it reports id 0 and a null bar.
    HRESULT GetToolBar(QWidget* hostFrame, QWidget** owner, std::uint32_t* toolBarId, QToolBar** toolBar) override
    {
        m_host = hostFrame;
        *owner = this;
        if (m_hasToolBar) {
            auto* bar = new QToolBar(QStringLiteral("Test Tool Bar %1").arg(Instance()));
            bar->setObjectName(QStringLiteral("TestToolBar%1").arg(Instance()));
            bar->addAction(toolIcon(16), QStringLiteral("Zoom"));
            *toolBarId = RecordingToolBarId;
            *toolBar = bar;
        } else {
            *toolBarId = 0;
            *toolBar = nullptr;
        }
        logCall(Instance(), QStringLiteral("GetToolBar"));
        return S_OK;
    }
    HRESULT SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata) override
    {
        // Kept for the destructor's reference-count probe. The log records only whether each
        // pointer was null.
        m_rawdata = rawdata;
        logCall(Instance(), QStringLiteral("SetData %1 %2").arg(rawdata ? "raw" : "null", engdata ? "eng" : "null"));
        return S_OK;
    }

private:
    bool m_hasToolBar;
    QString m_label;
    QPointer<QWidget> m_host;
    IKVBRawdata* m_rawdata = nullptr;
};

// Has a toolbar and adds the data-link and command interfaces to the control window.
class RecordingTool final : public ToolControl<IToolDataLink, IControlCommands> {
public:
    RecordingTool() : ToolControl(true, QStringLiteral("Recording Tool")) { }
    // Print is the one command it offers its host.
    HRESULT QueryCommand(int commandId, bool* enabled) override
    {
        *enabled = commandId == RecordingToolCommand;
        return *enabled ? S_OK : S_FALSE;
    }
    HRESULT RunCommand(int commandId) override
    {
        // Other ids return S_FALSE without a log line.
        if (commandId != RecordingToolCommand)
            return S_FALSE;
        logCall(Instance(), QStringLiteral("Command %1").arg(commandId));
        return S_OK;
    }
    HRESULT SetDataServer(IKVBDataInterface* server) override
    {
        g_server = server;
        logCall(Instance(), QStringLiteral("SetDataServer %1").arg(server ? "set" : "null"));
        return S_OK;
    }
};

class PlainTool final : public ToolControl<IToolPlugin> {
public:
    // No toolbar, and only the plugin interface besides the control window.
    PlainTool() : ToolControl(false, QStringLiteral("Plain Tool")) { }
};

// Offers only IControlWindow, without the tool interfaces. It logs only its creation and
// destruction.
class NoPluginControl final : public TestToolWindow, public ComObject<IControlWindow> {
public:
    NoPluginControl() : TestToolWindow(++g_instances) { logCall(Instance(), QStringLiteral("Created")); }
    ~NoPluginControl() override { logCall(Instance(), QStringLiteral("Destroyed")); }
    HRESULT CreateControlWindow(QWidget* parent, int, QWidget** window) override
    {
        setParent(parent);
        *window = this;
        return S_OK;
    }
};

// Clears the out pointer when one is given and reports E_OUTOFMEMORY, so creating the failing
// class never yields an object.
HRESULT createFailing(REFIID, void** ppv)
{
    if (ppv)
        *ppv = nullptr;
    return E_OUTOFMEMORY;
}

} // namespace

class TestToolModule : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "testtool.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        // Built once on first call. Each entry maps a prog id and a class id to a factory, and the
        // lookup itself is left to GetClassObjectFromTable.
        static const marlog::com::ClassEntry classes[] = {
            { QString::fromLatin1(RecordingToolProgId), RecordingToolClsid, &marlog::com::CreateInstanceOf<RecordingTool> },
            { QString::fromLatin1(PlainToolProgId), PlainToolClsid, &marlog::com::CreateInstanceOf<PlainTool> },
            { QString::fromLatin1(NoPluginProgId), NoPluginClsid, &marlog::com::CreateInstanceOf<NoPluginControl> },
            { QString::fromLatin1(FailingToolProgId), FailingToolClsid, &createFailing },
        };
        return marlog::com::GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

#include "testtool.moc"
