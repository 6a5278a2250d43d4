#pragma once
// What the engineering-values graph reads from the open documents, without
// any window: the per-document channel labels and selections, the series
// of one build (decimated, smoothed, against record time), the Y range and
// the fixed time window's shifting.
#include "engsettings.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>

class CDocument;
struct IKVBDataInterface;
struct IKVBRawdata;
struct ITLVEngdata;

// One plotted channel of one document.
struct EngSeries {
    DocumentId document = 0;
    int channel = 0; // from 0
    QString legend;  // lead text + channel label; empty when none was set
    QVector<double> x; // record times (platform date values)
    QVector<double> y; // moving averages
};

struct EngBuildResult {
    QVector<EngSeries> series;
    bool anyPoint = false;
    double yMax = 0.0; // the Y axis range to show
    double yMin = 0.0;
    // Selected channels whose formula is invalid (lead text + label, or
    // the label): not plotted, their value -1 is no data.
    QStringList invalidFormulas;
    // Time stamps left out of the series (within the fixed window).
    int timeStampsLeftOut = 0;
};

// Y range of a chart that has no point at all.
inline constexpr double kEmptyYMin = 0.0;
inline constexpr double kEmptyYMax = 1.0;

// The registry entry of one open document, as the graph reads it.
struct DocumentEntry {
    IKVBRawdata* rawdata = nullptr;
    ITLVEngdata* engdata = nullptr;
    CDocument* document = nullptr;
    DocumentId id = 0;
};

class EngGraphModel {
public:
    EngGraphSettings settings;
    DocumentMaps maps;

    // Borrowed pointers: the registry (shared by every graph of the
    // library) and the own document's stores.
    IKVBDataInterface* registry = nullptr;
    IKVBRawdata* rawdata = nullptr;
    ITLVEngdata* engdata = nullptr;
    DocumentId ownDocument = 0; // 0: not found

    // Title of a document, used for lead texts and page names. The default
    // reads the document's own title.
    std::function<QString(CDocument*)> titleOf;

    EngGraphModel();

    // Number of registered documents; 0 without registry or on failure.
    int DocumentCount() const;
    // Entry i; false when the registry call fails.
    bool Document(int index, DocumentEntry* entry) const;

    // Finds the registry entry whose engineering-values store is the own
    // one.
    void FindOwnServerEntry();
    // TRUE when some open document has more than one record.
    bool HasGraphData() const;
    // Brings labels, selections and lead texts up to date; false when a
    // registry call fails part-way.
    bool BuildChannelNames();
    // Forgets documents that have left the registry.
    void DropClosedDocuments();

    // The series of one build. `onDecimate` is called with K before a
    // document is read with decimation K > 1. Updates the automatic Y
    // limits in `settings`.
    EngBuildResult BuildSeries(const std::function<void(int)>& onDecimate = {});

    // First and last record time that is valid in the own raw store.
    TimeTag FirstRecordTime() const;
    TimeTag LastRecordTime() const;
    // Moves the fixed window by its own length; false when nothing moved.
    bool ShiftDate(bool forward);

    // What a build plots, as a text that compares: the time window, the
    // plotted channels of every document and the Y scale (automatic, or the
    // manual limits). Averaging, line width, legend and title leave it as
    // it is.
    QString PlotSubject() const;

    // Smallest non-zero record count over the open documents; 0 when a
    // call fails or every count is 0.
    int SmallestRecordCount() const;
};

// The tip text of a data value: values are stored X, Y, X, Y ...; an even
// index names the time, an odd one the value. `formatTime` renders the
// time.
QString DataTipText(const QVector<double>& alternating, int index, const std::function<QString(double)>& formatTime = {});
