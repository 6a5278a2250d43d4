/*
 * Compares images after converting both to premultiplied ARGB. PictureSet buckets stored images by
 * a SHA-1 key of size and alpha. Contains then compares pixel by pixel only against images of the
 * same shape, and SamePixel allows the one-step channel difference on semi-transparent pixels.
 */
#include "platform/ui/pictureset.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstdlib>

namespace marlog::ui {

namespace {

QImage Premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray ShapeKey(const QImage& premultiplied)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QSize size = premultiplied.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof(QSize)));
    // One row buffer is reused for every row; the key covers the size, then every alpha byte in
    // row order.
    QByteArray alpha(premultiplied.width(), Qt::Uninitialized);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            alpha[x] = char(qAlpha(line[x]));
        hash.addData(alpha);
    }
    return hash.result();
}

// Example: at alpha 128, red 64 against 65 matches; the same pair at alpha 255, or any alpha
// difference, does not.
bool SamePixel(QRgb a, QRgb b)
{
    if (a == b)
        return true;
    if (qAlpha(a) != qAlpha(b) || qAlpha(a) == 255)
        return false;
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
        && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

bool SamePremultiplied(const QImage& a, const QImage& b)
{
    // Rows are read as QRgb, which holds because both callers pass premultiplied ARGB32 images.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* two = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (!SamePixel(one[x], two[x]))
                return false;
    }
    return true;
}

} // namespace

bool ShowSamePicture(const QImage& a, const QImage& b)
{
    // Two null images match; a null and a non-null one do not.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return SamePremultiplied(Premultiplied(a), Premultiplied(b));
}

void PictureSet::Insert(const QImage& image)
{
    // Null images are never stored; equal keys sit side by side in the multi-hash.
    if (image.isNull())
        return;
    const QImage premultiplied = Premultiplied(image);
    m_byShape.insert(ShapeKey(premultiplied), premultiplied);
}

bool PictureSet::Contains(const QImage& image) const
{
    if (image.isNull())
        return false;
    const QImage premultiplied = Premultiplied(image);
    // Only images of the same size and alpha share a key, so the key narrows the candidates before
    // the tolerant comparison.
    const auto [first, last] = m_byShape.equal_range(ShapeKey(premultiplied));
    return std::any_of(first, last, [&](const QImage& known) { return SamePremultiplied(known, premultiplied); });
}

} // namespace marlog::ui
