/*
 * Builds the start and end date and time pickers in three forms: bare pickers for a caller's own
 * layout, a checkable group, and a check box over a plain frame. It also converts between a pair
 * of date and time pickers and a TimeTag. Both group forms fill their group through AddPickers,
 * which makes the bare pickers and lays them out in one form layout.
 */
#include "timewindowgroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The four pickers in `group`, one labelled row each.
void AddPickers(TimeWindowEdits& e)
{
    // MakeTimeWindowPickers returns a struct whose group is null, so the group is saved first and
    // put back after; when e is a FixedPeriodControls, assigning through this base reference
    // leaves box and check untouched.
    QGroupBox* group = e.group;
    e = MakeTimeWindowPickers(group);
    e.group = group;
    auto* layout = new QFormLayout(e.group);
    layout->addRow(QStringLiteral("Start date:"), e.startDate);
    layout->addRow(QStringLiteral("Start time:"), e.startTime);
    layout->addRow(QStringLiteral("End date:"), e.endDate);
    layout->addRow(QStringLiteral("End time:"), e.endTime);
}

} // namespace

TimeWindowEdits MakeTimeWindowPickers(QWidget* parent)
{
    TimeWindowEdits e;
    e.startDate = new QDateEdit(parent);
    e.startTime = new QTimeEdit(parent);
    e.endDate = new QDateEdit(parent);
    e.endTime = new QTimeEdit(parent);
    for (QDateEdit* d : { e.startDate, e.endDate }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    for (QTimeEdit* t : { e.startTime, e.endTime })
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return e;
}

TimeWindowEdits MakeTimeWindowGroup(QWidget* parent)
{
    TimeWindowEdits e;
    e.group = new QGroupBox(QStringLiteral("Fixed start and end time"), parent);
    e.group->setCheckable(true);
    AddPickers(e);
    return e;
}

FixedPeriodControls MakeFixedPeriodControls(QWidget* parent)
{
    FixedPeriodControls c;
    c.box = new QWidget(parent);
    auto* layout = new QVBoxLayout(c.box);
    layout->setContentsMargins(0, 0, 0, 0);
    c.check = new QCheckBox(QStringLiteral("Base statistics on fixed time period"), c.box);
    c.group = new QGroupBox(c.box);
    // The pickers are parented to the frame by its form layout; the check box sits above the frame
    // in the box's margin-free column.
    AddPickers(c);
    layout->addWidget(c.check);
    layout->addWidget(c.group);
    return c;
}

TimeTag PickedTime(const QDateEdit* date, const QTimeEdit* time)
{
    const QDate d = date->date();
    const QTime t = time->time();
    return TimeTag::fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

void SetPickedTime(QDateEdit* date, QTimeEdit* time, const TimeTag& value)
{
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid())
        return;
    date->setDate(dt.date());
    time->setTime(dt.time());
}
