// The ColumnWriter plug-in module: the class object of the export wizard.
#include "wizards/columnwriter/ui/exportrun.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

// Publishes the wizard's one COM class through the Qt plug-in interface, with the JSON file
// embedded as plug-in metadata.
class ColumnWriterModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "columnwriter.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        // Built on the first call: a single entry pairing the ProgId and CLSID with the factory
        // for CCOMExportASCII.
        static const std::array<ClassEntry, 1> classes = {{
            {QString::fromLatin1(ColumnWriterProgId), ColumnWriterClsid, &CreateInstanceOf<CCOMExportASCII>},
        }};
        // Matching clsid and riid and filling ppv is left to the table lookup.
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "columnwritermodule.moc"
