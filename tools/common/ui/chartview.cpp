#include "chartview.h"

#include "chartpropertiesdialog.h"
#include "interfaces/itlvengdata.h"
#include "platform/filesave.h"
#include "tools/common/measurementrecords.h"
#include "toolcontrol.h"
#include "toolruntime.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImageWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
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

bool CChartView::PrintChart(QPrinter* printer)
{
    // The chart lays its texts out with the screen's font measures, while a
    // printer would set the same point sizes in its own, far finer pixels:
    // scaled to the page, every text would come out many times too large.
    // For this print the printer counts in the screen's pixels instead (its
    // output stays vector, so lines and texts stay sharp), and the chart,
    // laid out at its screen size, is scaled evenly to fit the page.
    const int resolution = printer->resolution();
    printer->setResolution(std::max(1, logicalDpiY()));
    QCPPainter painter;
    const bool painting = painter.begin(printer);
    if (painting) {
        const QRect page = painter.viewport();
        const int w = width() > 0 ? width() : 800;
        const int h = height() > 0 ? height() : 600;
        const double scale = std::min(page.width() / double(w), page.height() / double(h));
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        painter.scale(scale, scale);
        toPainter(&painter, w, h);
        painter.end();
    }
    printer->setResolution(resolution);
    return painting;
}

void CChartView::Print()
{
    QPrinter* printer = ToolPrinter();
    QPrintDialog dialog(printer, this);
    if (RunToolDialog(dialog) == QDialog::Accepted)
        PrintChart(printer);
}

void CChartView::PrintPreview()
{
    QPrintPreviewDialog preview(ToolPrinter(), this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintChart(p); });
    RunToolDialog(preview);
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
}

void CChartView::ResetChartLayout()
{
    if (m_titleElement) {
        plotLayout()->remove(m_titleElement);
        m_titleElement = nullptr;
    }
    if (legend->layout() == plotLayout()) {
        plotLayout()->take(legend);
        axisRect()->insetLayout()->addElement(legend, Qt::AlignRight | Qt::AlignTop);
    }
    legend->setVisible(false);
    plotLayout()->simplify();
}

void CChartView::ShowLegendBelow(int columns)
{
    axisRect()->insetLayout()->take(legend);
    plotLayout()->addElement(plotLayout()->rowCount(), 0, legend);
    plotLayout()->setRowStretchFactor(plotLayout()->rowCount() - 1, 0.001);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setWrap(columns);
    legend->setVisible(true);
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
    replot(rpQueuedReplot);
}

QString CChartView::TimeStampsCaption() const
{
    const QCPItemText* caption = FindTimeStampsCaption(this);
    return caption ? caption->text() : QString();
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
    if (!empty && m_bStale && engdata && engdata->IsDirty(&dirty) == S_OK && dirty) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        engdata->Recalculate();
        QApplication::restoreOverrideCursor();
    }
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
