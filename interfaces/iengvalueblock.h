#pragma once
// Engineering values of many records in one call: what the engineering-values
// store asks of the station when it recalculates a whole document. The
// values are the same, bit for bit, as record by record through
// ISiteModel::CalculateEngValues, and the sensors are left in the same state
// (last values) as after that record-by-record walk.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <cstdint>

struct IEngValueBlock : IUnknown {
    static constexpr IID iid = MakeGuid("{9B47F051-D2D1-41F2-835D-16F31A3AF921}");
    // Values of a record that is not empty: the station's channel count.
    virtual std::int32_t EngValueCount() = 0;
    // Record r of the block is words[offsets[r]] .. words[offsets[r + 1] - 1],
    // r = 0 .. records - 1 (offsets holds records + 1 entries). For every
    // record that is not empty, in turn, writes EngValueCount() values to
    // `out`, which must have room for them all. An empty record gives none
    // (CalculateEngValues gives S_FALSE for it).
    virtual HRESULT CalculateEngValueBlock(const std::int32_t* words, const std::uint32_t* offsets,
                                           std::int32_t records, double* out) = 0;
};
