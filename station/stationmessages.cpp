#include "stationmessages.h"

namespace marlog::station {

namespace {
StationBoxPresenter& presenter()
{
    static StationBoxPresenter p;
    return p;
}
} // namespace

void SetStationBoxPresenter(StationBoxPresenter p) { presenter() = std::move(p); }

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
