#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marlog"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane Instruments"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Marlog"));
    auto* workbook = new QMdiArea(&frame);
    workbook->setViewMode(QMdiArea::TabbedView);
    frame.setCentralWidget(workbook);
    frame.showMaximized();
    // --quit-after-start lets scripts check that the program comes up.
    if (app.arguments().contains(QStringLiteral("--quit-after-start")))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
