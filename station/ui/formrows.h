#pragma once
// The text fields of the station dialog's pages: a line edit with its
// control id, added to a form under its label.
#include "listkit/widgets/controlid.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QString>

namespace marlog::station {

inline QLineEdit* AddEdit(QFormLayout* form, const char* label, int id)
{
    auto* edit = new QLineEdit;
    SetControlId(edit, id);
    form->addRow(QString::fromLatin1(label), edit);
    return edit;
}

} // namespace marlog::station
