// Feeds arbitrary bytes to the ASCII import's parser. The first byte picks
// the start field; the rest is the file. Every record must be a non-empty
// list of non-negative words, come from a line that starts with a digit,
// and agree with the line parser; no line gives more than one record.
#include "wizards/legacyintake/core/asciiimport.h"

#include <cstdint>
#include <cstdlib>

using namespace marlog::legacyintake;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int startField = data[0] % (kMaxStartField + 2);
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::vector<WordArray> records = ParseImportText(text, startField);

    std::size_t next = 0;
    WordArray words;
    ForEachImportLine(text, [&](QByteArrayView line) {
        if (line.contains('\n'))
            std::abort();
        if (ParseImportLine(line, startField, &words)) {
            if (line.isEmpty() || line.front() < '0' || line.front() > '9')
                std::abort();
            if (next >= records.size() || records[next] != words)
                std::abort();
            for (std::int32_t w : words)
                if (w < 0)
                    std::abort();
            ++next;
        } else if (!words.empty()) {
            std::abort();
        }
    });
    if (next != records.size())
        std::abort();
    return 0;
}
