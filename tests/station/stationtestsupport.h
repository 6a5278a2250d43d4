#pragma once
// Shared pieces of the station tests: class registration, a recorder for
// the station's message boxes, archive round trips and a small stand-in for
// the function parser.
#include "station/sitemodel.h"
#include "station/stationclasses.h"
#include "station/stationmessages.h"

#include "interfaces/ifunctionparser.h"
#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace stationtest {

struct Box {
    QString text;
    QString caption;
    unsigned type = 0;
};

// Registers the classes and records every message box.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStationClasses();
        marlog::station::SetStationBoxPresenter([this](const QString& text, const QString& caption, unsigned type) {
            boxes.push_back(Box { text, caption, type });
            return 1;
        });
    }
    void TearDown() override { marlog::station::SetStationBoxPresenter({}); }

    std::vector<Box> boxes;
};

inline ComPtr<ISiteModel> NewStation()
{
    ComPtr<ISiteModel> station;
    EXPECT_TRUE(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
    return station;
}

inline ComPtr<ITLVSensor> NewSensor()
{
    ComPtr<ITLVSensor> sensor;
    EXPECT_TRUE(CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor));
    return sensor;
}

template <class I>
QByteArray Store(I* object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    EXPECT_EQ(object->Serialize(&ar), S_OK);
    EXPECT_TRUE(ar.ok()) << ar.error().toStdString();
    return bytes;
}

// Loads and tells how many bytes the object consumed.
template <class I>
HRESULT Load(I* object, const QByteArray& bytes, qint64* consumed = nullptr)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    const HRESULT hr = object->Serialize(&ar);
    if (consumed)
        *consumed = buffer.pos();
    return hr;
}

inline QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The channels of a station in walk order.
inline std::vector<std::int32_t> WalkOrder(ISiteModel* station)
{
    return static_cast<marlog::station::SiteModel*>(station)->channels().channels();
}

// A sensor with the polynomial A + B x + C x^2 + D x^3 on its active range.
inline void SetPolynomial(ITLVSensor* s, double a, double b, double c = 0.0, double d = 0.0)
{
    s->SetCalibration(a, b, c, d, QStringLiteral("u"), QStringLiteral("unit"), TimeTag());
}

// Stand-in for the function parser: ":name = CHANNEL(n,0);" declarations,
// and the value is the sum of the declared channels' values plus the
// number after a final "+". Enough to see which values reach a formula.
class FakeParser : public ComObject<IFunctionParser> {
public:
    static inline int created = 0;
    FakeParser() { ++created; }

    HRESULT GetFunction(QString* f) override { *f = m_text; return S_OK; }
    HRESULT SetFunction(const QString& text, short* error) override
    {
        m_text = text;
        m_values.clear();
        m_offset = 0.0;
        *error = 0;
        for (const QString& statement : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString s = statement.trimmed();
            const int open = s.indexOf(QLatin1String("CHANNEL("));
            if (s.startsWith(QLatin1Char(':')) && open > 0) {
                m_values[s.mid(open + 8, s.indexOf(QLatin1Char(','), open) - open - 8).toInt()] = 0.0;
            } else if (s == QLatin1String("broken")) {
                *error = 1;
            } else if (s.contains(QLatin1Char('+'))) {
                m_offset = s.section(QLatin1Char('+'), -1).trimmed().toDouble();
            }
        }
        return S_OK;
    }
    HRESULT GetLastError(std::int32_t*, std::int32_t*, QString*) override { return S_OK; }
    HRESULT SetChannelValue(double value, std::int32_t channel, short* error) override
    {
        auto it = m_values.find(channel);
        *error = it == m_values.end() ? 1 : 0;
        if (it != m_values.end())
            it->second = value;
        return S_OK;
    }
    HRESULT CalculateFunctionValue(double* value) override
    {
        double sum = m_offset;
        for (auto& [channel, v] : m_values)
            sum += v;
        *value = sum;
        return S_OK;
    }
    HRESULT GetNumOfSupportedMathFunc(std::int32_t* n) override { *n = 0; return S_OK; }
    HRESULT GetMathFunc(std::int32_t, std::int32_t*, QString*, QString*) override { return S_OK; }
    HRESULT GetNumOfSupportedOperators(std::int32_t* n) override { *n = 0; return S_OK; }
    HRESULT GetOperator(std::int32_t, QString*, QString*) override { return S_OK; }

private:
    QString m_text;
    std::map<std::int32_t, double> m_values;
    double m_offset = 0.0;
};

inline void RegisterFakeParser()
{
    marlog::com::RegisterComClass({QString::fromLatin1(FunctionParserProgId), FunctionParserClsid,
        &marlog::com::CreateInstanceOf<FakeParser>});
}

} // namespace stationtest
