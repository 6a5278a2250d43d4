#pragma once
// A station that can be handed over and records what it was copied onto.
#include "pairplot_fakes.h"

#include "platform/stationtokens.h"

namespace fakes {

struct HandedStation : fakes::FakeStation {
    QList<ISiteModel*> copiedOnto;
    ~HandedStation() override { marlog::ForgetStation(static_cast<IUnknown*>(static_cast<ISiteModel*>(this))); }
    HRESULT CopyTo(ISiteModel** target) override
    {
        if (target && *target)
            copiedOnto.append(*target);
        return S_OK;
    }
    QString transferText() { return marlog::StationTransferText(marlog::StationToken(static_cast<ISiteModel*>(this))); }
};

} // namespace fakes
