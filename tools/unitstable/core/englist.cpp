/*
 * Computes the contents of the engineering-values table without widgets: which columns exist, each
 * cell's text, clipboard text, header lines and column widths. Column 0 is the record number,
 * column 1 its time, and column c from 2 on shows channel c-2, so titles and cells line up by that
 * offset. EngListShapeOf decides whether a list can be shown at all, PlanEngListFollowUp compares
 * that shape with what is on screen, and PlanEngListFill with the cell and measuring functions
 * then fill it. A dropped station text can replace the document's station and forces every record
 * to be recalculated.
 */
#include "englist.h"

#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "listkit/reportlist/core/deploymentheader.h"
#include "platform/cnumbers.h"
#include "platform/stationtokens.h"
#include "tools/common/formulacheck.h"
#include "tools/common/measurementrecords.h"

#include <algorithm>

namespace {

// The exact first line a station transfer text must have.
const QString kStationPrefix = QStringLiteral("Dump ISiteModel");

QString ValueText(double value)
{
    // A value of exactly -1 shows as four stars; any other value uses %g, e.g. 12.5 gives 12.5.
    return value == -1.0 ? QStringLiteral("****") : marlog::CFormat("%g", value);
}

} // namespace

EngListShape EngListShapeOf(ITLVEngdata* engdata)
{
    std::int32_t records = 0, channels = 0;
    ISiteModel* station = nullptr;
    // Any failed call, a count of zero or less, or a missing station gives the empty shape, with
    // no rows and no channels.
    if (!engdata || engdata->GetRecordCount(&records) != S_OK || records <= 0
        || engdata->GetChannelCount(&channels) != S_OK || channels <= 0 || engdata->GetStation(&station) != S_OK
        || !station)
        return {};
    return { records, channels };
}

EngListFollowUp PlanEngListFollowUp(const EngListShape& shown, const EngListShape& wanted)
{
    // A change in the channel count always needs a full refill.
    if (shown.channels != wanted.channels)
        return EngListFollowUp::Refill;
    if (wanted.channels == 0)
        return shown.rows == 0 ? EngListFollowUp::None : EngListFollowUp::Refill;
    // Same channels: only a change in rows is needed, e.g. 100 rows shown and 120 wanted gives
    // Rows.
    return shown.rows == wanted.rows ? EngListFollowUp::None : EngListFollowUp::Rows;
}

EngListFill PlanEngListFill(ITLVEngdata* engdata)
{
    EngListFill plan;
    const EngListShape shape = EngListShapeOf(engdata);
    ISiteModel* station = nullptr;
    // The shape does not keep the station, so it is fetched again; an empty shape leaves fill
    // false.
    if (shape.channels == 0 || engdata->GetStation(&station) != S_OK || !station)
        return plan;
    const int channels = shape.channels;
    ChannelTextMap parameters, units;
    if (station->GetParametersAndUnits(&parameters, &units) != S_OK)
        parameters = ChannelTextMap();
    plan.fill = true;
    plan.rows = shape.rows;
    plan.channels = channels;
    plan.invalidFormula = InvalidFormulaChannels(engdata);
    plan.titles << QStringLiteral("Record ") << QStringLiteral("Date & Time");
    for (int c = 1; c <= channels; ++c) {
        QString name;
        // Titles count channels from 1 while the invalid-formula flags count from 0, e.g. channel
        // 3 is titled "3. name" and checked at index 2.
        QString title = parameters.lookup(c, &name) ? QStringLiteral("%1. ").arg(c) + name
                                                    : QStringLiteral("Channel %1").arg(c);
        if (IsInvalidFormulaChannel(plan.invalidFormula, c - 1))
            title += QStringLiteral(" (%1)").arg(QLatin1String(kInvalidFormulaText));
        plan.titles << title;
    }
    return plan;
}

QString EngListCellText(ITLVEngdata* engdata, int row, int column, bool usDate, const std::vector<bool>& invalidFormula)
{
    if (!engdata)
        return QString();
    if (column == 0)
        return QString::number(row);
    if (column == 1) {
        TimeTag time;
        if (engdata->GetRecordTime(row, &time) != S_OK || !time.valid)
            return QString();
        return time.displayText(usDate);
    }
    double value = 0;
    // Value columns start at 2, so column 2 reads channel 0; a negative column or a failed read
    // gives an empty cell.
    if (column < 0 || engdata->GetRecordValue(row, column - 2, &value) != S_OK)
        return QString();
    // A time-stamp record shows its marker only in the first value column and leaves the other
    // columns blank.
    if (IsTimeStampAt(RawdataOf(engdata), row))
        return column == 2 ? QString::fromLatin1(kTimeStampRowText) : QString();
    if (IsInvalidFormulaChannel(invalidFormula, column - 2))
        return QStringLiteral("Invalid formula");
    return ValueText(value);
}

