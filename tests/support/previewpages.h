#pragma once
// A print preview's pages as the person in front of it sees them, and
// where the ink lies on a page: to hold a preview against the page as it
// prints (rendered from the PDF file, pdftext.h). Header only: the tests
// that use it link the widgets themselves.
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QRectF>

#include <algorithm>

namespace previewpages {

// Page `index` (from 0) of the preview, the sheet of paper alone (without
// the shadow around it) as the preview lays it out, `width` pixels wide;
// a null image when the preview has no such page.
inline QImage PreviewPage(QPrintPreviewWidget* preview, int index, int width)
{
    auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
    if (!view || !view->scene())
        return {};
    // The preview puts one item for each page in its scene, in page order
    // from top to bottom (left to right side by side).
    QList<QGraphicsItem*> pages = view->scene()->items();
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        const QPointF pa = a->scenePos(), pb = b->scenePos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    if (index < 0 || index >= pages.size())
        return {};
    // Each item's bounds are its sheet with an even border for the shadow.
    const QRectF bounds = pages[index]->boundingRect();
    const double border = -bounds.left();
    const QRectF sheet = pages[index]->mapRectToScene(bounds.adjusted(border, border, -border, -border));
    if (sheet.isEmpty())
        return {};
    QImage image(width, qRound(width * sheet.height() / sheet.width()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->scene()->render(&painter, QRectF(image.rect()), sheet);
    painter.end();
    return image;
}

// The box of everything drawn on a page's picture, as fractions of the
// page's width and height (0 to 1); null when the page is blank. The
// outermost pixels (where the preview draws the sheet's edge) do not count.
inline QRectF InkBox(const QImage& page)
{
    const int edge = 3;
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    const QImage image = page.convertToFormat(QImage::Format_RGB32);
    for (int y = edge; y < image.height() - edge; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = edge; x < image.width() - edge; ++x) {
            const QRgb c = line[x];
            if (std::min({ qRed(c), qGreen(c), qBlue(c) }) >= 235)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRectF(double(left) / image.width(), double(top) / image.height(), double(right + 1 - left) / image.width(),
        double(bottom + 1 - top) / image.height());
}

// The largest distance between the edges of two ink boxes, as a fraction
// of the page.
inline double EdgeDistance(const QRectF& a, const QRectF& b)
{
    return std::max({ std::abs(a.left() - b.left()), std::abs(a.top() - b.top()), std::abs(a.right() - b.right()),
        std::abs(a.bottom() - b.bottom()) });
}

} // namespace previewpages
