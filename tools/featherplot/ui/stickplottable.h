#pragma once
// All sticks of the stick graph as one plottable. A stick stands on the
// zero line at its time and points where the current flows, north up and
// east right. Its length is measured on the value axis (the longest stick
// reaches kLongestStick of the "Relative magnitude" axis) and converted to
// pixels at every draw, in both directions alike, so that a resize or a
// zoom redraws the sticks to the axis as it is then.
#include "tools/featherplot/core/sticks.h"

#include <qcustomplot.h>

class CStickPlottable : public QCPAbstractPlottable {
    Q_OBJECT
public:
    // Value-axis units of a stick of the largest magnitude.
    static constexpr double kLongestStick = 90.0;

    CStickPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // The sticks and the largest magnitude they are measured against.
    void SetSticks(QVector<Stick> sticks, double largest);
    int StickCount() const { return int(m_sticks.size()); }
    // Foot and tip of stick `i` in pixels, as the axes stand now.
    QLineF StickPixels(int i) const;

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
        const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // Pixels per value-axis unit now.
    double PixelsPerUnit() const;

    QVector<Stick> m_sticks;
    double m_largest = 0.0;
};
