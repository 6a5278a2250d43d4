#pragma once
// The checkable "Fixed start and end time" group of the graph set-up
// dialogs: start and end date pickers ("dd.MM.yyyy", calendar popup) and
// time pickers ("HH:mm:ss"), one labelled row each.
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

TimeWindowEdits MakeTimeWindowGroup(QWidget* parent);
