/*
 * Builds and reads back the checkable channel lists; each item carries its channel number as
 * Qt::UserRole data, so reading back does not depend on the item's text or place in the list.
 */
#include "channelchecklist.h"

#include <QListWidget>

QListWidgetItem* AddChannelItem(QListWidget* list, int channel, const QString& label, bool checked)
{
    auto* item = new QListWidgetItem(label);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, channel);
    list->addItem(item);
    return item;
}

void TakeChannelChecks(const QListWidget* list, QMap<int, int>& selection)
{
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        // A channel listed twice keeps the check of its later item, and channels absent from the
        // list keep whatever the selection held before.
        selection[item->data(Qt::UserRole).toInt()] = item->checkState() == Qt::Checked ? 1 : 0;
    }
}
