#pragma once
// The station component: a station's six identity values and, per channel
// number, one sensor object (ITLVSensor).
//
// Created by ProgID "SiteModel.CLSID_CCOMSiteModel.1.0" (class id
// SiteModelClsid). Methods return S_OK, or S_FALSE when nothing was done.
// Sensor pointers the station hands out are borrowed: no reference is added
// for the caller. The station holds exactly one reference on each sensor of
// its channel map.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

struct ITLVSensor;

// A map from channel number to a value that walks its entries in a fixed
// order, the order in which stations copy and store their channels.
//
// The map is a hash table of 17 buckets: a channel goes into bucket
// (uint32(channel) >> 4) % 17, and each bucket is a chain whose head is the
// channel inserted most recently. A walk visits the buckets in ascending
// order and each chain from its head, so channels 1..15 (all in bucket 0)
// are walked in the reverse order of their insertion. Replacing the value
// of a channel that is already present keeps its place; removing a channel
// and adding it again puts it at the head of its chain.
template <class T>
class ChannelMap {
public:
    static constexpr int kBucketCount = 17;
    static constexpr int bucketOf(std::int32_t channel)
    {
        return int((std::uint32_t(channel) >> 4) % std::uint32_t(kBucketCount));
    }

    using Entry = std::pair<std::int32_t, T>;

    // Walk-order iteration: `for (auto& [channel, value] : map)`.
    template <class MapT, class EntryT>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = EntryT*;
        using reference = EntryT&;

        Iter() = default;
        Iter(MapT* map, int bucket, std::size_t left) : m_map(map), m_bucket(bucket), m_left(left) { settle(); }
        reference operator*() const { return m_map->m_buckets[m_bucket][m_left - 1]; }
        pointer operator->() const { return &**this; }
        Iter& operator++()
        {
            --m_left;
            settle();
            return *this;
        }
        Iter operator++(int)
        {
            Iter old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iter& a, const Iter& b)
        {
            return a.m_bucket == b.m_bucket && a.m_left == b.m_left;
        }

    private:
        // Chains are kept tail first, so the head is the last element.
        void settle()
        {
            while (m_left == 0 && m_bucket < kBucketCount) {
                if (++m_bucket < kBucketCount)
                    m_left = m_map->m_buckets[m_bucket].size();
            }
        }
        MapT* m_map = nullptr;
        int m_bucket = kBucketCount;
        std::size_t m_left = 0;
    };
    using iterator = Iter<ChannelMap, Entry>;
    using const_iterator = Iter<const ChannelMap, const Entry>;

    iterator begin() { return iterator(this, 0, m_buckets[0].size()); }
    iterator end() { return iterator(this, kBucketCount, 0); }
    const_iterator begin() const { return const_iterator(this, 0, m_buckets[0].size()); }
    const_iterator end() const { return const_iterator(this, kBucketCount, 0); }

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // The value of a channel, or null.
    T* find(std::int32_t channel)
    {
        for (Entry& e : m_buckets[bucketOf(channel)])
            if (e.first == channel)
                return &e.second;
        return nullptr;
    }
    const T* find(std::int32_t channel) const { return const_cast<ChannelMap*>(this)->find(channel); }
    bool contains(std::int32_t channel) const { return find(channel) != nullptr; }
    // Copies the value into *value when the channel is present.
    bool lookup(std::int32_t channel, T* value) const
    {
        const T* v = find(channel);
        if (v && value)
            *value = *v;
        return v != nullptr;
    }
    // Replaces the value of a present channel in place, otherwise enters
    // the channel at the head of its chain.
    void setAt(std::int32_t channel, T value)
    {
        if (T* v = find(channel))
            *v = std::move(value);
        else
            insertNew(channel, std::move(value));
    }
    // The value of a channel, entered with a default value when absent.
    T& operator[](std::int32_t channel)
    {
        if (T* v = find(channel))
            return *v;
        return insertNew(channel, T {});
    }
    bool remove(std::int32_t channel)
    {
        auto& chain = m_buckets[bucketOf(channel)];
        for (auto it = chain.begin(); it != chain.end(); ++it) {
            if (it->first == channel) {
                chain.erase(it);
                --m_count;
                return true;
            }
        }
        return false;
    }
    void clear()
    {
        for (auto& chain : m_buckets)
            chain.clear();
        m_count = 0;
    }
    // The channel numbers in walk order.
    std::vector<std::int32_t> channels() const
    {
        std::vector<std::int32_t> out;
        out.reserve(std::size_t(m_count));
        for (const Entry& e : *this)
            out.push_back(e.first);
        return out;
    }

private:
    T& insertNew(std::int32_t channel, T value)
    {
        auto& chain = m_buckets[bucketOf(channel)];
        chain.emplace_back(channel, std::move(value));
        ++m_count;
        return chain.back().second;
    }

    std::array<std::vector<Entry>, kBucketCount> m_buckets;
    int m_count = 0;
};

// Channel number -> sensor object. The map holds no references: whoever
// fills it says who owns the sensors.
using ChannelSensorMap = ChannelMap<ITLVSensor*>;
// Channel number -> text (parameter names, units, sensor types).
using ChannelTextMap = ChannelMap<QString>;

