/*
 * Ids are stored as a dynamic widget property; a widget that has none reads back as 0.
 */
#include "controlid.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* IdProperty = "controlId";
}

void SetControlId(QWidget* widget, int id)
{
    if (widget)
        widget->setProperty(IdProperty, id);
}

int ControlId(const QWidget* widget)
{
    return widget ? widget->property(IdProperty).toInt() : 0;
}

QWidget* FindControl(const QWidget* parent, int id)
{
    if (!parent || id == 0)
        return nullptr;
    // findChildren searches every descendant, so the match may be at any depth; id 0 is refused
    // above because it means none.
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (ControlId(w) == id)
            return w;
    return nullptr;
}
