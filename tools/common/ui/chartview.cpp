#include "chartview.h"

#include "chartpropertiesdialog.h"
#include "interfaces/itlvengdata.h"
#include "platform/filesave.h"
#include "tools/common/measurementrecords.h"
#include "toolcontrol.h"
#include "toolprinting.h"
#include "toolruntime.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImageWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <QBuffer>

#include <limits>

namespace {

CChartView::FileNameFunction& fileNameFunction()
{
    static CChartView::FileNameFunction fn = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
    };
    return fn;
}

constexpr int kTipDistance = 6;  // pixels
constexpr int kRestMs = 400;     // mouse at rest before a point tip

} // namespace

void CChartView::SetFileNameFunction(FileNameFunction fn)
{
    fileNameFunction() = std::move(fn);
}

CChartView::CChartView(QWidget* parent)
    : QCustomPlot(parent)
{
    setSelectionRectMode(QCP::srmZoom);
    setMouseTracking(true);
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kRestMs);
    connect(&m_restTimer, &QTimer::timeout, this, &CChartView::onMouseRest);
}

bool CChartView::OnCommand(int id)
{
    switch (id) {
    case ID_EDIT_COPY:
        CopyToClipboard();
        return true;
    case ID_FILE_PRINT:
        Print();
        return true;
    case ID_FILE_PRINT_PREVIEW:
        PrintPreview();
        return true;
    case ID_CHART_ZOOM_OUT:
        ZoomOut();
        return true;
    case ID_CHART_EDITOR:
    case ID_CHART_WIZARD:
        ShowProperties();
        return true;
    case ID_CHART_SAVE_BITMAP:
        SaveImageAs("BMP");
        return true;
    case ID_CHART_SAVE_JPEG:
        SaveImageAs("JPG");
        return true;
    default:
        return false;
    }
}

bool CChartView::OnUpdateCommand(int id, bool* enabled)
{
    if (id == ID_CHART_ZOOM_OUT) {
        *enabled = true;
        return true;
    }
    return false;
}

bool CChartView::IsEmptyChart() const
{
    for (int i = 0; i < plottableCount(); ++i)
        if (QCPAbstractPlottable* p = const_cast<CChartView*>(this)->plottable(i); p && p->interface1D() && p->interface1D()->dataCount() > 0)
            return false;
    return true;
}

void CChartView::CopyToClipboard()
{
    QApplication::clipboard()->setPixmap(const_cast<CChartView*>(this)->toPixmap());
}

namespace {

// The chart lays its texts out with the screen's font measures, while a
// printer would set the same point sizes in its own, far finer pixels:
// scaled to the page, every text would come out many times too large. For
// a job the printer counts in the screen's pixels instead (its output stays
// vector, so lines and texts stay sharp); its own resolution comes back
// when the job ends.
class ScreenPixelsJob {
public:
    ScreenPixelsJob(QPrinter* printer, const QWidget* screenWidget)
        : m_printer(printer)
        , m_resolution(printer->resolution())
    {
        printer->setResolution(std::max(1, screenWidget->logicalDpiY()));
    }
    ~ScreenPixelsJob() { m_printer->setResolution(m_resolution); }
    ScreenPixelsJob(const ScreenPixelsJob&) = delete;
    ScreenPixelsJob& operator=(const ScreenPixelsJob&) = delete;

private:
    QPrinter* m_printer;
    int m_resolution;
};

} // namespace

int CChartView::PrintChart(QPrinter* printer, const PrintSteps& steps)
{
    // The chart is one page; the dialog's copies of it into a file are
    // drawn (PagesToPrint).
    const std::vector<int> toPrint = PagesToPrint(*printer, 1);
    if (steps.begin)
        steps.begin(1, int(toPrint.size()));
    if (toPrint.empty())
        return 0;
    // The chart, laid out at its screen size, is scaled evenly to fit the
    // page, which counts in screen pixels for the job.
    const ScreenPixelsJob job(printer, this);
    QCPPainter painter;
    if (!painter.begin(printer))
        return 0;
    const QRect page = painter.viewport();
    const int w = width() > 0 ? width() : 800;
    const int h = height() > 0 ? height() : 600;
    const double scale = std::min(page.width() / double(w), page.height() / double(h));
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const int printed = DrawPageSequence(*printer, toPrint, steps, [&](int) {
        painter.save();
        painter.scale(scale, scale);
        toPainter(&painter, w, h);
        painter.restore();
    });
    painter.end();
    return printed;
}

