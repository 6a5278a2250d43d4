#pragma once
// What both wizard components share: GetInfo with the wizard's icon and
// label, version 1.0, the reserved flags, and Run left to the wizard.
// A wizard object lives for one GetInfo or one Run and keeps no state.
#include "interfaces/iwizardplugin.h"
#include "platform/comptr.h"

#include <QIcon>
#include <QPixmap>

namespace marlog::wizards {

// The wizard icon (icon 203 of both libraries) at a size.
QPixmap WizardIcon(int edge);

class WizardPluginBase : public ComObject<IWizardPlugin> {
public:
    HRESULT GetInfo(QIcon* largeIcon, QIcon* smallIcon, QString* label, double* version, BYTE* reserved) override
    {
        if (largeIcon)
            *largeIcon = QIcon(WizardIcon(32));
        if (smallIcon)
            *smallIcon = QIcon(WizardIcon(16));
        if (label)
            *label = Label();
        if (version)
            *version = 1.0;
        if (reserved)
            *reserved = FALSE;
        return S_OK;
    }
    HRESULT GetReservedFlag1(BYTE* value) override
    {
        if (value)
            *value = TRUE;
        return S_OK;
    }
    HRESULT GetReservedFlag2(BYTE* value) override
    {
        if (value)
            *value = FALSE;
        return S_OK;
    }

protected:
    virtual QString Label() const = 0;
};

} // namespace marlog::wizards
