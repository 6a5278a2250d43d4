#include "printdialogsteps.h"
#include "tests/support/windowwait/windowwait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>


namespace printdialog {

namespace {
// The print dialog asks before it prints over a file that exists; the
// user says Yes.
void ConfirmOverwriteOf(const QString& pdf)
{
    if (!QFileInfo::exists(pdf))
        return;
    windowwait::WhenShownImpl(
        []() -> QWidget* {
            auto* box = windowwait::FindVisible<QMessageBox>();
            return box && box->text().contains(QLatin1String("already exists")) ? box : nullptr;
        },
        [](QWidget* box) {
            if (QAbstractButton* yes = static_cast<QMessageBox*>(box)->button(QMessageBox::Yes))
                QTest::mouseClick(yes, Qt::LeftButton);
        },
        5000);
}
} // namespace

void PrintToFile(QPrintDialog* dialog, const QString& pdf)
{
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    QVERIFY(printers && file);
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(pdf);
    // Accepted as it stands: the dialog asks nothing then, not even before
    // printing over a file of that name.
    dialog->accept();
}

namespace {
// Types a number over what a spin box of the dialog holds.
void TypeNumber(QSpinBox* box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY2(box->value() == value,
        qPrintable(QStringLiteral("%1 typed into a field that shows %2").arg(value).arg(box->value())));
}

// Clicks a check box until it shows `checked`.
void SetChecked(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY2(box->isChecked() == checked, qPrintable(box->text()));
}
} // namespace

void PrintPagesToFile(QPrintDialog* dialog, const QString& pdf, int from, int to, int copies, bool lastFirst)
{
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* fromBox = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
    auto* toBox = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
    QVERIFY(printers && file && range && fromBox && toBox);
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(pdf);
    // The range as the user gives it: its button clicked, each number typed
    // over what its field held.
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(6, range->height() / 2));
    QVERIFY2(range->isChecked(), "the page range could not be chosen");
    TypeNumber(toBox, to);
    TypeNumber(fromBox, from);
    if (copies != 1 || lastFirst) {
        QPushButton* more = nullptr;
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("&Options >>"))
                more = button;
        QVERIFY(more);
        QTest::mouseClick(more, Qt::LeftButton);
        auto* copiesBox = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* collate = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
        auto* reverse = dialog->findChild<QCheckBox*>(QStringLiteral("reverse"));
        QVERIFY(copiesBox && collate && reverse);
        QTRY_VERIFY(copiesBox->isVisible());
        TypeNumber(copiesBox, copies);
        SetChecked(collate, false);
        SetChecked(reverse, lastFirst);
    }
    QPushButton* print = nullptr;
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                print = qobject_cast<QPushButton*>(button);
    QVERIFY(print);
    ConfirmOverwriteOf(pdf);
    QTest::mouseClick(print, Qt::LeftButton);
}

} // namespace printdialog
