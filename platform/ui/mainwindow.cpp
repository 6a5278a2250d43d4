/*
 * Keeps the window and caption in function-local statics; the QPointer becomes null when the
 * window is destroyed, so MainWindow() then returns null.
 */
#include "mainwindow.h"

#include <QPointer>

namespace marlog::ui {
namespace {
QPointer<QWidget>& registered()
{
    static QPointer<QWidget> window;
    return window;
}
QString& caption()
{
    static QString text;
    return text;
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

void SetProgramCaption(const QString& text)
{
    caption() = text;
}

QString ProgramCaption()
{
    return caption();
}

} // namespace marlog::ui
