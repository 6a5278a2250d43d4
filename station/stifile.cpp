// Reading and writing station information files.
#include "station/stifile.h"

#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/cnumbers.h"

#include <QFile>

namespace marlog::station {

// Each "=" byte starts a value. The scan skips that byte and the one after it, then takes the
// bytes up to the next CR as Latin-1 text. For example "[STATION]\r\nstation = A1\r\n" gives the
// single value "A1", because the header line holds no "=". Scanning resumes at that CR, so a
// second "=" on the same line stays inside the value. A file ending in "=" gives an empty last
// value, because start is clamped to n.
QStringList StiValueList(QByteArrayView bytes)
{
    QStringList values;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (bytes[i] != '=') {
            ++i;
            continue;
        }
        i += 2; // the "=" and the one byte after it
        const qsizetype start = qMin(i, n);
        qsizetype end = start;
        while (end < n && bytes[end] != '\r')
            ++end;
        values.append(QString::fromLatin1(bytes.data() + start, end - start));
        i = end;
    }
    return values;
}

bool ParseStiValues(const QStringList& values, StiStation* station, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The five station values are main function, instrument type, serial number, interval and
    // channel count. The interval (values[3]) is never read here.
    if (values.size() < kStiStationValues)
        return fail(QStringLiteral("The file is not a station information file."));
    const int count = CAtoi(values[4]);
    if (count < 0)
        return fail(QStringLiteral("The file gives a negative number of channels."));
    // A trailing incomplete section is dropped by the integer division. For example, 30 values
    // give (30 - 5) / 11 = 2 sections, so a count of 3 fails while a count of 2 passes.
    const qsizetype sections = (values.size() - kStiStationValues) / kStiChannelValues;
    if (count > sections)
        return fail(QStringLiteral("The file announces %1 channels but holds only %2.").arg(count).arg(sections));

    StiStation out;
    out.mainFunction = values[0];
    out.instrumentType = values[1];
    out.serialNumber = values[2];
    out.channels.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Channel i starts at 5 + 11 i, so the second channel (i = 1) starts at values[16]. Offset
        // 0 (section number) and offset 10 (format) of each section are never read.
        const qsizetype at = kStiStationValues + qsizetype(i) * kStiChannelValues;
        StiChannel ch;
        ch.name = values[at + 1];
        ch.type = values[at + 2];
        ch.serialNumber = values[at + 3];
        ch.remark = values[at + 4];
        ch.a = CAtof(values[at + 5]);
        ch.b = CAtof(values[at + 6]);
        ch.c = CAtof(values[at + 7]);
        ch.d = CAtof(values[at + 8]);
        ch.unit = values[at + 9];
        out.channels.push_back(std::move(ch));
    }
    // With a null station the call only checks the list.
    if (station)
        *station = std::move(out);
    return true;
}

bool ReadStiBytes(const QString& path, QByteArray* bytes, QString* error)
{
    // Larger files are not station descriptions; refusing them keeps a
    // wrong choice in the file dialog from reading a whole disk image into
    // memory.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open \"%1\":\n%2").arg(path, file.errorString());
        return false;
    }
    // Reading one byte past the limit lets the read size expose an oversized file even when
    // file.size() does not. Either test failing refuses the file.
    const QByteArray read = file.read(kMaxStiFileSize + 1);
    if (file.size() > kMaxStiFileSize || read.size() > kMaxStiFileSize) {
        if (error)
            *error = QStringLiteral("\"%1\" is too large for a station information file.").arg(path);
        return false;
    }
    if (bytes)
        *bytes = read;
    return true;
}

bool ReadStiFile(const QString& path, StiStation* station, bool* empty, QString* error)
{
    // Cleared first, so *empty is false on every failure.
    if (empty)
        *empty = false;
    QByteArray bytes;
    if (!ReadStiBytes(path, &bytes, error))
        return false;
    // An empty file returns true and leaves *station as it was.
    if (bytes.isEmpty()) {
        if (empty)
            *empty = true;
        return true;
    }
    return ParseStiValues(StiValueList(bytes), station, error);
}

// Only channels 1..n are asked for. Channels without a sensor and virtual sensors are left out of
// both the sections and noofch. Sections are numbered consecutively, so channels 1 and 3 are
// written as sections 1 and 2.
QByteArray WriteSti(ISiteModel* station, int intervalMinutes)
{
    QByteArray out;
    if (!station)
        return out;
    QString instrumentType, serialNumber, mainFunction, owner, generalInfo;
    std::int32_t reference = 0;
    station->GetStationInfo(&instrumentType, &serialNumber, &mainFunction, &reference, &owner, &generalInfo);
    std::int32_t n = 0;
    station->GetNumberOfChannels(&n);

    std::vector<ITLVSensor*> written;
    for (std::int32_t j = 1; j <= n; ++j) {
        ITLVSensor* sensor = nullptr;
        if (station->GetSensor(j, &sensor) != S_OK || !sensor)
            continue;
        BOOL isVirtual = FALSE;
        sensor->IsVirtual(&isVirtual);
        if (!isVirtual)
            written.push_back(sensor);
    }

    // Every line ends with CR LF. Blank lines and the section headers hold no "=", so StiValueList
    // gets no value from them.
    auto line = [&out](const QByteArray& text) { out += text + "\r\n"; };
    line("[STATION]");
    line("station = " + mainFunction.toLatin1());
    line("type = " + instrumentType.toLatin1());
    line("serial_no = " + serialNumber.toLatin1());
    // This is the fourth station value, the one ParseStiValues skips.
    line(CFormatBytes("interval = %i", intervalMinutes));
    line(CFormatBytes("noofch = %i", int(written.size())));
    line("");
    int c = 0;
    for (ITLVSensor* sensor : written) {
        ++c;
        QString type, parameter, sensorSerial, description, unitLong, unitShort;
        BOOL isVirtual = FALSE;
        double a = 0, b = 0, cc = 0, d = 0;
        TimeTag date;
        sensor->GetSensorInfo(&type, &parameter, &sensorSerial, &description, &isVirtual);
        sensor->GetCalibration(&a, &b, &cc, &d, &unitLong, &unitShort, &date);
        // Each section writes exactly eleven "=" lines, in the order ParseStiValues reads by
        // offset, from section number through name, type, serial, remark, A to D and unit, to
        // format.
        line(CFormatBytes("[CHANNAL %i]", c));
        line(CFormatBytes("ch_nb = %i", c));
        line("name = " + parameter.toLatin1());
        line("type = " + type.toLatin1());
        line("serial_no = " + sensorSerial.toLatin1());
        line("remark = ");
        // Coefficients use C's %e notation, which the readers parse back with CAtof.
        line(CFormatBytes("A = %e", a));
        line(CFormatBytes("B = %e", b));
        line(CFormatBytes("C = %e", cc));
        line(CFormatBytes("D = %e", d));
        line("unit = " + unitShort.toLatin1());
        line("format = 2");
        line("");
    }
    return out;
}

} // namespace marlog::station
