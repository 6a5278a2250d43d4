#include "timewindowgroup.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QTimeEdit>

TimeWindowEdits MakeTimeWindowGroup(QWidget* parent)
{
    TimeWindowEdits e;
    e.group = new QGroupBox(QStringLiteral("Fixed start and end time"), parent);
    e.group->setCheckable(true);
    auto* layout = new QFormLayout(e.group);
    e.startDate = new QDateEdit(e.group);
    e.startTime = new QTimeEdit(e.group);
    e.endDate = new QDateEdit(e.group);
    e.endTime = new QTimeEdit(e.group);
    for (QDateEdit* d : { e.startDate, e.endDate }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    for (QTimeEdit* t : { e.startTime, e.endTime })
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    layout->addRow(QStringLiteral("Start date:"), e.startDate);
    layout->addRow(QStringLiteral("Start time:"), e.startTime);
    layout->addRow(QStringLiteral("End date:"), e.endDate);
    layout->addRow(QStringLiteral("End time:"), e.endTime);
    return e;
}
