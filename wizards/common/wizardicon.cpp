#include "wizardplugin.h"

#include "platform/ui/pictures.h"

namespace marlog::wizards {

QPixmap WizardIcon(int edge)
{
    // Icon 203: the 16-pixel picture, or its twice-as-large copy as the
    // 32-pixel icon.
    QPixmap icon = marlog::ui::Picture(marlog::ui::kWizardsScope, 203, edge > 16 ? 2 : 1);
    icon.setDevicePixelRatio(1);
    return icon;
}

} // namespace marlog::wizards
