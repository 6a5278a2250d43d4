// How the program looks: the picture table (every entry a real picture at
// both scales, found by scope and id, the resource list matching the table)
// and text colours that read on their backgrounds.
#include "platform/ui/contrast.h"
#include "platform/ui/pictures.h"
#include "platform/ui/pictureset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

using namespace marlog::ui;

namespace {

// Colours a picture uses, ignoring fully transparent pixels.
int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (qAlpha(plain.pixel(x, y)) > 0)
                colours.insert(plain.pixel(x, y));
    return int(colours.size());
}

bool Flat(const QImage& image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != plain.pixel(0, 0))
                return false;
    return true;
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    void everyEntryIsDrawnAtBothScales()
    {
        QSet<QString> keys;
        for (const PictureEntry& entry : kPictureTable) {
            const QString key = QStringLiteral("%1/%2").arg(QLatin1String(entry.scope)).arg(entry.id);
            QVERIFY2(!keys.contains(key), qPrintable(key + QStringLiteral(" twice")));
            keys.insert(key);
            QCOMPARE(FindPicture(entry.scope, entry.id), &entry);
            const QList<QPixmap> one = PictureFrames(entry.scope, entry.id, 1);
            const QList<QPixmap> two = PictureFrames(entry.scope, entry.id, 2);
            QCOMPARE(one.size(), std::max(1, entry.frames));
            QCOMPARE(two.size(), one.size());
            for (int i = 0; i < one.size(); ++i) {
                const QString what = key + QStringLiteral(" frame %1").arg(i);
                QVERIFY2(!one[i].isNull() && !two[i].isNull(), qPrintable(what));
                QCOMPARE(one[i].size(), QSize(entry.width, entry.height));
                // A kept picture without a 200% copy is shown at its own size.
                const bool sharpCopy = !entry.file || entry.file2x;
                QCOMPARE(two[i].size(), QSize(entry.width, entry.height) * (sharpCopy ? 2 : 1));
                // Same logical size at both ratios: the 200% copy is sharp,
                // not a blown-up one.
                QCOMPARE(two[i].deviceIndependentSize(), one[i].deviceIndependentSize());
                // A picture, not an empty square or a flat placeholder.
                // (A kept picture may be a shape in one colour, as the main
                // toolbar's tick is: still never a flat square.)
                if (entry.file)
                    QVERIFY2(!Flat(one[i].toImage()), qPrintable(what));
                else
                    QVERIFY2(DistinctColours(one[i].toImage()) >= 3, qPrintable(what));
                QVERIFY(IsTablePicture(one[i].toImage()));
                QVERIFY(IsTablePicture(two[i].toImage()));
                if (entry.file)
                    QVERIFY2(ShowSamePicture(one[i].toImage(), QImage(QLatin1String(entry.file))), qPrintable(what));
            }
        }
    }

    void scopesKeepIdsApart()
    {
        // 222 is a device picture in the serial server and the Exit button in
        // the formula editor; 38011 is another command in the statistics graph.
        const QImage device = Picture(kSerialScope, 222, 1).toImage();
        const QImage exit = Picture(kFormulaScope, 222, 1).toImage();
        QCOMPARE(device.size(), QSize(96, 120));
        QCOMPARE(exit.size(), QSize(16, 16));
        QVERIFY(Picture(kToolsScope, 38011, 1).toImage() != Picture(kSummaryToolScope, 38011, 1).toImage());
        // Unknown ids give nothing at all, never a stand-in.
        QVERIFY(Picture(kToolsScope, 4711).isNull());
        QVERIFY(PictureIcon("nowhere", 222).isNull());
        QVERIFY(PictureFrames(kStationScope, 4711).isEmpty());
        // A picture that is not from the table is told apart.
        QImage square(16, 16, QImage::Format_ARGB32);
        square.fill(Qt::gray);
        QVERIFY(!IsTablePicture(square));
        QVERIFY(!IsTablePicture(QImage()));
    }

    // A pixmap gives a picture back with its semi-transparent pixels one
    // step off in a channel, depending on the processor: still the table's
    // picture. One that shows something else is not.
    void tablePicturesAreKnownWhateverWayTheyWereRead()
    {
        const QImage file = QImage(PictureFile(*FindPicture(kAppScope, 57643), 0, 1)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!file.isNull());
        QPoint translucent(-1, -1), opaque(-1, -1);
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x) {
                const int alpha = qAlpha(file.pixel(x, y));
                if (alpha == 255)
                    opaque = QPoint(x, y);
                else if (alpha > 0 && (translucent.x() < 0 || alpha > qAlpha(file.pixel(translucent))))
                    translucent = QPoint(x, y);
            }
        QVERIFY(translucent.x() >= 0 && opaque.x() >= 0);
        QVERIFY(qAlpha(file.pixel(translucent)) >= 64);
        const auto step = [](int value, int by) { return value + by > 255 || value + by < 0 ? value - by : value + by; };
        // Every semi-transparent pixel one step off in every channel, up and
        // down in turn, as a way back from premultiplied alpha may leave it.
        const auto roundTripped = [&](QImage::Format format) {
            QImage image = file.convertToFormat(format);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    const int by = (x + y) % 2 ? 1 : -1;
                    if (qAlpha(p) > 0 && qAlpha(p) < 255)
                        image.setPixel(x, y, qRgba(step(qRed(p), by), step(qGreen(p), -by), step(qBlue(p), by), qAlpha(p)));
                }
            return image;
        };
        const auto changed = [&](QPoint at, const std::function<QRgb(QRgb)>& change) {
            QImage image = file;
            image.setPixel(at, change(image.pixel(at)));
            return image;
        };
        struct Case {
            const char* what;
            QImage image;
            bool known;
        };
        const Case cases[] = {
            {"as read", file, true},
            {"through a pixmap", QPixmap::fromImage(file).toImage(), true},
            {"back from premultiplied, low bits off", roundTripped(QImage::Format_ARGB32), true},
            {"premultiplied, low bits off", roundTripped(QImage::Format_ARGB32_Premultiplied), true},
            {"an opaque pixel one step off", changed(opaque, [&](QRgb p) { return qRgba(step(qRed(p), 1), qGreen(p), qBlue(p), 255); }), false},
            {"a semi-transparent pixel of another colour",
                changed(translucent, [](QRgb p) { return qRgba(qRed(p) < 128 ? 255 : 0, qGreen(p), qBlue(p), qAlpha(p)); }), false},
            {"a semi-transparent pixel of another alpha",
                changed(translucent, [&](QRgb p) { return qRgba(qRed(p), qGreen(p), qBlue(p), step(qAlpha(p), 1)); }), false},
            {"a pixel made transparent", changed(opaque, [](QRgb) { return qRgba(0, 0, 0, 0); }), false},
            {"another picture of its size", Picture(kAppScope, 32794, 1).toImage(), false},
        };
        for (const Case& c : cases) {
            QVERIFY2(ShowSamePicture(c.image, file) == c.known, c.what);
            QVERIFY2(!c.known || IsTablePicture(c.image), c.what);
        }
        // A set holds what it was given, and nothing it was not.
        PictureSet set;
        set.Insert(file);
        for (const Case& c : cases)
            QVERIFY2(set.Contains(c.image) == c.known, c.what);
        QVERIFY(!set.Contains(QImage()));
        QVERIFY(!ShowSamePicture(file, QImage()));
    }

    void keptPicturesComeFromTheirOwnFiles()
    {
        // A toolbar button has no 200% copy: at 200% it is its own picture at
        // its own logical size, never a blown-up or an empty one.
        const QPixmap button = Picture(kAppScope, 57600, 2);
        QVERIFY(ShowSamePicture(button.toImage(), QImage(QStringLiteral(":/marlog/toolbar/new.png"))));
        QCOMPARE(button.deviceIndependentSize(), QSizeF(16, 15));
        QVERIFY(PictureFile(*FindPicture(kAppScope, 57600), 0, 2).isEmpty());
        // An icon with a large copy takes it at 200%.
        const QPixmap icon = Picture(kAppScope, 105, 2);
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.deviceIndependentSize(), QSizeF(16, 16));
        QCOMPARE(PictureFile(*FindPicture(kAppScope, 105), 0, 2), QStringLiteral(":/marlog/icons/105_32.png"));
    }

    void iconsCarryTheSharpCopy()
    {
        const QIcon icon = PictureIcon(kToolsScope, 57607);
        QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
        const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(sharp.size(), QSize(32, 32));
        QVERIFY(IsTablePicture(sharp.toImage()));
    }

    void textColoursReadOnTheirBackground()
    {
        const QColor lightGrey(240, 240, 240), darkRed(128, 0, 0), navy(0, 0, 128);
        QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(ContrastRatio(lightGrey, lightGrey), 1.0);
        struct Case {
            QColor wanted, background;
            bool kept;
        };
        const Case cases[] = {
            {Qt::white, lightGrey, false}, // the wizard's page name on its dialog
            {darkRed, lightGrey, true},
            {navy, Qt::white, true},
            {QColor(255, 255, 0), Qt::white, false},
            {QColor(0, 0, 160), QColor(20, 20, 20), false},
            {Qt::white, QColor(0, 0, 128), true},
        };
        for (const Case& c : cases) {
            const QColor shown = ReadableOn(c.wanted, c.background);
            QVERIFY2(ContrastRatio(shown, c.background) >= kReadableContrast, qPrintable(c.wanted.name()));
            QCOMPARE(shown == c.wanted, c.kept);
        }
        // A colour that must move keeps its hue as far as it can.
        const QColor yellow = ReadableOn(QColor(255, 255, 0), Qt::white);
        QVERIFY(yellow.red() == yellow.green() && yellow.blue() == 0 && yellow.red() > 0);
    }

    void resourceListMatchesTheFilesOfTheTable()
    {
        QFile qrc(QStringLiteral(MARLOG_PICTURES_DIR "/pictures.qrc"));
        QVERIFY(qrc.open(QIODevice::ReadOnly));
        QSet<QString> listed;
        const QRegularExpression file(QStringLiteral("<file>([^<]+)</file>"));
        for (auto it = file.globalMatch(QString::fromUtf8(qrc.readAll())); it.hasNext();)
            listed.insert(it.next().captured(1));
        QSet<QString> wanted;
        for (const PictureEntry& entry : kPictureTable)
            for (int frame = 0; frame < std::max(1, entry.frames) && !entry.file; ++frame)
                for (int scale : {1, 2})
                    wanted.insert(PictureFile(entry, frame, scale).mid(QStringLiteral(":/pictures/").size()));
        QCOMPARE(listed, wanted);
        const QStringList files = QDir(QStringLiteral(MARLOG_PICTURES_DIR)).entryList({QStringLiteral("*.png")});
        const QSet<QString> onDisk(files.begin(), files.end());
        QCOMPARE(onDisk, wanted);
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
