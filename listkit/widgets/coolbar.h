#pragma once
// The program's toolbar: flat, with a caption under each button in a small
// fixed font and a gripper while docked.
#include <QToolBar>

class CCoolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CCoolBar(const QString& title, QWidget* parent = nullptr);
};

// The toolbar of a tool on a document tab: its buttons are handled inside
// the tool, so the host never disables them.
class CToolBarEx : public CCoolBar {
    Q_OBJECT
public:
    explicit CToolBarEx(const QString& title, QWidget* parent = nullptr);
};
