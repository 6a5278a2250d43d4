// The SiteModel plug-in module: class objects of the station and of the
// sensor. The module is never unloaded once loaded.
#include "station/sitemodel.h"
#include "station/stationmessageboxes.h"
#include "station/tlvsensor.h"
#ifdef MARLOG_STATION_DIALOGS
#include "station/ui/stationconfigdialog.h"
#endif

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class SiteModelModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "sitemodel.json")
    Q_INTERFACES(IComModule)

public:
    // Before any class object is requested, the constructor routes station messages to message
    // boxes and, in builds with MARLOG_STATION_DIALOGS, installs the configuration dialog.
    SiteModelModule()
    {
        marlog::station::UseStationMessageBoxes();
#ifdef MARLOG_STATION_DIALOGS
        marlog::station::InstallStationConfigurationDialog();
#endif
    }

    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        // The table is built on the first call and has two entries, the station and the sensor,
        // each pairing its ProgID and class ID with a factory for that class.
        static const std::array<ClassEntry, 2> classes = {{
            {QString::fromLatin1(SiteModelProgId), SiteModelClsid, &CreateInstanceOf<marlog::station::SiteModel>},
            {QString::fromLatin1(TLVSensorProgId), TLVSensorClsid, &CreateInstanceOf<marlog::station::TLVSensor>},
        }};
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "sitemodelmodule.moc"
