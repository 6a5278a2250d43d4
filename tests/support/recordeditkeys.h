#pragma once
// The keys and the click a user gives a record edit dialog: the typed lines
// over the field's whole text, then OK (control id 1).
#include "listkit/widgets/controlid.h"

#include <QAbstractButton>
#include <QDialog>
#include <QStringList>
#include <QtTest>

// Types `lines` over the whole text of the dialog's edit field, Return
// between them (none: the text stays as shown), then clicks OK. A dialog
// that refused its text is left with Cancel, so that the caller's checks
// tell it rather than the dialog waiting.
inline void TypeOverAndConfirm(QDialog* dlg, QWidget* field, const QStringList& lines)
{
    if (!lines.isEmpty()) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, lines[i]);
        }
    }
    QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, 1)), Qt::LeftButton);
    if (dlg->isVisible())
        dlg->reject();
}
