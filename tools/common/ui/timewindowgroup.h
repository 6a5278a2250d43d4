#pragma once
// The start and end date and time pickers of the graph set-up dialogs:
// date pickers "dd.MM.yyyy" with a calendar popup, time pickers
// "HH:mm:ss", one labelled row each; and the conversion between a pair of
// pickers and a time tag.
#include "platform/timetag.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QTimeEdit;
class QWidget;

struct TimeWindowEdits {
    QGroupBox* group = nullptr;
    QDateEdit* startDate = nullptr;
    QTimeEdit* startTime = nullptr;
    QDateEdit* endDate = nullptr;
    QTimeEdit* endTime = nullptr;
};

// The four pickers, made and formatted, without a layout: the parent lays
// them out (`group` stays null).
TimeWindowEdits MakeTimeWindowPickers(QWidget* parent);

// The checkable "Fixed start and end time" group.
TimeWindowEdits MakeTimeWindowGroup(QWidget* parent);

// The statistics and spectrum form: the check box "Base statistics on
// fixed time period" over a plain frame that holds the pickers.
struct FixedPeriodControls : TimeWindowEdits {
    QWidget* box = nullptr; // check box and frame, for the layout
    QCheckBox* check = nullptr;
};
FixedPeriodControls MakeFixedPeriodControls(QWidget* parent);

// The day of the date picker at the hour, minute and second of the time
// picker; the pickers show no milliseconds, so none are taken.
TimeTag PickedTime(const QDateEdit* date, const QTimeEdit* time);
// Shows a tag in a pair of pickers; a not-valid tag leaves them as they are.
void SetPickedTime(QDateEdit* date, QTimeEdit* time, const TimeTag& value);
