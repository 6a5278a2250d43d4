// The LegacyIntake plug-in module: the class object of the import wizard.
#include "wizards/legacyintake/ui/legacyintakewizard.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

// A Qt plug-in whose one task is to answer class-object requests for the import wizard.
class LegacyIntakeModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "legacyintake.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        // Built once, on the first call: one entry mapping the prog id and CLSID to a creator of
        // CCOMLegacyIntake.
        static const std::array<ClassEntry, 1> classes = {{
            {QString::fromLatin1(LegacyIntakeProgId), LegacyIntakeClsid, &CreateInstanceOf<CCOMLegacyIntake>},
        }};
        // The lookup and its result code are left to the shared table helper.
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "legacyintakemodule.moc"
