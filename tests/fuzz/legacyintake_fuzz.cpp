// Feeds arbitrary bytes to the ASCII import's parser. The first byte picks
// the start field and the size of the pieces the file arrives in; the rest
// is the file. Read in pieces, the file must give the same records
// as read whole. Every record must come from a line
// that starts with a digit or with the export's missing word "-001" (not
// followed by a digit), hold one word for every digit run from the start
// field on, each a raw word (0 to 65535) or the missing word, and agree
// with the line parser; no line gives more than one record.
#include "wizards/legacyintake/core/asciiimport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace marlog::legacyintake;

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsARecord(QByteArrayView line)
{
    if (line.isEmpty())
        return false;
    if (IsDigit(line.front()))
        return true;
    return line.startsWith("-001") && (line.size() == 4 || !IsDigit(line[4]));
}

// Calls fn(line) for every line: lines end at LF, and a CR before the LF
// is not part of the line.
template <class Fn>
void ForEachLine(QByteArrayView text, Fn&& fn)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        fn(line);
        start = end + 1;
    }
}

qsizetype DigitRuns(QByteArrayView line)
{
    qsizetype runs = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (IsDigit(line[i]) && (i == 0 || !IsDigit(line[i - 1])))
            ++runs;
    return runs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int startField = data[0] % (kMaxStartField + 2);
    const qsizetype pieceSize = 1 + data[0] / (kMaxStartField + 2);
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::vector<WordArray> records = ParseImportText(text, startField);

    ImportRecordList pieces;
    ImportScanner<ImportRecordList> scanner(startField, pieces);
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        scanner.Feed(text.sliced(at, std::min(pieceSize, text.size() - at)));
    scanner.Finish();
    if (pieces.records != records || !pieces.words.empty())
        std::abort();

    std::size_t next = 0;
    WordArray words;
    ForEachLine(text, [&](QByteArrayView line) {
        if (line.contains('\n'))
            std::abort();
        const qsizetype expected = StartsARecord(line) ? DigitRuns(line) - startField : 0;
        if (ParseImportLine(line, startField, &words)) {
            if (expected <= 0 || qsizetype(words.size()) != expected)
                std::abort();
            if (next >= records.size() || records[next] != words)
                std::abort();
            for (std::int32_t w : words)
                if (w != MissingWord && (w < 0 || w > kMaxRawWord))
                    std::abort();
            ++next;
        } else if (!words.empty() || expected > 0) {
            std::abort();
        }
    });
    if (next != records.size())
        std::abort();
    return 0;
}
