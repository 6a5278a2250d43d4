#pragma once
// The station component: six identity values and one sensor per channel.
#include "interfaces/iengvalueblock.h"
#include "interfaces/isitemodel.h"

#include <functional>
#include <vector>

namespace marlog::station {

class TLVSensor;

class SiteModel : public ComObject<ISiteModel, IEngValueBlock> {
public:
    SiteModel();
    ~SiteModel() override;

    HRESULT AddEmptyChannel(std::int32_t channel) override;
    HRESULT AddSensor(std::int32_t channel, ITLVSensor** sensor) override;
    HRESULT AddSensorCopy(std::int32_t channel, ITLVSensor* source, ITLVSensor** sensor) override;
    HRESULT CalculateEngValues(const WordArray* raw, std::vector<double>* values) override;
    HRESULT CalculateChannelValue(std::int32_t channel, std::int32_t raw, double* value) override;
    HRESULT CopyTo(ISiteModel** target) override;
    HRESULT GetNumberOfChannels(std::int32_t* count) override;
    HRESULT GetReferenceReading(std::int32_t* value) override;
    HRESULT GetSensor(std::int32_t channel, ITLVSensor** sensor) override;
    HRESULT GetParametersAndUnits(ChannelTextMap* parameters, ChannelTextMap* units) override;
    HRESULT GetSensorArray(std::vector<ITLVSensor*>* sensors) override;
    HRESULT GetSensorTypes(ChannelTextMap* types) override;
    HRESULT GetStationInfo(QString* instrumentType, QString* serialNumber, QString* mainFunction,
                           std::int32_t* referenceReading, QString* owner, QString* generalInfo) override;
    HRESULT GetMainFunction(QString* mainFunction) override;
    HRESULT GetInstrumentType(QString* instrumentType) override;
    HRESULT IsEqual(ISiteModel* other, BOOL* equal) override;
    HRESULT RemoveAllSensors() override;
    HRESULT RemoveSensor(ITLVSensor* sensor) override;
    HRESULT RemoveChannel(std::int32_t channel) override;
    HRESULT Serialize(Archive* archive) override;
    HRESULT SetStationInfo(const QString& instrumentType, const QString& serialNumber, const QString& mainFunction,
                           std::int32_t referenceReading, const QString& owner,
                           const QString& generalInfo) override;
    HRESULT ShowConfigurationDialog(BOOL* ok) override;

    // IEngValueBlock
    std::int32_t EngValueCount() override;
    HRESULT CalculateEngValueBlock(const std::int32_t* words, const std::uint32_t* offsets, std::int32_t records,
                                   double* out) override;

    // Direct access for the station's own dialogs. The map holds one
    // reference per sensor; whoever changes it keeps that rule and calls
    // channelsChanged() afterwards.
    StationInfo& info() { return m_info; }
    ChannelSensorMap& channels() { return m_channels; }
    void channelsChanged() { m_denseValid = false; }

    // Runs the station configuration dialog on a station; true when it
    // closed with OK. Installed by the library that has the dialog.
    using ConfigurationDialogRunner = std::function<bool(SiteModel& station)>;
    static void SetConfigurationDialogRunner(ConfigurationDialogRunner runner);
    static bool HasConfigurationDialogRunner();

private:
    // A new sensor object with the one reference the station keeps, or null
    // after the creation message.
    ITLVSensor* createSensor();
    void releaseAll(ChannelSensorMap& map);
    // Sensors of channels 1..n by position, n = number of entries, with
    // the implementation behind each sensor of this component.
    struct DenseSensor {
        ITLVSensor* sensor = nullptr;
        TLVSensor* impl = nullptr;
    };
    const std::vector<DenseSensor>& denseSensors()
    {
        if (!m_denseValid)
            rebuildDense();
        return m_dense;
    }
    void rebuildDense();
    HRESULT store(Archive& ar);
    HRESULT load(Archive& ar);

    StationInfo m_info;
    ChannelSensorMap m_channels;
    std::vector<DenseSensor> m_dense;
    bool m_denseValid = false;
};

// The raw number of a 20-bit pair: (high << 10) + low in unsigned 32-bit
// arithmetic that wraps. A missing word in either half gives MissingWord.
std::int32_t TwentyBitRaw(std::int32_t high, std::int32_t low);

} // namespace marlog::station
