#include "stationmessages.h"

#include "platform/processwide.h"

namespace marlog::station {

namespace {
// One presenter for the program and every module that links the station
// logic.
StationBoxPresenter& presenter()
{
    return ProcessWide<StationBoxPresenter>("marlog.station.boxPresenter");
}
} // namespace

void SetStationBoxPresenter(StationBoxPresenter p) { presenter() = std::move(p); }

bool HasStationBoxPresenter() { return bool(presenter()); }

int StationMessageBox(const QString& text, unsigned type)
{
    if (type == 0)
        type = kBoxOk | kBoxIconExclamation;
    const StationBoxPresenter& show = presenter();
    if (!show)
        return 0;
    return show(text, QString::fromLatin1(kStationCaption), type);
}

} // namespace marlog::station
