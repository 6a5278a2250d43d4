// The digit display widget: what it paints and when it repaints.
#include "listkit/digitdisplay/digitdisplay.h"
#include "tests/support/paints/postedpaints.h"

#include <QImage>
#include <QtTest>

// Each slot builds its own CDigitDisplay, so no state carries over from one slot to the next.
class DigitDisplayTest : public QObject {
    Q_OBJECT

    static QImage Render(CDigitDisplay& d)
    {
        // grab() paints the widget into a pixmap; converting it to RGB32 gives one known pixel
        // layout for the colour counts.
        return d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static int CountColour(const QImage& img, QRgb colour)
    {
        // Alpha is masked off on both sides, so only RGB is compared.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }

private slots:
    void startsWithEmptyInLetters()
    {
        CDigitDisplay d;
        QCOMPARE(d.Text(), QStringLiteral("EMPTY"));
        // The glyph row is built lazily: the flag stays set until Glyphs() is asked for and is
        // cleared afterwards.
        QVERIFY(d.NeedsRebuild());
        QCOMPARE(d.Glyphs().size(), size_t(5));
        QCOMPARE(d.Glyphs().front().kind, digitdisplay::GlyphKind::FourteenSegment);
        QVERIFY(!d.NeedsRebuild());
    }

    void zerosFillTheHeightCentred()
    {
        CDigitDisplay d;
        d.resize(200, 50);
        d.SetText(QStringLiteral("000000"));
        const QImage img = Render(d);
        // Lit green inside, the left and right margins (about 11.5 px) black.
        QVERIFY(CountColour(img, qRgb(0, 255, 0)) > 200);
        QVERIFY(CountColour(img, qRgb(0, 52, 0)) > 10); // the unlit middle bars
        // Columns 5 and 194 lie in the black margins, about 11.5 px wide, on both sides of the
        // row.
        for (int y = 0; y < 50; ++y) {
            QCOMPARE(img.pixel(5, y) & 0xFFFFFF, 0u);
            QCOMPARE(img.pixel(194, y) & 0xFFFFFF, 0u);
        }
        bool litNearTop = false;
        // Row 4 must hold lit pixels, either the segment fill or its outline colour 0x00BF00, so
        // the digits reach close to the top edge.
        for (int x = 0; x < 200; ++x)
            litNearTop = litNearTop || (img.pixel(x, 4) & 0xFFFFFF) == 0x00FF00u || (img.pixel(x, 4) & 0xFFFFFF) == 0x00BF00u;
        QVERIFY(litNearTop);
    }

    void nothingToShowPaintsTheBackground()
    {
        // An empty text and a text with no known characters both paint only black.
        for (const QString& text : { QString(), QStringLiteral("/#?") }) {
            CDigitDisplay d;
            d.resize(120, 40);
            d.SetText(text);
            const QImage img = Render(d);
            QCOMPARE(CountColour(img, qRgb(0, 0, 0)), 120 * 40);
        }
    }

    // The paints counted are those the display asks for, run from its
    // posted events (postedpaints): none the window system asks for (a late
    // expose) comes among them.
    void sameTextAgainDoesNotRepaint()
    {
        CDigitDisplay d;
        d.resize(120, 40);
        d.show();
        // Waiting for exposure lets the window system's own first paints happen before any
        // counting starts.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.SetText(QStringLiteral("000001"));
        // Runs the paint posted for the first text, which leaves the glyphs built and no paint
        // pending.
        postedpaints::Run();
        QVERIFY(!d.NeedsRebuild());
        const int paints = d.PaintCount();
        d.SetText(QStringLiteral("000001"));
        QVERIFY(!d.NeedsRebuild());
        // An unchanged text posts no paint and does not mark the glyphs for rebuilding.
        QCOMPARE(postedpaints::Count(&d), 0);
        QCOMPARE(d.PaintCount(), paints);
        d.SetText(QStringLiteral("000002"));
        QVERIFY(d.NeedsRebuild());
        // A new text posts exactly one paint; running that paint rebuilds the glyphs and clears
        // the flag.
        QCOMPARE(postedpaints::Count(&d), 1);
        QVERIFY(!d.NeedsRebuild());
    }
};

QTEST_MAIN(DigitDisplayTest)
#include "digitdisplay_test.moc"
