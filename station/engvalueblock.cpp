// Engineering values of a block of records. For stations whose sensors are
// all polynomial (the usual case) one tight loop computes them, with the
// same expression per value as the sensor's own, so the results do not
// differ in a single bit from the record-by-record walk. Stations with
// virtual sensors or sensors of another component take that walk, because
// a virtual sensor reads its inputs' last values in walk order.
#include "sitemodel.h"

#include "tlvsensor.h"

#include <algorithm>
#include <utility>

namespace marlog::station {

namespace {

// What one value position of a record computes.
struct ValuePlan {
    enum Kind : std::uint8_t { Zero, Word, TwentyBit };
    Kind kind = Zero;
    double a = 0.0, b = 1.0, c = 0.0, d = 0.0;
};

// The sensor's polynomial, as TLVSensor computes it; computed for a missing
// word too and then replaced, so that the loops have no branch. x is -1
// exactly when the word is missing.
inline double Polynomial(double a, double b, double c, double d, std::int32_t raw)
{
    const double x = double(raw);
    const double v = a + b * x + c * x * x + d * x * x * x;
    return x == double(MissingWord) ? InvalidEngValue : v;
}

inline double Polynomial(const ValuePlan& p, std::int32_t raw)
{
    return Polynomial(p.a, p.b, p.c, p.d, raw);
}

// Any plan, any record: words past a short record count as 0.
void PlannedValues(const ValuePlan* plan, std::size_t n, const std::int32_t* w, std::uint32_t length, double* out)
{
    const auto word = [&](std::size_t i) { return i < length ? w[i] : 0; };
    for (std::size_t i = 0; i < n; ++i) {
        switch (plan[i].kind) {
        case ValuePlan::Zero:
            out[i] = 0.0;
            break;
        case ValuePlan::Word:
            out[i] = Polynomial(plan[i], word(i));
            break;
        case ValuePlan::TwentyBit:
            out[i] = Polynomial(plan[i], TwentyBitRaw(word(i), word(i + 1)));
            break;
        }
    }
}

// Stations whose positions each read their own word, with a fixed channel
// count, so that the compiler unrolls the inner loop like a hand-written
// one. Records shorter than N take the planned path.
constexpr std::size_t kMaxUnrolled = 16;
struct Coefficients {
    double a[kMaxUnrolled], b[kMaxUnrolled], c[kMaxUnrolled], d[kMaxUnrolled];
};

template <std::size_t N>
void WordValues(const Coefficients& k, const ValuePlan* plan, const std::int32_t* words,
                const std::uint32_t* offsets, std::int32_t records, double* out)
{
    for (std::int32_t r = 0; r < records; ++r) {
        const std::uint32_t length = offsets[r + 1] - offsets[r];
        const std::int32_t* w = words + offsets[r];
        if (length >= N) {
#pragma GCC unroll 16
            for (std::size_t i = 0; i < N; ++i)
                out[i] = Polynomial(k.a[i], k.b[i], k.c[i], k.d[i], w[i]);
        } else if (length > 0) {
            PlannedValues(plan, N, w, length, out);
        } else {
            continue;
        }
        out += N;
    }
}

using WordLoop = void (*)(const Coefficients&, const ValuePlan*, const std::int32_t*, const std::uint32_t*,
                          std::int32_t, double*);

template <std::size_t... N>
WordLoop WordLoopFor(std::size_t n, std::index_sequence<N...>)
{
    WordLoop loop = nullptr;
    (void)((n == N + 1 ? (loop = &WordValues<N + 1>, true) : false) || ...);
    return loop;
}

} // namespace

std::int32_t SiteModel::EngValueCount()
{
    return std::int32_t(denseSensors().size());
}

HRESULT SiteModel::CalculateEngValueBlock(const std::int32_t* words, const std::uint32_t* offsets,
                                          std::int32_t records, double* out)
{
    if (records < 0)
        return E_INVALIDARG;
    const std::vector<DenseSensor>& sensors = denseSensors();
    const std::size_t n = sensors.size();
    if (records > 0 && (!words || !offsets || (n > 0 && !out)))
        return E_POINTER;

    // The plan follows the walk of CalculateEngValues: a 20-bit sensor
    // takes its word and the next, and the next position reads 0.0.
    std::vector<ValuePlan> plan(n);
    bool direct = true;
    for (std::size_t i = 0; i < n && direct; ++i) {
        const DenseSensor& s = sensors[i];
        if (!s.impl) {
            direct = !s.sensor;
            continue;
        }
        const SensorCore& k = s.impl->coreNow();
        if (k.isVirtual) {
            direct = false;
            break;
        }
        ValuePlan& p = plan[i];
        p.kind = k.is20Bit ? ValuePlan::TwentyBit : ValuePlan::Word;
        p.a = k.a;
        p.b = k.b;
        p.c = k.c;
        p.d = k.d;
        if (k.is20Bit)
            ++i; // its low half reads 0.0
    }

    std::int32_t last = -1;
    for (std::int32_t r = records - 1; r >= 0 && last < 0; --r)
        if (offsets[r + 1] > offsets[r])
            last = r;

    if (!direct) {
        WordArray raw;
        std::vector<double> one;
        for (std::int32_t r = 0; r < records; ++r) {
            if (offsets[r + 1] == offsets[r])
                continue;
            raw.assign(words + offsets[r], words + offsets[r + 1]);
            CalculateEngValues(&raw, &one);
            out = std::copy(one.begin(), one.end(), out);
        }
        return S_OK;
    }

    const bool allWords = n <= kMaxUnrolled
        && std::all_of(plan.begin(), plan.end(), [](const ValuePlan& v) { return v.kind == ValuePlan::Word; });
    if (const WordLoop loop = allWords ? WordLoopFor(n, std::make_index_sequence<kMaxUnrolled>()) : nullptr) {
        Coefficients k;
        for (std::size_t i = 0; i < n; ++i) {
            k.a[i] = plan[i].a;
            k.b[i] = plan[i].b;
            k.c[i] = plan[i].c;
            k.d[i] = plan[i].d;
        }
        loop(k, plan.data(), words, offsets, records, out);
    } else if (n > 0) {
        for (std::int32_t r = 0; r < records; ++r) {
            const std::uint32_t length = offsets[r + 1] - offsets[r];
            if (length == 0)
                continue;
            PlannedValues(plan.data(), n, words + offsets[r], length, out);
            out += n;
        }
    }

    // The sensors keep the last record's values, as after the walk.
    if (last >= 0) {
        const WordArray raw(words + offsets[last], words + offsets[last + 1]);
        std::vector<double> one;
        CalculateEngValues(&raw, &one);
    }
    return S_OK;
}

} // namespace marlog::station
