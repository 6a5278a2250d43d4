/*
 * Shows the kit's OK-and-warning message boxes through the platform message-box function, with a
 * caption held in a function-local static that callers may replace.
 */
#include "kitmessage.h"

#include "platform/ui/messagebox.h"

namespace {
QString& caption()
{
    static QString c = QStringLiteral("Data Reading Program 7413");
    return c;
}
} // namespace

void KitMessageBox(QWidget* parent, const QString& text)
{
    marlog::ui::ShowMessageBox(text, caption(), MB_OK | MB_ICONWARNING, parent);
}

void SetKitMessageCaption(const QString& c)
{
    caption() = c;
}

QString KitMessageCaption()
{
    return caption();
}
