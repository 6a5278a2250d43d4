// A shared library with its own copy of the station logic, as a plug-in
// module that links the station library has: what it shows and runs must
// be the program's presenter and dialog runner.
#include "station/sitemodel.h"
#include "station/stationmessages.h"

extern "C" __attribute__((visibility("default"))) int OtherCopyShowsStationBox(const char* text)
{
    return marlog::station::StationMessageBox(QString::fromLatin1(text));
}

extern "C" __attribute__((visibility("default"))) bool OtherCopyHasDialogRunner()
{
    return marlog::station::SiteModel::HasConfigurationDialogRunner();
}

extern "C" __attribute__((visibility("default"))) void OtherCopySetsPresenter()
{
    marlog::station::SetStationBoxPresenter([](const QString&, const QString&, unsigned) { return 42; });
}
