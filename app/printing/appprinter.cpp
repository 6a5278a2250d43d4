/*
 * Gives the program one printer that every print path shares, plus two steps around it: a set-up
 * dialog that only chooses printer, paper and orientation, and a check that warns and refuses when
 * nothing can be printed on. RunPrintSetup consults the hook record before it builds any dialog,
 * so a test that installs runSetupDialog replaces the dialog entirely.
 */
#include "printing/appprinter.h"

#include "document/appglobals.h"

#include "platform/ui/applicationprinter.h"
#include "platform/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

QPrinter& ApplicationPrinter()
{
    return marlog::ui::ApplicationPrinter();
}

AppPrinterHooks& appPrinterHooks()
{
    // One hook record for the whole run, built on first use; while its runSetupDialog is empty,
    // the real dialog is shown.
    static AppPrinterHooks hooks;
    return hooks;
}

bool RunPrintSetup(QWidget* parent)
{
    QPrinter& printer = ApplicationPrinter();
    if (appPrinterHooks().runSetupDialog)
        return appPrinterHooks().runSetupDialog(printer, parent);
    // The print dialog chooses printer, paper and orientation; here it only
    // sets them up, so its button says OK instead of Print and the page
    // range and copies stay with the print command.
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The dialog's own button boxes are found among its children and only their accept buttons are
    // renamed; Cancel and other roles keep their text.
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

bool CheckApplicationPrinter(QWidget* parent, const QString& unprintedFile)
{
    if (marlog::ui::CanPrintOn(ApplicationPrinter()))
        return true;
    // An empty file name means the user is there to choose, so the message names no file;
    // otherwise %1 takes the file's name.
    const QString what = unprintedFile.isEmpty()
        ? QStringLiteral("No printer is available.")
        : QStringLiteral("No printer is available, so %1 was not printed.").arg(unprintedFile);
    marlog::ui::ShowMessageBox(what + QStringLiteral("\nChoose a printer or a file to print to in Print Setup."),
        QString::fromLatin1(MarlogCaption), MB_OK | MB_ICONEXCLAMATION, parent, marlog::ui::WithoutOwner::ShownAlone);
    return false;
}
