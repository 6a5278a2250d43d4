#pragma once
// Numbers in free text as both wizards read them: every maximal run of the
// decimal digits '0' to '9' is one number; every other character (blank,
// comma, point, minus sign, letter ...) only separates runs. A run too
// long for 32 bits saturates at INT_MAX.
#include <QByteArrayView>

#include <climits>
#include <cstdint>

namespace marlog::wizards {

// Calls fn(value) for each run, in order.
template <class Fn>
void ForEachDigitRun(QByteArrayView text, Fn&& fn)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        std::int64_t value = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            if (value <= INT_MAX)
                value = value * 10 + (*p - '0');
            ++p;
        }
        fn(value > INT_MAX ? INT_MAX : int(value));
    }
}

} // namespace marlog::wizards
