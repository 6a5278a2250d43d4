#pragma once
// Settings and per-document state of the engineering-values graph.
#include "platform/timetag.h"

#include <QMap>
#include <QString>

#include <cfloat>
#include <cstdint>

// A document as the graph remembers it: the registry's never-reused id.
using DocumentId = std::int64_t;

struct EngGraphSettings {
    int averaging = 1;
    bool showLegend = true;
    bool showTitle = false;
    QString title = QStringLiteral("Engineering Data Graph");
    bool noShadows = false;
    int lineWidth = 2;
    bool manualScale = false;
    double yMax = DBL_MIN; // the smallest positive double
    double yMin = DBL_MAX;
    bool fixedTime = false;
    TimeTag timeStart;
    TimeTag timeEnd;
};

// Channel index from 0 -> 1 plotted / 0 not plotted.
using ChannelSelection = QMap<int, int>;
// Channel index from 0 -> label.
using ChannelLabels = QMap<int, QString>;

struct DocumentMaps {
    QMap<DocumentId, ChannelSelection> selections;
    QMap<DocumentId, ChannelLabels> labels;
    QMap<DocumentId, QString> leadTexts;
};
