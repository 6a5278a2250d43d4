#pragma once
// The checkable channel lists of the graph set-up dialogs: one item per
// channel, the channel number kept in the item's Qt::UserRole data, and
// the checks read back into a selection map (1 checked, 0 not).
#include <QMap>

class QListWidget;
class QListWidgetItem;
class QString;

// Appends a checkable item for `channel` shown as `label`.
QListWidgetItem* AddChannelItem(QListWidget* list, int channel, const QString& label, bool checked);
// Writes each item's check into `selection` under its channel.
void TakeChannelChecks(const QListWidget* list, QMap<int, int>& selection);
