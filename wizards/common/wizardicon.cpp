#include "wizardplugin.h"

#include "listkit/wizardhost/wizardpictures.h"

namespace marlog::wizards {

QPixmap WizardIcon(int edge)
{
    return DrawWizardIcon(edge);
}

} // namespace marlog::wizards
