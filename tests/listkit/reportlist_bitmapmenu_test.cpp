// The bitmap menu: toolbar images beside commands, one conversion per
// item, and the enabling of its commands.
#include "listkit/reportlist/reportbitmapmenu.h"

#include <QApplication>
#include <QDir>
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

    // On screen: the image box, the highlight over the text only when the
    // item has an image and across the whole item when not, the embossed
    // text of a disabled item, the shortcut right-aligned.
    void itemsAreDrawnWithImageBoxHighlightAndEmbossing()
    {
        CReportBitmapMenu menu;
        QPalette pal = menu.palette();
        pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
        pal.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
        pal.setColor(QPalette::Light, Qt::white);
        menu.setPalette(pal);
        QAction* copy = menu.AppendCommand(57634, "&Copia\tCtrl+C");
        QAction* paste = menu.AppendCommand(57637, "&Incolla");
        menu.addSeparator();
        QAction* plain = menu.AppendCommand(40001, "Senza immagine");
        QVERIFY(menu.LoadToolBarImages(kReportToolbarId));
        menu.MakeOwnerDraw(&menu);
        menu.UpdateMenuUI(&menu, [](int command, bool& enabled) {
            enabled = command != 57637;
            return true;
        });
        QVERIFY(!paste->isEnabled());
        menu.popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(copy);
        QApplication::processEvents();
        const QImage shot = menu.grab().toImage();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(shot.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/reportlist-bitmap-menu.png")));

        const QRect copyRect = menu.actionGeometry(copy);
        const QColor highlight(0, 0, 128);
        auto count = [&](const QImage& image, const QRect& area, const QColor& c) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += image.pixelColor(x, y).rgb() == c.rgb();
            return n;
        };
        const int box = copyRect.height();
        QCOMPARE(count(shot, QRect(copyRect.left(), copyRect.top(), box, box), highlight), 0);
        QVERIFY(count(shot, QRect(copyRect.left() + box + 2, copyRect.top(), 10, box), highlight) > 10);
        // The shortcut ends 15 pixels inside the item's right edge.
        QCOMPARE(count(shot, QRect(copyRect.right() - 13, copyRect.top(), 13, box), highlight), 13 * box);
        QVERIFY(count(shot, QRect(copyRect.right() - 60, copyRect.top(), 45, box), highlight) < 45 * box);
        // A disabled item shows its white relief.
        const QRect pasteRect = menu.actionGeometry(paste);
        QVERIFY(count(shot, pasteRect.adjusted(pasteRect.height(), 0, 0, 0), QColor(Qt::white)) > 5);
        // An item without an image is highlighted across its whole width.
        menu.setActiveAction(plain);
        QApplication::processEvents();
        const QImage second = menu.grab().toImage();
        const QRect plainRect = menu.actionGeometry(plain);
        QCOMPARE(count(second, QRect(plainRect.left(), plainRect.top(), 3, plainRect.height()), highlight),
            3 * plainRect.height());
        // Items are measured as the kit measures them.
        QCOMPARE(plainRect.height(), std::max(15 + 5, menu.fontMetrics().height()));
        menu.close();
    }

    // A disabled item's text in relief: the light copy lies in the text
    // rectangle shrunk by a pixel on every side, so it shows one pixel
    // below the grey text, right of the text and left of the shortcut.
    void disabledTextIsEmbossedOnePixelInside()
    {
        CReportBitmapMenu menu;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(12);
        font.setStyleStrategy(QFont::NoAntialias);
        menu.setFont(font);
        const QColor light(Qt::white);
        const QColor grey(128, 128, 128);
        QPalette pal = menu.palette();
        pal.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
        pal.setColor(QPalette::Light, light);
        pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
        menu.setPalette(pal);
        menu.AppendCommand(40001, "Enabled");
        QAction* off = menu.AppendCommand(40002, "Off\tCtrl+D");
        menu.MakeOwnerDraw(&menu);
        menu.UpdateMenuUI(&menu, [](int command, bool& enabled) {
            enabled = command == 40001;
            return true;
        });
        menu.popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage shot = menu.grab().toImage();
        const QRect item = menu.actionGeometry(off);

        // Bounding boxes of one colour, over the text (left of the widest
        // blank gap) and over the shortcut (right of it).
        std::vector<int> inked;
        for (int x = item.left() + item.height(); x <= item.right(); ++x)
            for (int y = item.top(); y <= item.bottom(); ++y)
                if (shot.pixelColor(x, y).rgb() == grey.rgb()) {
                    inked.push_back(x);
                    break;
                }
        QVERIFY(inked.size() > 4);
        int split = inked.front();
        int gap = 0;
        for (std::size_t i = 1; i < inked.size(); ++i)
            if (inked[i] - inked[i - 1] > gap) {
                gap = inked[i] - inked[i - 1];
                split = inked[i - 1] + 1;
            }
        QVERIFY2(gap > 10, "the shortcut stands apart from the text");
        auto box = [&](const QColor& c, int from, int to) {
            QRect b;
            for (int y = item.top(); y <= item.bottom(); ++y)
                for (int x = from; x <= to; ++x)
                    if (shot.pixelColor(x, y).rgb() == c.rgb())
                        b |= QRect(x, y, 1, 1);
            return b;
        };
        const int middle = split + gap / 2;
        const QRect greyText = box(grey, item.left() + item.height(), middle);
        const QRect lightText = box(light, item.left() + item.height(), middle);
        const QRect greyKey = box(grey, middle, item.right());
        const QRect lightKey = box(light, middle, item.right());
        QVERIFY(!lightText.isEmpty() && !lightKey.isEmpty());
        QCOMPARE(lightText.right(), greyText.right() + 1);
        QCOMPARE(lightText.bottom(), greyText.bottom() + 1);
        QCOMPARE(lightKey.left(), greyKey.left() - 1);
        QCOMPARE(lightKey.bottom(), greyKey.bottom() + 1);
        // The shortcut's grey text ends 15 pixels inside the item.
        QVERIFY(greyKey.right() <= item.right() - 15);
        menu.close();
    }
};

QTEST_MAIN(ReportBitmapMenuTest)
#include "reportlist_bitmapmenu_test.moc"