PrintoutFunction CChartView::printout()
{
    const QPointer<CChartView> chart(this);
    return [chart](QPrinter& printer, const PrintSteps& steps) { return chart ? chart->PrintChart(&printer, steps) : 0; };
}

void CChartView::Print()
{
    // A chart is one page: the dialog offers no other.
    ToolPrint(this, true, printout(), [](QPrintDialog& dialog) { dialog.setMinMax(1, 1); });
}

void CChartView::PrintPreview()
{
    // The preview records each page in the printer's pixels, and once the
    // page is drawn lays the record on a sheet it measures at the
    // resolution the printer has then. The printer therefore counts in
    // screen pixels for as long as the preview is open, not only while the
    // chart is drawn; else the sheet would be measured in the printer's
    // own, finer pixels, and the page as printed would show as a thumbnail
    // in its top left corner.
    QPrinter* printer = ToolPrinter();
    const ScreenPixelsJob job(printer, this);
    ToolPrintPreview(this, printout());
}

bool CChartView::ExportImage(const QString& path, const char* format, int width, int height)
{
    const QPixmap pixmap = toPixmap(width, height);
    if (pixmap.isNull())
        return false;
    const int quality = qstrcmp(format, "JPG") == 0 ? 90 : -1;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pixmap.save(&buffer, format, quality))
        return false;
    return WriteFileWhole(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, nullptr);
}

void CChartView::SaveImageAs(const char* format)
{
    const bool jpeg = qstrcmp(format, "JPG") == 0;
    const QString filter = jpeg ? QStringLiteral("JPEG image (*.jpg *.jpeg)") : QStringLiteral("Bitmap (*.bmp)");
    QString path = fileNameFunction()(this, jpeg ? QStringLiteral("Save as JPEG") : QStringLiteral("Save as bitmap"),
        filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty())
        path += jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    if (!ExportImage(path, format))
        ToolRuntimeMessage(this, QStringLiteral("The image could not be written to\n%1").arg(path));
}

void CChartView::SetUpGraphLook()
{
    const QPen grid(QColor(205, 205, 205));
    xAxis->grid()->setPen(grid);
    yAxis->grid()->setPen(grid);
    const QFont small(QStringLiteral("Arial"), 8);
    for (QCPAxis* axis : { xAxis, yAxis }) {
        axis->setTickLabelFont(small);
        axis->setLabelFont(small);
    }
    legend->setFont(small);
    // Keys as high as a line of the legend's text and rows without gaps,
    // so that a legend of many series leaves the data its height.
    legend->setIconSize(QSize(24, QFontMetrics(small).height() - 2));
    legend->setRowSpacing(0);
}

void CChartView::ResetChartLayout()
{
    if (m_titleElement) {
        plotLayout()->remove(m_titleElement);
        m_titleElement = nullptr;
    }
    if (m_footnotes) {
        plotLayout()->remove(m_footnotes);
        m_footnotes = nullptr;
    }
    if (legend->layout() == plotLayout()) {
        plotLayout()->take(legend);
        axisRect()->insetLayout()->addElement(legend, Qt::AlignRight | Qt::AlignTop);
    }
    legend->setVisible(false);
    m_legendColumns = 0;
    plotLayout()->simplify();
}

namespace {

// The row of the plot layout that holds `element`; -1 when none does.
int RowOf(QCPLayoutGrid* grid, QCPLayoutElement* element)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (grid->element(row, column) == element)
                return row;
    return -1;
}

// Rows below the axis rectangle take the height their contents need and
// leave the rest to the chart.
constexpr double kTightRow = 0.001;

// A legend entry that can be narrower than its text: in a chart too narrow
// for the whole text the text ends in an ellipsis instead of running past
// the chart's edge.
class FittingLegendItem : public QCPPlottableLegendItem {
public:
    using QCPPlottableLegendItem::QCPPlottableLegendItem;
    // At most this wide (the outer width); 0: as wide as the text.
    void setWidestOuter(int width) { m_widest = width; }

protected:
    QSize minimumOuterSizeHint() const override
    {
        QSize size = QCPPlottableLegendItem::minimumOuterSizeHint();
        if (m_widest > 0)
            size.setWidth(qMin(size.width(), m_widest));
        return size;
    }
    void draw(QCPPainter* painter) override
    {
        if (!mPlottable)
            return;
        const QString name = mPlottable->name();
        const int room = mRect.width() - mParentLegend->iconSize().width() - mParentLegend->iconTextPadding();
        const QString shown = QFontMetrics(getFont()).elidedText(name, Qt::ElideRight, qMax(0, room));
        // The kit draws the plottable's own name beside its key.
        mPlottable->setName(shown);
        QCPPlottableLegendItem::draw(painter);
        mPlottable->setName(name);
    }

private:
    int m_widest = 0;
};

} // namespace

