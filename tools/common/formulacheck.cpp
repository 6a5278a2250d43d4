/*
 * Walks the station channel by channel and asks the formula engine whether each virtual sensor's
 * formula loads. The engine is created at most once, on the first virtual sensor met, so a station
 * without virtual sensors never creates it.
 */
#include "formulacheck.h"

#include "interfaces/ifunctionparser.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"

std::vector<bool> InvalidFormulaChannels(ITLVEngdata* engdata)
{
    std::vector<bool> flags;
    ISiteModel* station = nullptr;
    std::int32_t channels = 0;
    if (!engdata || engdata->GetStation(&station) != S_OK || !station
        || station->GetNumberOfChannels(&channels) != S_OK || channels <= 0)
        return flags;
    // The flags are sized from the channel count before the walk, so a channel whose sensor cannot
    // be read keeps false.
    flags.assign(std::size_t(channels), false);
    ComPtr<IFunctionParser> parser;
    bool parserTried = false;
    for (std::int32_t channel = 1; channel <= channels; ++channel) {
        ITLVSensor* sensor = nullptr;
        BOOL isVirtual = FALSE;
        if (station->GetSensor(channel, &sensor) != S_OK || !sensor || sensor->IsVirtual(&isVirtual) != S_OK
            || !isVirtual)
            continue;
        QString formula;
        sensor->GetFunction(&formula);
        if (!parserTried) {
            parserTried = true;
            CreateComObject(QString::fromLatin1(FunctionParserProgId), parser);
        }
        flags[std::size_t(channel - 1)] = !LoadFunction(parser.get(), formula);
    }
    return flags;
}
