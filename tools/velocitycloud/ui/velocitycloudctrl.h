#pragma once
// The current scatter plot tool: every current vector as a point, east
// across and north up, on equal axes centred on zero with a cross-hair.
#include "tools/currentcommon/ui/currenttoolctrl.h"

#include <qcustomplot.h>

class CVelocityCloudCtrl : public CCurrentToolCtrl {
    Q_OBJECT
public:
    explicit CVelocityCloudCtrl(QWidget* parent = nullptr);

    static ToolInfo Info();

    // The points of the last build (east, north; the origin first) and the
    // half-range of both axes.
    QCPCurve* Points() const { return m_points; }
    double HalfRange() const { return m_halfRange; }
    // The short unit of the speed sensor read by the last build.
    QString SpeedUnit() const { return m_unit; }

protected:
    current::SeriesOptions SeriesOptionsForBuild() override;
    void DrawChart(const current::Series& series) override;

private:
    bool readSpeedUnit();

    QCPCurve* m_points = nullptr;
    double m_halfRange = 0.0;
    QString m_unit;
};

using CVelocityCloudObject = CToolPluginObject<CVelocityCloudCtrl>;

void RegisterVelocityCloudClasses();
