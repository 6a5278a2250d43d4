// The FormulaWorkbench plug-in module: the class factory of FunctionEditor.
#include "functioneditor.h"

#include "platform/commodule.h"

#include <QObject>

namespace {

// A Qt plug-in object that exposes a class table through IComModule.
class FormulaWorkbenchModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "formulaworkbench.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        // The single entry maps FunctionEditor's ProgID and CLSID to a creator of CFunctionEditor;
        // being static, it is built only once.
        static const marlog::com::ClassEntry classes[] = {
            {QString::fromLatin1(FunctionEditorProgId), FunctionEditorClsid,
             &marlog::com::CreateInstanceOf<marlog::formula::editor::CFunctionEditor>}};
        // The table helper does the lookup by clsid and riid.
        return marlog::com::GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "module.moc"
