#pragma once
// Picks an entry of a drop-down list as the user does: the list opens and
// the entry is clicked.
#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

// False when the box is missing or greyed, has no such entry, or its list
// did not open and close again.
inline bool PickEntry(QComboBox* box, const QString& text)
{
    const int index = box ? box->findText(text) : -1;
    if (index < 0 || !box->isEnabled())
        return false;
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([&] { return view->isVisible(); }, 5000))
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(index, 0)).center());
    return QTest::qWaitFor([&] { return !view->isVisible(); }, 5000);
}
