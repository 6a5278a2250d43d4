#pragma once
// Loading the program's pictures through the one table of picturetable.h.
// A picture comes at its own size with a twice-as-large copy for screens
// scaled to 200%; an id the table does not know gives a null picture, never
// a stand-in.
#include "platform/ui/picturetable.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace marlog::ui {

// The table entry of a picture, or null.
const PictureEntry* FindPicture(const char* scope, int id);

// The picture at the given device pixel ratio (1 or 2 files are chosen;
// their ratio is set so that the logical size stays the table's).
QPixmap Picture(const char* scope, int id, qreal devicePixelRatio = 0);
// Both sizes as an icon.
QIcon PictureIcon(const char* scope, int id);
// The frames of a strip or animation (empty for an unknown id).
QList<QPixmap> PictureFrames(const char* scope, int id, qreal devicePixelRatio = 0);

// ":/pictures/<name>[-NN][@2x].png", or a kept picture's own file (empty
// for the 200% copy of one that has none).
QString PictureFile(const PictureEntry& entry, int frame, int scale);

// Whether the image shows a picture of the table (any frame, either size),
// however it was taken (see pictureset.h), so that a check can tell a drawn
// picture from anything else a widget shows.
bool IsTablePicture(const QImage& image);

} // namespace marlog::ui
