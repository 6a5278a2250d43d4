#pragma once
// Telling whether two images show the same picture, whichever way each was
// taken (read from its file, kept by a pixmap, drawn by an icon).
//
// A pixmap keeps a picture with alpha premultiplied, and the way back to
// plain ARGB rounds differently from one processor to the next, so the bits
// of a picture read back from a pixmap are not those of its file. Both
// sides are therefore looked at premultiplied (integer arithmetic, the same
// everywhere) and never converted back; a semi-transparent pixel may still
// differ by one step per colour channel, as a round trip through plain ARGB
// leaves it. Size, alpha and every opaque pixel must match exactly.
#include <QByteArray>
#include <QImage>
#include <QMultiHash>

namespace marlog::ui {

bool ShowSamePicture(const QImage& a, const QImage& b);

// A set of pictures looked up by what they show (see ShowSamePicture).
class PictureSet {
public:
    void Insert(const QImage& image);
    bool Contains(const QImage& image) const;
    bool IsEmpty() const { return m_byShape.isEmpty(); }

private:
    // By size and alpha channel, which every conversion keeps exactly.
    QMultiHash<QByteArray, QImage> m_byShape;
};

} // namespace marlog::ui
