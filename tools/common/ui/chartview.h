#pragma once
// The chart view the graph tools draw in: QCustomPlot with the chart
// commands of the toolbar (copy, print, preview, image export, zoom out,
// chart properties), rubber-band zoom with a stack of earlier ranges, a
// point tip when the mouse rests on a data point, and a text layer over
// the chart.
#include "toolcommands.h"

#include "platform/ui/printjob.h"

#include <qcustomplot.h>

#include <QList>
#include <QPair>
#include <QTimer>

#include <functional>

class QPrinter;
struct ITLVEngdata;

class CChartView : public QCustomPlot, public CCommandTarget {
    Q_OBJECT
public:
    explicit CChartView(QWidget* parent = nullptr);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, bool* enabled) override;

    // True when no plottable holds a data point.
    bool IsEmptyChart() const;
    // A stale chart no longer shows its document's present figures; the
    // overlay asks for a refresh. Setting it repaints.
    bool IsStale() const { return m_bStale; }
    void SetStale(bool stale);

    void CopyToClipboard();
    // Draws the chart on the printer's one page, as many times as the
    // printer's copies into a file ask (PagesToPrint), telling `steps`; the
    // number of pages printed: 0 when the printer cannot be painted on or
    // its page ranges leave out the page (then no page is begun).
    int PrintChart(QPrinter* printer, const PrintSteps& steps = {});
    void Print();
    void PrintPreview();
    // Writes the chart image whole or not at all; format "JPG", "BMP" or
    // "PNG". False (nothing written) when it fails.
    bool ExportImage(const QString& path, const char* format, int width = 0, int height = 0);
    // Asks for a file name and exports.
    void SaveImageAs(const char* format);

    // Shows the ranges and remembers the ones shown before.
    void ZoomTo(const QCPRange& x, const QCPRange& y);
    // Back to the ranges before the last zoom; false when there was none.
    bool ZoomOut();
    int ZoomDepth() const { return int(m_zoomStack.size()); }
    // Forgets the zoom history (a new build).
    void ClearZoom() { m_zoomStack.clear(); }

    // What a build plots, as a text that compares: the quantity on each
    // axis, the time window, the channels and the scale types. A build of
    // the subject shown before (a refresh, an edit, a tab switch) keeps the
    // user's zoom; a build of another subject forgets the zoom and its
    // history, whose ranges would show other data or none. Builds give it
    // before they take the zoom.
    void SetPlotSubject(const QString& subject);

    // What the user zoomed to, carried across a rebuild: taken before the
    // chart is cleared and put back once the new build has set its own
    // ranges. Not zoomed: putting it back changes nothing.
    struct ZoomState {
        bool zoomed = false;
        QCPRange x, y;
        QList<QPair<QCPRange, QCPRange>> history;
    };
    ZoomState TakeZoom() const;
    // Puts the zoomed ranges and their history back; the value axis only
    // with `valueAxisToo` (a graph that fixes its value axis keeps its own).
    void RestoreZoom(const ZoomState& zoom, bool valueAxisToo = true);

    // The chart properties dialog (time-axis step and format).
    void ShowProperties();

    // The last mouse position in widget coordinates.
    QPoint LastMousePos() const { return m_lastMouse; }
    // Finds the data point under a widget position (within a few pixels):
    // the plottable and the index of the point; false when none.
    bool PointAt(const QPoint& pos, QCPAbstractPlottable** plottable, int* index) const;

    // Key and value of point `index`: curves store their points in
    // record order, so their main key is the point's order, not its X.
    static bool PointKeyValue(QCPAbstractPlottable* plottable, int index, double* key, double* value);

    // The colour of series `series`, from the table the graphs share,
    // repeated when there are more series.
    static QColor SeriesColour(int series);

    // The look the graph tools share: light grey grid lines, "Arial" 8
    // point tick labels, axis labels and legend.
    void SetUpGraphLook();
    // The layout before a build: no title, the legend hidden back in the
    // axis rectangle.
    void ResetChartLayout();
    // The legend in a row of its own under the axis rectangle, in up to
    // `columns` columns. Every layout fits it to the chart's width: fewer
    // columns where its texts would be cut, more (up to one per series)
    // where its rows would take much of a short chart's height.
    void ShowLegendBelow(int columns);
    // The entries of `legend` in their order. The kit's item count and
    // index run over the cells of the legend's grid, empty ones included
    // (a last row that the entries do not fill); walk the legend with this.
    static QList<QCPAbstractLegendItem*> LegendEntries(const QCPLegend* legend)
    {
        QList<QCPAbstractLegendItem*> entries;
        for (int i = 0; legend && i < legend->itemCount(); ++i)
            if (QCPAbstractLegendItem* item = legend->item(i))
                entries << item;
        return entries;
    }
    // Captions in a strip of their own along the bottom of the chart, under
    // the legend and the axis labels, so that no window size lays them over
    // either: `left` at the left edge, `right` at the right edge.
    void ShowFootnotes(const QString& left, const QString& right, const QFont& font);
    // The caption of the bottom strip on the `side` given (Qt::AlignLeft or
    // Qt::AlignRight); null when the chart has no strip.
    QCPTextElement* Footnote(Qt::AlignmentFlag side) const;
    // The title in a row of its own above the chart.
    void ShowChartTitle(const QString& text, const QFont& font, const QColor& colour);
    // Says once, in the display's top right corner, how many time stamps
    // the build left out of its series; no caption for none. Given after
    // the build has put its items in, it replaces an earlier caption. It
    // draws nothing: the build gives it before it draws the chart, which
    // it does once.
    void ShowTimeStampsLeftOut(int count);
    // The text of that caption; empty when there is none.
    QString TimeStampsCaption() const;
    // That caption on the chart; null when there is none.
    QCPItemText* TimeStampsCaptionItem() const;
    // A notice over the chart in "Arial" 14 point grey, centred on one
    // line; with `blank` the view is filled white first.
    void DrawNotice(QPainter& painter, const QString& text, bool blank);

    // The text shown over the chart; none by default.
    virtual QString OverlayText() const { return QString(); }

    // The file-name question of the image export; tests replace it.
    using FileNameFunction = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
    static void SetFileNameFunction(FileNameFunction fn);

protected:
    // Text drawn over the chart after it was painted.
    virtual void DrawOverlay(QPainter& painter) { }
    // The overlay of a chart whose figures may be out of date: a stale
    // chart with points brings the values of `engdata` (when given) up to
    // date at once, under a wait cursor; the chart itself is rebuilt only
    // when it is shown or refreshed. Then OverlayText() is drawn as a
    // notice, on white over an empty chart.
    void DrawStaleOverlay(QPainter& painter, ITLVEngdata* engdata);
    // The mouse rests on point `index` of `plottable`.
    virtual void ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos) { }

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The chart keeps its mouse events from its parents, the right click
    // too: it shows the menu of the tool control it sits in.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void updateLayout() override;

    bool m_bStale = false;

private:
    // PrintChart as a print job runs it.
    PrintoutFunction printout();
    void onMouseRest();
    void pushRanges();
    void fitLegend();
    // One layout of the chart: the legend fitted, the kit's layout, and the
    // plot giving way in a short chart.
    void layOut();

    QList<QPair<QCPRange, QCPRange>> m_zoomStack;
    QString m_plotSubject;
    QCPTextElement* m_titleElement = nullptr;
    QCPLayoutGrid* m_footnotes = nullptr;
    int m_legendColumns = 0; // most columns the build asked for; 0: no legend below
    QTimer m_restTimer;
    QPoint m_lastMouse;
};
