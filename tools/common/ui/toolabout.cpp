/*
 * Shows the About dialog of a tool: its icon at 32 by 32 pixels beside the name and version line,
 * over an OK button that accepts it. The dialog lives on the stack, so it and its child widgets
 * are destroyed when the function returns.
 */
#include "toolabout.h"

#include "toolruntime.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void ShowToolAboutBox(QWidget* parent, const QString& name, const QIcon& icon)
{
    QDialog about(parent);
    about.setWindowTitle(QStringLiteral("About %1 Control").arg(name));
    auto* layout = new QVBoxLayout(&about);
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(&about);
    picture->setPixmap(icon.pixmap(32, 32));
    row->addWidget(picture);
    row->addWidget(new QLabel(QStringLiteral("%1 Control, Version 1.0").arg(name), &about));
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    RunToolDialog(about);
}