void CChartView::ShowLegendBelow(int columns)
{
    axisRect()->insetLayout()->take(legend);
    // Above the strip of footnotes, which stays the chart's last row.
    const int footRow = m_footnotes ? RowOf(plotLayout(), m_footnotes) : -1;
    const int row = footRow >= 0 ? footRow : plotLayout()->rowCount();
    if (footRow >= 0)
        plotLayout()->insertRow(row);
    plotLayout()->addElement(row, 0, legend);
    plotLayout()->setRowStretchFactor(row, kTightRow);
    m_legendColumns = qMax(1, columns);
    // Entries that fit the chart's width.
    QList<QCPAbstractPlottable*> entries;
    for (QCPAbstractLegendItem* entry : LegendEntries(legend))
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(entry))
            entries << item->plottable();
    legend->clearItems();
    for (QCPAbstractPlottable* plottable : entries)
        legend->addItem(new FittingLegendItem(legend, plottable));
    // The wrap takes effect as the items are laid out again by the fill
    // order; set the other way round, the items would stay in one row.
    legend->setWrap(m_legendColumns);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    legend->setVisible(true);
}

void CChartView::ShowFootnotes(const QString& left, const QString& right, const QFont& font)
{
    if (m_footnotes) {
        plotLayout()->remove(m_footnotes);
        plotLayout()->simplify();
    }
    m_footnotes = new QCPLayoutGrid;
    const int row = plotLayout()->rowCount();
    plotLayout()->addElement(row, 0, m_footnotes);
    plotLayout()->setRowStretchFactor(row, kTightRow);
    const Qt::AlignmentFlag sides[2] = { Qt::AlignLeft, Qt::AlignRight };
    const QString texts[2] = { left, right };
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QCPTextElement(this, texts[i], font);
        caption->setObjectName(i == 0 ? QStringLiteral("leftFootnote") : QStringLiteral("rightFootnote"));
        caption->setTextFlags(sides[i] | Qt::AlignVCenter | Qt::TextSingleLine);
        caption->setMargins(QMargins(6, 1, 6, 3));
        caption->setLayer(QStringLiteral("legend"));
        m_footnotes->addElement(0, i, caption);
    }
}

QCPTextElement* CChartView::Footnote(Qt::AlignmentFlag side) const
{
    if (!m_footnotes)
        return nullptr;
    return qobject_cast<QCPTextElement*>(m_footnotes->element(0, side == Qt::AlignRight ? 1 : 0));
}

void CChartView::fitLegend()
{
    if (m_legendColumns <= 0 || !legend->visible() || legend->layout() != plotLayout())
        return;
    const QList<QCPAbstractLegendItem*> entries = LegendEntries(legend);
    const int n = int(entries.size());
    if (n == 0)
        return;
    const QMargins margins = legend->margins();
    const int room = viewport().width();
    // Entries wider than the chart end in an ellipsis.
    const int widest = room - margins.left() - margins.right();
    QVector<QSize> sizes;
    for (QCPAbstractLegendItem* entry : entries) {
        if (auto* item = dynamic_cast<FittingLegendItem*>(entry))
            item->setWidestOuter(widest);
        sizes.append(entry->minimumOuterSizeHint());
    }
    const auto widthOf = [&](int columns) {
        QVector<int> widths(columns, 0);
        for (int i = 0; i < n; ++i)
            widths[i % columns] = qMax(widths[i % columns], sizes[i].width());
        int total = margins.left() + margins.right() + (columns - 1) * legend->columnSpacing();
        for (int w : widths)
            total += w;
        return total;
    };
    const auto heightOf = [&](int columns) {
        int total = margins.top() + margins.bottom();
        for (int row = 0; row * columns < n; ++row) {
            int h = 0;
            for (int i = row * columns; i < qMin(n, (row + 1) * columns); ++i)
                h = qMax(h, sizes[i].height());
            total += h + (row > 0 ? legend->rowSpacing() : 0);
        }
        return total;
    };
    const auto widestFitting = [&](int most) {
        int columns = 1;
        for (int c = 2; c <= most; ++c)
            if (widthOf(c) <= room)
                columns = c;
        return columns;
    };
    int columns = widestFitting(qMin(m_legendColumns, n));
    // A short chart keeps its height for the data: the legend spreads out
    // sideways where that saves rows.
    if (heightOf(columns) > viewport().height() / 5)
        columns = widestFitting(n);
    if (columns != legend->wrap()) {
        legend->setWrap(columns);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
}

void CChartView::updateLayout()
{
    // The kit makes the axes' tick labels before it lays the chart out, for
    // the axis rectangle as the last layout left it. A layout that changes
    // the rectangle's size is done once more, so that the labels drawn are
    // made for the axes as they are drawn (a time axis takes as many labels
    // as its length holds); their margins may move it once again.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = axisRect() ? axisRect()->rect().size() : QSize();
        layOut();
        if (!axisRect() || axisRect()->rect().size() == before)
            break;
    }
}

