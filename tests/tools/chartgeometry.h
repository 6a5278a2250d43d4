#pragma once
// Where a chart has drawn its parts, in widget pixels, for tests that check
// that no part lies over another or is cut.
#include <qcustomplot.h>

#include <QFontMetrics>
#include <QList>
#include <QRectF>
#include <QString>

#include <cmath>

namespace charttest {

inline QString Describe(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The rectangles the X axis's tick labels are drawn in, as the chart kit
// places them: each label centred on its tick, upright labels turned a
// quarter to read downwards, starting below the axis line.
inline QList<QRectF> TickLabelRects(QCPAxis* axis)
{
    QList<QRectF> rects;
    const QFontMetrics metrics(axis->tickLabelFont());
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> texts = axis->tickVectorLabels();
    const double top = axis->axisRect()->bottom() + axis->offset() + qMax(0, axis->tickLengthOut())
        + axis->tickLabelPadding();
    const bool upright = std::abs(axis->tickLabelRotation()) > 45.0;
    for (int i = 0; i < ticks.size() && i < texts.size(); ++i) {
        const QRect text = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, texts[i]);
        const double x = axis->coordToPixel(ticks[i]);
        const QSizeF size = upright ? QSizeF(text.height(), text.width()) : QSizeF(text.size());
        rects << QRectF(QPointF(x - size.width() / 2.0, top), size);
    }
    return rects;
}

// The rectangle a text item takes with its padding, in widget pixels.
inline QRectF ItemRect(QCPItemText* item)
{
    return QRectF(item->topLeft->pixelPosition(), item->bottomRight->pixelPosition()).normalized();
}

} // namespace charttest
