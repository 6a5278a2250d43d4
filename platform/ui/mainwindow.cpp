#include "mainwindow.h"

#include <QPointer>

namespace marlog::ui {
namespace {
QPointer<QWidget>& registered()
{
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void SetMainWindow(QWidget* window)
{
    registered() = window;
}

QWidget* MainWindow()
{
    return registered().data();
}

} // namespace marlog::ui
