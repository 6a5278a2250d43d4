/*
 * Picks an owner for a wizard message box: the active modal widget, else the active window, else
 * the main window. It adds the exclamation icon when the style names no icon.
 */
#include "wizardmessages.h"

#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

namespace marlog::wizards {

int WizardMessageBox(const QString& caption, const QString& text, unsigned style)
{
    if ((style & MB_ICONMASK) == 0)
        style |= MB_ICONEXCLAMATION;
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (!owner)
        owner = marlog::ui::MainWindow();
    return marlog::ui::ShowMessageBox(text, caption, style, owner, marlog::ui::WithoutOwner::ShownAlone);
}

} // namespace marlog::wizards
