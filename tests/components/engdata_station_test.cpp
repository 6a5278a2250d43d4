// The engineering-values store with the program's own station, kept up
// with records that arrive in batches: to the bit what one calculation of
// every record gives, also where a record's values depend on the record
// before (a virtual sensor reading a channel numbered after its own reads
// that channel's last value).
#include "components/engdata.h"
#include "components/stationdata.h"
#include "formula/component/functionparser.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"
#include "station/stationclasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace marlog::components;

namespace {

// Channels 1..5 quadratic; channel 3, when `formula` is given, virtual.
ComPtr<ISiteModel> NewStation(const char* formula)
{
    ComPtr<ISiteModel> station;
    EXPECT_TRUE(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
    ChannelSensorMap all;
    for (int ch = 1; ch <= 5; ++ch) {
        ITLVSensor* s = nullptr;
        station->AddSensor(ch, &s);
        s->SetCalibration(0.5 * ch, 0.25 * ch, 1e-5, 0.0, QStringLiteral("u"), QStringLiteral("unit"), TimeTag());
        all.setAt(ch, s);
    }
    if (formula) {
        ITLVSensor* v = nullptr;
        station->GetSensor(3, &v);
        v->SetSensorInfo(QStringLiteral("Virtual"), QStringLiteral("Sum"), QString(), QString(), TRUE);
        v->SetFunction(&all, QString::fromLatin1(formula));
    }
    return station;
}

// Full, short, long and empty records, some words missing.
WordArray RandomRecord(std::mt19937& rng)
{
    const int kind = int(rng() % 10);
    const int length = kind == 0 ? 0 : kind == 1 ? int(rng() % 5) : kind == 2 ? 8 : 5;
    WordArray w;
    for (int i = 0; i < length; ++i)
        w.push_back(rng() % 25 == 0 ? MissingWord : std::int32_t(rng() % 1024));
    return w;
}

std::vector<double> AllValues(ITLVEngdata* eng)
{
    std::vector<double> all, one;
    std::int32_t n = 0;
    eng->GetRecordCount(&n);
    for (std::int32_t i = 0; i < n; ++i) {
        eng->GetRecordValues(i, &one, nullptr);
        all.push_back(double(one.size()));
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

} // namespace

TEST(EngdataWithTheStation, BatchAfterBatchGivesWhatOneCalculationGives)
{
    RegisterStationClasses();
    RegisterFormulaEngineClasses();
    const char* formulas[] = {
        nullptr, // polynomial only: the station's block loop
        ":u = CHANNEL(1,0); :v = CHANNEL(5,0); y = u + v * 0.5;", // channel 5: the record before
        ":u = CHANNEL(2,0); :v = CHANNEL(4,0); y = sqrt(u * u + v * v);",
    };
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula ? formula : "polynomial");
        std::mt19937 rng(62);
        const ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
        const ComPtr<ISiteModel> station = NewStation(formula);
        const ComPtr<ITLVEngdata> eng = MakeComObject<ITLVEngdata, CTLVEngdata>();
        eng->SetRawdata(raw.get());
        eng->SetStation(station.get());
        for (int batch = 0; batch < 12; ++batch) {
            for (int k = 0, n = int(rng() % 30); k < n; ++k) {
                const WordArray w = RandomRecord(rng);
                raw->AddRecord(&w, nullptr);
            }
            ASSERT_EQ(eng->Recalculate(), S_OK);
        }

        const ComPtr<ISiteModel> same = NewStation(formula);
        const ComPtr<ITLVEngdata> once = MakeComObject<ITLVEngdata, CTLVEngdata>();
        once->SetRawdata(raw.get());
        once->SetStation(same.get());
        ASSERT_EQ(once->Recalculate(), S_OK);
        const std::vector<double> got = AllValues(eng.get()), expected = AllValues(once.get());
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
    }
}
