#pragma once
// The view of the current tools: the chart, the text over an empty or
// out-of-date chart (recalculating dirty values when a stale chart paints),
// the data tip naming north, east and time, and the placing of the labels
// the builds add.
#include "tools/common/ui/chartview.h"

#include <functional>

class CCurrentToolCtrl;
class QCPTextElement;

class CCurrentChartView : public CChartView {
    Q_OBJECT
public:
    explicit CCurrentChartView(CCurrentToolCtrl* control, QWidget* parent = nullptr);


    // Empties the chart: no series, items or title.
    void ClearChart();
    // A fresh chart for a build: background, axis area and title.
    void BeginChart(bool noShadows, bool showTitle, const QString& title);
    // A text placed in percent of the chart, anchored as `alignment` says.
    QCPItemText* AddLabel(const QString& text, double xPercent, double yPercent, Qt::Alignment alignment,
        bool vertical = false, const QFont& font = QFont(QStringLiteral("Arial"), 8));
    // The axis titles, text size 8, outside the tick labels.
    void SetAxisTitles(const QString& x, const QString& y);
    // The "Averaging: %d" and "Based on limited time range" captions.
    void AddCaptions(int averaging, bool limitedTime);
    // Redraws at once.
    void Redraw();
    // Both axes at one scale on screen, so that a direction on screen is
    // the direction in the water: at every layout the axis with more room
    // is widened about its centre until a unit takes as many pixels on it
    // as on the other. The ranges the build or a zoom set are kept apart
    // and widened afresh for each size, so they never creep.
    void SetEqualScale(bool on);
    bool EqualScale() const { return m_equalScale; }

    // The text drawn over the chart now, empty when none.
    QString OverlayText() const override;
    QString LastTip() const { return m_lastTip; }
    // The tip text of a data point; set by the tool.
    std::function<QString(QCPAbstractPlottable*, int)> tipText;
    QString DataTip(QCPAbstractPlottable* plottable, int index) const;

    // The title of the last build, null without one.
    QCPTextElement* TitleElement() const;
    // The labels of the last build, by text.
    QCPItemText* FindLabel(const QString& text) const;

protected:
    void updateLayout() override;
    // The display's margins and the strip of the captions below the axis,
    // in proportion to the chart's present size.
    void fitMargins();
    void DrawOverlay(QPainter& painter) override;
    void ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos) override;

private:
    // Widens one axis of the set ranges to the axis rectangle's shape;
    // true when a range changed.
    bool applyEqualScale();

    CCurrentToolCtrl* m_control;
    bool m_equalScale = false;
    bool m_titleShown = false;
    bool m_scaling = false;
    QCPRange m_setX, m_setY;
    QString m_lastTip;
};

inline constexpr const char* kCurrentRefreshText = "Please refresh graph!";
inline constexpr const char* kCurrentUndefinedText = "Engineering values not completely defined!";
inline constexpr int kCurrentTipMs = 8000;
