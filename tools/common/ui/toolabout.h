#pragma once
// The About box every tool control shows: "About <name> Control" with the
// tool's icon, "<name> Control, Version 1.0" and an OK button.
#include <QIcon>
#include <QString>

class QWidget;

void ShowToolAboutBox(QWidget* parent, const QString& name, const QIcon& icon);
