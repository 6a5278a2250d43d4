#pragma once
// Shows the station component's message boxes through the platform's
// message boxes (owner: the main window; none without one). A program or
// module that links the widget platform library calls this once.
#include "station/stationmessages.h"

#include "platform/ui/messagebox.h"

namespace marlog::station {

inline void UseStationMessageBoxes()
{
    SetStationBoxPresenter([](const QString& text, const QString& caption, unsigned type) {
        return marlog::ui::ShowMessageBox(text, caption, type);
    });
}

} // namespace marlog::station