void CChartView::layOut()
{
    fitLegend();
    axisRect()->setMinimumSize(0, 0);
    QCustomPlot::updateLayout();
    // The kit shares out a chart shorter than all its rows need in
    // proportion to their needs, cutting the title, the legend and the
    // footnotes with the plot. Those keep their height; the plot (its
    // margins, as just laid out, included) takes what is left.
    QCPLayoutGrid* grid = plotLayout();
    const int plotRow = RowOf(grid, axisRect());
    if (plotRow < 0 || grid->rowCount() < 2)
        return;
    int others = grid->rowSpacing() * (grid->rowCount() - 1);
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (row == plotRow)
            continue;
        int needed = 0;
        for (int column = 0; column < grid->columnCount(); ++column)
            if (QCPLayoutElement* element = grid->element(row, column)) {
                const int fixed = element->minimumSize().height();
                needed = qMax(needed, fixed > 0 ? fixed : element->minimumOuterSizeHint().height());
            }
        others += needed;
    }
    const int room = viewport().height() - others;
    if (room >= axisRect()->minimumOuterSizeHint().height())
        return;
    axisRect()->setSizeConstraintRect(QCPLayoutElement::scrOuterRect);
    axisRect()->setMinimumSize(0, qMax(1, room));
    QCustomPlot::updateLayout();
}

void CChartView::ShowChartTitle(const QString& text, const QFont& font, const QColor& colour)
{
    plotLayout()->insertRow(0);
    m_titleElement = new QCPTextElement(this, text, font);
    m_titleElement->setTextColor(colour);
    plotLayout()->addElement(0, 0, m_titleElement);
}

static QCPItemText* FindTimeStampsCaption(const QCustomPlot* plot)
{
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i));
            text && text->objectName() == QLatin1String(kTimeStampsCaptionName))
            return text;
    return nullptr;
}

void CChartView::ShowTimeStampsLeftOut(int count)
{
    if (QCPItemText* old = FindTimeStampsCaption(this))
        removeItem(old);
    const QString text = TimeStampsLeftOutText(count);
    if (!text.isEmpty()) {
        auto* caption = new QCPItemText(this);
        caption->setObjectName(QString::fromLatin1(kTimeStampsCaptionName));
        caption->position->setType(QCPItemPosition::ptAxisRectRatio);
        caption->position->setCoords(0.99, 0.01);
        caption->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
        caption->setFont(QFont(QStringLiteral("Arial"), 8));
        caption->setColor(QColor(64, 64, 64));
        caption->setBrush(QBrush(QColor(255, 255, 255, 200)));
        caption->setPadding(QMargins(3, 1, 3, 1));
        caption->setText(text);
        if (layer(QStringLiteral("captions")))
            caption->setLayer(QStringLiteral("captions"));
    }
}

QString CChartView::TimeStampsCaption() const
{
    const QCPItemText* caption = FindTimeStampsCaption(this);
    return caption ? caption->text() : QString();
}

QCPItemText* CChartView::TimeStampsCaptionItem() const
{
    return FindTimeStampsCaption(this);
}

void CChartView::DrawNotice(QPainter& painter, const QString& text, bool blank)
{
    if (blank)
        painter.fillRect(rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 14));
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
}

void CChartView::SetStale(bool stale)
{
    if (m_bStale == stale)
        return;
    m_bStale = stale;
    update();
}

void CChartView::DrawStaleOverlay(QPainter& painter, ITLVEngdata* engdata)
{
    const bool empty = IsEmptyChart();
    BOOL dirty = FALSE;
    if (!empty && m_bStale && engdata && engdata->IsDirty(&dirty) == S_OK && dirty)
        RecalculateToolEngdata(this, engdata);
    const QString text = OverlayText();
    if (!text.isEmpty())
        DrawNotice(painter, text, empty);
}

