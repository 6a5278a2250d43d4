#pragma once
// Numeric control ids on widgets: dialogs and frames find their controls by
// the ids the suite gives them. The id is kept as the "controlId" property.
class QWidget;

void SetControlId(QWidget* widget, int id);
// The widget's id; 0 when it has none.
int ControlId(const QWidget* widget);
// The first descendant of parent with that id, nullptr when none.
QWidget* FindControl(const QWidget* parent, int id);
