#pragma once
// What the inter-dependency graph reads from the open documents, without
// any window: the channel names and selections, the dependent document,
// the series of one build (dependent values against one independent
// channel, record by record) and the document matching of the set-up.
#include "platform/timetag.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

class CDocument;
struct IKVBDataInterface;
struct IKVBRawdata;
struct ITLVEngdata;

struct PairGraphSettings {
    int independentChannel = 1; // from 0, in the own document
    bool independentOnY = false;
    bool lineBetweenPoints = true;
    bool timeTagChecking = true;
    bool showLegend = true;
    bool showTitle = false;
    QString title = QStringLiteral("Interdependency Graph");
};

// One plotted dependent channel: pairs in record order, (NaN, NaN) for a
// gap.
struct PairSeries {
    int channel = 0; // from 0, in the dependent document
    int series = 0;
    QString legend;
    QVector<double> x;
    QVector<double> y;
};

enum class PairBuildStatus { NoStore, TooFew, Built };

struct PairBuildResult {
    PairBuildStatus status = PairBuildStatus::NoStore;
    QVector<PairSeries> series;
    int decimation = 1;
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1; // rounded axis ranges
    QString axisLabel;   // the independent channel's name
    bool labelOnY = false;
    // What is plotted, as a text that compares (the chart keeps a zoom
    // only while it stays the same).
    QString subject;
    // Records left out because they are a time stamp in either document.
    int timeStampsLeftOut = 0;
};

// "%d. name [unit]" when the station gives both name and unit of the
// channel (number from 1), else "Channel %d".
QString PairChannelName(int channel, const QMap<int, QString>& parameters, const QMap<int, QString>& units);

// Channel names of a store's channels, by index from 0.
QMap<int, QString> PairChannelNames(ITLVEngdata* engdata);

// What the set-up compares of two documents.
struct DocumentReference {
    TimeTag firstTime;  // of record 0
    DateSpan interval;  // from the work session
    int records = 0;
};
DocumentReference ReadDocumentReference(ITLVEngdata* engdata);
// With time-tag checking, a document is offered when its first time tag
// equals the own one to the second, its interval is the same (validity
// and value) and it has at least as many records.
bool OfferDocument(const DocumentReference& own, const DocumentReference& other, bool checking);

struct PairDocument {
    IKVBRawdata* rawdata = nullptr;
    ITLVEngdata* engdata = nullptr;
    CDocument* document = nullptr;
};

class PairGraphModel {
public:
    PairGraphSettings settings;
    QMap<int, int> selected;             // dependent channel -> 1 plotted
    QMap<int, QString> channelNames;     // dependent document's channels
    QMap<int, QString> ownChannelNames;  // own document's channels
    QMap<int, int> seriesOf;             // from the last build

    IKVBDataInterface* registry = nullptr; // shared by the library
    IKVBRawdata* rawdata = nullptr;
    ITLVEngdata* engdata = nullptr;
    CDocument* ownDocument = nullptr;
    int dependentDocument = -1;
    int ownDocumentIndex = -1;

    // A document's title (for legend and axis lead texts).
    std::function<QString(CDocument*)> titleOf;

    PairGraphModel();

    int DocumentCount() const;
    bool Document(int index, PairDocument* document) const;

    // Finds the own document among the registered ones.
    void FindOwnServerEntry();
    // Rebuilds the dependent maps from `engdata` when its channel count
    // differs from the selection's size; only `defaultIndex` is selected
    // (never index 0).
    void BuildChannelNameMap(ITLVEngdata* dependent, int defaultIndex);
    // Empties and rebuilds the dependent maps for document `index` with
    // nothing selected (a new dependent document chosen in the set-up);
    // the remembered dependent document stays until the set-up is taken.
    void ChooseDependentDocument(int index);

    PairBuildResult Build(const std::function<void(int)>& onDecimate = {});
};
