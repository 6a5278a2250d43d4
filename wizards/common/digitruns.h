#pragma once
// Numbers in free text as both wizards read them: every maximal run of the
// decimal digits '0' to '9' is one number; every other character (blank,
// comma, point, minus sign, letter ...) only separates runs. A run too
// long for 32 bits saturates at INT_MAX.
#include <QByteArrayView>

#include <climits>
#include <cstdint>

namespace marlog::wizards {

inline bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Calls fn(value, begin, end) for each run, in order; begin and end are the
// run's offsets in the text (end one past its last digit).
template <class Fn>
void ForEachDigitRunAt(QByteArrayView text, Fn&& fn)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (!IsDecimalDigit(text[i])) {
            ++i;
            continue;
        }
        const qsizetype begin = i;
        std::int64_t value = 0;
        while (i < size && IsDecimalDigit(text[i])) {
            if (value <= INT_MAX)
                value = value * 10 + (text[i] - '0');
            ++i;
        }
        fn(value > INT_MAX ? INT_MAX : int(value), begin, i);
    }
}

// Calls fn(value) for each run, in order.
template <class Fn>
void ForEachDigitRun(QByteArrayView text, Fn&& fn)
{
    ForEachDigitRunAt(text, [&](int value, qsizetype, qsizetype) { fn(value); });
}

// The export writes a missing word as "-001" (the word -1 in four places);
// no other word is written with a minus sign or in fewer than four places.
inline constexpr char kMissingWordText[] = "-001";

} // namespace marlog::wizards
