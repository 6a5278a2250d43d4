#pragma once
// The station information file (".sti"): a station as plain text in the
// maker's older format 2.
//
// Lines end with CR LF; every value line reads "key = value". Readers take
// the values by position and ignore the key names: each "=" skips exactly
// one following byte (normally the blank) and the value runs up to the
// next carriage return or the end of the file. A file of k channels gives
// 5 + 11 k values: main function, instrument type, serial number,
// interval, channel count, then per channel section number, name, type,
// serial number, remark, A, B, C, D, unit and format.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

struct ISiteModel;

namespace marlog::station {

inline constexpr int kStiStationValues = 5;
inline constexpr int kStiChannelValues = 11;
inline constexpr const char* kStiFileFilter = "Station Info Files (*.sti)";

// One channel section of a file.
struct StiChannel {
    QString name;
    QString type;
    QString serialNumber;
    QString remark;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    QString unit;
};

// The values an import uses.
struct StiStation {
    QString mainFunction;
    QString instrumentType;
    QString serialNumber;
    std::vector<StiChannel> channels;
};

// The value list of a file's bytes (single-byte characters, Latin-1).
QStringList StiValueList(QByteArrayView bytes);

// Reads a value list. Returns false with a message in *error when the list
// is too short to be a station file, its channel count is negative, or it
// holds fewer channel sections than the count announces; *station is then
// untouched.
bool ParseStiValues(const QStringList& values, StiStation* station, QString* error);

// Files above this size are refused by every reader.
inline constexpr qint64 kMaxStiFileSize = 16 * 1024 * 1024;

// The bytes of a file, at most kMaxStiFileSize of them: false with *error
// when it cannot be opened or is larger than that.
bool ReadStiBytes(const QString& path, QByteArray* bytes, QString* error);

// Reads a file: false with *error when it cannot be read or parsed. An
// empty file is no error: *empty is set and nothing is parsed.
bool ReadStiFile(const QString& path, StiStation* station, bool* empty, QString* error);

// The file text of a station: its key values, the interval in minutes and
// one section per channel 1..n that has a sensor that is not virtual.
QByteArray WriteSti(ISiteModel* station, int intervalMinutes);

} // namespace marlog::station
