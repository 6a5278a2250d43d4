#pragma once
// The stick graph tool: one stick per current vector on a zero line over a
// date axis, pointing where the current flows, north up and east right.
#include "tools/currentcommon/ui/currenttoolctrl.h"
#include "tools/featherplot/core/sticks.h"

#include <qcustomplot.h>

class CFeatherPlotCtrl : public CCurrentToolCtrl {
    Q_OBJECT
public:
    explicit CFeatherPlotCtrl(QWidget* parent = nullptr);

    static ToolInfo Info();

    // The sticks of the last build and their lines in the chart.
    const QVector<Stick>& Sticks() const { return m_sticks; }
    const QList<QCPItemLine*>& StickLines() const { return m_lines; }
    // The on-screen length in pixels of a stick of the largest magnitude.
    double VectorScale() const { return m_vectorScale; }

    Q_INVOKABLE void AboutBox();

protected:
    current::SeriesOptions SeriesOptionsForBuild() override;
    void BeforeSeries() override;
    void DrawChart(const current::Series& series) override;

private:
    QString tipFor(QCPAbstractPlottable* plottable, int index) const;

    QVector<Stick> m_sticks;
    QList<QCPItemLine*> m_lines;
    double m_vectorScale = 0.0;
};

using CFeatherPlotObject = CToolPluginObject<CFeatherPlotCtrl>;

// Makes the tool creatable by its ProgID in a program that links it.
void RegisterFeatherPlotClasses();
