/*
 * The signals bracket the base popup, so slots can fill the list before it opens.
 */
#include "platform/ui/listcombobox.h"

namespace marlog::ui {

void ListComboBox::showPopup()
{
    emit aboutToShowList();
    QComboBox::showPopup();
}

void ListComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit listClosed();
}

} // namespace marlog::ui
