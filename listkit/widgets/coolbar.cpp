#include "coolbar.h"

#include <QFont>

CCoolBar::CCoolBar(const QString& title, QWidget* parent) : QToolBar(title, parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 15));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSize(8);
    setFont(small);
    setMovable(true);
}

CToolBarEx::CToolBarEx(const QString& title, QWidget* parent) : CCoolBar(title, parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}