namespace {

QString TagText(const TimeTag& time, const std::function<QString(const TimeTag&)>& formatTime)
{
    return formatTime ? formatTime(time) : time.localeText();
}

} // namespace

QString EngListClipboardText(ITLVEngdata* engdata, const std::vector<int>& rows, bool withTag,
    const std::function<QString(const TimeTag&)>& formatTime)
{
    QString text;
    if (!engdata)
        return text;
    IKVBRawdata* rawdata = RawdataOf(engdata);
    for (int row : rows) {
        std::vector<double> values;
        TimeTag time;
        // Rows that cannot be read are left out rather than written as blank lines.
        if (engdata->GetRecordValues(row, &values, &time) != S_OK)
            continue;
        // With the tag, a line starts with the row number and time; every field, the last value
        // too, ends with a tab, and lines end with CR LF.
        if (withTag)
            text += QStringLiteral("%1\t").arg(row) + TagText(time, formatTime) + QLatin1Char('\t');
        if (IsTimeStampAt(rawdata, row))
            text += QLatin1String(kTimeStampRowText) + QLatin1Char('\t');
        else
            for (double v : values)
                text += marlog::CFormat("%g\t", v);
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList EngListHeaderLines(ITLVWorkSession* session, const std::function<QString(const TimeTag&)>& formatTime)
{
    TimeTag deployment, retrieval;
    BOOL gmt = FALSE;
    QString comment;
    if (session) {
        if (session->GetDeploymentTimes(&deployment, &retrieval, &gmt) != S_OK)
            deployment = retrieval = TimeTag();
        if (session->GetComment(&comment) != S_OK)
            comment.clear();
    }
    // Invalid times, including those reset after a failed call, become empty header fields.
    auto text = [&formatTime](const TimeTag& time) { return time.valid ? TagText(time, formatTime) : QString(); };
    return DeploymentHeaderLines(text(deployment), text(retrieval), comment);
}

EngListTextExtents MeasureEngListTexts(ITLVEngdata* engdata, int rows, int columns, bool usDate,
    const std::vector<bool>& invalidFormula, const std::function<int(const QString&)>& measure)
{
    EngListTextExtents extents;
    // Negative counts are treated as zero, so the vectors are never sized from them.
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    // A row's length starts at 1; a value in column c raises it to c+1, e.g. a last value in
    // column 4 gives 5.
    extents.lengths.assign(std::size_t(rows), 1);
    extents.timed.assign(std::size_t(rows), false);
    extents.widest.assign(std::size_t(columns), 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString text = EngListCellText(engdata, row, column, usDate, invalidFormula);
            if (text.isEmpty())
                continue;
            if (column == 1)
                extents.timed[std::size_t(row)] = true;
            else if (column > 1)
                extents.lengths[std::size_t(row)] = column + 1;
            int& widest = extents.widest[std::size_t(column)];
            widest = std::max(widest, measure(text));
        }
    }
    return extents;
}

bool IsStationTransferText(const QString& text)
{
    // Only the first line is compared, so a text without a newline must equal the prefix as a
    // whole.
    const int lf = text.indexOf(QLatin1Char('\n'));
    return (lf < 0 ? text : text.left(lf)) == kStationPrefix;
}

bool ApplyDroppedStation(ITLVEngdata* engdata, const QString& text)
{
    ISiteModel* station = nullptr;
    if (!engdata || engdata->GetStation(&station) != S_OK || !station || !IsStationTransferText(text))
        return false;
    const ComPtr<IUnknown> dropped = marlog::StationFromTransferText(text);
    if (!dropped)
        return false;
    ComPtr<ISiteModel> source = dropped.as<ISiteModel>();
    if (!source)
        return false;
    // The document's station, fetched again.
    ISiteModel* target = nullptr;
    if (engdata->GetStation(&target) != S_OK || !target)
        return false;
    // The dropped station's contents are copied onto the document's own station.
    source->CopyTo(&target);
    // The station changed in place: every record is converted anew.
    engdata->SetDirty(TRUE);
    engdata->Recalculate();
    return true;
}
