#pragma once
// A raw-record store with words, for the raw-data graph: records are word
// lists with a time; chosen records fail to read.
#include "fakestores.h"

#include <algorithm>

namespace fakes {

struct FakeWordRawdata : FakeRawdata {
    std::vector<WordArray> words;
    std::vector<int> failing;
    int reads = 0;

    void add(const WordArray& w, double date, bool validTime = true)
    {
        words.push_back(w);
        times.push_back(validTime ? TimeTag::fromDate(date) : TimeTag());
    }

    HRESULT GetRecord(std::int32_t i, WordArray* w, TimeTag* t) override
    {
        ++reads;
        if (i < 0 || size_t(i) >= words.size() || std::find(failing.begin(), failing.end(), i) != failing.end())
            return E_INVALIDARG;
        if (w)
            *w = words[size_t(i)];
        if (t)
            *t = times[size_t(i)];
        return S_OK;
    }
    HRESULT GetMaxRecordLength(std::int32_t* n) override
    {
        size_t m = 0;
        for (const auto& w : words)
            m = std::max(m, w.size());
        *n = std::int32_t(m);
        return S_OK;
    }
};

} // namespace fakes
