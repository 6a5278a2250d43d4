/*
 * Resolves table entries to resource files and loads them as pixmaps or icons. FindPicture locates
 * an entry by scope and id, and PictureFile builds its path per frame and scale. LoadFrame picks
 * the 200% file on screens above ratio 1 and falls back to the plain one. IsTablePicture compares
 * an image against every table file, loaded once.
 */
#include "platform/ui/pictures.h"

#include "platform/ui/pictureset.h"

#include <QGuiApplication>
#include <QImage>

#include <cstring>

namespace marlog::ui {

namespace {

// A ratio of zero or less means the screen's ratio, or 1 when no QGuiApplication exists.
qreal RatioOrScreen(qreal devicePixelRatio)
{
    if (devicePixelRatio > 0)
        return devicePixelRatio;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
}

QPixmap LoadFrame(const PictureEntry& entry, int frame, qreal devicePixelRatio)
{
    // Any ratio above 1, such as 1.25, takes the 200% file.
    const int scale = RatioOrScreen(devicePixelRatio) > 1.0 ? 2 : 1;
    const QString file = PictureFile(entry, frame, scale);
    QPixmap pixmap = file.isEmpty() ? QPixmap() : QPixmap(file);
    // If the 200% file is missing, the plain one loads at ratio 1; otherwise the ratio equals the
    // scale, so a 32-pixel file shows at 16 logical pixels.
    if (pixmap.isNull() && scale == 2)
        pixmap = QPixmap(PictureFile(entry, frame, 1));
    else
        pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

const PictureEntry* FindPicture(const char* scope, int id)
{
    // Scopes compare by content, not by pointer; the first matching entry wins.
    for (const PictureEntry& entry : kPictureTable)
        if (entry.id == id && std::strcmp(entry.scope, scope) == 0)
            return &entry;
    return nullptr;
}

QString PictureFile(const PictureEntry& entry, int frame, int scale)
{
    // A kept picture uses its own paths; one without a 200% copy gives an empty name at scale 2.
    if (entry.file) {
        const char* file = scale == 2 ? entry.file2x : entry.file;
        return file ? QLatin1String(file) : QString();
    }
    QString name = QStringLiteral(":/pictures/") + QLatin1String(entry.name);
    if (entry.frames > 0)
        name += QStringLiteral("-%1").arg(frame, 2, 10, QLatin1Char('0'));
    if (scale == 2)
        name += QStringLiteral("@2x");
    return name + QStringLiteral(".png");
}

QPixmap Picture(const char* scope, int id, qreal devicePixelRatio)
{
    const PictureEntry* entry = FindPicture(scope, id);
    return entry ? LoadFrame(*entry, 0, devicePixelRatio) : QPixmap();
}

QIcon PictureIcon(const char* scope, int id)
{
    QIcon icon;
    if (const PictureEntry* entry = FindPicture(scope, id)) {
        // Loads at ratios 1 and 2 give the plain and the 200% file, or the plain one twice when
        // there is no copy.
        icon.addPixmap(LoadFrame(*entry, 0, 1));
        icon.addPixmap(LoadFrame(*entry, 0, 2));
    }
    return icon;
}

QList<QPixmap> PictureFrames(const char* scope, int id, qreal devicePixelRatio)
{
    QList<QPixmap> frames;
    // An entry without frames still gives one picture.
    if (const PictureEntry* entry = FindPicture(scope, id))
        for (int i = 0; i < std::max(1, entry->frames); ++i)
            frames << LoadFrame(*entry, i, devicePixelRatio);
    return frames;
}

bool IsTablePicture(const QImage& image)
{
    // Built once on first call from every frame of every entry at both scales; files that fail to
    // load give null images, which Insert skips.
    static const PictureSet known = [] {
        PictureSet set;
        for (const PictureEntry& entry : kPictureTable)
            for (int frame = 0; frame < std::max(1, entry.frames); ++frame)
                for (int scale : {1, 2})
                    if (const QString file = PictureFile(entry, frame, scale); !file.isEmpty())
                        set.Insert(QImage(file));
        return set;
    }();
    return known.Contains(image);
}

} // namespace marlog::ui
