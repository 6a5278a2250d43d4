#pragma once
// The window kit's own plain message boxes (OK button and, as the program
// shows every box without an icon of its own, the warning icon), shown
// through the program's one message-box function with the caption of the
// deliverable that uses the kit.
#include <QString>

class QWidget;

void KitMessageBox(QWidget* parent, const QString& text);

// The caption of the kit's boxes; the main program's by default.
void SetKitMessageCaption(const QString& caption);
QString KitMessageCaption();
