/*
 * Builds the chart properties dialog and applies it on OK. The step box is filled with "Automatic"
 * (0.0) and the time axis's step table, and it and the format field start from the axis's current
 * settings. accept() first checks the value-axis limits, and only then writes the step, the format
 * and the range into the chart.
 */
#include "chartpropertiesdialog.h"

#include "chartview.h"
#include "timeaxis.h"
#include "toolruntime.h"

#include "platform/cnumbers.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

QString StepName(double days)
{
    // Rounding to whole seconds absorbs the table's inexact day fractions; one hour,
    // 0.04166666666667 days, gives 3600.0000000003 seconds, which rounds to 3600 and is shown as
    // "1 h".
    const double seconds = std::round(days * 86400.0);
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min").arg(seconds / 60);
    if (seconds < 86400)
        return QStringLiteral("%1 h").arg(seconds / 3600);
    return QStringLiteral("%1 days").arg(std::round(days));
}

} // namespace

CChartPropertiesDialog::CChartPropertiesDialog(CChartView* chart)
    : QDialog(chart)
    , m_chart(chart)
{
    setWindowTitle(QStringLiteral("Chart Properties"));
    auto* form = new QFormLayout(this);

    // The step and format rows are added to the form only when the horizontal ticker is a
    // TimeDateScale; otherwise both widgets stay hidden and accept() leaves them unused.
    auto scale = chart->xAxis->ticker().dynamicCast<TimeDateScale>();
    m_step = new QComboBox(this);
    m_step->addItem(QStringLiteral("Automatic"), 0.0);
    for (double step : timescale::StepTable())
        m_step->addItem(StepName(step), step);
    m_format = new QLineEdit(this);
    m_format->setPlaceholderText(QStringLiteral("automatic"));
    if (scale) {
        const double current = scale->userStep();
        // The box stays on "Automatic" when the stored step matches no table entry (for example
        // 0.1, which also means automatic); when several entries match within 1e-9, the last one
        // wins.
        int index = 0;
        for (int i = 1; i < m_step->count(); ++i)
            if (std::fabs(m_step->itemData(i).toDouble() - current) < 1e-9)
                index = i;
        m_step->setCurrentIndex(index);
        m_format->setText(scale->userFormat());
        form->addRow(QStringLiteral("Time axis step:"), m_step);
        form->addRow(QStringLiteral("Time label format:"), m_format);
    } else {
        m_step->hide();
        m_format->hide();
    }
    m_yMax = new QLineEdit(marlog::CFormat("%g", chart->yAxis->range().upper), this);
    m_yMin = new QLineEdit(marlog::CFormat("%g", chart->yAxis->range().lower), this);
    form->addRow(QStringLiteral("Value axis maximum:"), m_yMax);
    form->addRow(QStringLiteral("Value axis minimum:"), m_yMin);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CChartPropertiesDialog::accept()
{
    const double yMax = marlog::CAtof(m_yMax->text());
    const double yMin = marlog::CAtof(m_yMin->text());
    // The negated comparison also rejects equal limits and any NaN. Returning without
    // QDialog::accept keeps the dialog open, so nothing on the chart has changed yet.
    if (!(yMin < yMax)) {
        ToolRuntimeMessage(m_chart, QStringLiteral("Y-Axis maximum less than Y-Axis minimum"), MB_OK | MB_ICONERROR);
        return;
    }
    if (auto scale = m_chart->xAxis->ticker().dynamicCast<TimeDateScale>()) {
        scale->setUserStep(m_step->currentData().toDouble());
        scale->setUserFormat(m_format->text());
    }
    m_chart->yAxis->setRange(yMin, yMax);
    QDialog::accept();
}
