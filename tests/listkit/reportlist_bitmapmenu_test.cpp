// The bitmap menu: toolbar images beside commands, one conversion per
// item, and the enabling of its commands.
#include "listkit/reportlist/reportbitmapmenu.h"

#include <QtTest>

class ReportBitmapMenuTest : public QObject {
    Q_OBJECT

private slots:
    void imagesGoToCommandsThatHaveOne()
    {
        CReportBitmapMenu menu;
        QVERIFY(!menu.LoadToolBarImages(999));
        QCOMPARE(menu.ImageWidth(), 20);
        QVERIFY(menu.LoadToolBarImages(kReportToolbarId));
        QCOMPARE(menu.ImageWidth(), 16);
        QCOMPARE(menu.ImageHeight(), 15);

        QAction* copy = menu.AppendCommand(57634, "&Copia");
        menu.addSeparator();
        QAction* none = menu.AppendCommand(12345, QString(150, 'x'));
        QAction* sort = menu.AppendCommand(32801, "Sort descending");
        menu.MakeOwnerDraw(&menu);
        QCOMPARE(menu.ConvertedCount(), 4);
        QVERIFY(!copy->icon().isNull());
        QVERIFY(!sort->icon().isNull());
        QVERIFY(none->icon().isNull());
        QCOMPARE(none->text().size(), 127);
        // The light grey of the strip is transparent.
        const QImage image = sort->icon().pixmap(16, 15).toImage();
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);

        menu.MakeOwnerDraw(&menu); // nothing new to convert
        QCOMPARE(menu.ConvertedCount(), 4);
        menu.AppendCommand(57637, "&Incolla");
        menu.MakeOwnerDraw(&menu);
        QCOMPARE(menu.ConvertedCount(), 5);
    }

    void updateDisablesCommandsWithoutHandler()
    {
        CReportBitmapMenu menu;
        QAction* known = menu.AppendCommand(1, "known");
        QAction* off = menu.AppendCommand(2, "off");
        QAction* unknown = menu.AppendCommand(3, "unknown");
        menu.UpdateMenuUI(&menu, [](int command, bool& enabled) {
            enabled = command == 1;
            return command != 3;
        });
        QVERIFY(known->isEnabled());
        QVERIFY(!off->isEnabled());
        QVERIFY(!unknown->isEnabled());
    }
};

QTEST_MAIN(ReportBitmapMenuTest)
#include "reportlist_bitmapmenu_test.moc"
