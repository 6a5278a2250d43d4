#pragma once
// The progressive vector diagram tool: the track a water particle would
// follow with the measured current, from the origin, east across and north
// up on one shared range.
#include "tools/currentcommon/ui/currenttoolctrl.h"
#include "tools/quiverchart/core/track.h"

#include <qcustomplot.h>

class CQuiverChartCtrl : public CCurrentToolCtrl {
    Q_OBJECT
public:
    explicit CQuiverChartCtrl(QWidget* parent = nullptr);

    static ToolInfo Info();

    // The track of the last build and its curve in the chart.
    const Track& LastTrack() const { return m_track; }
    QCPCurve* TrackCurve() const { return m_curve; }

protected:
    current::SeriesOptions SeriesOptionsForBuild() override;
    void DrawChart(const current::Series& series) override;

private:
    Track m_track;
    QCPCurve* m_curve = nullptr;
};

using CQuiverChartObject = CToolPluginObject<CQuiverChartCtrl>;

void RegisterQuiverChartClasses();
