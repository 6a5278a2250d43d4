#pragma once
// The ASCII column export file: header, label line, one row per exported
// record and an end-of-file mark, written from a document's stores to an
// output device. The caller opens and closes the device, shows the
// messages for the result and decides whether the file is kept.
#include "wizards/columnwriter/core/exportsettings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;
struct IKVBRawdata;
struct ITLVEngdata;

namespace marlog::columnwriter {

// The largest record count exported: 2^32 * 0.5 - 10000.
inline constexpr std::int64_t kMaxExportRecords = 2147473648;

enum class ExportResult {
    Written,         // rows written (possibly none after skipped time stamps)
    NoData,          // no raw store, or engineering mode without engineering store; nothing written
    TooManyRecords,  // header and label line written, no rows
    NoRecords,       // header and label line written, no rows
    WriteFailed,     // the device refused the bytes
    NotRecalculated, // engineering mode: the store lagged the records and could not be recalculated; nothing written
};

// The message for a result; empty for Written.
QString ExportResultMessage(ExportResult result);

inline constexpr const char* kTimeStampQuestion =
    "If your system uses channel 1 as reference\r\nthe time stamps have not been removed from\r\nthe raw data "
    "file.\r\nDo you wish to remove them from the export ?";

struct ExportHooks {
    // Engineering mode, around the recalculation of a store whose values
    // lag the records: true before it, false after.
    std::function<void(bool busy)> recalculating;
    // Engineering mode, at the first time-stamp record: true removes every
    // time-stamp record from the export. Not set: they are kept.
    std::function<bool()> removeTimeStamps;
    // Before the label line, with the record count.
    std::function<void(std::int64_t count)> begin;
    // After each written row, with the record's index.
    std::function<void(std::int64_t index)> progress;
};

// Every maximal run of digits in the text is one channel number, in order;
// other characters only separate them. Entries may repeat; 0 names no
// channel and is skipped where it stands, like a number above the count.
std::vector<int> ParseChannelOrder(const QString& text);

// In engineering mode an engineering store that is dirty is recalculated
// before anything is read from it; a raw export reads the records alone.
ExportResult WriteAsciiExport(IKVBRawdata* rawdata, ITLVEngdata* engdata, const ExportSettings& settings,
                              QIODevice* device, const ExportHooks& hooks = {});

} // namespace marlog::columnwriter
