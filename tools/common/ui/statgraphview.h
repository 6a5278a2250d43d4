#pragma once
// The chart view of the spectrum and statistics graphs: a display over a
// grey background with a title and text labels placed in percent of the
// chart, and the texts drawn over an empty or out-of-date chart.
#include "tools/common/ui/chartview.h"

#include <functional>

class QCPTextElement;

class CStatGraphView : public CChartView {
    Q_OBJECT
public:
    explicit CStatGraphView(QWidget* parent = nullptr);

    // Whether the values shown are engineering values whose store is dirty
    // now; the out-of-date text then asks for a recalculation.
    void SetEngdataDirtyQuery(std::function<bool()> query) { m_dirtyQuery = std::move(query); }

    // Empties the chart. The axis ranges are kept while the user has zoomed.
    void ClearChart();
    // Background, display frame and title of a new build.
    void StartDisplay(bool noShadows, const QString& title);
    // A text label whose top left corner sits at (x, y) percent of the chart.
    // Every layout keeps it whole inside the chart and off the axis labels:
    // labels at the bottom (from 90 %) sit in a strip of their own below the
    // axis labels, a unit at the top left stands above the frame, labels
    // that would reach past the right edge move left (labels in one column
    // together), and a label that would lie over the one above it in its
    // column moves down. The caption on the time stamps left out joins the
    // unit's line, at the frame's right edge, when the chart has a unit.
    QCPItemText* AddLabel(const QString& text, double xPercent, double yPercent, const QFont& font);
    // The data stays below `label`: unless the user zoomed, the value axis
    // reaches up so far that no line under the label rises into it.
    void KeepDataBelow(QCPItemText* label) { m_keepClear.append(label); }
    // Fits the axes to the data unless the user has zoomed, then draws.
    void FinishDisplay();

    QString Title() const;
    QColor BackgroundColour() const { return m_background; }
    // The text drawn over the chart now, empty when none.
    QString OverlayText() const override;
    QString LastTip() const { return m_lastTip; }

protected:
    void DrawOverlay(QPainter& painter) override;
    void updateLayout() override;
    void ShowTip(const QString& text, const QPoint& globalPos);

private:
    struct Label {
        QCPItemText* item;
        double x, y; // percent of the chart, as asked
    };
    // A label at the top left: the value axis's unit, above the frame.
    static bool isUnit(const Label& l);
    void placeLabels();
    // Raises the value axis above the data under the labels to keep clear;
    // true when the range changed.
    bool clearDataBelowLabels();

    QList<Label> m_labels;
    QList<QCPItemText*> m_keepClear;
    QCPRange m_fittedY;  // the value range the build fitted to the data
    bool m_fitted = false;
    std::function<bool()> m_dirtyQuery;
    QCPTextElement* m_title = nullptr;
    QColor m_background;
    QString m_lastTip;
};

inline constexpr const char* kNoDataText = "No data available for graph!";
inline constexpr const char* kStaleText = "Please refresh graph!";
inline constexpr const char* kRecalculateText = "Please recalculate engineering values!";
inline constexpr const char* kLimitedTimeText = "Based on limited time range";
