/*
 * Draws one distribution into the chart inherited from CStatGraphView. ShowDistribution clears the
 * chart and starts the display. It then adds the cell outline, the optional key-figures heading
 * and panel, the unit and fixed-period captions and the caption on left-out time stamps, and
 * finishes the display last.
 */
#include "statisticsgraphview.h"

#include "tools/common/ui/serieslines.h"

CStatisticsGraphView::CStatisticsGraphView(QWidget* parent)
    : CStatGraphView(parent)
{
}

void CStatisticsGraphView::ShowDistribution(const DistributionResult& r, const SummarySettings& s, const QString& title,
    int timeStampsLeftOut)
{
    ClearChart();
    StartDisplay(s.noShadows, title);

    // A step outline: a horizontal stroke across each cell at its height.
    QVector<double> x, y;
    // Each cell adds two points at the same height, its start and end, e.g. (4, 12) and (4.48,
    // 12); an empty result leaves both vectors empty.
    for (std::size_t j = 0; j < r.cellStart.size(); ++j) {
        x << r.cellStart[j] << r.cellStart[j] + r.cellWidth;
        y << r.cellPercent[j] << r.cellPercent[j];
    }
    auto* outline = new CSeriesCurve(xAxis, yAxis);
    outline->setData(x, y);
    outline->setPen(QPen(QColor(0, 0, 200), s.lineWidth));

    if (s.showKeyFigures) {
        QFont titleFont(QStringLiteral("Arial"), 11);
        titleFont.setBold(true);
        QCPItemText* heading = AddLabel(QStringLiteral(" Key Figures"), 71, 12, titleFont);
        // The object names let the labels be found with QObject::findChild.
        heading->setObjectName(QStringLiteral("keyFiguresTitle"));
        heading->setColor(QColor(0, 128, 0));
        QCPItemText* panel = AddLabel(KeyFiguresText(r), 71, 18, QFont(QStringLiteral("Courier New"), 9));
        panel->setObjectName(QStringLiteral("keyFigures"));
        panel->setColor(Qt::black);
        panel->setTextAlignment(Qt::AlignLeft);
        panel->setBrush(QBrush(Qt::white));
        panel->setPadding(QMargins(4, 4, 4, 4));
        // The grey border is drawn only while shadows are on.
        if (!s.noShadows)
            panel->setPen(QPen(QColor(128, 128, 128)));
        // The cells stay below the panel.
        KeepDataBelow(heading);
        KeepDataBelow(panel);
    }
    AddLabel(QStringLiteral("%"), 4, 8, QFont(QStringLiteral("Arial"), 8))->setObjectName(QStringLiteral("yUnit"));
    if (s.fixedTime)
        AddLabel(QString::fromLatin1(kLimitedTimeText), 88, 95, QFont(QStringLiteral("Arial"), 8))
            ->setObjectName(QStringLiteral("limitedTime"));
    // Called on every draw, including when the count is 0.
    ShowTimeStampsLeftOut(timeStampsLeftOut);
    FinishDisplay();
}
