/*
 * Exposes the hidden serial control and its property page to the component runtime. Both are
 * served by one template that answers IControlWindow. SerialBridgeGetClassObject picks the creator
 * function by class id and wraps it in a class factory. RegisterSerialBridgeClasses records the
 * same two creators under their prog ids. Each object creates its window on the first
 * CreateControlWindow call, and later calls reuse that window and move it to the new parent.
 */
#include "serialbridgecom.h"

#include "serialbridgectrl.h"
#include "serialbridgetexts.h"
#include "serialdialogs.h"

#include "interfaces/icontrolwindow.h"
#include "platform/comruntime.h"

#include <QPointer>
#include <QVariant>

namespace {

// Window is the widget created on demand, and Visible decides whether that widget is shown or kept
// hidden.
template <class Window, bool Visible>
class ControlObject : public ComObject<IControlWindow> {
public:
    // The object owns its window; if Qt already deleted the window with its parent, the QPointer
    // is null and the delete does nothing.
    ~ControlObject() override { delete m_window.data(); }

    HRESULT CreateControlWindow(QWidget* parent, int controlId, QWidget** window) override
    {
        if (!window)
            return E_POINTER;
        // A window deleted elsewhere leaves the QPointer null, so the next call builds a fresh one
        // instead of handing out a dangling pointer.
        if (!m_window) {
            m_window = new Window(parent);
        } else if (m_window->parentWidget() != parent) {
            m_window->setParent(parent);
        }
        // The control id is stored as a dynamic property on every call, so a reused window always
        // carries the latest id.
        m_window->setProperty("controlId", controlId);
        m_window->setVisible(Visible);
        *window = m_window.data();
        return S_OK;
    }

private:
    QPointer<Window> m_window;
};

// The serial-port server draws nothing and stays hidden.
using SerialBridgeObject = ControlObject<CSerialBridgeCtrl, false>;
using SerialBridgePropPageObject = ControlObject<CSerialBridgePropPage, true>;

} // namespace

HRESULT SerialBridgeGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    marlog::com::CreateInstanceFn create = nullptr;
    if (clsid == serialbridge::kControlClsid)
        create = &marlog::com::CreateInstanceOf<SerialBridgeObject>;
    else if (clsid == serialbridge::kPropPageClsid)
        create = &marlog::com::CreateInstanceOf<SerialBridgePropPageObject>;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    // A null factory is reported as E_OUTOFMEMORY; otherwise the caller gets whatever interface
    // riid names, or the QueryInterface error.
    ComPtr<IClassFactory> factory(marlog::com::NewClassFactory(create), false);
    return factory ? factory->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
}

void RegisterSerialBridgeClasses()
{
    marlog::com::RegisterComClass({ QString::fromLatin1(serialbridge::kControlProgId), serialbridge::kControlClsid,
        &marlog::com::CreateInstanceOf<SerialBridgeObject> });
    marlog::com::RegisterComClass({ QString::fromLatin1(serialbridge::kPropPageProgId), serialbridge::kPropPageClsid,
        &marlog::com::CreateInstanceOf<SerialBridgePropPageObject> });
}
