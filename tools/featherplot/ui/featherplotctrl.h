#pragma once
// The stick graph tool: one stick per current vector on a zero line over a
// date axis, pointing where the current flows, north up and east right.
#include "tools/currentcommon/ui/currenttoolctrl.h"
#include "tools/featherplot/core/sticks.h"
#include "tools/featherplot/ui/stickplottable.h"

#include <qcustomplot.h>

#include <QPointer>

class CFeatherPlotCtrl : public CCurrentToolCtrl {
    Q_OBJECT
public:
    explicit CFeatherPlotCtrl(QWidget* parent = nullptr);

    static ToolInfo Info();

    // The sticks of the last build and the plottable that draws them (none
    // when the build kept no stick).
    const QVector<Stick>& Sticks() const { return m_sticks; }
    CStickPlottable* StickPlot() const { return m_stickPlot; }

    Q_INVOKABLE void AboutBox();

protected:
    current::SeriesOptions SeriesOptionsForBuild() override;
    void BeforeSeries() override;
    void DrawChart(const current::Series& series) override;

private:
    QString tipFor(QCPAbstractPlottable* plottable, int index) const;

    QVector<Stick> m_sticks;
    QPointer<CStickPlottable> m_stickPlot;
};

using CFeatherPlotObject = CToolPluginObject<CFeatherPlotCtrl>;

// Makes the tool creatable by its ProgID in a program that links it.
void RegisterFeatherPlotClasses();