// The station's six identity values, in the order of Get/SetStationInfo.
struct StationInfo {
    QString instrumentType = QStringLiteral("Not defined");
    QString serialNumber;
    QString mainFunction;
    std::int32_t referenceReading = 0;
    QString owner;
    QString generalInfo; // free multi-line text
    friend bool operator==(const StationInfo&, const StationInfo&) = default;
};

struct ISiteModel : IUnknown {
    static constexpr IID iid = MakeGuid("{9E075971-A3F3-11D2-B0E4-969D4B000000}");

    // 1. Adds a channel with a new sensor preset as an empty channel.
    //    S_FALSE when the channel exists (no message) or the sensor cannot be
    //    created (message).
    virtual HRESULT AddEmptyChannel(std::int32_t channel) = 0;
    // 2. Creates a blank sensor for a free channel and returns it (borrowed).
    //    S_FALSE and *sensor = null when the channel exists or creation fails.
    virtual HRESULT AddSensor(std::int32_t channel, ITLVSensor** sensor) = 0;
    // 3. As AddSensor, the new sensor filled by source->CopyTo. S_FALSE at
    //    once (*sensor untouched) when source is null.
    virtual HRESULT AddSensorCopy(std::int32_t channel, ITLVSensor* source, ITLVSensor** sensor) = 0;
    // 4. Engineering values of one record, position i for channel i+1; the
    //    result gets one position per channel entry. S_FALSE, result
    //    untouched, when the raw array is empty.
    virtual HRESULT CalculateEngValues(const WordArray* raw, std::vector<double>* values) = 0;
    // 5. One channel's value of a final raw number. S_FALSE, *value
    //    untouched, when the channel has no entry.
    virtual HRESULT CalculateChannelValue(std::int32_t channel, std::int32_t raw, double* value) = 0;
    // 6. Makes the existing station *target a copy of this one; nothing when
    //    target or *target is null or *target is this station. S_OK.
    virtual HRESULT CopyTo(ISiteModel** target) = 0;
    // 7. Number of channel entries, empty and reference channels included.
    virtual HRESULT GetNumberOfChannels(std::int32_t* count) = 0;
    // 8.
    virtual HRESULT GetReferenceReading(std::int32_t* value) = 0;
    // 9. The channel's sensor, borrowed; S_FALSE and null when absent.
    virtual HRESULT GetSensor(std::int32_t channel, ITLVSensor** sensor) = 0;
    // 10. parameters[channel] = parameter name, units[channel] = short unit
    //     of the active range, both maps emptied first. S_FALSE, maps
    //     untouched, when the station has no channel.
    virtual HRESULT GetParametersAndUnits(ChannelTextMap* parameters, ChannelTextMap* units) = 0;
    // 11. n = number of entries; element k-1 = sensor of channel k or null.
    virtual HRESULT GetSensorArray(std::vector<ITLVSensor*>* sensors) = 0;
    // 12. types[channel] = sensor type text; S_FALSE, map untouched, when
    //     the station has no channel.
    virtual HRESULT GetSensorTypes(ChannelTextMap* types) = 0;
    // 13.
    virtual HRESULT GetStationInfo(QString* instrumentType, QString* serialNumber, QString* mainFunction,
                                   std::int32_t* referenceReading, QString* owner, QString* generalInfo) = 0;
    // 14.
    virtual HRESULT GetMainFunction(QString* mainFunction) = 0;
    // 15.
    virtual HRESULT GetInstrumentType(QString* instrumentType) = 0;
    // 16. Compares values and channels 1..n sensor by sensor. *equal = FALSE
    //     first; S_FALSE when other is null or a channel below the count is
    //     missing in either station.
    virtual HRESULT IsEqual(ISiteModel* other, BOOL* equal) = 0;
    // 17. Releases every sensor and empties the channel map.
    virtual HRESULT RemoveAllSensors() = 0;
    // 18. Removes the entry holding that very sensor object and releases it.
    virtual HRESULT RemoveSensor(ITLVSensor* sensor) = 0;
    // 19. Releases the channel's sensor and removes its entry.
    virtual HRESULT RemoveChannel(std::int32_t channel) = 0;
    // 20. Stores or loads the station record at the archive's position. A
    //     load that fails leaves the station as it was and returns an error.
    virtual HRESULT Serialize(Archive* archive) = 0;
    // 21.
    virtual HRESULT SetStationInfo(const QString& instrumentType, const QString& serialNumber,
                                   const QString& mainFunction, std::int32_t referenceReading,
                                   const QString& owner, const QString& generalInfo) = 0;
    // 22. Runs the station configuration dialog; *ok = TRUE when it closed
    //     with OK.
    virtual HRESULT ShowConfigurationDialog(BOOL* ok) = 0;
};

inline constexpr CLSID SiteModelClsid = MakeGuid("{3F95CF7B-A264-11D2-B0E2-BC7346000000}");
inline constexpr const char* SiteModelProgId = "SiteModel.CLSID_CCOMSiteModel.1.0";

#include "interfaces/itlvsensor.h"