QColor CChartView::SeriesColour(int series)
{
    static const QColor colours[] = {
        QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 140, 0), QColor(180, 0, 180),
        QColor(0, 150, 150), QColor(200, 120, 0), QColor(90, 90, 90), QColor(120, 60, 0),
        QColor(0, 90, 160), QColor(160, 0, 80), QColor(80, 160, 0), QColor(100, 0, 200),
    };
    const int n = int(std::size(colours));
    return colours[((series % n) + n) % n];
}

void CChartView::SetPlotSubject(const QString& subject)
{
    if (subject != m_plotSubject)
        ClearZoom();
    m_plotSubject = subject;
}

CChartView::ZoomState CChartView::TakeZoom() const
{
    return ZoomState { !m_zoomStack.isEmpty(), xAxis->range(), yAxis->range(), m_zoomStack };
}

void CChartView::RestoreZoom(const ZoomState& zoom, bool valueAxisToo)
{
    if (!zoom.zoomed)
        return;
    m_zoomStack = zoom.history;
    xAxis->setRange(zoom.x);
    if (valueAxisToo)
        yAxis->setRange(zoom.y);
}

void CChartView::pushRanges()
{
    m_zoomStack.append({ xAxis->range(), yAxis->range() });
}

void CChartView::ZoomTo(const QCPRange& x, const QCPRange& y)
{
    pushRanges();
    xAxis->setRange(x);
    yAxis->setRange(y);
    replot();
}

bool CChartView::ZoomOut()
{
    if (m_zoomStack.isEmpty())
        return false;
    const auto ranges = m_zoomStack.takeLast();
    xAxis->setRange(ranges.first);
    yAxis->setRange(ranges.second);
    replot();
    return true;
}

void CChartView::processRectZoom(QRect rect, QMouseEvent* event)
{
    pushRanges();
    QCustomPlot::processRectZoom(rect, event);
}

void CChartView::ShowProperties()
{
    CChartPropertiesDialog dialog(this);
    if (RunToolDialog(dialog) == QDialog::Accepted)
        replot();
}

void CChartView::paintEvent(QPaintEvent* event)
{
    QCustomPlot::paintEvent(event);
    QPainter painter(this);
    painter.save();
    DrawOverlay(painter);
    painter.restore();
}

void CChartView::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    m_restTimer.start();
    QCustomPlot::mouseMoveEvent(event);
}

void CChartView::leaveEvent(QEvent* event)
{
    m_restTimer.stop();
    QCustomPlot::leaveEvent(event);
}

void CChartView::contextMenuEvent(QContextMenuEvent* event)
{
    // The chart kit stops mouse events, the context menu among them, from
    // reaching the parents; the tool control's menu is shown from here.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* control = qobject_cast<CToolControl*>(w)) {
            event->accept();
            control->ShowContextMenu(event->globalPos());
            return;
        }
    }
    QCustomPlot::contextMenuEvent(event);
}

bool CChartView::PointAt(const QPoint& pos, QCPAbstractPlottable** found, int* index) const
{
    double best = kTipDistance * kTipDistance + 0.5;
    bool any = false;
    for (int i = 0; i < plottableCount(); ++i) {
        QCPAbstractPlottable* p = const_cast<CChartView*>(this)->plottable(i);
        QCPPlottableInterface1D* data = p ? p->interface1D() : nullptr;
        if (!data || !p->visible())
            continue;
        const int n = data->dataCount();
        for (int j = 0; j < n; ++j) {
            double key = 0, value = 0;
            PointKeyValue(p, j, &key, &value);
            const QPointF px = p->coordsToPixels(key, value);
            const double dx = px.x() - pos.x(), dy = px.y() - pos.y();
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                *found = p;
                *index = j;
                any = true;
            }
        }
    }
    return any;
}

bool CChartView::PointKeyValue(QCPAbstractPlottable* plottable, int index, double* key, double* value)
{
    QCPPlottableInterface1D* data = plottable ? plottable->interface1D() : nullptr;
    if (!data || index < 0 || index >= data->dataCount())
        return false;
    if (auto* curve = qobject_cast<QCPCurve*>(plottable)) {
        const QCPCurveData& point = *(curve->data()->constBegin() + index);
        *key = point.key;
        *value = point.value;
    } else {
        *key = data->dataMainKey(index);
        *value = data->dataMainValue(index);
    }
    return true;
}

void CChartView::onMouseRest()
{
    QCPAbstractPlottable* p = nullptr;
    int index = -1;
    if (PointAt(m_lastMouse, &p, &index))
        ShowDataTip(p, index, mapToGlobal(m_lastMouse));
}
